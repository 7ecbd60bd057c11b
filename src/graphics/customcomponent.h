// The base of every non-visual component (project, adapters, editor
// components): a QObject owned by its owner, never a widget. It keeps its
// placement as data (the project file stores "Left" and "Top") and is never
// visible at run time, whatever was stored.
#pragma once

#include "graphics/customcontrol.h"

#include <QObject>

class QIODevice;

class TKyrVexCustomComponent : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
public:
    explicit TKyrVexCustomComponent(QObject* AOwner = nullptr);
    ~TKyrVexCustomComponent() override;

    // Keeps the position; the size is always 26 × 26 at the design density's scale.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}
    // Called when loading ends: a component hides itself outside a designer.
    virtual void Loaded();

    bool Visible() const { return false; }
    void SetVisible(bool) {}
    int Left() const { return FLeft; }
    void SetLeft(int AValue) { SetBounds(AValue, FTop, FWidth, FHeight); }
    int Top() const { return FTop; }
    void SetTop(int AValue) { SetBounds(FLeft, AValue, FWidth, FHeight); }
    int Width() const { return FWidth; }
    void SetWidth(int AValue) { SetBounds(FLeft, FTop, AValue, FHeight); }
    int Height() const { return FHeight; }
    void SetHeight(int AValue) { SetBounds(FLeft, FTop, FWidth, AValue); }

    bool Stored() const { return FStored; }
    void SetStored(bool AValue) { FStored = AValue; }
    int DesigntimeFormPixelsPerInch() const { return FDesigntimeFormPixelsPerInch; }
    bool AdaptToStyle() const { return FAdaptToStyle; }
    void SetAdaptToStyle(bool AValue) { FAdaptToStyle = AValue; }
    bool AppearancePersisting() const { return FAppearancePersisting; }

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
    bool IsDestroying() const { return FDestroying; }
    void BeginLoading() { FLoading = true; }
    void EndLoading();

    TKyrVexCanSavePropertyEvent OnCanSaveProperty;
    TKyrVexCanLoadPropertyEvent OnCanLoadProperty;

private:
    bool FStored = true;
    int FDesigntimeFormPixelsPerInch = 96;
    bool FAppearancePersisting = false;
    bool FAdaptToStyle = false;
    bool FLoading = false;
    bool FDestroying = false;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 26;
    int FHeight = 26;
};
