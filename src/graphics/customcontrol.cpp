/*
 * Implements the control bases: Qt input events become float-coordinate hook calls, Align changes
 * and parent resizes start the parent's dock layout, and TKyrVexCustomControl runs its paint steps
 * through PaintTo on whatever surface it is given. Style adaptation swaps in the palette's
 * background colours and keeps the control's own colours so they can be restored. Check-box and
 * radio-button pictures are cached together in two six-entry lists. The free functions at the end
 * paint a control without a screen, either into an image or into a recording.
 */
#include "graphics/customcontrol.h"

#include "graphics/docklayout.h"
#include "graphics/graphicscontextqt.h"
#include "graphics/graphicscontextrecording.h"
#include "graphics/settingspersistence.h"
#include "graphics/stylepicture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

#include <cmath>
#include <cstdlib>

namespace {

int ScaleInteger(int AValue, float AFactor)
{
    return KyrVexMulDiv(AValue, static_cast<int>(std::nearbyint(100.0 * AFactor)), 100);
}

} // namespace

// ---------------------------------------------------------------------------
// TKyrVexCustomControlBaseCommon

TKyrVexCustomControlBaseCommon::TKyrVexCustomControlBaseCommon(QWidget* AParent)
    : QWidget(AParent)
{
    // The density comes from the window that holds the parent; a control made without a parent
    // keeps 96.
    if (QWidget* window = AParent ? AParent->window() : nullptr)
        FDesigntimeFormPixelsPerInch = window->logicalDpiX();
    setFocusPolicy(Qt::StrongFocus);
    // Mouse tracking lets HandleMouseMove run even when no button is held.
    setMouseTracking(true);
    // Drags reach every control; HandleDragOver decides whether it takes them.
    setAcceptDrops(true);
}

TKyrVexCustomControlBaseCommon::~TKyrVexCustomControlBaseCommon()
{
    // The QPointer is null once the parent is gone, so the filter is removed only from a parent
    // that still exists.
    if (FWatchedParent)
        FWatchedParent->removeEventFilter(this);
}

int TKyrVexCustomControlBaseCommon::ScalePaintValue(int AValue) const
{
    // The int form rounds through a whole percentage; the double overloads multiply by the exact
    // factor.
    return ScaleInteger(AValue, FPaintScaleFactor);
}

double TKyrVexCustomControlBaseCommon::ScalePaintValue(double AValue) const
{
    return AValue * FPaintScaleFactor;
}

int TKyrVexCustomControlBaseCommon::ScaleResourceValue(int AValue) const
{
    return ScaleInteger(AValue, FResourceScaleFactor);
}

double TKyrVexCustomControlBaseCommon::ScaleResourceValue(double AValue) const
{
    return AValue * FResourceScaleFactor;
}

void TKyrVexCustomControlBaseCommon::ChangeScale(int ANumerator, int ADenominator)
{
    // Zero or negative values and a ratio of one are ignored, so the factors never become zero or
    // negative.
    if (ANumerator <= 0 || ADenominator <= 0 || ANumerator == ADenominator)
        return;
    const float ratio = static_cast<float>(ANumerator) / static_cast<float>(ADenominator);
    // The factors multiply, so changes add up: going from 96 to 144 and then from 144 to 192 gives
    // 1.5 * 1.333, which is 2.0.
    FPaintScaleFactor *= ratio;
    FResourceScaleFactor *= ratio;
    // Subclasses see the new factors already in place when they resize their own parts here.
    ChangeDPIScale(ANumerator, ADenominator);
    update();
}

void TKyrVexCustomControlBaseCommon::ChangeDPIScale(int, int)
{
}

void TKyrVexCustomControlBaseCommon::SetAllowFocus(bool AValue)
{
    FAllowFocus = AValue;
    setFocusPolicy(AValue ? Qt::StrongFocus : Qt::NoFocus);
    // Taking the focus away at once stops a control that can no longer hold the focus from keeping
    // it.
    if (!AValue && hasFocus())
        clearFocus();
}

