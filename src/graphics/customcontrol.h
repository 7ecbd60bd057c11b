// The control base every view derives from: a QWidget that paints only
// through the drawing surface, hands float-coordinate input to overridable
// hooks, keeps the paint and resource scale factors, docks by Align, and
// offers a background fill and stroke.
//
// Painting (paintEvent, RenderToImage, RecordControl all run PaintTo):
//   DoBeforeDraw(g, R, ADefaultDraw)  -> OnBeforeDraw
//   if ADefaultDraw: DrawBackground(g, R); Draw(g, R); DoAfterDraw(g, R) -> OnAfterDraw
// A view overrides Draw. Repaint requests go through update(), never repaint().
//
// Input order: every hook runs after Qt's own handling. A double click is
// delivered as HandleDblClick and then HandleMouseDown (Qt replaces the second
// press by the double click; the views expect the double click first and then
// the press that belongs to it). Keys: HandleDialogKey, then HandleKeyDown
// (either may set Key to 0 to consume it), then HandleKeyPress per character.
// Tab (and Shift+Tab) runs the same two hooks and then moves the focus to the
// next (previous) control that can take it, unless a hook consumed the key.
#pragma once

#include "graphics/graphics.h"
#include "graphics/graphicscontextrecording.h"
#include "graphics/keys.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class QIODevice;

#include <functional>
#include <optional>
#include <memory>

class TKyrVexCustomControl;

enum TKyrVexAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

using TKyrVexBeforeDrawEvent =
    std::function<void(QObject* ASender, TKyrVexGraphics& AGraphics, const QRectF& ARect, bool& ADefaultDraw)>;
using TKyrVexAfterDrawEvent = std::function<void(QObject* ASender, TKyrVexGraphics& AGraphics, const QRectF& ARect)>;
// Asked by the settings persistence for every property (APropertyType is a QMetaType id).
using TKyrVexCanSavePropertyEvent = std::function<void(QObject* ASender, QObject* AObject,
                                                       const QString& APropertyName, int APropertyType,
                                                       bool& ACanSave)>;
using TKyrVexCanLoadPropertyEvent = TKyrVexCanSavePropertyEvent;

// Colours a control falls back to without a platform style, and their style-adapted forms.
struct TKyrVexStyleColors {
    TColor BackgroundFill = gcWhite;
    TColor BackgroundStroke = gcSilver;
    TColor ButtonFill = 0xE1E1E1;
    TColor Line = 11119017;
    TColor Text = gcBlack;
    TColor SelectionFill = 0xFBF1E5;
    TColor SelectionStroke = 0xB17F3C;
};

class TKyrVexCustomControlBaseCommon : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool AllowFocus READ AllowFocus WRITE SetAllowFocus)
    Q_PROPERTY(bool AdaptToStyle READ AdaptToStyle WRITE SetAdaptToStyle)
    Q_PROPERTY(bool ShowAcceleratorChar READ ShowAcceleratorChar WRITE SetShowAcceleratorChar)
public:
    explicit TKyrVexCustomControlBaseCommon(QWidget* AParent = nullptr);
    ~TKyrVexCustomControlBaseCommon() override;

    int ScalePaintValue(int AValue) const;
    double ScalePaintValue(double AValue) const;
    int ScaleResourceValue(int AValue) const;
    double ScaleResourceValue(double AValue) const;
    float PaintScaleFactor() const { return FPaintScaleFactor; }
    float ResourceScaleFactor() const { return FResourceScaleFactor; }
    // Rescales from density ADenominator to ANumerator: both factors follow,
    // then ChangeDPIScale runs. Qt scales by the device pixel ratio itself, so
    // the platform never calls this; the factors stay 1 unless code asks.
    void ChangeScale(int ANumerator, int ADenominator);
    int DesigntimeFormPixelsPerInch() const { return FDesigntimeFormPixelsPerInch; }

    bool AllowFocus() const { return FAllowFocus; }
    void SetAllowFocus(bool AValue);
    // Whether the control can take the focus: enabled, visible and AllowFocus.
    bool CanFocus() const;

    bool AdaptToStyle() const { return FAdaptToStyle; }
    void SetAdaptToStyle(bool AValue);
    bool AdaptedToStyle() const { return FAdaptedToStyle; }
    // Fallback colours, or the platform style's when adapted.
    TKyrVexStyleColors StyleColors() const;

    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool AValue);
    // Satisfied by Qt's backing store; on, the paint goes through an
    // off-screen bitmap surface first, as asked.
    bool BufferedPainting() const { return FBufferedPainting; }
    void SetBufferedPainting(bool AValue) { FBufferedPainting = AValue; }
    bool NativeCanvas() const { return FNativeCanvas; }
    void SetNativeCanvas(bool AValue) { FNativeCanvas = AValue; }
    bool AntiAliasing() const { return FAntiAliasing; }
    void SetAntiAliasing(bool AValue);
    bool OptimizedHTMLDrawing() const { return FOptimizedHTMLDrawing; }
    void SetOptimizedHTMLDrawing(bool AValue) { FOptimizedHTMLDrawing = AValue; }
    bool ShowAcceleratorChar() const { return FShowAcceleratorChar; }
    void SetShowAcceleratorChar(bool AValue);
    TKyrVexGraphicsTextQuality TextQuality() const { return FTextQuality; }
    void SetTextQuality(TKyrVexGraphicsTextQuality AValue);
    QString ShortCutHint() const { return FShortCutHint; }
    QString ShortCutLimitation() const { return FShortCutLimitation; }

    // Docking inside the parent: top, bottom, left, right, then client.
    TKyrVexAlign Align() const { return FAlign; }
    void SetAlign(TKyrVexAlign AValue);

    // Raised after the control's own handling of each input (composite controls watch children).
    TKyrVexNotifyEvent OnInternalDblClick;
    TKyrVexNotifyEvent OnInternalMouseDown;
    TKyrVexNotifyEvent OnInternalMouseMove;
    TKyrVexNotifyEvent OnInternalMouseUp;

