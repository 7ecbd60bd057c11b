#pragma once
// The timeline view: modes and the time axis over the data layer. It maps
// moments to distances, cells and positions and back, decides which cells are
// inactive or disabled, produces the header texts, finds the current time,
// navigates the period and keeps every item's covered positions current.
//
// Input (gantttimelineinput.cpp, gantttimelineselection.cpp): a press on a zone
// of the active item arms a move or a size, each drag step proposes whole cells
// through MoveItemToCells (OnBeforeMoveItem/OnBeforeSizeItem may change or
// refuse, OnMoveItem/OnSizeItem follow a change) and the release raises
// OnAfterMoveItem/OnAfterSizeItem, OnItemChanged and OnAfterItemChanged. A press
// on empty grid selects a cell on release, pans once the pointer leaves a 3 pixel
// square (a flick under 300 ms glides on) and after a long press (250 ms)
// selects a range. Keys nudge or size the active item, their after events on
// the release that is not an auto-repeat. Every item reference the view keeps
// is cleared when its item goes, so handlers may delete or rebuild items.
//
// Hints and editing (gantttimelineediting.cpp): hovering shows the hint of the
// item or strip entry under the pointer, as the platform's tooltip or in the
// view's own HTML panel. A click, double click or key (by MouseEditMode and
// KeyboardEdit) opens an inplace editor over the item or the editing dialog over
// the view (by UpdateMode); the insert modes add an item over the cell
// selection. An editor closes by accept or cancel; one whose item goes closes
// without writing, and a key that closed one is not seen again by the view.

#include "timeline/gantttimelineadapter.h"
#include "timeline/gantttimelineappearance.h"
#include "timeline/gantttimelinedata.h"
#include "timeline/gantttimelineinteraction.h"
#include "timeline/gantttimelinesettings.h"

#include <QLocale>
#include <QMenu>

#include <functional>
#include <vector>

// The screen rectangles of the control's areas: the grid and every strip around it.
struct TKyrVexGanttTimelineAreas
{
    QRectF Content;
    QRectF ContentClip; // the content shortened to the grid's extent
    QRectF TimeLineLeft;
    QRectF TimeLineRight;
    QRectF PositionTop;
    QRectF PositionBottom;
    QRectF GroupTop;
    QRectF GroupBottom;
    QRectF FullDayTop;
    QRectF FullDayBottom;
};

// Pieces of one header or grid area, built for the visible range only, and the ones on screen.
struct TKyrVexGanttTimelineAreaList
{
    std::vector<TKyrVexGanttTimelineCacheItem> Cache;
    TKyrVexGanttTimelineDisplayList Display;
};

enum TKyrVexGanttTimelineGetTextMode { pgtmDrawing, pgtmEditing };
enum TKyrVexGanttTimelineCorner { pecTopLeft, pecTopRight, pecBottomLeft, pecBottomRight };

// Where a press on a piece of an item acts; an empty rectangle is no zone.
struct TKyrVexGanttTimelineItemZones
{
    QRectF SizeStart;
    QRectF SizeEnd;
    QRectF Move;
    QRectF Delete;
};

// The item operations a press armed.
struct TKyrVexGanttTimelineArmedOperations
{
    bool SizeStart = false;
    bool SizeEnd = false;
    bool Move = false;
    bool Delete = false;
    bool Any() const { return SizeStart || SizeEnd || Move || Delete; }
};

// What a drag or a key does to an item: move it, or size its start or its end.
enum TKyrVexGanttTimelineItemOperation { pioMove, pioSizeStart, pioSizeEnd };

class TKyrVexCustomGanttTimeline;
class TKyrVexGanttHTMLText;
class TKyrVexGanttTimelineEditingDialog;
class QDialog;

// A reference to an item that the view clears when the item goes away, so a
// handler that deletes or rebuilds items during an operation leaves it null
// instead of dangling.
class TKyrVexGanttTimelineItemWatch
{
public:
    TKyrVexGanttTimelineItemWatch(TKyrVexCustomGanttTimeline& AView, TKyrVexGanttTimelineItem* AItem);
    ~TKyrVexGanttTimelineItemWatch();
    TKyrVexGanttTimelineItemWatch(const TKyrVexGanttTimelineItemWatch&) = delete;
    TKyrVexGanttTimelineItemWatch& operator=(const TKyrVexGanttTimelineItemWatch&) = delete;

    TKyrVexGanttTimelineItem* Item() const { return FItem; }

private:
    friend class TKyrVexCustomGanttTimeline;
    TKyrVexCustomGanttTimeline& FView;
    TKyrVexGanttTimelineItem* FItem;
};

// Per-position conflict bookkeeping: the position's items in collection order
// and whether its slot sharing must be recomputed.
struct TKyrVexGanttTimelineConflict
{
    int FPosition = 0;
    bool FNeedsConflictsUpdate = false;
    std::vector<TKyrVexGanttTimelineItem*> FItems;
};

class TKyrVexCustomGanttTimeline : public TKyrVexGanttTimelineData
{
    Q_OBJECT

public:
    // Query events are raised from const lookups, so their sender is const.
    using TDateTimeFlagEvent = std::function<void(const TKyrVexCustomGanttTimeline* ASender, TDateTime ADateTime,
                                                  int APosition, bool& AValue)>;
    using TIsDateTimeSubEvent =
        std::function<void(const TKyrVexCustomGanttTimeline* ASender, TDateTime ADateTime, bool& AIsSub)>;
    using THasDateTimeSubEvent = std::function<void(const TKyrVexCustomGanttTimeline* ASender, bool& AHasSub)>;
    using TGetTimeTextEvent =
        std::function<void(const TKyrVexCustomGanttTimeline* ASender, double AValue, int ARow, bool ASubUnit,
                           TKyrVexGanttTimelineCacheItemKind AKind, QString& AText)>;
    using TGetCellFillEvent = std::function<void(const TKyrVexCustomGanttTimeline* ASender,
                                                 const TKyrVexGanttTimelineCacheItem& ACell,
                                                 const TKyrVexGraphicsFill*& AFill)>;
    using TIsCellLineVisibleEvent =
        std::function<void(const TKyrVexCustomGanttTimeline* ASender, const TKyrVexGanttTimelineCacheItem& ACell,
                           bool ATimeBoundary, bool AEndEdge, bool& AVisible)>;
    using TBeforeNavigateEvent =
        std::function<void(TKyrVexCustomGanttTimeline* ASender, TKyrVexGanttTimelineNavigationDirection ADirection,
                           TDateTime ACurrentDateTime, TDateTime& ANewDateTime, bool& AAllow)>;
    using TAfterNavigateEvent =
        std::function<void(TKyrVexCustomGanttTimeline* ASender, TKyrVexGanttTimelineNavigationDirection ADirection,
                           TDateTime ACurrentDateTime, TDateTime ANewDateTime)>;

