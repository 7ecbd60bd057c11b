#pragma once
// The timeline view: modes and the time axis over the data layer. It maps
// moments to distances, cells and positions and back, decides which cells are
// inactive or disabled, produces the header texts, finds the current time,
// navigates the period and keeps every item's covered positions current.

#include "timeline/kyrvexgantttimelineadapter.h"
#include "timeline/kyrvexgantttimelinedata.h"
#include "timeline/kyrvexgantttimelinesettings.h"

#include <QLocale>

#include <functional>
#include <vector>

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
    using TBeforeNavigateEvent =
        std::function<void(TKyrVexCustomGanttTimeline* ASender, TKyrVexGanttTimelineNavigationDirection ADirection,
                           TDateTime ACurrentDateTime, TDateTime& ANewDateTime, bool& AAllow)>;
    using TAfterNavigateEvent =
        std::function<void(TKyrVexCustomGanttTimeline* ASender, TKyrVexGanttTimelineNavigationDirection ADirection,
                           TDateTime ACurrentDateTime, TDateTime ANewDateTime)>;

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
    void SettingsChanged(TKyrVexGanttTimelineChange AChange);
    void StartTimeChanged();
    void UpdateDisplayRange();
    void UpdateConflicts();

    TDateTimeFlagEvent OnIsDateTimeInActive;
    TDateTimeFlagEvent OnIsDateTimeDisabled;
    TIsDateTimeSubEvent OnIsDateTimeSub;
    THasDateTimeSubEvent OnHasDateTimeSub;
    TGetTimeTextEvent OnGetTimeText;
    TBeforeNavigateEvent OnBeforeNavigateToDateTime;
    TAfterNavigateEvent OnAfterNavigateToDateTime;

protected:
    void UpdateGanttTimelineCache(bool ADirtyItems) override;
    void ScrollToViewStart(bool AForce) override;
    bool IsPositionsStretched() const override { return FPositionsAppearance.Stretch(); }
    bool IsTimeLineStretched() const override { return FTimeLineAppearance.Stretch(); }
    // Layout hooks of the caching layer: the area caches and the item pieces.
    virtual void UpdateAreaCaches() {}
    virtual void UpdateItemsCache() {}
    // Slot sharing of the items on one flagged position (the layout layer computes it).
    virtual void UpdatePositionConflicts(TKyrVexGanttTimelineConflict&) {}

    void ItemAdded(TKyrVexGanttTimelineItem* AItem) override;
    void ItemRemoving(TKyrVexGanttTimelineItem* AItem) override;
    void ItemRemoved(const std::vector<int>& APositions) override;
    void ItemsCleared() override;
    void ResourcesChanged() override;
    void GroupsChanged() override;

    // Cached references of the interaction layer, cleared with their item.
    std::vector<TKyrVexGanttTimelineItem*> FSelectedItems;
    TKyrVexGanttTimelineItem* FActiveItem = nullptr;
    TKyrVexGanttTimelineItem* FHoverItem = nullptr;
    TKyrVexGanttTimelineItem* FDownItem = nullptr;
    TKyrVexGanttTimelineItem* FHintItem = nullptr;
    TKyrVexGanttTimelineItem* FPopupItem = nullptr;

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
    bool FBucketsValid = false;
    bool FAllConflictsDirty = true;
    bool FAllItemsDirty = false;
    int FPendingDirtyItems = 0; // items marked inside an update (a hint: deleted ones may count)
    bool FNeedsInitialization = true;
    bool FViewStartScrollPending = false;
    bool FViewStartKeepsPositions = false;
};

// The published leaf.
class TKyrVexGanttTimeline : public TKyrVexCustomGanttTimeline
{
    Q_OBJECT

public:
    using TKyrVexCustomGanttTimeline::TKyrVexCustomGanttTimeline;
};
