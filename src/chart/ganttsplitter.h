// The splitter: a thin bar docked beside a neighbour control that the user drags with
// the left mouse button to resize that neighbour (in the chart: the task list).
//
// At mouse down the neighbour is found by a probe point just outside the bar, and the
// drag is bounded by MinSize and by what the parent's other docked children leave. In
// the continuous style the neighbour follows the mouse; in the once style a ghost bar
// (TKyrVexGanttSplitterCache) follows it and the neighbour is resized at release. Each
// drag starts from the neighbour's size at mouse down, so a size code set in between is
// never mistaken for the last one applied.
//
// Painting: the bar in its pressed (continuous style only), hovered or normal look, then
// optionally an indicator (circle, three circles, line, square, three squares or a
// picture) in its middle, wrapped by OnBeforeDrawIndicator/OnAfterDrawIndicator.
#pragma once

#include "chart/customganttsplitterappearance.h"
#include "chart/ganttsplittertypes.h"
#include "graphics/customcontrol.h"

#include <QPointer>

#include <functional>

class TKyrVexGanttSplitterCache;

using TKyrVexGanttSplitterMoveEvent =
    std::function<void(QObject* ASender, TKyrVexGanttSplitterResizeStyle AResizeStyle, QPointF ADownPos,
                       QPointF ACurrentPos, float ASplit)>;
using TKyrVexGanttSplitterBeforeDrawIndicatorEvent =
    std::function<void(QObject* ASender, TKyrVexGraphics& AGraphics, TKyrVexGanttSplitterIndicator AIndicator,
                       const QRectF& ARect, TKyrVexGanttSplitterResizeStyle AResizeStyle, bool& AAllow,
                       bool& ADefaultDraw)>;
using TKyrVexGanttSplitterAfterDrawIndicatorEvent =
    std::function<void(QObject* ASender, TKyrVexGraphics& AGraphics, TKyrVexGanttSplitterIndicator AIndicator,
                       const QRectF& ARect, TKyrVexGanttSplitterResizeStyle AResizeStyle)>;

class TKyrVexCustomGanttSplitter : public TKyrVexCustomControl
{
    Q_OBJECT
public:
    // The splitter's own look, in the splitter's scope (the chart has an option class of this name).
    class TKyrVexGanttSplitterAppearance : public TKyrVexCustomGanttSplitterAppearance
    {
    public:
        using TKyrVexCustomGanttSplitterAppearance::TKyrVexCustomGanttSplitterAppearance;
    };

    // 10 × 15, docked left, continuous, MinSize 20, circle indicator shown.
    explicit TKyrVexCustomGanttSplitter(QWidget* AParent = nullptr);
    ~TKyrVexCustomGanttSplitter() override;

    TKyrVexGanttSplitterAppearance& Appearance() { return FAppearance; }
    const TKyrVexGanttSplitterAppearance& Appearance() const { return FAppearance; }
    void SetAppearance(const TKyrVexCustomGanttSplitterAppearance& AValue) { FAppearance.Assign(AValue); }

    // Docks the splitter; the cursor and the thickness follow the new side (the smaller of
    // width and height is kept, the docking stretches the other dimension).
    void SetAlign(TKyrVexAlign AValue);
    float MinSize() const { return FMinSize; }
    // Only values >= 0 are taken.
    void SetMinSize(float AValue);
    TKyrVexGanttSplitterResizeStyle ResizeStyle() const { return FResizeStyle; }
    void SetResizeStyle(TKyrVexGanttSplitterResizeStyle AValue);
    bool ShowIndicator() const { return FShowIndicator; }
    void SetShowIndicator(bool AValue);
    TKyrVexGanttSplitterIndicator GanttSplitterIndicator() const { return FGanttSplitterIndicator; }
    void SetGanttSplitterIndicator(TKyrVexGanttSplitterIndicator AValue);

    // The state of a drag, for the owner and for tests.
    bool IsMouseDown() const { return FMouseDown; }
    bool IsMouseHover() const { return FMouseHover; }
    QPointF DownPos() const { return FDownPos; }
    // The neighbour being resized; null outside a drag or when none was found.
    QWidget* Neighbour() const { return FControl; }
    // The ghost bar; null outside a drag in the once style.
    TKyrVexGanttSplitterCache* Ghost() const { return FCache; }