    // Paint events. A before event starts with AAllow and ADefaultDraw true: AAllow false skips the
    // element and its after event, ADefaultDraw false only the element's built-in body.
    template <typename... Args>
    using TBeforeDrawEvent = std::function<void(TKyrVexCustomGanttTimeline* ASender, TKyrVexGraphics& AGraphics,
                                                Args..., bool& AAllow, bool& ADefaultDraw)>;
    template <typename... Args>
    using TAfterDrawEvent =
        std::function<void(TKyrVexCustomGanttTimeline* ASender, TKyrVexGraphics& AGraphics, Args...)>;
    using TCellArgs = TBeforeDrawEvent<const QRectF&, int, int, TDateTime, TDateTime, int,
                                       TKyrVexGanttTimelineCacheItemKind>;
    using TCellAfterArgs = TAfterDrawEvent<const QRectF&, int, int, TDateTime, TDateTime, int,
                                           TKyrVexGanttTimelineCacheItemKind>;
    // rect, sub unit, column, row, date-time, position, kind
    using TCellLineArgs = TBeforeDrawEvent<const QRectF&, bool, int, int, TDateTime, int,
                                           TKyrVexGanttTimelineCacheItemKind>;
    using TCellLineAfterArgs = TAfterDrawEvent<const QRectF&, bool, int, int, TDateTime, int,
                                               TKyrVexGanttTimelineCacheItemKind>;
    // rect, kind (ikCell in the grid), value, current time
    using TCurrentTimeArgs = TBeforeDrawEvent<const QRectF&, TKyrVexGanttTimelineCacheItemKind, double, TDateTime>;
    using TCurrentTimeAfterArgs = TAfterDrawEvent<const QRectF&, TKyrVexGanttTimelineCacheItemKind, double, TDateTime>;
    using TItemArgs = TBeforeDrawEvent<const QRectF&, TKyrVexGanttTimelineItem*>;
    using TItemAfterArgs = TAfterDrawEvent<const QRectF&, TKyrVexGanttTimelineItem*>;
    using TItemTextArgs = TBeforeDrawEvent<const QRectF&, TKyrVexGanttTimelineItem*, const QString&>;
    using TItemTextAfterArgs = TAfterDrawEvent<const QRectF&, TKyrVexGanttTimelineItem*, const QString&>;
    // rect, value, row, kind
    using TTimeArgs = TBeforeDrawEvent<const QRectF&, double, int, TKyrVexGanttTimelineCacheItemKind>;
    using TTimeAfterArgs = TAfterDrawEvent<const QRectF&, double, int, TKyrVexGanttTimelineCacheItemKind>;
    // rect, value, sub unit, row, kind
    using TTimeStrokeArgs = TBeforeDrawEvent<const QRectF&, double, bool, int, TKyrVexGanttTimelineCacheItemKind>;
    using TTimeStrokeAfterArgs = TAfterDrawEvent<const QRectF&, double, bool, int, TKyrVexGanttTimelineCacheItemKind>;
    // rect, value, row, sub unit, kind, text
    using TTimeTextArgs =
        TBeforeDrawEvent<const QRectF&, double, int, bool, TKyrVexGanttTimelineCacheItemKind, const QString&>;
    using TTimeTextAfterArgs =
        TAfterDrawEvent<const QRectF&, double, int, bool, TKyrVexGanttTimelineCacheItemKind, const QString&>;
    // rect, position or group index, kind
    using TStripArgs = TBeforeDrawEvent<const QRectF&, int, TKyrVexGanttTimelineCacheItemKind>;
    using TStripAfterArgs = TAfterDrawEvent<const QRectF&, int, TKyrVexGanttTimelineCacheItemKind>;
    using TStripTextArgs = TBeforeDrawEvent<const QRectF&, int, TKyrVexGanttTimelineCacheItemKind, const QString&>;
    using TStripTextAfterArgs = TAfterDrawEvent<const QRectF&, int, TKyrVexGanttTimelineCacheItemKind, const QString&>;
    using TEmptySpaceArgs = TBeforeDrawEvent<const QRectF&, TKyrVexGanttTimelineCorner>;
    using TEmptySpaceAfterArgs = TAfterDrawEvent<const QRectF&, TKyrVexGanttTimelineCorner>;
    using TNavigationButtonArgs = TBeforeDrawEvent<const QRectF&, TKyrVexGanttTimelinePositionsNavigationButton,
                                                   TKyrVexGanttTimelinePositionsNavigationButtonState>;
    using TNavigationButtonAfterArgs = TAfterDrawEvent<const QRectF&, TKyrVexGanttTimelinePositionsNavigationButton,
                                                       TKyrVexGanttTimelinePositionsNavigationButtonState>;
    using TBeforeDrawItemLinkEvent =
        std::function<void(TKyrVexCustomGanttTimeline* ASender, TKyrVexGraphics& AGraphics,
                           TKyrVexGanttTimelineItem* AItem, TKyrVexGanttTimelineItem* ALinkedItem, bool& ACanDrawLink)>;
    using TAfterDrawItemLinkEvent = TAfterDrawEvent<TKyrVexGanttTimelineItem*, TKyrVexGanttTimelineItem*>;
    using TItemCustomDrawMarkEvent = TAfterDrawEvent<const QRectF&, TKyrVexGanttTimelineItemMarkType,
                                                     TKyrVexGanttTimelineItem*>;
    using TRectEvent = TAfterDrawEvent<const QRectF&>;
    using TAfterDrawTimeLineEvent = TAfterDrawEvent<bool, const QRectF&>;
    using TGetItemTextEvent = std::function<void(TKyrVexCustomGanttTimeline* ASender, TKyrVexGanttTimelineItem* AItem,
                                                 TKyrVexGanttTimelineGetTextMode AMode, QString& AText)>;
    using TGetEntryTextEvent =
        std::function<void(TKyrVexCustomGanttTimeline* ASender, int AIndex, QString& AText)>;
    // rect, item, is-start, value (the moment the label shows)
    using TItemHelperArgs = TBeforeDrawEvent<const QRectF&, TKyrVexGanttTimelineItem*, bool, TDateTime>;
    using TItemHelperAfterArgs = TAfterDrawEvent<const QRectF&, TKyrVexGanttTimelineItem*, bool, TDateTime>;
    using TGetItemHelperTextEvent =
        std::function<void(TKyrVexCustomGanttTimeline* ASender, TKyrVexGanttTimelineItem* AItem, bool AIsStart,
                           TDateTime AValue, QString& AText)>;
    using TIsItemDeletableEvent =
        std::function<void(TKyrVexCustomGanttTimeline* ASender, TKyrVexGanttTimelineItem* AItem, bool& ADeletable)>;
    using TCustomizeItemRectEvent =
        std::function<void(TKyrVexCustomGanttTimeline* ASender, TKyrVexGanttTimelineItem* AItem, int APosition,
                           double& AX, double& AY, double& AWidth, double& AHeight)>;

    // ANow is the clock every "now" and "today" of the view reads.
    explicit TKyrVexCustomGanttTimeline(QWidget* AParent = nullptr,
                                        std::function<TDateTime()> ANow = &TKyrVexDateTime::Now);
    ~TKyrVexCustomGanttTimeline() override;

    // Setting groups.
    TKyrVexGanttTimelineTimeLine& TimeLine() { return FTimeLine; }
    const TKyrVexGanttTimelineTimeLine& TimeLine() const { return FTimeLine; }
    TKyrVexGanttTimelineModeSettings& ModeSettings() { return FModeSettings; }
    const TKyrVexGanttTimelineModeSettings& ModeSettings() const { return FModeSettings; }
    TKyrVexGanttTimelinePositions& Positions() { return FPositions; }
    const TKyrVexGanttTimelinePositions& Positions() const { return FPositions; }
    TKyrVexGanttTimelinePositionsAppearance& PositionsAppearance() { return FPositionsAppearance; }
    const TKyrVexGanttTimelinePositionsAppearance& PositionsAppearance() const { return FPositionsAppearance; }
    TKyrVexGanttTimelineTimeLineAppearance& TimeLineAppearance() { return FTimeLineAppearance; }
    const TKyrVexGanttTimelineTimeLineAppearance& TimeLineAppearance() const { return FTimeLineAppearance; }

    TKyrVexGanttTimelineItemsAppearance& ItemsAppearance() { return FItemsAppearance; }
    const TKyrVexGanttTimelineItemsAppearance& ItemsAppearance() const { return FItemsAppearance; }
    TKyrVexGanttTimelineGridCellAppearance& GridCellAppearance() { return FGridCellAppearance; }
    const TKyrVexGanttTimelineGridCellAppearance& GridCellAppearance() const { return FGridCellAppearance; }
    TKyrVexGanttTimelineSelectionAppearance& SelectionAppearance() { return FSelectionAppearance; }
    TKyrVexGanttTimelineGroupsAppearance& GroupsAppearance() { return FGroupsAppearance; }
    const TKyrVexGanttTimelineGroupsAppearance& GroupsAppearance() const { return FGroupsAppearance; }
    TKyrVexGanttTimelineFullDaysAppearance& FullDaysAppearance() { return FFullDaysAppearance; }
    const TKyrVexGanttTimelineFullDaysAppearance& FullDaysAppearance() const { return FFullDaysAppearance; }
    // Multiplies every pixel size and font height of the appearances by AMultiplier / ADivisor,
    // in one update, for a change of the screen's scale. The breadth of a position stays.
    void ChangeScale(int AMultiplier, int ADivisor);
    // Cell selection is painted only when shown.
    bool ShowSelection() const { return FShowSelection; }
    void SetShowSelection(bool AValue);
    // A view in read-only mode paints no move, size or delete areas.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool AValue);
    // Sets of pnbPrevious and pnbNext: the navigation buttons shown in the top and bottom positions strips.
    TKyrVexGanttTimelineSet TopNavigationButtons() const { return FNavigationButtons[0]; }
    void SetTopNavigationButtons(TKyrVexGanttTimelineSet AValue) { SetNavigationButtons(true, AValue); }
    TKyrVexGanttTimelineSet BottomNavigationButtons() const { return FNavigationButtons[1]; }
    void SetBottomNavigationButtons(TKyrVexGanttTimelineSet AValue) { SetNavigationButtons(false, AValue); }
    // Pressed and hovered looks of the buttons; the mouse handling sets them.
    TKyrVexGanttTimelinePositionsNavigationButtonState
    NavigationButtonState(bool ATop, TKyrVexGanttTimelinePositionsNavigationButton AButton) const;
    void SetNavigationButtonState(bool ATop, TKyrVexGanttTimelinePositionsNavigationButton AButton,
                                  TKyrVexGanttTimelinePositionsNavigationButtonState AState);
    // The start and end labels beside the active item while it is moved or sized; the drag sets it.
    bool DrawItemHelpers() const { return FDrawItemHelpers; }
    void SetDrawItemHelpers(bool AValue);
    // Whether an item may be deleted: its Deletable, as OnIsItemDeletable decides.
    bool IsItemDeletable(TKyrVexGanttTimelineItem* AItem);
    // What an inplace editor edits, and the item it is open on (none: no editor). The edited
    // text or title is not painted under the editor.
    TKyrVexGanttTimelineInplaceEditorMode InplaceEditorMode() const { return FInplaceEditorMode; }
    void SetInplaceEditorMode(TKyrVexGanttTimelineInplaceEditorMode AValue);
    TKyrVexGanttTimelineItem* InplaceEditorItem() const { return FUpdateItem; }
    void SetInplaceEditorItem(TKyrVexGanttTimelineItem* AItem);