bool TKyrVexCustomControlBaseCommon::CanFocus() const
{
    // isVisible also needs every ancestor to be shown, so a control inside a hidden parent cannot
    // take the focus.
    return FAllowFocus && isEnabled() && isVisible();
}

void TKyrVexCustomControlBaseCommon::SetAdaptToStyle(bool AValue)
{
    if (FAdaptToStyle == AValue)
        return;
    FAdaptToStyle = AValue;
    // ApplyStyle reads AdaptedToStyle, so this flag has to be set before it runs.
    FAdaptedToStyle = AValue;
    ApplyStyle();
    update();
}

TKyrVexStyleColors TKyrVexCustomControlBaseCommon::StyleColors() const
{
    TKyrVexStyleColors colors;
    // Without adaptation the fallback colours are returned unchanged.
    if (!FAdaptedToStyle)
        return colors;
    const QPalette& p = palette();
    colors.BackgroundFill = KyrVexFromQColor(p.color(QPalette::Base));
    colors.BackgroundStroke = KyrVexFromQColor(p.color(QPalette::Mid));
    colors.ButtonFill = KyrVexFromQColor(p.color(QPalette::Button));
    colors.Line = KyrVexFromQColor(p.color(QPalette::Mid));
    colors.Text = KyrVexFromQColor(p.color(QPalette::Text));
    const TColor selection = KyrVexFromQColor(p.color(QPalette::Highlight));
    // The selection colours blend the palette highlight with the button fill and with the line
    // colour, so they stay related to the rest of the palette.
    colors.SelectionFill = KyrVexBlendColor(selection, colors.ButtonFill, 25);
    colors.SelectionStroke = KyrVexBlendColor(selection, colors.Line, 30);
    return colors;
}

void TKyrVexCustomControlBaseCommon::SetTransparent(bool AValue)
{
    FTransparent = AValue;
    // The call is virtual, so in a TKyrVexCustomControl the fill kind and the colour are weighed
    // as well.
    UpdateOpaquePainting();
    update();
}

void TKyrVexCustomControlBaseCommon::UpdateOpaquePainting()
{
    // A transparent control has to let its parent paint underneath it, so Qt's opaque-paint
    // shortcut is turned off.
    setAttribute(Qt::WA_OpaquePaintEvent, !FTransparent);
}

void TKyrVexCustomControlBaseCommon::SetAntiAliasing(bool AValue)
{
    FAntiAliasing = AValue;
    update();
}

void TKyrVexCustomControlBaseCommon::SetShowAcceleratorChar(bool AValue)
{
    FShowAcceleratorChar = AValue;
    update();
}

void TKyrVexCustomControlBaseCommon::SetTextQuality(TKyrVexGraphicsTextQuality AValue)
{
    FTextQuality = AValue;
    update();
}

void TKyrVexCustomControlBaseCommon::SetAlign(TKyrVexAlign AValue)
{
    if (FAlign == AValue)
        return;
    FAlign = AValue;
    // Starting to watch the parent before the layout runs means later parent resizes also re-dock
    // this control.
    WatchParent();
    RequestDockLayout();
}

void TKyrVexCustomControlBaseCommon::WatchParent()
{
    // Returns early while it is still watching the current parent, so the filter is never
    // installed twice.
    if (FWatchedParent == parentWidget())
        return;
    if (FWatchedParent)
        FWatchedParent->removeEventFilter(this);
    FWatchedParent = parentWidget();
    if (FWatchedParent)
        FWatchedParent->installEventFilter(this);
}

void TKyrVexCustomControlBaseCommon::RequestDockLayout()
{
    QWidget* parent = parentWidget();
    // The dock layout's own moves and resizes come back here through resizeEvent and moveEvent;
    // the IsApplying check keeps them from starting the layout again.
    if (parent && !TKyrVexDockLayout::IsApplying(parent))
        TKyrVexDockLayout::Apply(parent);
}