    TKyrVexNotifyEvent OnAppearanceChanged;
    TKyrVexGanttSplitterAfterDrawIndicatorEvent OnAfterDrawIndicator;
    TKyrVexGanttSplitterBeforeDrawIndicatorEvent OnBeforeDrawIndicator;
    TKyrVexNotifyEvent OnChanged;
    TKyrVexGanttSplitterMoveEvent OnGanttSplitterMove;
    TKyrVexGanttSplitterMoveEvent OnGanttSplitterMoved;

protected:
    virtual void DoAppearanceChanged();
    virtual void DoAfterDrawIndicator(TKyrVexGraphics& AGraphics, TKyrVexGanttSplitterIndicator AIndicator,
                                      const QRectF& ARect, TKyrVexGanttSplitterResizeStyle AResizeStyle);
    virtual void DoBeforeDrawIndicator(TKyrVexGraphics& AGraphics, TKyrVexGanttSplitterIndicator AIndicator,
                                       const QRectF& ARect, TKyrVexGanttSplitterResizeStyle AResizeStyle,
                                       bool& AAllow, bool& ADefaultDraw);
    virtual void DoGanttSplitterMove(TKyrVexGanttSplitterResizeStyle AResizeStyle, QPointF ADownPos,
                                     QPointF ACurrentPos, float ASplit);
    virtual void DoGanttSplitterMoved(TKyrVexGanttSplitterResizeStyle AResizeStyle, QPointF ADownPos,
                                      QPointF ACurrentPos, float ASplit);
    // Repaints, then raises OnChanged.
    virtual void Changed();
    virtual void DrawGanttSplitter(TKyrVexGraphics& AGraphics, const QRectF& ARect);
    virtual void DrawIndicator(TKyrVexGraphics& AGraphics, const QRectF& ARect);

    void Draw(TKyrVexGraphics& AGraphics, const QRectF& ARect) override;
    void HandleMouseDown(TKyrVexMouseButton AButton, TKyrVexShiftState AShift, float AX, float AY) override;
    void HandleMouseMove(TKyrVexShiftState AShift, float AX, float AY) override;
    void HandleMouseUp(TKyrVexMouseButton AButton, TKyrVexShiftState AShift, float AX, float AY) override;
    void HandleMouseEnter() override;
    void HandleMouseLeave() override;
    void ChangeDPIScale(int ANumerator, int ADenominator) override;

private:
    // Docked left or right: the drag runs along x.
    bool IsHorizontalDrag() const { return Align() == alLeft || Align() == alRight; }
    QWidget* FindNeighbour() const;
    // Width (or height) of the neighbour along the drag axis.
    float NeighbourSize() const;
    float LargestNeighbourSize() const;
    // Mouse point -> FNewSize and FSplit, clamped to the drag's bounds.
    void ComputeSplit(QPointF APoint);
    void ApplySize();
    void MoveGhost();
    void DeleteGhost();
    void UpdateCursor();

    TKyrVexGanttSplitterAppearance FAppearance;
    // Owned by the parent like the splitter; deleted at mouse up.
    QPointer<TKyrVexGanttSplitterCache> FCache;
    QPointer<QWidget> FControl;
    QPointF FDownPos{-1, -1};
    float FMaxSize = 0;
    float FMinSize = 20;
    bool FMouseDown = false;
    bool FMouseHover = false;
    float FNewSize = 0;
    float FOldSize = 0;
    bool FShowIndicator = true;
    float FSplit = 0;
    TKyrVexGanttSplitterIndicator FGanttSplitterIndicator = siCircle;
    TKyrVexGanttSplitterResizeStyle FResizeStyle = rsContinuous;
};

class TKyrVexGanttSplitter : public TKyrVexCustomGanttSplitter
{
    Q_OBJECT
public:
    using TKyrVexCustomGanttSplitter::TKyrVexCustomGanttSplitter;
};