    TKyrVexGanttTimelineMode Mode() const { return FMode; }
    void SetMode(TKyrVexGanttTimelineMode AValue);
    TKyrVexGanttTimelineMode GetEffectiveMode() const;
    int GetPositionsPerResource() const;
    // The outside store of items, referenced, not owned; cleared when it is destroyed.
    TKyrVexGanttTimelineAdapter* Adapter() const { return FAdapter; }
    void SetAdapter(TKyrVexGanttTimelineAdapter* AAdapter) { FAdapter = AAdapter; }
    const QLocale& Locale() const { return FLocale; }
    void SetLocale(const QLocale& ALocale);
    TDateTime Now() const { return FNow(); }

    // Boundaries of mode pmCustom, in any order.
    const std::vector<TDateTime>& CustomDateTimes() const { return FCustomDateTimes; }
    void SetCustomDateTimes(std::vector<TDateTime> AValue);

    // Derived display range.
    TDateTime DisplayStartDateTime() const { return FDisplayStartTime; }
    TDateTime DisplayEndDateTime() const { return FDisplayEndTime; }
    TDateTime ActiveStartDateTime() const { return FActiveStartTime; }
    TDateTime ActiveEndDateTime() const { return FActiveEndTime; }
    double GetDisplayUnitValue() const;
    double GetDisplayOffsetValue() const;
    double GetDisplayUnitsPerDay() const;

    // Time axis mappings.
    double DateTimeToValue(TDateTime ADateTime, bool AEndDateTime, bool ACheckBounds) const;
    TDateTime ValueToDateTime(double AValue, int APosition, int ARow) const;
    TKyrVexGanttTimelineCell DateTimeToCell(TDateTime ADateTime, bool AEndDateTime) const;
    TDateTime CellToDateTime(const TKyrVexGanttTimelineCell& ACell) const { return CellToStartDateTime(ACell); }
    TDateTime CellToStartDateTime(const TKyrVexGanttTimelineCell& ACell) const;
    TDateTime CellToEndDateTime(const TKyrVexGanttTimelineCell& ACell) const;
    int DateTimeToPosition(TDateTime ADateTime, bool AEndDateTime, bool ACheckBounds) const;
    TDateTime PositionToDateTime(int APosition) const;
    int PositionToResource(int APosition) const;
    int ResourceToPosition(int AResource) const;
    TDateTime ClipDateTimeToPosition(bool AIsEnd, int APosition, TDateTime ADateTime) const;
    TDateTime DateTimeForPosition(int APosition, TDateTime ADateTime) const;
    TKyrVexGanttTimelineTime XYToTime(double X, double Y) const;
    TKyrVexGanttTimelineCell XYToCell(double X, double Y) const override;

    bool IsDateTimeInActive(TDateTime ADateTime, int APosition) const;
    bool IsDateTimeDisabled(TDateTime ADateTime, int APosition) const;
    bool IsCellInActive(const TKyrVexGanttTimelineCell& ACell) const;
    bool IsCellDisabled(const TKyrVexGanttTimelineCell& ACell) const;

    // Header texts of the time line.
    bool HasDateTimeSub() const;
    bool IsDateTimeSub(TDateTime ADateTime) const;
    // The date-time (or, in pmMultiMonth, the day number) a header slot stands for.
    double RowHeaderValue(int ARow) const;
    QString GetTimeText(double AValue, int ARow, bool ASubUnit, TKyrVexGanttTimelineCacheItemKind AKind) const;
    // Header text of a slot, with its sub-unit decision.
    QString TimeTextForRow(int ARow, TKyrVexGanttTimelineCacheItemKind AKind = ikTimeLineLeft) const;
    QString GetPositionText(int APosition) const;

    // Current time indicator.
    TDateTime GetCurrentDateTime() const;
    bool IsCurrentTimeVisible() const;
    double GetCurrentTimeValue() const;

    void NavigateToNextDateTime(TDateTime ADateTime = -1);
    void NavigateToPreviousDateTime(TDateTime ADateTime = -1);

    // Items.
    TKyrVexGanttTimelineItem* AddItem(TDateTime AStartTime, TDateTime AEndTime);
    bool IsValidItem(const TKyrVexGanttTimelineItem* AItem) const;
    bool IsFullDayItem(const TKyrVexGanttTimelineItem* AItem) const;
    bool HasItem(TDateTime AStartTime, TDateTime AEndTime, int APosition, int ACompareWithItemIndex,
                 bool ACheckOverlap) const;
    void DirtyItemPositions(TKyrVexGanttTimelineItem* AItem) override;
    void MarkConflictsDirty(TKyrVexGanttTimelineItem* AItem) override;
    void UpdateItemLayout() override;
    // The items covering a position, in collection order.
    const std::vector<TKyrVexGanttTimelineItem*>& ItemsAtPosition(int APosition);
    const std::vector<TKyrVexGanttTimelineConflict>& Conflicts() const { return FConflicts; }
    const std::vector<TKyrVexGanttTimelineDisplayGroup>& DisplayGroups() const { return FDisplayGroups; }

    // Selection state; references are cleared when their item goes away.
    const std::vector<TKyrVexGanttTimelineItem*>& SelectedItems() const { return FSelectedItems; }
    void SetSelectedItems(std::vector<TKyrVexGanttTimelineItem*> AItems) { FSelectedItems = std::move(AItems); }
    TKyrVexGanttTimelineItem* ActiveItem() const { return FActiveItem; }
    void SetActiveItem(TKyrVexGanttTimelineItem* AItem) { FActiveItem = AItem; }
    TKyrVexGanttTimelineItem* HoverItem() const { return FHoverItem; }
    TKyrVexGanttTimelineItem* DownItem() const { return FDownItem; }
    TKyrVexGanttTimelineItem* HintItem() const { return FHintItem; }
    const TKyrVexGanttTimelineSelection& CellSelection() const { return FCellSelection; }
    void SetCellSelection(const TKyrVexGanttTimelineSelection& ASelection) { FCellSelection = ASelection; }

    QRectF GetContentRect() const override;
    TKyrVexGanttTimelineAreas GetAreas() const;
    QRectF GetContentClipRect() const { return GetAreas().ContentClip; }
    // Where a navigation button of a positions strip lies; empty when it is not shown.
    QRectF NavigationButtonRect(const TKyrVexGanttTimelineAreas& AAreas, bool ATop,
                                TKyrVexGanttTimelinePositionsNavigationButton AButton) const;

    // Layout: rectangles of the items on their positions, and the visible pieces of every area.
    void UpdateConflicts();
    virtual void UpdateItemsCache();
    const TKyrVexGanttTimelineDisplayList& GridDisplay() const { return FGrid.Display; }
    const TKyrVexGanttTimelineDisplayList& TimeLineDisplay(bool ALeft) const
    {
        return (ALeft ? FTimeLineLeft : FTimeLineRight).Display;
    }
    const TKyrVexGanttTimelineDisplayList& PositionDisplay(bool ATop) const
    {
        return (ATop ? FPositionTop : FPositionBottom).Display;
    }
    const TKyrVexGanttTimelineDisplayList& GroupDisplay(bool ATop) const
    {
        return (ATop ? FGroupTop : FGroupBottom).Display;
    }
    const TKyrVexGanttTimelineDisplayList& FullDayDisplay(bool ATop) const
    {
        return (ATop ? FFullDayTop : FFullDayBottom).Display;
    }
    // Hit tests: the piece painted last under the point (half-open rectangles).
    TKyrVexGanttTimelineCacheItem* XYToCacheItem(double X, double Y) const;
    TKyrVexGanttTimelineItem* XYToItem(double X, double Y) const;
    // No mode of this release has full-day items, so there is never one.
    TKyrVexGanttTimelineItem* XYToFullDayItem(double, double) const { return nullptr; }