bool TKyrVexCustomControlBaseCommon::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // Only a docked control reacts to the parent's resize, and the event is passed on, so the
    // parent still handles it.
    if (AWatched == FWatchedParent && FAlign != alNone && AEvent->type() == QEvent::Resize)
        RequestDockLayout();
    return QWidget::eventFilter(AWatched, AEvent);
}

bool TKyrVexCustomControlBaseCommon::event(QEvent* AEvent)
{
    switch (AEvent->type()) {
    case QEvent::KeyPress: {
        // Qt takes Tab for its focus chain before keyPressEvent; the hooks see it first.
        auto* keyEvent = static_cast<QKeyEvent*>(AEvent);
        // Ctrl+Tab and Alt+Tab fall through to Qt unchanged.
        if ((keyEvent->key() == Qt::Key_Tab || keyEvent->key() == Qt::Key_Backtab)
            && !(keyEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            if (RunKeyDownHooks(keyEvent)) {
                // Both Backtab and Tab with Shift count as moving backwards.
                const bool backwards =
                    keyEvent->key() == Qt::Key_Backtab || (keyEvent->modifiers() & Qt::ShiftModifier);
                focusNextPrevChild(!backwards);
            }
            // Tab is accepted and stopped here whether or not the focus moved, so Qt's own focus
            // chain never sees it.
            keyEvent->accept();
            return true;
        }
        break;
    }
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        // Sent on explicit show/hide even while the parent is not visible.
        if (FAlign != alNone)
            RequestDockLayout();
        break;
    case QEvent::ParentChange:
        // After a reparent, the filter moves to the new parent and that parent is laid out; an
        // undocked control skips both.
        if (FAlign != alNone) {
            WatchParent();
            RequestDockLayout();
        }
        break;
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        // Palette and style changes refresh the colours only while adaptation is on.
        if (FAdaptToStyle) {
            ApplyStyle();
            update();
        }
        break;
    default:
        break;
    }
    return QWidget::event(AEvent);
}

bool TKyrVexCustomControlBaseCommon::RunKeyDownHooks(QKeyEvent* AEvent)
{
    quint16 key = KyrVexVirtualKey(AEvent->key(), AEvent->modifiers());
    const TKyrVexShiftState shift = KyrVexShiftState(AEvent->modifiers());
    // A key with no virtual-key code skips both hooks and returns true, so a Tab without a code
    // still moves the focus.
    if (key == 0)
        return true;
    HandleDialogKey(key, shift);
    // Once HandleDialogKey sets the key to 0, HandleKeyDown does not run; if HandleKeyDown sets it
    // to 0, the result is false and Tab leaves the focus where it is.
    if (key == 0)
        return false;
    HandleKeyDown(key, shift);
    return key != 0;
}

void TKyrVexCustomControlBaseCommon::mousePressEvent(QMouseEvent* AEvent)
{
    QWidget::mousePressEvent(AEvent);
    const QPointF position = AEvent->position();
    HandleMouseDown(KyrVexMouseButton(AEvent->button()), KyrVexShiftState(AEvent->modifiers()),
                    static_cast<float>(position.x()), static_cast<float>(position.y()));
    if (OnInternalMouseDown)
        OnInternalMouseDown(this);
    // Accepting keeps the press from reaching the parent widget.
    AEvent->accept();
}

void TKyrVexCustomControlBaseCommon::mouseMoveEvent(QMouseEvent* AEvent)
{
    QWidget::mouseMoveEvent(AEvent);
    const QPointF position = AEvent->position();
    HandleMouseMove(KyrVexShiftState(AEvent->modifiers()), static_cast<float>(position.x()),
                    static_cast<float>(position.y()));
    if (OnInternalMouseMove)
        OnInternalMouseMove(this);
    AEvent->accept();
}

void TKyrVexCustomControlBaseCommon::mouseReleaseEvent(QMouseEvent* AEvent)
{
    QWidget::mouseReleaseEvent(AEvent);
    const QPointF position = AEvent->position();
    HandleMouseUp(KyrVexMouseButton(AEvent->button()), KyrVexShiftState(AEvent->modifiers()),
                  static_cast<float>(position.x()), static_cast<float>(position.y()));
    if (OnInternalMouseUp)
        OnInternalMouseUp(this);
    AEvent->accept();
}

void TKyrVexCustomControlBaseCommon::mouseDoubleClickEvent(QMouseEvent* AEvent)
{
    // Qt's double click replaces the second press: the views get the double
    // click first and then the press that belongs to it.
    const QPointF position = AEvent->position();
    // QWidget's base handler is not called here, because its default forwards to mousePressEvent
    // and would deliver the press a second time.
    HandleDblClick(static_cast<float>(position.x()), static_cast<float>(position.y()));
    if (OnInternalDblClick)
        OnInternalDblClick(this);
    HandleMouseDown(KyrVexMouseButton(AEvent->button()), KyrVexShiftState(AEvent->modifiers()),
                    static_cast<float>(position.x()), static_cast<float>(position.y()));
    if (OnInternalMouseDown)
        OnInternalMouseDown(this);
    AEvent->accept();
}

void TKyrVexCustomControlBaseCommon::wheelEvent(QWheelEvent* AEvent)
{
    bool handled = false;
    // angleDelta().y() is in eighths of a degree, which is 120 for one usual wheel notch.
    HandleMouseWheel(KyrVexShiftState(AEvent->modifiers()), AEvent->angleDelta().y(), handled);
    if (handled)
        AEvent->accept();
    else
        AEvent->ignore();
}

void TKyrVexCustomControlBaseCommon::keyPressEvent(QKeyEvent* AEvent)
{
    // The hook result is not used here, so characters are still handed on after a hook sets the
    // key to 0; the text can hold several characters, and each one gets its own HandleKeyPress
    // call.
    RunKeyDownHooks(AEvent);
    const QString text = AEvent->text();
    for (QChar character : text) {
        QChar key = character;
        HandleKeyPress(key);
    }
    AEvent->accept();
}

void TKyrVexCustomControlBaseCommon::keyReleaseEvent(QKeyEvent* AEvent)
{
    quint16 key = KyrVexVirtualKey(AEvent->key(), AEvent->modifiers());
    // Keys without a virtual-key code never reach HandleKeyUp.
    if (key != 0)
        HandleKeyUp(key, KyrVexShiftState(AEvent->modifiers()));
    AEvent->accept();
}

void TKyrVexCustomControlBaseCommon::enterEvent(QEnterEvent* AEvent)
{
    QWidget::enterEvent(AEvent);
    HandleMouseEnter();
}

void TKyrVexCustomControlBaseCommon::leaveEvent(QEvent* AEvent)
{
    QWidget::leaveEvent(AEvent);
    HandleMouseLeave();
}

void TKyrVexCustomControlBaseCommon::DragOver(QDropEvent* AEvent)
{
    // HandleDragOver is asked again on every enter and move event, so whether the drag is accepted
    // can change with the position.
    bool accept = false;
    HandleDragOver(AEvent->source(), AEvent->position(), accept);
    if (accept)
        AEvent->acceptProposedAction();
    else
        AEvent->ignore();
}

void TKyrVexCustomControlBaseCommon::dragEnterEvent(QDragEnterEvent* AEvent)
{
    DragOver(AEvent);
}

void TKyrVexCustomControlBaseCommon::dragMoveEvent(QDragMoveEvent* AEvent)
{
    DragOver(AEvent);
}

void TKyrVexCustomControlBaseCommon::dropEvent(QDropEvent* AEvent)
{
    HandleDragDrop(AEvent->source(), AEvent->position());
    // The drop is accepted with the proposed action whatever HandleDragDrop did.
    AEvent->acceptProposedAction();
}

void TKyrVexCustomControlBaseCommon::focusInEvent(QFocusEvent* AEvent)
{
    QWidget::focusInEvent(AEvent);
    // A repaint lets the drawing show the focus change; focusOutEvent does the same.
    update();
}

void TKyrVexCustomControlBaseCommon::focusOutEvent(QFocusEvent* AEvent)
{
    QWidget::focusOutEvent(AEvent);
    update();
}

void TKyrVexCustomControlBaseCommon::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    // A docked control first lays out the parent again, and only then adjusts its own parts to the
    // new size.
    if (FAlign != alNone)
        RequestDockLayout();
    UpdateControlAfterResize();
}