protected:
    virtual void ChangeDPIScale(int ANumerator, int ADenominator);
    virtual void HandleMouseLeave() {}
    virtual void HandleMouseEnter() {}
    virtual void HandleMouseDown(TKyrVexMouseButton, TKyrVexShiftState, float, float) {}
    virtual void HandleMouseMove(TKyrVexShiftState, float, float) {}
    virtual void HandleDblClick(float, float) {}
    virtual void HandleMouseUp(TKyrVexMouseButton, TKyrVexShiftState, float, float) {}
    virtual void HandleKeyPress(QChar&) {}
    virtual void HandleKeyDown(quint16&, TKyrVexShiftState) {}
    virtual void HandleDialogKey(quint16&, TKyrVexShiftState) {}
    virtual void HandleKeyUp(quint16&, TKyrVexShiftState) {}
    virtual void HandleMouseWheel(TKyrVexShiftState, int, bool&) {}
    virtual void HandleDragOver(QObject*, QPointF, bool&) {}
    virtual void HandleDragDrop(QObject*, QPointF) {}
    virtual void UpdateControlAfterResize() {}
    // Reads the style's colours into the control's defaults (views override).
    virtual void ApplyStyle() {}
    virtual void UpdateOpaquePainting();

    bool event(QEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void keyReleaseEvent(QKeyEvent* AEvent) override;
    void enterEvent(QEnterEvent* AEvent) override;
    void leaveEvent(QEvent* AEvent) override;
    void dragEnterEvent(QDragEnterEvent* AEvent) override;
    void dragMoveEvent(QDragMoveEvent* AEvent) override;
    void dropEvent(QDropEvent* AEvent) override;
    void focusInEvent(QFocusEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void moveEvent(QMoveEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    // Runs the key hooks; false when a hook consumed the key.
    bool RunKeyDownHooks(QKeyEvent* AEvent);
    void DragOver(QDropEvent* AEvent);
    void RequestDockLayout();
    void WatchParent();

    float FResourceScaleFactor = 1.0f;
    float FPaintScaleFactor = 1.0f;
    int FDesigntimeFormPixelsPerInch = 96;
    bool FAllowFocus = true;
    QString FShortCutHint;
    QString FShortCutLimitation;
    bool FAdaptToStyle = false;
    bool FAdaptedToStyle = false;
    bool FTransparent = false;
    bool FBufferedPainting = false;
    bool FNativeCanvas = false;
    bool FAntiAliasing = true;
    bool FOptimizedHTMLDrawing = true;
    bool FShowAcceleratorChar = true;
    TKyrVexGraphicsTextQuality FTextQuality = gtqAntiAliasing;
    TKyrVexAlign FAlign = alNone;
    QPointer<QWidget> FWatchedParent;
};

class TKyrVexCustomControlBase : public TKyrVexCustomControlBaseCommon
{
    Q_OBJECT
public:
    explicit TKyrVexCustomControlBase(QWidget* AParent = nullptr);

    bool Stored() const { return FStored; }
    void SetStored(bool AValue) { FStored = AValue; }
    bool HitTest() const { return FHitTest; }
    void SetHitTest(bool AValue);

private:
    bool FStored = true;
    bool FHitTest = true;
};

class TKyrVexCustomControl : public TKyrVexCustomControlBase
{
    Q_OBJECT
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
public:
    explicit TKyrVexCustomControl(QWidget* AParent = nullptr);
    ~TKyrVexCustomControl() override;

    void Assign(const TKyrVexCustomControl& ASource);
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}

    // Runs the paint steps on any surface (a widget paint, a bitmap, a recording).
    void PaintTo(TKyrVexGraphics& AGraphics);
    // Schedules a repaint (coalesced by Qt) unless invalidation is blocked.
    void Invalidate();

    // The background colour (white for a new control, not taken from the parent).
    TColor Color() const { return FColor; }
    void SetColor(TColor AValue);
    TKyrVexGraphicsFill& Fill() const { return *FFill; }
    TKyrVexGraphicsStroke& Stroke() const { return *FStroke; }

    void DisableBackground();
    void EnableBackground();
    void DisableFill();
    void EnableFill();
    void DisableStroke();
    void EnableStroke();

    // Check-box, radio-button and button pictures (16 × resource scale), created on first use.
    QImage GetCheckBoxBitmap(bool AChecked, bool AFocused, bool AEnabled);
    QImage GetRadioButtonBitmap(bool AChecked, bool AFocused, bool AEnabled);
    QImage GetButtonBitmap(float AWidth, float AHeight, bool ADown, bool AFocused, bool AEnabled);

    // Writes or reads the published properties through the registered
    // persistence (see settingspersistence.h); false when that fails.
    bool SaveSettingsToFile(const QString& AFileName, bool AAppearanceOnly = false);
    bool LoadSettingsFromFile(const QString& AFileName);
    bool SaveSettingsToStream(QIODevice& AStream, bool AAppearanceOnly = false);
    bool LoadSettingsFromStream(QIODevice& AStream);

    bool IsDesignTime() const { return false; }
    bool IsLoading() const { return FLoading; }
    bool IsReading() const { return FLoading; }
    bool IsDesigning() const { return false; }
    bool IsDesignerForm() const { return false; }
    bool IsDestroying() const { return FDestroying; }
    bool AppearancePersisting() const { return FAppearancePersisting; }
    bool Exporting() const { return FExporting; }

    TKyrVexBeforeDrawEvent OnBeforeDraw;
    TKyrVexAfterDrawEvent OnAfterDraw;
    TKyrVexCanSavePropertyEvent OnCanSaveProperty;
    TKyrVexCanLoadPropertyEvent OnCanLoadProperty;

    // Application slots, free for the program's own use.
    void* DataPointer = nullptr;
    bool DataBoolean = false;
    QString DataString;
    QObject* DataObject = nullptr;
    int DataInteger = 0;

protected:
    virtual void DoBeforeDraw(TKyrVexGraphics& AGraphics, const QRectF& ARect, bool& ADefaultDraw);
    virtual void DoAfterDraw(TKyrVexGraphics& AGraphics, const QRectF& ARect);
    virtual void DrawBackground(TKyrVexGraphics& AGraphics, const QRectF& ARect);
    virtual void Draw(TKyrVexGraphics& AGraphics, const QRectF& ARect);
    void paintEvent(QPaintEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;
    void UpdateOpaquePainting() override;
    // Following the style takes its background colours; leaving it restores the control's own.
    void ApplyStyle() override;

    bool FBlockInvalidate = false;
    bool FAppearancePersisting = false;
    bool FExporting = false;
    bool FLoading = false;

private:
    // The surface's switches for one paint.
    void ConfigureSurface(TKyrVexGraphics& AGraphics) const;

    TColor FColor = gcWhite;
    struct TOwnColors {
        TColor Color;
        TColor StrokeColor;
    };
    std::optional<TOwnColors> FOwnColors; // kept while following the style
    std::unique_ptr<TKyrVexGraphicsFill> FFill;
    std::unique_ptr<TKyrVexGraphicsStroke> FStroke;
    // Pictures: index = checked * 3 + (disabled ? 2 : focused ? 1 : 0); rebuilt when the device ratio changes.
    QList<QImage> FCheckBoxBitmaps;
    QList<QImage> FRadioButtonBitmaps;
    qreal FBitmapsRatio = 0;
    bool FDestroying = false;
};

// Paints a control headless into a QImage with the same paint steps.
QImage KyrVexRenderToImage(TKyrVexCustomControl& AControl, qreal ADevicePixelRatio = 1.0);
// Records a control's paint steps (optionally also rendering into AImage).
TKyrVexGraphicsRecording KyrVexRecordControl(TKyrVexCustomControl& AControl, QImage* AImage = nullptr);