    TCustomizeItemRectEvent OnCustomizeItemRect;
    TGetItemTextEvent OnGetItemText;
    TGetItemTextEvent OnGetItemTitleText;
    TGetEntryTextEvent OnGetPositionText;
    TGetEntryTextEvent OnGetGroupText;
    TGetEntryTextEvent OnGetFullDayText;
    TGetItemHelperTextEvent OnGetItemHelperText;
    TIsItemDeletableEvent OnIsItemDeletable;
    TCellArgs OnBeforeDrawCell;
    TCellAfterArgs OnAfterDrawCell;
    TCellLineArgs OnBeforeDrawCellHorizontalLine;
    TCellLineAfterArgs OnAfterDrawCellHorizontalLine;
    TCellLineArgs OnBeforeDrawCellVerticalLine;
    TCellLineAfterArgs OnAfterDrawCellVerticalLine;
    TRectEvent OnAfterDrawGrid;
    TCurrentTimeArgs OnBeforeDrawCurrentTimeInGrid;
    TCurrentTimeAfterArgs OnAfterDrawCurrentTimeInGrid;
    TCurrentTimeArgs OnBeforeDrawCurrentTimeInTimeLine;
    TCurrentTimeAfterArgs OnAfterDrawCurrentTimeInTimeLine;
    TItemArgs OnBeforeDrawItem;
    TItemAfterArgs OnAfterDrawItem;
    TItemArgs OnBeforeDrawMoveArea;
    TItemAfterArgs OnAfterDrawMoveArea;
    TItemArgs OnBeforeDrawSizeArea;
    TItemAfterArgs OnAfterDrawSizeArea;
    TItemArgs OnBeforeDrawDeleteArea;
    TItemAfterArgs OnAfterDrawDeleteArea;
    TItemTextArgs OnBeforeDrawItemTitle;
    TItemTextAfterArgs OnAfterDrawItemTitle;
    TItemTextArgs OnBeforeDrawItemTitleText;
    TItemTextAfterArgs OnAfterDrawItemTitleText;
    TItemTextArgs OnBeforeDrawItemText;
    TItemTextAfterArgs OnAfterDrawItemText;
    TItemCustomDrawMarkEvent OnItemCustomDrawMark;
    TBeforeDrawItemLinkEvent OnBeforeDrawItemLink;
    TAfterDrawItemLinkEvent OnAfterDrawItemLink;
    TItemHelperArgs OnBeforeDrawItemHelper;
    TItemHelperAfterArgs OnAfterDrawItemHelper;
    TItemHelperArgs OnBeforeDrawItemHelperText;
    TItemHelperAfterArgs OnAfterDrawItemHelperText;
    TTimeArgs OnBeforeDrawTime;
    TTimeAfterArgs OnAfterDrawTime;
    TTimeStrokeArgs OnBeforeDrawTimeStroke;
    TTimeStrokeAfterArgs OnAfterDrawTimeStroke;
    TTimeTextArgs OnBeforeDrawTimeText;
    TTimeTextAfterArgs OnAfterDrawTimeText;
    TAfterDrawTimeLineEvent OnAfterDrawTimeLine;
    TStripArgs OnBeforeDrawPosition;
    TStripAfterArgs OnAfterDrawPosition;
    TStripTextArgs OnBeforeDrawPositionText;
    TStripTextAfterArgs OnAfterDrawPositionText;
    TStripArgs OnBeforeDrawGroup;
    TStripAfterArgs OnAfterDrawGroup;
    TStripTextArgs OnBeforeDrawGroupText;
    TStripTextAfterArgs OnAfterDrawGroupText;
    TStripArgs OnBeforeDrawFullDay;
    TStripAfterArgs OnAfterDrawFullDay;
    TStripTextArgs OnBeforeDrawFullDayText;
    TStripTextAfterArgs OnAfterDrawFullDayText;
    TEmptySpaceArgs OnBeforeDrawPositionEmptySpace;
    TEmptySpaceAfterArgs OnAfterDrawPositionEmptySpace;
    TEmptySpaceArgs OnBeforeDrawGroupEmptySpace;
    TEmptySpaceAfterArgs OnAfterDrawGroupEmptySpace;
    TEmptySpaceArgs OnBeforeDrawFullDayEmptySpace;
    TEmptySpaceAfterArgs OnAfterDrawFullDayEmptySpace;
    TNavigationButtonArgs OnBeforeDrawTopNavigationButton;
    TNavigationButtonAfterArgs OnAfterDrawTopNavigationButton;
    TNavigationButtonArgs OnBeforeDrawBottomNavigationButton;
    TNavigationButtonAfterArgs OnAfterDrawBottomNavigationButton;
    void SettingsChanged(TKyrVexGanttTimelineChange AChange);
    void StartTimeChanged();
    void UpdateDisplayRange();

    TDateTimeFlagEvent OnIsDateTimeInActive;
    TDateTimeFlagEvent OnIsDateTimeDisabled;
    TIsDateTimeSubEvent OnIsDateTimeSub;
    THasDateTimeSubEvent OnHasDateTimeSub;
    TGetTimeTextEvent OnGetTimeText;
    // Choices of the grid's look that draw nothing themselves, so that the grid keeps being
    // painted in runs while they are set: a cell's fill, starting from the timeline's own,
    // and whether one of a cell's lines (a slot boundary or a position edge, at the cell's
    // start or end) is drawn.
    TGetCellFillEvent OnGetCellFill;
    TIsCellLineVisibleEvent OnIsCellLineVisible;
    TBeforeNavigateEvent OnBeforeNavigateToDateTime;
    TAfterNavigateEvent OnAfterNavigateToDateTime;

    // ---- interaction --------------------------------------------------------

    using TItemEvent = std::function<void(TKyrVexCustomGanttTimeline* ASender, TKyrVexGanttTimelineItem* AItem)>;
    using TBeforeSelectItemEvent =
        std::function<void(TKyrVexCustomGanttTimeline* ASender, TKyrVexGanttTimelineItem* AItem, bool& ACanSelect)>;
    // Before a move or a size: the proposal may be changed, and ACanMove (ACanSize) false refuses it.
    using TBeforeMoveItemEvent =
        std::function<void(TKyrVexCustomGanttTimeline* ASender, TKyrVexGanttTimelineItem* AItem,
                           TDateTime& ANewStartTime, TDateTime& ANewEndTime, int& ANewPosition, bool& ACanMove)>;
    using TBeforeSizeItemEvent = TBeforeMoveItemEvent;
    using TMoveItemEvent = std::function<void(TKyrVexCustomGanttTimeline* ASender, TKyrVexGanttTimelineItem* AItem,
                                              TDateTime ANewStartTime, TDateTime ANewEndTime, int ANewPosition)>;
    using TSizeItemEvent = TMoveItemEvent;
    using TItemPopupMenuPrepareEvent = std::function<void(TKyrVexCustomGanttTimeline* ASender,
                                                          TKyrVexGanttTimelineItem* AItem, QMenu* APopupMenu)>;
    using TBeforeDeleteItemEvent =
        std::function<void(TKyrVexCustomGanttTimeline* ASender, TKyrVexGanttTimelineItem* AItem,
                           TKyrVexGanttTimelineItemDeleteMode AMode, bool& ACanDelete)>;
    using TAfterDeleteItemEvent = std::function<void(TKyrVexCustomGanttTimeline* ASender, int AItemIndex,
                                                     const QString& ADBKey, TKyrVexGanttTimelineItemDeleteMode AMode)>;
    using TSelectCellEvent =
        std::function<void(TKyrVexCustomGanttTimeline* ASender, const TKyrVexGanttTimelineCell& AStartCell,
                           const TKyrVexGanttTimelineCell& AEndCell)>;
    using TSelectTimeEvent = std::function<void(TKyrVexCustomGanttTimeline* ASender, TDateTime AStartTime,
                                                TDateTime AEndTime, int APosition)>;
    using THoverCellEvent =
        std::function<void(TKyrVexCustomGanttTimeline* ASender, const TKyrVexGanttTimelineCell& ACell)>;
    // A position, group or full day (its index) clicked in a strip of kind AKind.
    using TStripClickEvent =
        std::function<void(TKyrVexCustomGanttTimeline* ASender, int AIndex, TKyrVexGanttTimelineCacheItemKind AKind)>;

    TKyrVexGanttTimelineInteraction& Interaction() { return FInteraction; }
    const TKyrVexGanttTimelineInteraction& Interaction() const { return FInteraction; }
    // The menu a right click on an item opens; referenced, not owned.
    QMenu* ItemPopupMenu() const { return FItemPopupMenu; }
    void SetItemPopupMenu(QMenu* AMenu) { FItemPopupMenu = AMenu; }
    // The millisecond clock that times presses and flicks; tests drive their own.
    void SetInputClock(std::function<qint64()> AMilliseconds);

    // Item selection. Without AAdd the item becomes the only selected and the active one;
    // with AAdd it joins the selection and becomes active, or, when it was selected and is
    // not the active one, leaves it. A null item (or index -1) clears the selection.
    void SelectItem(int AIndex);
    void SelectItem(TKyrVexGanttTimelineItem* AItem, bool AAdd = false);
    void SelectItems(const std::vector<TKyrVexGanttTimelineItem*>& AItems);
    void UnselectItem(TKyrVexGanttTimelineItem* AItem);
    void UnselectAllItems();
    // The item and, added, every item along its chain of links.
    void SelectLinkedItems(TKyrVexGanttTimelineItem* AItem);
    // The next (previous) valid, selectable item in collection order after the active one.
    void SelectNextItem();
    void SelectPreviousItem();
    // Cell selection: clears the item selection, clamps and orders the cells and brings them into view.
    void SelectCells(TKyrVexGanttTimelineCell AStartCell, TKyrVexGanttTimelineCell AEndCell);
    void ClearSelection();
    // The selected period: from the start cell to the end of the end cell's slot, in the start cell's position.
    TDateTime SelectedStartDateTime() const;
    TDateTime SelectedEndDateTime() const;
    int SelectedResource() const;
    const TKyrVexGanttTimelineSelection& PreviousCellSelection() const { return FPrevSelection; }

    // Brings a cell into view, scrolling by the least amount unless forced to its start.
    void Navigate(const TKyrVexGanttTimelineCell& ACell, bool AForceScroll = false, bool AIgnoreColumn = false,
                  bool AIgnoreRow = false);
    // The cells of an item's start and end (a boundary index), the column shifted by its position.
    TKyrVexGanttTimelineCell ItemToStartCell(const TKyrVexGanttTimelineItem* AItem) const;
    TKyrVexGanttTimelineCell ItemToEndCell(const TKyrVexGanttTimelineItem* AItem) const;
    // Applies a drag's proposal (new start and end cells) to an item through the before,
    // during and linked events, then brings the moved edge into view. True when the item changed.
    bool MoveItemToCells(TKyrVexGanttTimelineItem* AItem, TKyrVexGanttTimelineCell AOldStartCell,
                         TKyrVexGanttTimelineItemOperation AOperation, TKyrVexGanttTimelineCell ANewEndCell,
                         TKyrVexGanttTimelineCell ANewStartCell, TKyrVexGanttTimelineCell AOldEndCell);
    // Deletes an item unless it is not deletable or a handler refuses; with AutoDeleteLinkedItems
    // its linked item follows. True when the item was deleted.
    bool DeleteItem(TKyrVexGanttTimelineItem* AItem, TKyrVexGanttTimelineItemDeleteMode AMode);