void TKyrVexCustomControlBaseCommon::moveEvent(QMoveEvent* AEvent)
{
    QWidget::moveEvent(AEvent);
    // Moving a docked control also restarts the layout, so its position stays the one docking
    // gives it.
    if (FAlign != alNone)
        RequestDockLayout();
}

// ---------------------------------------------------------------------------
// TKyrVexCustomControlBase

TKyrVexCustomControlBase::TKyrVexCustomControlBase(QWidget* AParent)
    : TKyrVexCustomControlBaseCommon(AParent)
{
}

void TKyrVexCustomControlBase::SetHitTest(bool AValue)
{
    FHitTest = AValue;
    // With hit testing off, mouse events go to whatever lies beneath the control.
    setAttribute(Qt::WA_TransparentForMouseEvents, !AValue);
}

// ---------------------------------------------------------------------------
// TKyrVexCustomControl

TKyrVexCustomControl::TKyrVexCustomControl(QWidget* AParent)
    : TKyrVexCustomControlBase(AParent)
    , FFill(std::make_unique<TKyrVexGraphicsFill>(gfkSolid, gcWhite, gcGray, gcNull, gcNull))
    , FStroke(std::make_unique<TKyrVexGraphicsStroke>(gskSolid, gcSilver))
{
    // One handler serves both objects, because any change to the fill or stroke can change opacity
    // and needs a repaint.
    const auto changed = [this](QObject*) {
        UpdateOpaquePainting();
        update();
    };
    FFill->OnChanged = changed;
    FStroke->OnChanged = changed;
    setAutoFillBackground(false);
    UpdateOpaquePainting();
}

