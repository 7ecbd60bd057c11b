#pragma once
// The scrolling base of the timeline view: a grid of rows (time slots) and
// columns (positions) with sparse sizes, the scroll-bar pair shared with the
// list (same insets, ranges and rounding), the visible cell range and the
// mapping of a point to a cell.
// It knows nothing of time or items; the layers above supply counts, default
// sizes and the content rectangle, and rebuild their caches on a scroll.

#include "graphics/customcontrol.h"
#include "graphics/scrollbarpair.h"
#include "timeline/gantttimelinecellsizes.h"
#include "timeline/gantttimelinetimers.h"
#include "timeline/gantttimelinetypes.h"

#include <QRectF>
#include <QScrollBar>

#include <functional>

class TKyrVexGanttTimelineBase : public TKyrVexCustomControl
{
    Q_OBJECT

public:
    using TScrollEvent = std::function<void(TKyrVexGanttTimelineBase* ASender, int APosition)>;

    explicit TKyrVexGanttTimelineBase(QWidget* AParent = nullptr);
    ~TKyrVexGanttTimelineBase() override;

    void BeginUpdate() override;
    void EndUpdate() override;
    int UpdateCount() const { return FUpdateCount; }
    // True from the start of the timeline's own destruction, before the control base learns of it.
    bool IsDestroying() const { return FDestroying || TKyrVexCustomControl::IsDestroying(); }

    QScrollBar* HorizontalScrollBar() const { return FScrollBars.Horizontal(); }
    QScrollBar* VerticalScrollBar() const { return FScrollBars.Vertical(); }
    // Scroll offsets in pixels (in cell scrolling, the start of the bar's cell).
    double GetHorizontalScrollPosition() const;
    double GetVerticalScrollPosition() const;
    double GetTimeScrollPosition() const;
    double GetPositionsScrollPosition() const;

    int GetRowViewPortSize() const;
    int GetColumnViewPortSize() const;
    double GetTotalRowHeight() const { return FRows.Total(); }
    double GetTotalColumnWidth() const { return FColumns.Total(); }

    int RowCount() const { return FRows.Count(); }
    int ColumnCount() const { return FColumns.Count(); }
    double DefaultRowHeight() const { return FRows.DefaultSize(); }
    double DefaultColumnWidth() const { return FColumns.DefaultSize(); }
    // Explicit sizes; they take effect at the next scroll-bar update with recalculation.
    void SetRowHeight(int ARow, double AHeight) { FRows.SetSize(ARow, AHeight); }
    void SetColumnWidth(int ACol, double AWidth) { FColumns.SetSize(ACol, AWidth); }
    const TKyrVexGanttTimelineCellSizes& Rows() const { return FRows; }
    const TKyrVexGanttTimelineCellSizes& Columns() const { return FColumns; }
    double RowStart(int ARow) const { return FRows.Start(ARow); }
    double ColumnStart(int ACol) const { return FColumns.Start(ACol); }

    int StartCol() const { return FStartCol; }
    int StopCol() const { return FStopCol; }
    int StartRow() const { return FStartRow; }
    int StopRow() const { return FStopRow; }
    double StartX() const { return FStartX; }
    double StopX() const { return FStopX; }
    double StartY() const { return FStartY; }
    double StopY() const { return FStopY; }

    virtual TKyrVexGanttTimelineCell XYToCell(double X, double Y) const;

    void SaveScrollPosition();
    void RestoreScrollPosition();
    // Raw bar values: the vertical bar to AVertical, the horizontal bar to AHorizontal.
    void ScrollTo(double AVertical, double AHorizontal);