    // The strip entry under a point: a position, group or full day index, -1 for none.
    int XYToPosition(double X, double Y) const;
    int XYToGroup(double X, double Y) const;
    int XYToFullDay(double X, double Y) const;
    // The hit zones of a piece, each empty where the piece has none.
    TKyrVexGanttTimelineItemZones ItemZones(const TKyrVexGanttTimelineCacheItem& APiece) const;
    // The operations a press at (X, Y) on APiece would arm, by zone, item flags and settings.
    TKyrVexGanttTimelineArmedOperations ArmedOperationsAt(const TKyrVexGanttTimelineCacheItem& APiece, double X,
                                                          double Y);
    // Overridable zone tests: the start size zone on the first piece, the end size zone on the
    // last, the move zone on every piece, the delete zone on the first.
    virtual bool CanSizeItemStart(const TKyrVexGanttTimelineCacheItem& APiece) const;
    virtual bool CanSizeItemEnd(const TKyrVexGanttTimelineCacheItem& APiece) const;
    virtual bool CanMoveItem(const TKyrVexGanttTimelineCacheItem& APiece) const;
    virtual bool CanDeleteItem(const TKyrVexGanttTimelineCacheItem& APiece) const;

    const TKyrVexGanttTimelineCell& HoverCell() const { return FHoverCell; }
    const TKyrVexGanttTimelineCell& DownCell() const { return FDownCell; }
    bool IsScrolling() const { return FScrolling; }
    bool IsRangeSelecting() const { return FRangeSelection; }
    const TKyrVexGanttTimelineArmedOperations& ArmedOperations() const { return FArmed; }

    TBeforeSelectItemEvent OnBeforeSelectItem;
    TItemEvent OnAfterSelectItem;
    TItemEvent OnItemClick;
    TItemEvent OnItemDblClick;
    TItemEvent OnItemRightClick;
    TItemPopupMenuPrepareEvent OnItemPopupMenuPrepare;
    TBeforeMoveItemEvent OnBeforeMoveItem;
    TMoveItemEvent OnMoveItem;
    TMoveItemEvent OnAfterMoveItem;
    TBeforeSizeItemEvent OnBeforeSizeItem;
    TSizeItemEvent OnSizeItem;
    TSizeItemEvent OnAfterSizeItem;
    TItemEvent OnItemChanged;
    TItemEvent OnAfterItemChanged;
    TBeforeDeleteItemEvent OnBeforeDeleteItem;
    TAfterDeleteItemEvent OnAfterDeleteItem;
    TSelectCellEvent OnSelectingCell;
    TSelectCellEvent OnSelectCell;
    TSelectTimeEvent OnSelectingTime;
    TSelectTimeEvent OnSelectTime;
    THoverCellEvent OnHoverCellChanged;
    TItemEvent OnHoverItemChanged;
    TStripClickEvent OnPositionClick;
    TStripClickEvent OnGroupClick;
    TStripClickEvent OnFullDayClick;
    TStripClickEvent OnPositionDblClick;
    TStripClickEvent OnGroupDblClick;
    TStripClickEvent OnFullDayDblClick;

    // ---- hints and editing ------------------------------------------------------
    // Hints: with ItemsAppearance.AlternativeHints off the platform's tooltip asks HintText at
    // the pointer, and is hidden whenever the hovered item or strip entry changes; with it on,
    // the view's own panel follows the pointer with the hovered item's hint as HTML.
    // Editing (EditItem, by Interaction.UpdateMode): an inplace editor over the item, or the
    // editing dialog over the view (or a custom editor form). One editor at a time.

    using TGetItemHintEvent =
        std::function<void(TKyrVexCustomGanttTimeline* ASender, TKyrVexGanttTimelineItem* AItem, QString& AHint)>;
    using TGetStripHintEvent = std::function<void(TKyrVexCustomGanttTimeline* ASender, int AIndex,
                                                  TKyrVexGanttTimelineCacheItemKind AKind, QString& AHint)>;
    // Makes an inplace editor as a child of AParent; it is filled and read through its "text" property.
    using TInplaceEditorFactory = std::function<QWidget*(QWidget* AParent)>;
    // Makes a custom item editor form, run modally instead of the built-in dialog.
    using TItemEditorFormFactory = std::function<QDialog*(QWidget* AParent)>;
    // APosition is the column of the item's start cell (or of the selection).
    using TCanOpenEditorEvent = std::function<void(TKyrVexCustomGanttTimeline* ASender, TDateTime AStartTime,
                                                   TDateTime AEndTime, int APosition, TKyrVexGanttTimelineItem* AItem,
                                                   bool& ACanOpen)>;
    using TGetInplaceEditorEvent =
        std::function<void(TKyrVexCustomGanttTimeline* ASender, TDateTime AStartTime, TDateTime AEndTime,
                           int APosition, TKyrVexGanttTimelineItem* AItem, TInplaceEditorFactory& AInplaceEditorClass)>;
    using TAfterOpenInplaceEditorEvent =
        std::function<void(TKyrVexCustomGanttTimeline* ASender, TDateTime AStartTime, TDateTime AEndTime,
                           int APosition, TKyrVexGanttTimelineItem* AItem, QWidget* AInplaceEditor,
                           const QRect& AInplaceEditorRect)>;
    using TCloseEditorEvent = std::function<void(TKyrVexCustomGanttTimeline* ASender, TDateTime AStartTime,
                                                 TDateTime AEndTime, int APosition, TKyrVexGanttTimelineItem* AItem,
                                                 bool ACancelled, bool& ACanClose)>;
    using TBeforeUpdateItemEvent =
        std::function<void(TKyrVexCustomGanttTimeline* ASender, TDateTime AStartTime, TDateTime AEndTime,
                           int APosition, TKyrVexGanttTimelineItem* AItem, QString& ATitle, QString& AText,
                           bool& ACanUpdate)>;
    using TItemPeriodEvent = std::function<void(TKyrVexCustomGanttTimeline* ASender, TDateTime AStartTime,
                                                TDateTime AEndTime, int APosition, TKyrVexGanttTimelineItem* AItem)>;
    using TBeforeInsertItemEvent =
        std::function<void(TKyrVexCustomGanttTimeline* ASender, TDateTime AStartTime, TDateTime AEndTime,
                           int APosition, QString& ATitle, QString& AText, bool& ACanInsert)>;
    using TCanOpenInsertDialogEvent = std::function<void(TKyrVexCustomGanttTimeline* ASender, TDateTime AStartTime,
                                                         TDateTime AEndTime, int APosition, bool& ACanOpen)>;
    using TPeriodEvent = std::function<void(TKyrVexCustomGanttTimeline* ASender, TDateTime AStartTime,
                                            TDateTime AEndTime, int APosition)>;

    // The hint for the pointer at (X, Y): a hovered group, full-day or position piece gives its
    // strip hint, otherwise the hint item's Hint, each through its event.
    QString HintText(double X, double Y);
    // The view's own hint panel and its label, created on first use.
    QWidget* GetHintPopup();
    TKyrVexGanttHTMLText* HintLabel();

    // Starts editing an editable item by UpdateMode; an index outside the collection does nothing.
    void EditItem(TKyrVexGanttTimelineItem* AItem);
    void EditItem(int AItemIndex);
    // Closes the open dialog, else the open inplace editor, accepting (StopEditing) or discarding.
    void StopEditing();
    void CancelEditing();
    bool IsEditing() const;
    QWidget* InplaceEditor() const { return FInplaceEditor; }
    // Writes the editor's text to the item unless cancelled (OnBeforeUpdateItem may refuse), then
    // closes it unless OnCloseInplaceEditor keeps it. AByKey: the view ignores that key's release.
    void CloseInplaceEditor(bool ACancel, bool AByKey = false);
    // Opens the editing dialog for AUpdateItem, or for a new item on position AResource when null.
    void OpenEditingDialog(TDateTime AStartTime, TDateTime AEndTime, int AResource, const QString& ATitle,
                           const QString& AText, TKyrVexGanttTimelineItem* AUpdateItem);
    // Reads the dialog into the item (or a new one) unless cancelled, then closes it unless the close
    // event keeps it. AByKey: the view ignores that key's release.
    void CloseEditingDialog(bool ACancel, bool AByKey = false);
    // Deletes the edited item (mode pidmDialog), then closes cancelled.
    void CloseEditingDialogAndRemoveItem();
    bool IsEditingDialogActive() const { return FEditorDialogActive; }
    // The built-in dialog's controls, created on first use.
    TKyrVexGanttTimelineEditingDialog& GetEditingDialog();
    // A custom form instead of the built-in dialog; its "startTime", "endTime", "resource", "title",
    // "text" and "fullDay" properties carry the values in and, when accepted, out.
    void SetCustomItemEditorForm(TItemEditorFormFactory AFactory) { FCustomItemEditorForm = std::move(AFactory); }
    // A new item over the cell selection, on SelectedResource, without events; null without a selection.
    TKyrVexGanttTimelineItem* AddItemAtSelection();
    // Inserts over the cell selection as the insert modes do: through the dialog, or directly when
    // no item that may not be overlapped covers the period, with the insert events.
    void InsertItemAtSelection(bool ADialog);