TKyrVexCustomControl::~TKyrVexCustomControl()
{
    FDestroying = true;
    // The handlers capture this; clearing them keeps a change made while the members are destroyed
    // from reaching a control that is half gone.
    FFill->OnChanged = nullptr;
    FStroke->OnChanged = nullptr;
}

void TKyrVexCustomControl::Assign(const TKyrVexCustomControl& ASource)
{
    // The colour goes through SetColor so that opacity and repaint follow; the fill and stroke are
    // copied into this control's own objects rather than shared with the source.
    SetColor(ASource.FColor);
    FFill->Assign(*ASource.FFill);
    FStroke->Assign(*ASource.FStroke);
    SetAllowFocus(ASource.AllowFocus());
    SetShowAcceleratorChar(ASource.ShowAcceleratorChar());
    SetAdaptToStyle(ASource.AdaptToStyle());
}

bool TKyrVexCustomControl::SaveSettingsToFile(const QString& AFileName, bool AAppearanceOnly)
{
    return KyrVexSaveSettingsToFile(*this, FAppearancePersisting, AFileName, AAppearanceOnly);
}

bool TKyrVexCustomControl::LoadSettingsFromFile(const QString& AFileName)
{
    return KyrVexLoadSettingsFromFile(*this, AFileName);
}

bool TKyrVexCustomControl::SaveSettingsToStream(QIODevice& AStream, bool AAppearanceOnly)
{
    return KyrVexSaveSettingsToStream(*this, FAppearancePersisting, AStream, AAppearanceOnly);
}