    TKyrVexGanttTimelineOrientationMode OrientationMode() const { return FOrientationMode; }
    void SetOrientationMode(TKyrVexGanttTimelineOrientationMode AValue);
    TKyrVexGanttTimelineScrollMode ScrollMode() const { return FScrollMode; }
    void SetScrollMode(TKyrVexGanttTimelineScrollMode AValue);
    TKyrVexGanttTimelineItemCachingMode ItemCachingMode() const { return FItemCachingMode; }
    void SetItemCachingMode(TKyrVexGanttTimelineItemCachingMode AValue);
    bool HorizontalScrollBarVisible() const { return FHorizontalScrollBarVisible; }
    void SetHorizontalScrollBarVisible(bool AValue);
    bool VerticalScrollBarVisible() const { return FVerticalScrollBarVisible; }
    void SetVerticalScrollBarVisible(bool AValue);
    bool StretchScrollBars() const { return FStretchScrollBars; }
    void SetStretchScrollBars(bool AValue);
    bool IsMouseDown() const { return FIsMouseDown; }
    // The glide after a flick; its steps scroll through ScrollTo.
    TKyrVexGanttTimelineKineticScroll& KineticScroll() { return FKineticScroll; }
    void StopKineticScrolling() { FKineticScroll.Stop(); }

    // The grid area: the control less the visible bars; layers above also subtract their strips.
    virtual QRectF GetContentRect() const;
    // Recomputes bar visibility, placement and ranges in two passes.
    void UpdateScrollBars(bool AFirstPass, bool ARecalculate);
    virtual void UpdateVisibleCells();

    TScrollEvent OnHScroll;
    TScrollEvent OnVScroll;

protected:
    // Rebuild of everything above the base; the base only lays out bars and cells.
    virtual void UpdateGanttTimelineCache(bool ADirtyItems);
    virtual void UpdateCellSizes();
    virtual void UpdateCellPositions();
    virtual void ScrollToViewStart(bool AForce);
    virtual void UpdateAfterScroll();
    virtual bool IsPositionsStretched() const { return false; }
    virtual bool IsTimeLineStretched() const { return false; }
    virtual void DoHScroll(int APosition);
    virtual void DoVScroll(int APosition);

    // Sizes along the two axes; the layers above set counts and defaults.
    TKyrVexGanttTimelineCellSizes& MutableRows() { return FRows; }
    TKyrVexGanttTimelineCellSizes& MutableColumns() { return FColumns; }
    void SetIsMouseDown(bool AValue) { FIsMouseDown = AValue; }
    void MarkDestroying() { FDestroying = true; }
    // The grid rectangle before the strips: the control less the visible bars.
    QRectF GetScrollContentRect() const;
    bool IsTimeAxisHorizontal() const { return FOrientationMode == pomHorizontal; }

    // Size, style and scale changes all move bars and cells.
    void UpdateControlAfterResize() override;
    void ChangeDPIScale(int ANumerator, int ADenominator) override;
    void changeEvent(QEvent* AEvent) override;
    void HandleMouseWheel(TKyrVexShiftState AShift, int AWheelDelta, bool& AHandled) override;

private:
    void OnBarMoved(QScrollBar* ABar, int AValue);
    void SetBarRange(QScrollBar& ABar, double AExtent, double AViewPort, const TKyrVexGanttTimelineCellSizes& ASizes,
                     double ASmallChange);
    // Pixel offset of a bar, for the axis the bar scrolls.
    double BarOffset(const QScrollBar* ABar, const TKyrVexGanttTimelineCellSizes& ASizes) const;

    TKyrVexGanttTimelineCellSizes FRows{24, 30};
    TKyrVexGanttTimelineCellSizes FColumns{10, 75};
    int FStartCol = -1;
    int FStopCol = -1;
    int FStartRow = -1;
    int FStopRow = -1;
    double FStartX = 0;
    double FStopX = 0;
    double FStartY = 0;
    double FStopY = 0;
    TKyrVexScrollBarPair FScrollBars;
    bool FVerticalScrollBarVisible = true;
    bool FHorizontalScrollBarVisible = true;
    bool FStretchScrollBars = false;
    TKyrVexGanttTimelineScrollMode FScrollMode = smPixelScrolling;
    TKyrVexGanttTimelineOrientationMode FOrientationMode = pomVertical;
    TKyrVexGanttTimelineItemCachingMode FItemCachingMode = picmNoCaching;
    int FUpdateCount = 0;
    bool FBlockScrollingUpdate = false;
    bool FIsMouseDown = false;
    bool FDestroying = false;
    int FSaveHScrollPos = 0;
    int FSaveVScrollPos = 0;
    int FWheelRemainder = 0;
    TKyrVexGanttTimelineKineticScroll FKineticScroll;
};