    // The anchor (href) of an HTML text or title under a point of an item; empty for none.
    QString XYToItemAnchor(double X, double Y);
    QString XYToItemTitleAnchor(double X, double Y);
    // The anchor of an HTML position (group) text under a point of its strip; empty for none.
    QString XYToPositionAnchor(double X, double Y);
    QString XYToGroupAnchor(double X, double Y);

    using TItemAnchorClickEvent = std::function<void(TKyrVexCustomGanttTimeline* ASender,
                                                     TKyrVexGanttTimelineItem* AItem, const QString& AAnchor)>;
    // A press and release on an anchor; without a handler the anchor opens as a link when
    // Interaction.AutoOpenURL is on.
    TItemAnchorClickEvent OnItemAnchorClick;
    TItemAnchorClickEvent OnItemTitleAnchorClick;
    using TStripAnchorClickEvent = std::function<void(TKyrVexCustomGanttTimeline* ASender, int AIndex,
                                                      TKyrVexGanttTimelineCacheItemKind AKind, const QString& AAnchor)>;
    // A click on an anchor of a position or group text, instead of the strip's click event.
    TStripAnchorClickEvent OnPositionAnchorClick;
    TStripAnchorClickEvent OnGroupAnchorClick;
    TGetItemHintEvent OnGetItemHint;
    TGetStripHintEvent OnGetPositionHint;
    TGetStripHintEvent OnGetGroupHint;
    TGetStripHintEvent OnGetFullDayHint;
    TCanOpenEditorEvent OnBeforeOpenInplaceEditor;
    TGetInplaceEditorEvent OnGetInplaceEditor;
    TAfterOpenInplaceEditorEvent OnAfterOpenInplaceEditor;
    TCloseEditorEvent OnCloseInplaceEditor;
    TBeforeUpdateItemEvent OnBeforeUpdateItem;
    TItemPeriodEvent OnAfterUpdateItem;
    TBeforeInsertItemEvent OnBeforeInsertItem;
    TItemPeriodEvent OnAfterInsertItem;
    TCanOpenEditorEvent OnBeforeOpenUpdateDialog;
    TItemPeriodEvent OnAfterOpenUpdateDialog;
    TCloseEditorEvent OnCloseUpdateDialog;
    TCanOpenInsertDialogEvent OnBeforeOpenInsertDialog;
    TPeriodEvent OnAfterOpenInsertDialog;
    TCloseEditorEvent OnCloseInsertDialog;
    // A content panel of the owner's in place of the dialog's built-in rows (AItem null for an
    // insert): asked on every opening, then initialised and filled; on an accepting close it
    // writes to the item after the dialog's own values.
    using TGetCustomContentPanelEvent = std::function<void(TKyrVexCustomGanttTimeline* ASender,
                                                           TKyrVexGanttTimelineItem* AItem, QWidget*& AContentPanel)>;
    using TCustomContentPanelEvent = std::function<void(TKyrVexCustomGanttTimeline* ASender,
                                                        TKyrVexGanttTimelineItem* AItem, QWidget* AContentPanel)>;
    using TCustomContentPanelToItemEvent = std::function<void(
        TKyrVexCustomGanttTimeline* ASender, QWidget* AContentPanel, TKyrVexGanttTimelineItem* AItem)>;
    TGetCustomContentPanelEvent OnGetCustomContentPanel;
    TCustomContentPanelEvent OnInitializeCustomContentPanel;
    TCustomContentPanelEvent OnItemToCustomContentPanel;
    TCustomContentPanelToItemEvent OnCustomContentPanelToItem;

protected:
    void UpdateGanttTimelineCache(bool ADirtyItems) override;
    void ScrollToViewStart(bool AForce) override;
    bool IsPositionsStretched() const override { return FPositionsAppearance.Stretch(); }
    bool IsTimeLineStretched() const override { return FTimeLineAppearance.Stretch(); }
    // The visible pieces of the grid and the strips, and their display lists.
    void UpdateAreaCaches();
    // Everything the grid and strip pieces are built from: equal keys build equal pieces.
    // Empty where the slot dates depend on the position, which is never reused.
    std::vector<double> AreaCacheKey(const TKyrVexGanttTimelineAreas& AAreas) const;
    void UpdateAfterScroll() override;
    void Draw(TKyrVexGraphics& AGraphics, const QRectF& ARect) override;
    // Slot sharing of the items on one flagged position.
    void UpdatePositionConflicts(TKyrVexGanttTimelineConflict& AConflict);
    // Builds the pieces of the queued items; the incremental half of UpdateItemsCache.
    virtual void BuildItemCache();
    void UpdateItemDisplay();
    // Queues an item whose pieces must be rebuilt on APosition (-1: its whole positions list).
    void QueueItemLayout(TKyrVexGanttTimelineItem* AItem);

    void ItemAdded(TKyrVexGanttTimelineItem* AItem) override;
    void ItemRemoving(TKyrVexGanttTimelineItem* AItem) override;
    void ItemRemoved(const std::vector<int>& APositions) override;
    void ItemsCleared() override;
    void ResourcesChanged() override;
    void GroupsChanged() override;