bool TKyrVexCustomControl::LoadSettingsFromStream(QIODevice& AStream)
{
    return KyrVexLoadSettingsFromStream(*this, AStream);
}

void TKyrVexCustomControl::Invalidate()
{
    // While a subclass sets FBlockInvalidate, Invalidate does nothing, but a direct update() call
    // still repaints.
    if (!FBlockInvalidate)
        update();
}

void TKyrVexCustomControl::SetColor(TColor AValue)
{
    // Setting the same colour again changes nothing and causes no repaint.
    if (FColor == AValue)
        return;
    FColor = AValue;
    UpdateOpaquePainting();
    update();
}

void TKyrVexCustomControl::UpdateOpaquePainting()
{
    // Qt skips the parent under a child whose paint covers it.
    setAttribute(Qt::WA_OpaquePaintEvent,
                 !Transparent() && FFill && FFill->Kind() == gfkSolid && FColor != gcNull);
}

void TKyrVexCustomControl::DisableBackground()
{
    TKyrVexUpdateGuard fillGuard(*FFill);
    TKyrVexUpdateGuard strokeGuard(*FStroke);
    // With the fill kind set to none, UpdateOpaquePainting turns opaque painting off, so the
    // parent shows beneath the clBtnFace colour.
    FFill->SetKind(gfkNone);
    FStroke->SetKind(gskNone);
    SetColor(clBtnFace);
}

void TKyrVexCustomControl::EnableBackground()
{
    TKyrVexUpdateGuard fillGuard(*FFill);
    TKyrVexUpdateGuard strokeGuard(*FStroke);
    // Only the two kinds come back; Color keeps whatever value it has now.
    FFill->SetKind(gfkSolid);
    FStroke->SetKind(gskSolid);
}

void TKyrVexCustomControl::DisableFill()
{
    FFill->SetKind(gfkNone);
}

void TKyrVexCustomControl::EnableFill()
{
    FFill->SetKind(gfkSolid);
}

void TKyrVexCustomControl::DisableStroke()
{
    FStroke->SetKind(gskNone);
}

void TKyrVexCustomControl::EnableStroke()
{
    FStroke->SetKind(gskSolid);
}

void TKyrVexCustomControl::ConfigureSurface(TKyrVexGraphics& AGraphics) const
{
    // Runs for every surface, including the screen surface after a buffered paint, so both carry
    // the same size and text settings.
    AGraphics.SetOptimizedHTMLDrawing(OptimizedHTMLDrawing());
    AGraphics.SetSize(static_cast<float>(width()), static_cast<float>(height()));
    AGraphics.SetAntiAliasing(AntiAliasing());
    AGraphics.SetShowAcceleratorChar(ShowAcceleratorChar());
    AGraphics.SetTextQuality(TextQuality());
}

void TKyrVexCustomControl::PaintTo(TKyrVexGraphics& AGraphics)
{
    // The surface is set up before the before-draw handler runs, so the handler already sees the
    // control's size and switches.
    ConfigureSurface(AGraphics);
    const QRectF rect(0, 0, width(), height());
    bool defaultDraw = true;
    DoBeforeDraw(AGraphics, rect, defaultDraw);
    if (!defaultDraw)
        return;
    DrawBackground(AGraphics, rect);
    Draw(AGraphics, rect);
    DoAfterDraw(AGraphics, rect);
}

void TKyrVexCustomControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!BufferedPainting()) {
        // Qt's backing store already double-buffers: no image per frame.
        TKyrVexGraphics graphics(painter, NativeCanvas());
        PaintTo(graphics);
        return;
    }
    // The whole control is painted into a bitmap surface the size of the widget, and that bitmap
    // is then drawn at the origin of a screen surface set up the same way.
    auto buffer = TKyrVexGraphics::CreateBitmapCanvas(width(), height(), NativeCanvas());
    buffer->BeginScene();
    PaintTo(*buffer);
    buffer->EndScene();
    TKyrVexGraphics screen(painter, NativeCanvas());
    ConfigureSurface(screen);
    // The picture is made from the buffer's bitmap while the buffer still exists, before the
    // buffer is destroyed at the end of the function.
    screen.DrawBitmap(0, 0, TKyrVexGraphicsPicture(*buffer->Bitmap()));
}

void TKyrVexCustomControl::DoBeforeDraw(TKyrVexGraphics& AGraphics, const QRectF& ARect, bool& ADefaultDraw)
{
    if (OnBeforeDraw)
        OnBeforeDraw(this, AGraphics, ARect, ADefaultDraw);
}

void TKyrVexCustomControl::DoAfterDraw(TKyrVexGraphics& AGraphics, const QRectF& ARect)
{
    if (OnAfterDraw)
        OnAfterDraw(this, AGraphics, ARect);
}

void TKyrVexCustomControl::DrawBackground(TKyrVexGraphics& AGraphics, const QRectF& ARect)
{
    // Copies into the surface's own objects: the control's are never touched by paint.
    {
        TKyrVexUpdateGuard guard(AGraphics.Fill());
        AGraphics.Fill().Assign(*FFill);
        // The control's Color replaces the colour copied from FFill, so Color decides the
        // background and FFill supplies only the fill kind and the rest.
        AGraphics.Fill().SetColor(FColor);
    }
    AGraphics.Stroke().Assign(*FStroke);
    // The rectangle covers the whole control, so a solid fill paints every pixel, which opaque
    // painting relies on.
    AGraphics.DrawRectangle(ARect);
}

void TKyrVexCustomControl::Draw(TKyrVexGraphics&, const QRectF&)
{
}

void TKyrVexCustomControl::ApplyStyle()
{
    if (AdaptedToStyle()) {
        // The own colours are saved only on the first adaptation, so later palette changes never
        // save style colours as the control's own.
        if (!FOwnColors)
            FOwnColors = TOwnColors{FColor, FStroke->Color()};
        const TKyrVexStyleColors colors = StyleColors();
        SetColor(colors.BackgroundFill);
        FStroke->SetColor(colors.BackgroundStroke);
    } else if (FOwnColors) {
        SetColor(FOwnColors->Color);
        FStroke->SetColor(FOwnColors->StrokeColor);
        FOwnColors.reset();
    }
}

void TKyrVexCustomControl::changeEvent(QEvent* AEvent)
{
    TKyrVexCustomControlBase::changeEvent(AEvent);
    // Enabling or disabling repaints, so the drawing can show the new state.
    if (AEvent->type() == QEvent::EnabledChange)
        update();
}

namespace {

int PictureIndex(bool AChecked, bool AFocused, bool AEnabled)
{
    // Disabled outranks focused: checked, focused and disabled gives 3 + 2 = 5, while checked and
    // focused alone gives 4.
    return (AChecked ? 3 : 0) + (!AEnabled ? 2 : AFocused ? 1 : 0);
}

} // namespace