    // Input: press, drag and release; hover; double click; keys.
    void HandleMouseDown(TKyrVexMouseButton AButton, TKyrVexShiftState AShift, float X, float Y) override;
    void HandleMouseMove(TKyrVexShiftState AShift, float X, float Y) override;
    void HandleMouseUp(TKyrVexMouseButton AButton, TKyrVexShiftState AShift, float X, float Y) override;
    void HandleDblClick(float X, float Y) override;
    void HandleMouseLeave() override;
    void HandleKeyDown(quint16& AKey, TKyrVexShiftState AShift) override;
    void HandleKeyUp(quint16& AKey, TKyrVexShiftState AShift) override;
    // Auto-repeated keys arrive as release and press pairs; only the presses count.
    void keyReleaseEvent(QKeyEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    // A key an open editor or dialog passed up unhandled: ignored, true.
    bool IsEditorKey(QKeyEvent* AEvent) const;
    void focusOutEvent(QFocusEvent* AEvent) override;

    // Cached references of the interaction layer, cleared with their item.
    std::vector<TKyrVexGanttTimelineItem*> FSelectedItems;
    TKyrVexGanttTimelineItem* FActiveItem = nullptr;
    TKyrVexGanttTimelineItem* FHoverItem = nullptr;
    TKyrVexGanttTimelineItem* FDownItem = nullptr;
    TKyrVexGanttTimelineItem* FHintItem = nullptr;
    TKyrVexGanttTimelineItem* FPopupItem = nullptr;
    // The item whose applied move or size waits for its after event.
    TKyrVexGanttTimelineItem* FCallItem = nullptr;
    bool FDrawItemHelpers = false;
    // The item an inplace editor is open on.
    TKyrVexGanttTimelineItem* FUpdateItem = nullptr;

private:
    bool IsMultiDayMode(TKyrVexGanttTimelineMode AMode) const;
    int ResourceCount() const;
    // Whole days from the display start to the date of ADateTime (end moments at midnight count to the day before).
    int DayIndex(TDateTime ADateTime, bool AEndDateTime) const;
    // Days (or months in pmMultiMonth) a position lies after the first position.
    int PositionDayOffset(int APosition) const;
    // First and last position an item spans, before clipping to the grid.
    void ItemPositionRange(const TKyrVexGanttTimelineItem* AItem, bool ACheckBounds, int& AFirst, int& ALast) const;
    void RecomputeItemPositions(TKyrVexGanttTimelineItem* AItem);
    void FlagConflict(int APosition);
    void InsertIntoBucket(TKyrVexGanttTimelineItem* AItem, int APosition);
    void RemoveFromBucket(TKyrVexGanttTimelineItem* AItem, int APosition);
    void RebuildBuckets();
    void ForgetItem(TKyrVexGanttTimelineItem* AItem);
    void ClampCellSelection();
    // Layout helpers.
    // A rectangle given by its two edges along time and along the positions, in screen axes.
    QRectF TimePositionRect(double ATime0, double ATime1, double APos0, double APos1) const;
    // Builds the piece of one dirty position; false when delayed caching leaves it for later
    // (AViewport is null outside delayed caching).
    bool BuildItemPiece(TKyrVexGanttTimelineItem* AItem, int APosition, int ADirtyIndex, const QRectF& AViewport);
    void FillAreaList(TKyrVexGanttTimelineAreaList& AList, const QRectF& AArea, QPointF AOrigin, bool AScrollTime,
                      bool AScrollPositions);
    // Painting helpers.
    void PaintAreaList(TKyrVexGraphics& AGraphics, const TKyrVexGanttTimelineDisplayList& AList, const QRectF& AClip);
    void PaintPiece(TKyrVexGraphics& AGraphics, TKyrVexGanttTimelineCacheItem& APiece);
    // The cells one by one with their events, or, when nobody listens and the look is opaque,
    // as runs of equal fills and merged lines: the same pixels at a fraction of the calls.
    void PaintGrid(TKyrVexGraphics& AGraphics, const QRectF& AClip);
    bool CanPaintGridInRuns() const;
    // False, having drawn nothing, when a cell's fill lets what is beneath show through.
    bool PaintGridInRuns(TKyrVexGraphics& AGraphics);
    const TKyrVexGraphicsFill& CellFill(const TKyrVexGanttTimelineCacheItem& APiece) const;
    bool IsCellLineVisible(const TKyrVexGanttTimelineCacheItem& APiece, bool ATimeBoundary, bool AEndEdge) const;
    void PaintCell(TKyrVexGraphics& AGraphics, const TKyrVexGanttTimelineCacheItem& APiece);
    void PaintCellLine(TKyrVexGraphics& AGraphics, const TKyrVexGanttTimelineCacheItem& APiece, bool ATimeBoundary,
                       bool AEndEdge);
    void PaintCellSelection(TKyrVexGraphics& AGraphics, const TKyrVexGanttTimelineAreas& AAreas);
    void PaintCurrentTimeInGrid(TKyrVexGraphics& AGraphics, const TKyrVexGanttTimelineAreas& AAreas);
    void PaintCurrentTimeInTimeLine(TKyrVexGraphics& AGraphics, const QRectF& AStrip, bool ALeft);
    void PaintItem(TKyrVexGraphics& AGraphics, const TKyrVexGanttTimelineCacheItem& APiece);
    void PaintItemMarks(TKyrVexGraphics& AGraphics, const QRectF& ABar, TKyrVexGanttTimelineItem* AItem);
    // The start and end labels of the active item while it is dragged, inside AClip.
    void PaintItemHelpers(TKyrVexGraphics& AGraphics, const QRectF& AClip);
    void PaintItemHelper(TKyrVexGraphics& AGraphics, const QRectF& AClip, bool AIsStart);
    // Depth of a full-day strip; 0 when it is off.
    double FullDayStripSize(bool ATop) const;
    void PaintLinks(TKyrVexGraphics& AGraphics);
    void PaintLinkArrow(TKyrVexGraphics& AGraphics, QPointF ATip, QPointF AFrom);
    void PaintTimeSlot(TKyrVexGraphics& AGraphics, const TKyrVexGanttTimelineCacheItem& APiece);
    void PaintStripPiece(TKyrVexGraphics& AGraphics, const TKyrVexGanttTimelineCacheItem& APiece);
    void PaintEmptySpaces(TKyrVexGraphics& AGraphics, const TKyrVexGanttTimelineAreas& AAreas);
    void PaintFrameLines(TKyrVexGraphics& AGraphics, const TKyrVexGanttTimelineAreas& AAreas);
    void PaintNavigationButtons(TKyrVexGraphics& AGraphics, const TKyrVexGanttTimelineAreas& AAreas);
    void PaintNavigationChevron(TKyrVexGraphics& AGraphics, const QRectF& AButtonRect,
                                TKyrVexGanttTimelinePositionsNavigationButton AButton);
    void SetNavigationButtons(bool ATop, TKyrVexGanttTimelineSet AValue);
    bool RotatesText(TKyrVexGanttTimelineVerticalTextMode AMode) const;
    const TKyrVexGanttTimelineStripLook& StripLook(TKyrVexGanttTimelineCacheItemKind AKind) const;
    // The text of a strip piece, through its event.
    QString StripText(const TKyrVexGanttTimelineCacheItem& APiece);
    // Draws a strip piece's text as the default drawing does, or, testing, returns the anchor at (X, Y).
    QString DrawStripText(TKyrVexGraphics& AGraphics, const TKyrVexGanttTimelineCacheItem& APiece,
                          const QString& AText, bool ATestAnchor = false, double X = -1, double Y = -1) const;
    // The screen rectangle of a piece for the current scroll position, whether listed or not.
    QRectF ItemPieceDrawRect(const TKyrVexGanttTimelineCacheItem* APiece) const;
    // Where the grid's origin lies on screen for the current scroll offsets.
    QPointF ScrollOrigin(const QRectF& AContent) const;
    void Navigate(TKyrVexGanttTimelineNavigationDirection ADirection, TDateTime ADateTime);
    QString UnitFormat() const;
    QString SubUnitFormat() const;

    std::function<TDateTime()> FNow;
    QPointer<TKyrVexGanttTimelineAdapter> FAdapter;
    QLocale FLocale = QLocale::system();
    TKyrVexGanttTimelineTimeLine FTimeLine{this};
    TKyrVexGanttTimelineModeSettings FModeSettings{this};
    TKyrVexGanttTimelinePositions FPositions{this};
    TKyrVexGanttTimelinePositionsAppearance FPositionsAppearance{this};
    TKyrVexGanttTimelineTimeLineAppearance FTimeLineAppearance{this};
    TKyrVexGanttTimelineItemsAppearance FItemsAppearance{this};
    TKyrVexGanttTimelineGridCellAppearance FGridCellAppearance{this};
    TKyrVexGanttTimelineSelectionAppearance FSelectionAppearance{this};
    TKyrVexGanttTimelineGroupsAppearance FGroupsAppearance{this};
    TKyrVexGanttTimelineFullDaysAppearance FFullDaysAppearance{this};
    TKyrVexGanttTimelineInplaceEditorMode FInplaceEditorMode = piemText;
    bool FShowSelection = true;
    bool FReadOnly = false;
    TKyrVexGanttTimelineSet FNavigationButtons[2] = {0, 0}; // top, bottom
    // Per strip (top, bottom) and button (previous, next).
    TKyrVexGanttTimelinePositionsNavigationButtonState FNavigationButtonStates[2][2] = {{pnbsNormal, pnbsNormal},
                                                                                       {pnbsNormal, pnbsNormal}};
    TKyrVexGanttTimelineMode FMode = pmMultiDay;
    std::vector<TDateTime> FCustomDateTimes;
    std::vector<TDateTime> FCustomDatesList;

    TDateTime FDisplayStartTime = 0;
    TDateTime FDisplayEndTime = 0;
    TDateTime FActiveStartTime = 0;
    TDateTime FActiveEndTime = 0;
    int FDisplayStart = 0;
    int FDisplayEnd = 0;
    int FActiveStart = 0;
    int FActiveEnd = 0;

    TKyrVexGanttTimelineSelection FCellSelection;
    std::vector<TKyrVexGanttTimelineConflict> FConflicts;
    std::vector<int> FFlaggedPositions;
    std::vector<TKyrVexGanttTimelineDisplayGroup> FDisplayGroups;
    std::vector<TKyrVexGanttTimelineItem*> FLayoutQueue; // items with positions to (re)build
    TKyrVexGanttTimelineAreaList FGrid;
    TKyrVexGanttTimelineAreaList FTimeLineLeft;
    TKyrVexGanttTimelineAreaList FTimeLineRight;
    TKyrVexGanttTimelineAreaList FPositionTop;
    TKyrVexGanttTimelineAreaList FPositionBottom;
    TKyrVexGanttTimelineAreaList FGroupTop;
    TKyrVexGanttTimelineAreaList FGroupBottom;
    TKyrVexGanttTimelineAreaList FFullDayTop;
    TKyrVexGanttTimelineAreaList FFullDayBottom;
    // What the area lists were last built from; empty when they must be rebuilt.
    std::vector<double> FAreaCacheKey;
    bool FBucketsValid = false;
    bool FAllConflictsDirty = true;
    bool FAllItemsDirty = false;
    std::vector<TKyrVexGanttTimelineItem*> FPendingDirtyItems; // marked inside an update, recomputed at its end
    bool FNeedsInitialization = true;
    bool FViewStartScrollPending = false;
    bool FViewStartKeepsPositions = false;

    // ---- interaction ----------------------------------------------------------
    friend class TKyrVexGanttTimelineItemWatch;
    // Where an operation's after events come from.
    enum class TCallSource { Mouse, Keyboard };
    // Steps 1 to 5 of MoveItemToCells: the proposal, the before events, the change and the
    // during events. True when the item changed.
    bool ApplyItemCells(TKyrVexGanttTimelineItem* AItem, TKyrVexGanttTimelineCell AOldStartCell,
                        TKyrVexGanttTimelineItemOperation AOperation, TKyrVexGanttTimelineCell ANewEndCell,
                        TKyrVexGanttTimelineCell ANewStartCell, TKyrVexGanttTimelineCell AOldEndCell,
                        TCallSource ASource);
    // The linked chain's proposals and their before events; each veto is kept in the item's FCanUpdate.
    void ProposeToLinkedItems(TKyrVexGanttTimelineItem* AItem, TKyrVexGanttTimelineItemOperation AOperation,
                              TDateTime AStartDelta, TDateTime AEndDelta, int APositionDelta);
    void RaiseLinkedDuringEvents(TKyrVexGanttTimelineItem* AItem, TKyrVexGanttTimelineItemOperation AOperation);
    // The pending after events of an applied move or size (OnAfterMoveItem or OnAfterSizeItem, OnItemChanged, the chain).
    void RaisePendingAfterEvents(TCallSource ASource);
    void RaiseAfterEvent(TKyrVexGanttTimelineItem* AItem, bool ASize);
    // The slot boundary at or before an item's start (the start of the slot containing it).
    TDateTime SlotStartAtOrBefore(const TKyrVexGanttTimelineItem* AItem, const TKyrVexGanttTimelineCell& AStartCell) const;
    // A user's selection of an item: its flags and OnBeforeSelectItem decide; OnAfterSelectItem follows.
    void UserSelectItem(TKyrVexGanttTimelineItem* AItem, bool AAdd);
    void RaiseSelectionEvents(bool AFinal);
    void SetHoverCell(const TKyrVexGanttTimelineCell& ACell);
    void SetHoverItem(TKyrVexGanttTimelineItem* AItem);
    void UpdateHover(float X, float Y);
    // The cursor over a piece: the zone a press there would arm.
    Qt::CursorShape CursorFor(const TKyrVexGanttTimelineCacheItem* APiece, float X, float Y);
    qint64 InputMilliseconds() const;
    // A navigation button under the point: its strip (top) and button; false for none.
    bool NavigationButtonAt(double X, double Y, bool& ATop, TKyrVexGanttTimelinePositionsNavigationButton& AButton) const;
    void ResetNavigationButtonStates();
    const TKyrVexGanttTimelineCacheItem* StripPieceAt(double X, double Y, bool APositions, bool AGroups,
                                                      bool AFullDays) const;
    int StripEntryAt(double X, double Y, bool APositions, bool AGroups, bool AFullDays,
                     TKyrVexGanttTimelineCacheItemKind* AKind = nullptr) const;
    void RaiseClickEvents(double X, double Y, bool ADouble);
    // The item piece under a press becomes the pressed item and piece; null on no item.
    const TKyrVexGanttTimelineCacheItem* PressPiece(float X, float Y);
    void HandleLongPress();
    void DragItem(float X, float Y);
    void DragOrPan(float X, float Y);
    void FinishPress(TKyrVexShiftState AShift, float X, float Y);
    void StartKineticScroll(float X, float Y);
    void ClearPendingOperations();
    // Keys.
    void KeyMoveOrSizeItem(quint16 AKey, TKyrVexShiftState AShift);
    void KeyMoveCellSelection(quint16 AKey, TKyrVexShiftState AShift);
    void KeyScrollGrid(quint16 AKey);
    // The after events of a keyboard move or size: on its key's release, or when the focus leaves.
    void FinishKeyboardOperation();
    // One step of the cell selection, skipping disabled cells; false when nothing moved.
    TKyrVexGanttTimelineCell StepCell(TKyrVexGanttTimelineCell ACell, int ADeltaCol, int ADeltaRow) const;
    // A cell delta for an arrow key: along time for the time keys, across positions otherwise.
    void KeyDelta(quint16 AKey, int& ADeltaCol, int& ADeltaRow) const;
    void NullWatches(TKyrVexGanttTimelineItem* AItem);

    TKyrVexGanttTimelineInteraction FInteraction{this};
    QPointer<QMenu> FItemPopupMenu;
    std::function<qint64()> FInputClock;
    QElapsedTimer FInputElapsed;
    TKyrVexGanttTimelinePressTimer FPressTimer;
    std::vector<TKyrVexGanttTimelineItemWatch*> FItemWatches;
    // Linked items whose before event refused the change being applied.
    std::vector<TKyrVexGanttTimelineItem*> FVetoedLinks;
    TKyrVexGanttTimelineSelection FPrevSelection;
    TKyrVexGanttTimelineCell FDownCell;
    TKyrVexGanttTimelineCell FSizeCell;
    TKyrVexGanttTimelineCell FRangeCell;
    TKyrVexGanttTimelineCell FHoverCell;
    int FDownCacheItemIdx = -1;
    TKyrVexGanttTimelineArmedOperations FArmed;
    TKyrVexGanttTimelineItemOperation FCallOperation = pioMove;
    bool FCallAfterMouseEvent = false;
    bool FCallAfterKeyboardEvent = false;
    bool FMouseUp = false;
    bool FScrolling = false;
    bool FRangeSelection = false;
    bool FDoubleSelection = false;
    bool FDblClicked = false;
    bool FDownOnPositions = false;
    double FDownX = 0;
    double FDownY = 0;
    double FMouseX = 0;
    double FMouseY = 0;
    double FScrollHTo = 0;
    double FScrollVTo = 0;
    qint64 FTimeStart = 0;
    qint64 FTimeStop = 0;
    // The navigation button a press went down on.
    bool FDownButtonTop = false;
    TKyrVexGanttTimelinePositionsNavigationButton FDownButton = pnbPrevious;
    bool FButtonDown = false;

    // ---- hints and editing ----------------------------------------------------
    bool event(QEvent* AEvent) override;
    // Hover: the hint item and hovered strip entries (platform hints) or the own panel.
    void UpdateHint(float X, float Y, TKyrVexGanttTimelineItem* AHovered);
    void HideHintPopup();
    QString ItemAnchorAt(double X, double Y, bool ATitle);
    QString StripAnchorAt(double X, double Y, bool AGroups);
    // A clicked strip anchor goes to its event, else opens as a link; false when there is none.
    bool RaiseStripAnchorClick(double X, double Y);
    void OpenAnchor(const QString& AAnchor) const;
    // The anchor a press went down on, raised on the release.
    void RaiseAnchorClick(TKyrVexGanttTimelineItem* AItem);
    // The state a piece of the item is drawn in.
    TKyrVexGanttTimelineItemState ItemState(const TKyrVexGanttTimelineItem* AItem) const;
    // The bar of a piece less the move area the active item shows.
    QRectF ItemContentRect(const TKyrVexGanttTimelineCacheItem& APiece,
                           const TKyrVexGanttTimelineItemZones& AZones) const;
    struct TItemTextRects
    {
        QString Title;
        QRectF TitleBand;
        QRectF TitleTextRect;
        QString Text;
        QRectF TextRect;
    };
    // Where the default drawing puts a piece's title band and text inside ALayout; leaves the title font set.
    TItemTextRects ItemTextRects(TKyrVexGraphics& AGraphics, TKyrVexGanttTimelineItem* AItem,
                                 TKyrVexGanttTimelineItemState AState, const QRectF& ALayout);
    void ApplyItemTextFont(TKyrVexGraphics& AGraphics, const TKyrVexGanttTimelineItem* AItem,
                           TKyrVexGanttTimelineItemState AState, bool ATitle) const;
    // Draws an item's text or title as the default drawing does, or, testing, returns the anchor at (X, Y).
    QString DrawItemText(TKyrVexGraphics& AGraphics, const TKyrVexGanttTimelineItem* AItem, const QRectF& ARect,
                         const QString& AText, bool ATitle, bool ATestAnchor = false, double X = -1,
                         double Y = -1) const;
    // The inplace editor's rectangle on the pressed (else the first) piece, cut to the content; empty without a piece.
    QRect InplaceEditorRect(TKyrVexGanttTimelineItem* AItem);
    // The item's period and start column, and whether a before-open event lets the editor open.
    struct TEditStart
    {
        TDateTime StartTime = 0;
        TDateTime EndTime = 0;
        int Position = -1;
        bool CanOpen = true;
    };
    TEditStart AskToOpen(const TCanOpenEditorEvent& AEvent, TKyrVexGanttTimelineItem* AItem);
    void OpenInplaceEditor(TKyrVexGanttTimelineItem* AItem);
    void OpenUpdateDialog(TKyrVexGanttTimelineItem* AItem);
    // Takes the open inplace editor out without writing anything.
    void DropInplaceEditor();
    void RunCustomItemEditorForm(TDateTime AStartTime, TDateTime AEndTime, int AResource, const QString& ATitle,
                                 const QString& AText);
    // The after events of an edit that reached an item: OnAfterUpdateItem, OnItemChanged, the adapter.
    void RaiseItemUpdated(TKyrVexGanttTimelineItem* AItem, int APosition);
    // Creates an inserted item with its values, raises OnAfterInsertItem and selects it.
    TKyrVexGanttTimelineItem* InsertItem(TDateTime AStartTime, TDateTime AEndTime, int APosition, int AResource,
                                         const QString& ATitle, const QString& AText, bool AFullDay);
    // The values a closing dialog or form hands over.
    struct TDialogValues
    {
        TDateTime StartTime = 0;
        TDateTime EndTime = 0;
        int Resource = 0;
        QString Title;
        QString Text;
        bool FullDay = false;
    };
    TDialogValues ReadDialogValues() const;
    // Writes the dialog's values into the edited item or a new one, unless a handler refuses.
    void ApplyDialogValues(const TDialogValues& AValues);
    void WriteCustomContent(TKyrVexGanttTimelineItem* AItem);

    QString FDownAnchor;
    bool FDownAnchorInTitle = false;
    QPointer<QWidget> FInplaceEditor;
    bool FInplaceEditorClosed = false; // a key closed the editor: its release is ignored
    bool FClosing = false;
    QPointer<TKyrVexGanttTimelineEditingDialog> FEditingDialog;
    bool FEditorDialogActive = false;
    bool FEditorDialogClosed = false; // a key closed the dialog: its release stops early
    // The item the dialog edits; cleared when it goes away. FDialogUpdates tells an edit from an insert.
    TKyrVexGanttTimelineItem* FDialogItem = nullptr;
    bool FDialogUpdates = false;
    int FInsertResource = -1;
    TItemEditorFormFactory FCustomItemEditorForm;
    QPointer<QDialog> FEditorForm;
    QPointer<QWidget> FHintPanel;
    QPointer<TKyrVexGanttHTMLText> FHintLabel;
    // The strip entries under the pointer at the last hover, -1 for none.
    int FHintGroup = -1;
    int FHintPosition = -1;
    int FHintFullDay = -1;
};

// The published leaf.
class TKyrVexGanttTimeline : public TKyrVexCustomGanttTimeline
{
    Q_OBJECT

public:
    using TKyrVexCustomGanttTimeline::TKyrVexCustomGanttTimeline;
};