QImage TKyrVexCustomControl::GetCheckBoxBitmap(bool AChecked, bool AFocused, bool AEnabled)
{
    const qreal ratio = devicePixelRatioF();
    const int size = static_cast<int>(std::lround(16 * ResourceScaleFactor()));
    // The lists start empty and the ratio starts at 0, so the first call builds them; they are
    // rebuilt when the device ratio or the resource scale changes. With ratio 2 and factor 1.5,
    // size is 24 and each image is 48 × 48.
    if (FBitmapsRatio != ratio || FCheckBoxBitmaps.size() != 6 || FRadioButtonBitmaps.size() != 6
        || FCheckBoxBitmaps.first().size() != QSize(size, size) * ratio) {
        FCheckBoxBitmaps.clear();
        FRadioButtonBitmaps.clear();
        for (int index = 0; index < 6; ++index) {
            // The loop index reverses PictureIndex: 0 to 2 are unchecked and 3 to 5 checked, and
            // within each group the remainder 1 means focused and 2 means disabled.
            const bool checked = index >= 3;
            const bool disabled = index % 3 == 2;
            const bool focused = index % 3 == 1;
            const TKyrVexStylePictureState state{checked, focused, !disabled};
            FCheckBoxBitmaps.append(
                KyrVexStylePicture(TKyrVexStylePictureKind::CheckBox, QSize(size, size), state, ratio, this));
            FRadioButtonBitmaps.append(
                KyrVexStylePicture(TKyrVexStylePictureKind::RadioButton, QSize(size, size), state, ratio, this));
        }
        FBitmapsRatio = ratio;
    }
    return FCheckBoxBitmaps[PictureIndex(AChecked, AFocused, AEnabled)];
}

QImage TKyrVexCustomControl::GetRadioButtonBitmap(bool AChecked, bool AFocused, bool AEnabled)
{
    GetCheckBoxBitmap(AChecked, AFocused, AEnabled); // builds both sets together
    return FRadioButtonBitmaps[PictureIndex(AChecked, AFocused, AEnabled)];
}

QImage TKyrVexCustomControl::GetButtonBitmap(float AWidth, float AHeight, bool ADown, bool AFocused, bool AEnabled)
{
    // Sizes are rounded to whole pixels with a minimum of one, so a zero or negative width still
    // gives a 1-pixel picture; button pictures are not kept in the control's lists.
    const QSize size(qMax(1, static_cast<int>(std::lround(AWidth))), qMax(1, static_cast<int>(std::lround(AHeight))));
    return KyrVexStylePicture(TKyrVexStylePictureKind::Button, size, {ADown, AFocused, AEnabled}, devicePixelRatioF(),
                              this);
}

// ---------------------------------------------------------------------------
// Headless painting

QImage KyrVexRenderToImage(TKyrVexCustomControl& AControl, qreal ADevicePixelRatio)
{
    // The size is at least 1 × 1, so a control with no size still gives a valid image.
    const QSize size(qMax(1, AControl.width()), qMax(1, AControl.height()));
    QImage image(size * ADevicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    // The image holds the logical size times the ratio in pixels, and the ratio makes the painter
    // use logical coordinates, so PaintTo draws in widget units.
    image.setDevicePixelRatio(ADevicePixelRatio);
    // Areas the paint leaves untouched stay transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    TKyrVexGraphics graphics(painter, AControl.NativeCanvas());
    AControl.PaintTo(graphics);
    return image;
}

TKyrVexGraphicsRecording KyrVexRecordControl(TKyrVexCustomControl& AControl, QImage* AImage)
{
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<TKyrVexGraphicsContext> inner;
    // Without AImage no painter is made, and the recorder is given an empty inner context.
    if (AImage) {
        *AImage = QImage(QSize(qMax(1, AControl.width()), qMax(1, AControl.height())),
                         QImage::Format_ARGB32_Premultiplied);
        AImage->fill(Qt::transparent);
        painter = std::make_unique<QPainter>(AImage);
        inner = std::make_unique<TKyrVexGraphicsContextQt>(*painter);
    }
    auto recorder = std::make_unique<TKyrVexGraphicsContextRecording>(std::move(inner));
    // The reference is taken before ownership moves into the surface, because recorder is empty
    // afterwards.
    TKyrVexGraphicsContextRecording& recording = *recorder;
    TKyrVexGraphicsRecording result;
    {
        TKyrVexGraphics graphics(std::move(recorder));
        AControl.PaintTo(graphics);
        // The recording is copied out while the surface that owns the recorder still exists; the
        // closing brace destroys the surface, and with it the Qt context, before the painter.
        result = recording.Recording();
    }
    return result;
}
