// The time axis: modes and the derived display range, the mappings between
// moments, distances, cells and positions, inactive and disabled cells, the
// header texts, the current time, navigation of the period and the rebuild
// that follows a settings change.
#include "timeline/gantttimeline.h"

#include "graphics/graphicsobject.h"
#include "timeline/gantttimelinemoments.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace {

using TMoments = TKyrVexGanttTimelineMoments;
constexpr double Day = TMoments::Day;

// Gives the length of AUnits units of AType in date-time units. An unhandled type gives 0, which
// UpdateDisplayRange treats as having no slots.
double UnitSpan(int AUnits, TKyrVexGanttTimelineDisplayUnitType AType)
{
    switch (AType) {
    case pduMilliSecond:
        return AUnits * TKyrVexDateTime::MilliSecond;
    case pduSecond:
        return AUnits * TKyrVexDateTime::Second;
    case pduMinute:
        return AUnits * TKyrVexDateTime::Minute;
    case pduHour:
        return AUnits * TKyrVexDateTime::Hour;
    case pduDay:
        return AUnits * Day;
    }
    return 0;
}

// Divides rounding toward negative infinity, unlike C++ division: FloorDiv(-1, 3) is -1, not 0.
// Callers pass a divisor of at least 1.
int FloorDiv(int a, int b)
{
    int q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// The remainder takes the divisor's sign: FloorMod(-1, 3) is -1 - (-1 × 3) = 2.
int FloorMod(int a, int b)
{
    return a - FloorDiv(a, b) * b;
}

} // namespace

// A settings object with no owner only stores its values and triggers nothing.
void TKyrVexGanttTimelineSettings::Notify(TKyrVexGanttTimelineChange AChange)
{
    if (FOwner)
        FOwner->SettingsChanged(AChange);
}

// Only a value that Store reports as changed, on an object with an owner, moves the view start to
// the new date.
void TKyrVexGanttTimelineModeSettings::SetStartTime(TDateTime AValue)
{
    if (Store(FStartTime, AValue, TKyrVexGanttTimelineChange::Range) && FOwner)
        FOwner->StartTimeChanged();
}

// Without a clock function the system time is used. Every "now" the control reads comes from FNow.
TKyrVexCustomGanttTimeline::TKyrVexCustomGanttTimeline(QWidget* AParent, std::function<TDateTime()> ANow)
    : TKyrVexGanttTimelineData(AParent)
    , FNow(ANow ? std::move(ANow) : std::function<TDateTime()>(&TKyrVexDateTime::Now))
{
    const TDateTime now = FNow();
    const TDateTime today = TKyrVexDateTime::DateOf(now);
    // The fields are written directly, bypassing the setters and their change notifications. The
    // initial range runs 20 days from now, and UpdateDisplayRange below derives everything else
    // once.
    FModeSettings.FStartTime = now;
    FModeSettings.FEndTime = now + 20 * Day;
    FTimeLine.FViewStart = today;
    // The default item gets 06:30 to 09:00 of today, with both times set inside one update of the
    // item.
    DefaultItem().BeginUpdate();
    DefaultItem().SetStartTime(today + TKyrVexDateTime::EncodeTime(6, 30));
    DefaultItem().SetEndTime(today + TKyrVexDateTime::EncodeTime(9, 0));
    DefaultItem().EndUpdate(false, false);
    UpdateDisplayRange();
    setMouseTracking(true);
    FInputElapsed.start();
    FPressTimer.OnLongPress = [this] { HandleLongPress(); };
}

TKyrVexCustomGanttTimeline::~TKyrVexCustomGanttTimeline()
{
    // Flags destruction first, so UpdateGanttTimelineCache and ScrollToViewStart, which both check
    // IsDestroying, do nothing from here on.
    MarkDestroying();
    // An editor must not close into a half-destroyed view when the window goes.
    delete FInplaceEditor.data();
}

// ---- modes and derived range ------------------------------------------------

void TKyrVexCustomGanttTimeline::SetMode(TKyrVexGanttTimelineMode AValue)
{
    if (FMode == AValue)
        return;
    FMode = AValue;
    // Per-mode defaults: slot unit and unit type, first and last display slot, and header size. A
    // Start of -1 keeps the current slot range, and SetsUnit false keeps the current unit.
    struct TUnit
    {
        int Unit;
        TKyrVexGanttTimelineDisplayUnitType Type;
        int Start; // -1: unchanged
        int End;
        double HeaderSize;
        bool SetsUnit;
    };
    // The default for the day modes is 30-minute slots 0 to 47, which is one whole day once the
    // end becomes exclusive.
    TUnit reset{30, pduMinute, 0, 47, 50, true};
    switch (AValue) {
    case pmDay:
    case pmMultiDay:
    case pmMultiResDay:
    case pmMultiDayRes:
        break;
    case pmDayPeriod:
        reset = {1, pduDay, -1, -1, 150, true};
        break;
    case pmHalfDayPeriod:
        reset = {12, pduHour, -1, -1, 150, true};
        break;
    case pmMonth:
        reset = {1, pduDay, 0, 30, 110, true};
        break;
    case pmMultiMonth:
        reset = {1, pduDay, 0, 30, 50, true};
        break;
    case pmCustom:
        // Custom mode keeps the existing unit, because its rows come from the custom date list.
        reset = {0, pduMinute, -1, -1, 150, false};
        break;
    }
    if (reset.SetsUnit) {
        FTimeLine.FDisplayUnit = reset.Unit;
        FTimeLine.FDisplayUnitType = reset.Type;
    }
    if (reset.Start >= 0) {
        FTimeLine.FDisplayStart = reset.Start;
        FTimeLine.FDisplayEnd = reset.End;
    }
    // Qt paints in logical pixels, so the header size needs no screen scaling.
    FTimeLineAppearance.FLeftSize = reset.HeaderSize;
    FTimeLineAppearance.FRightSize = reset.HeaderSize;
    // A range change clears the selection on the next UpdateDisplayRange and recomputes all items.
    SettingsChanged(TKyrVexGanttTimelineChange::Range);
}

TKyrVexGanttTimelineMode TKyrVexCustomGanttTimeline::GetEffectiveMode() const
{
    // The resource-paired modes fall back to their single counterparts while no resource exists.
    if (Resources().Count() == 0) {
        if (FMode == pmMultiResDay)
            return pmDay;
        if (FMode == pmMultiDayRes)
            return pmMultiDay;
    }
    return FMode;
}

bool TKyrVexCustomGanttTimeline::IsMultiDayMode(TKyrVexGanttTimelineMode AMode) const
{
    return AMode == pmMultiDay || AMode == pmMultiResDay || AMode == pmMultiDayRes;
}

int TKyrVexCustomGanttTimeline::ResourceCount() const
{
    // Never less than one, so the divisions by the resource count never see zero.
    return std::max(1, Resources().Count());
}

int TKyrVexCustomGanttTimeline::GetPositionsPerResource() const
{
    // Splits the positions evenly among the resources, rounded to the nearest whole number: 7
    // positions and 2 resources give floor(3.5 + 0.5) = 4.
    return static_cast<int>(std::floor(static_cast<double>(FPositions.Count()) / ResourceCount() + 0.5));
}

void TKyrVexCustomGanttTimeline::SetLocale(const QLocale& ALocale)
{
    if (FLocale == ALocale)
        return;
    FLocale = ALocale;
    SettingsChanged(TKyrVexGanttTimelineChange::Layout);
}

void TKyrVexCustomGanttTimeline::SetCustomDateTimes(std::vector<TDateTime> AValue)
{
    if (FCustomDateTimes == AValue)
        return;
    FCustomDateTimes = std::move(AValue);
    SettingsChanged(TKyrVexGanttTimelineChange::Range);
}

double TKyrVexCustomGanttTimeline::GetDisplayUnitValue() const
{
    return UnitSpan(FTimeLine.DisplayUnit(), FTimeLine.DisplayUnitType());
}

double TKyrVexCustomGanttTimeline::GetDisplayOffsetValue() const
{
    return UnitSpan(FTimeLine.DisplayOffset(), FTimeLine.DisplayOffsetType());
}

// Counts slots per day, which caps the slot range in the multi-day modes. For example, a 30-minute
// unit gives 48. MultiMonth always counts 31, since its slots are days of a month. The other modes
// give 0.
double TKyrVexCustomGanttTimeline::GetDisplayUnitsPerDay() const
{
    const int unit = FTimeLine.DisplayUnit();
    if (unit <= 0)
        return 0;
    const TKyrVexGanttTimelineMode m = GetEffectiveMode();
    if (m == pmMultiMonth)
        return 31;
    if (!IsMultiDayMode(m))
        return 0;
    switch (FTimeLine.DisplayUnitType()) {
    case pduMilliSecond:
        return 86400000.0 / unit;
    case pduSecond:
        return 86400.0 / unit;
    case pduMinute:
        return 1440.0 / unit;
    case pduHour:
        return 24.0 / unit;
    case pduDay:
        return 1;
    }
    return 0;
}

// Derives the visible period, the row and column counts, the display groups and the conflict slots
// from the current settings. Slot indices become times as the base date plus unit × index. For
// example, in pmDay with 30-minute slots 0 to 47, the display runs from midnight of the start date
// to the next midnight.
void TKyrVexCustomGanttTimeline::UpdateDisplayRange()
{
    const TKyrVexGanttTimelineMode m = GetEffectiveMode();
    double u = GetDisplayUnitValue();
    const double o = GetDisplayOffsetValue();
    const TDateTime S = FModeSettings.StartTime();
    const TDateTime E = FModeSettings.EndTime();

    if (m == pmCustom) {
        // Sorts a copy, so the custom list keeps the order the caller gave it.
        FCustomDatesList = FCustomDateTimes;
        std::sort(FCustomDatesList.begin(), FCustomDatesList.end());
    }
    const int columnCount = std::max(0, FPositions.Count());

    TDateTime start = TKyrVexDateTime::DateOf(S);
    TDateTime end = start;
    switch (m) {
    case pmDayPeriod:
    case pmHalfDayPeriod:
        // The period modes span whole dates, from the start date to the end date.
        end = TKyrVexDateTime::DateOf(E);
        break;
    case pmMonth:
    case pmMultiMonth:
        start = end = TKyrVexDateTime::StartOfMonth(S);
        break;
    case pmCustom:
        // An empty custom list keeps the previous display times as the range.
        start = FCustomDatesList.empty() ? FDisplayStartTime : FCustomDatesList.front();
        end = FCustomDatesList.empty() ? FDisplayEndTime : FCustomDatesList.back();
        break;
    default:
        break;
    }

    FDisplayStart = FTimeLine.DisplayStart();
    // From here the end slot is exclusive: a stored end of 47 becomes 48.
    FDisplayEnd = FTimeLine.DisplayEnd() + 1;
    FActiveStart = FTimeLine.ActiveStart();
    FActiveEnd = FTimeLine.ActiveEnd();
    // Every column repeats the same slots of one day, or of 31 days in MultiMonth, so the slot
    // range is clamped to that count. MultiMonth then steps by whole days.
    if (u > 0 && (IsMultiDayMode(m) || m == pmMultiMonth)) {
        const int unitsPerDay = static_cast<int>(std::nearbyint(GetDisplayUnitsPerDay()));
        FDisplayStart = std::max(0, FDisplayStart);
        FActiveStart = std::max(0, FActiveStart);
        FDisplayEnd = std::min(FDisplayEnd, unitsPerDay);
        FActiveEnd = std::min(FActiveEnd, unitsPerDay);
        if (m == pmMultiMonth)
            u = Day;
    }

    // The slot-based modes place times at the base date plus unit × slot. The period and custom
    // modes use their dates as they are.
    if (m == pmDay || IsMultiDayMode(m) || m == pmMonth || m == pmMultiMonth) {
        FActiveStartTime = start + u * FActiveStart;
        FActiveEndTime = end + u * FActiveEnd;
        FDisplayStartTime = start + u * FDisplayStart;
        FDisplayEndTime = end + u * FDisplayEnd;
    } else {
        FActiveStartTime = FDisplayStartTime = start;
        FActiveEndTime = FDisplayEndTime = end;
    }
    // The offset shifts the whole range only in the single-period modes. For example, pmDay with a
    // one-hour offset shows 01:00 to 01:00 of the next day.
    if (m == pmDay || m == pmDayPeriod || m == pmHalfDayPeriod || m == pmMonth) {
        FActiveStartTime += o;
        FActiveEndTime += o;
        FDisplayStartTime += o;
        FDisplayEndTime += o;
    }

    MutableRows().SetDefaultSize(FTimeLine.DisplayUnitSize());
    MutableColumns().SetDefaultSize(FPositionsAppearance.Size());

    int rowCount = 0;
    // Custom rows are the intervals between dates, so 5 dates give 4 rows. MultiMonth counts
    // slots. The other modes divide the span by the unit, so 24 hours of 30-minute slots give 48.
    if (m == pmCustom)
        rowCount = static_cast<int>(FCustomDatesList.size()) - 1;
    else if (u > 0 && m == pmMultiMonth)
        rowCount = FDisplayEnd - FDisplayStart;
    else if (u > 0)
        rowCount = static_cast<int>(std::nearbyint((FDisplayEndTime - FDisplayStartTime) / u));
    // An end before the start must not produce a negative slot count.
    MutableRows().SetCount(std::max(0, rowCount));
    MutableColumns().SetCount(columnCount);
    MutableRows().UpdatePositions();
    MutableColumns().UpdatePositions();

    // Display groups: per day or per resource in the paired modes, else the group collection.
    FDisplayGroups.clear();
    // Group bounds are clamped into the existing columns. With no columns, every bound becomes 0.
    const auto clampPosition = [&](int p) { return std::clamp(p, 0, std::max(0, columnCount - 1)); };
    // Resource within day: each day takes ResourceCount consecutive columns, so with 3 resources
    // day 1 covers columns 3 to 5.
    if (m == pmMultiResDay) {
        const int rc = ResourceCount();
        for (int d = 0; d < GetPositionsPerResource(); ++d)
            FDisplayGroups.push_back({clampPosition(d * rc), clampPosition(d * rc + rc - 1)});
    } else if (m == pmMultiDayRes) {
        const int ppr = GetPositionsPerResource();
        for (int r = 0; r < Resources().Count(); ++r)
            FDisplayGroups.push_back({clampPosition(r * ppr), clampPosition(r * ppr + ppr - 1)});
    } else {
        for (const auto& group : Groups())
            FDisplayGroups.push_back({clampPosition(group->StartPosition), clampPosition(group->EndPosition)});
    }

    // One conflict object per position; recreated objects start flagged.
    if (static_cast<int>(FConflicts.size()) != columnCount) {
        FConflicts.assign(static_cast<size_t>(columnCount), {});
        for (int p = 0; p < columnCount; ++p)
            FConflicts[static_cast<size_t>(p)].FPosition = p;
        FFlaggedPositions.clear();
        FBucketsValid = false;
        FAllConflictsDirty = true;
    }

    // After a range change, the selection and the active item are dropped and the cell selection
    // is pulled back into the new grid.
    if (FNeedsInitialization) {
        FNeedsInitialization = false;
        FSelectedItems.clear();
        FActiveItem = nullptr;
        ClampCellSelection();
    }
}

void TKyrVexCustomGanttTimeline::ClampCellSelection()
{
    const auto clampCell = [this](TKyrVexGanttTimelineCell& c) {
        // With zero columns or rows, min gives -1 and max lifts it back to 0.
        c.Col = std::max(0, std::min(c.Col, ColumnCount() - 1));
        c.Row = std::max(0, std::min(c.Row, RowCount() - 1));
    };
    clampCell(FCellSelection.StartCell);
    clampCell(FCellSelection.EndCell);
}

// ---- mappings ---------------------------------------------------------------

int TKyrVexCustomGanttTimeline::DayIndex(TDateTime ADateTime, bool AEndDateTime) const
{
    // Counts whole days from the start date. An end exactly at midnight counts toward the day
    // before, so an item ending at 00:00 of day 3 stays in day 2.
    const TDateTime base = TKyrVexDateTime::DateOf(FModeSettings.StartTime());
    int p = static_cast<int>(TKyrVexDateTime::DateOf(ADateTime) - base);
    if (AEndDateTime && TKyrVexDateTime::IsMidnight(ADateTime))
        --p;
    return p;
}

// Gives the column of a moment. That is its day in the multi-day modes, the day's first column in
// resource-within-day (day × resources), its month in MultiMonth, and otherwise 0. ACheckBounds
// clamps the result into the existing columns.
int TKyrVexCustomGanttTimeline::DateTimeToPosition(TDateTime ADateTime, bool AEndDateTime, bool ACheckBounds) const
{
    const TKyrVexGanttTimelineMode m = GetEffectiveMode();
    int p = 0;
    if (IsMultiDayMode(m)) {
        p = DayIndex(ADateTime, AEndDateTime);
        if (m == pmMultiResDay)
            p *= ResourceCount();
    } else if (m == pmMultiMonth) {
        // Only an end exactly at midnight belongs to the day (and month) before.
        if (AEndDateTime && TKyrVexDateTime::IsMidnight(ADateTime))
            ADateTime -= Day;
        const TKyrVexDateTimeFields t = TKyrVexDateTime::Decode(ADateTime);
        const TKyrVexDateTimeFields s = TKyrVexDateTime::Decode(FDisplayStartTime);
        // Counts the months from the display start: month 3 against a start in month 1 gives 2,
        // and month 2 of the following year gives 2 + 12 - 1 = 13.
        p = t.Month + 12 * (t.Year - s.Year) - s.Month;
    }
    if (ACheckBounds)
        p = std::clamp(p, 0, std::max(0, ColumnCount() - 1));
    return p;
}

// Gives the day offset of a column. FloorDiv and FloorMod keep negative columns consistent. Modes
// without day columns give 0.
int TKyrVexCustomGanttTimeline::PositionDayOffset(int APosition) const
{
    switch (GetEffectiveMode()) {
    case pmMultiDay:
        return APosition;
    case pmMultiResDay:
        return FloorDiv(APosition, ResourceCount());
    case pmMultiDayRes:
        return FloorMod(APosition, std::max(1, GetPositionsPerResource()));
    default:
        return 0;
    }
}

TDateTime TKyrVexCustomGanttTimeline::PositionToDateTime(int APosition) const
{
    return DateTimeForPosition(APosition, FDisplayStartTime);
}

TDateTime TKyrVexCustomGanttTimeline::DateTimeForPosition(int APosition, TDateTime ADateTime) const
{
    // MultiMonth adds APosition months instead of days.
    if (GetEffectiveMode() == pmMultiMonth)
        return TKyrVexDateTime::IncMonth(ADateTime, APosition);
    return ADateTime + PositionDayOffset(APosition) * Day;
}

// Gives the resource of a column. With 3 resources in resource-within-day, column 7 is resource 1.
// Modes without paired columns treat the column itself as the resource.
int TKyrVexCustomGanttTimeline::PositionToResource(int APosition) const
{
    switch (GetEffectiveMode()) {
    case pmMultiResDay:
        return FloorMod(APosition, ResourceCount());
    case pmMultiDayRes:
        return FloorDiv(APosition, std::max(1, GetPositionsPerResource()));
    default:
        return APosition;
    }
}

int TKyrVexCustomGanttTimeline::ResourceToPosition(int AResource) const
{
    // Gives a resource's first column. Only day-within-resource spreads one resource over several
    // columns.
    return GetEffectiveMode() == pmMultiDayRes ? AResource * GetPositionsPerResource() : AResource;
}

// Clips a start or an end into the period one column shows: its day in the multi-day modes, its
// month in MultiMonth, and otherwise the whole display range.
TDateTime TKyrVexCustomGanttTimeline::ClipDateTimeToPosition(bool AIsEnd, int APosition, TDateTime ADateTime) const
{
    const TKyrVexGanttTimelineMode m = GetEffectiveMode();
    TDateTime first = FDisplayStartTime;
    TDateTime last = FDisplayEndTime;
    if (IsMultiDayMode(m)) {
        first = DateTimeForPosition(APosition, FDisplayStartTime);
        last = DateTimeForPosition(APosition, FDisplayEndTime);
    } else if (m == pmMultiMonth) {
        first = TKyrVexDateTime::IncMonth(TKyrVexDateTime::StartOfMonth(FDisplayStartTime), APosition);
        last = TKyrVexDateTime::IncMonth(first, 1);
    }
    return AIsEnd ? std::min(ADateTime, last) : std::max(ADateTime, first);
}

// Maps a moment to a distance along the time axis, from 0 to the total row size, by linear
// interpolation between the window ends A and B.
double TKyrVexCustomGanttTimeline::DateTimeToValue(TDateTime ADateTime, bool AEndDateTime, bool ACheckBounds) const
{
    const TKyrVexGanttTimelineMode m = GetEffectiveMode();
    const TKyrVexGanttTimelineCellSizes& rows = Rows();
    const double T = rows.Total();
    double A = FDisplayStartTime;
    double B = FDisplayEndTime;
    double t = ADateTime;

    if (m == pmCustom) {
        const auto& d = FCustomDatesList;
        // Fewer than two dates give no slot. Moments before the first date or after the last one
        // are pinned to the ends.
        if (d.size() < 2 || t <= d.front())
            return 0;
        if (t >= d.back())
            return T;
        // Slot i with d[i] <= t < d[i + 1]; an exact boundary hit gives the same value either way.
        const int i = static_cast<int>(std::upper_bound(d.begin(), d.end(), t) - d.begin()) - 1;
        // With more dates than rows, a slot past the last row pins to the end.
        if (i >= rows.Count())
            return T;
        const double h = rows.Size(i);
        const double span = d[static_cast<size_t>(i) + 1] - d[static_cast<size_t>(i)];
        return rows.Start(i) + (h > 0 && span > 0 ? h * (t - d[static_cast<size_t>(i)]) / span : 0);
    }
    if (IsMultiDayMode(m)) {
        // Moves the window to the moment's own day, so the fraction is taken within that day. The
        // clamped column keeps it inside the grid.
        int p = DateTimeToPosition(t, AEndDateTime, true);
        if (m == pmMultiResDay)
            p = FloorDiv(p, ResourceCount());
        A += p * Day;
        B += p * Day;
    } else if (m == pmMultiMonth) {
        // MultiMonth measures in day-of-month units, so the 3rd at 12:00 becomes t = 2.5.
        A = FDisplayStart;
        B = FDisplayEnd;
        // This matters only at a month boundary: an end at midnight on the 1st after a 31-day
        // month gives 31, the far end, rather than 0.
        const bool endAtMidnight = AEndDateTime && TKyrVexDateTime::IsMidnight(t);
        const int dayOfMonth = endAtMidnight ? TKyrVexDateTime::Decode(t - Day).Day + 1 : TKyrVexDateTime::Decode(t).Day;
        t = dayOfMonth - 1 + TKyrVexDateTime::TimeOf(t);
    }
    if (ACheckBounds)
        t = std::clamp(t, A, std::max(A, B));
    // An empty or inverted window gives 0 instead of dividing by zero.
    if (B - A <= 0)
        return 0;
    return (t - A) * T / (B - A);
}

// Inverse of DateTimeToValue. In custom mode a known ARow returns the exact boundary date instead
// of interpolating.
TDateTime TKyrVexCustomGanttTimeline::ValueToDateTime(double AValue, int APosition, int ARow) const
{
    const TKyrVexGanttTimelineMode m = GetEffectiveMode();
    const TKyrVexGanttTimelineCellSizes& rows = Rows();
    const double T = rows.Total();

    if (m == pmCustom) {
        const auto& d = FCustomDatesList;
        const int count = rows.Count();
        if (count <= 0)
            return 0;
        // A known row is its boundary (the row count names the last end).
        if (ARow != -1)
            return ARow >= 0 && ARow <= count ? d[static_cast<size_t>(ARow)] : 0;
        // The slot whose [start, end) holds the value.
        const int c = rows.IndexContaining(AValue);
        const double h = rows.Size(c);
        const double span = d[static_cast<size_t>(c) + 1] - d[static_cast<size_t>(c)];
        return d[static_cast<size_t>(c)] + (h > 0 ? (AValue - rows.Start(c)) * span / h : 0);
    }

    double A = FDisplayStartTime;
    double span = FDisplayEndTime - FDisplayStartTime;
    // In MultiMonth the position picks the month and the value maps onto day slots, so the span is
    // in days.
    if (m == pmMultiMonth) {
        A = TKyrVexDateTime::IncMonth(FDisplayStartTime, APosition);
        span = FDisplayEnd - FDisplayStart;
    }
    // With a total size of zero, every value maps to the window start.
    TDateTime result = T > 0 ? A + AValue * span / T : A;
    // In the multi-day modes the value lies within one day, and the column adds its day offset.
    if (IsMultiDayMode(m))
        result += PositionDayOffset(APosition) * Day;
    return result;
}

// Scales the value back to row units and rounds it: 48 rows over 960 pixels map the value 500 to
// row 25.
TKyrVexGanttTimelineCell TKyrVexCustomGanttTimeline::DateTimeToCell(TDateTime ADateTime, bool AEndDateTime) const
{
    const double T = GetTotalRowHeight();
    TKyrVexGanttTimelineCell cell;
    cell.Row = T == 0 ? 0
                      : static_cast<int>(std::nearbyint(RowCount() / T * DateTimeToValue(ADateTime, AEndDateTime, false)));
    cell.Col = DateTimeToPosition(ADateTime, AEndDateTime, false);
    return cell;
}

TDateTime TKyrVexCustomGanttTimeline::CellToStartDateTime(const TKyrVexGanttTimelineCell& ACell) const
{
    return ValueToDateTime(RowStart(ACell.Row), ACell.Col, ACell.Row);
}

TDateTime TKyrVexCustomGanttTimeline::CellToEndDateTime(const TKyrVexGanttTimelineCell& ACell) const
{
    // A cell ends where the next row starts. In custom mode that is the next boundary date.
    return CellToStartDateTime({ACell.Col, ACell.Row + 1});
}

TKyrVexGanttTimelineCell TKyrVexCustomGanttTimeline::XYToCell(double X, double Y) const
{
    // Disabled cells count as no cell, so XYToTime returns an empty time for them.
    const TKyrVexGanttTimelineCell cell = TKyrVexGanttTimelineBase::XYToCell(X, Y);
    if (cell.Col >= 0 && cell.Row >= 0 && IsCellDisabled(cell))
        return {};
    return cell;
}

TKyrVexGanttTimelineTime TKyrVexCustomGanttTimeline::XYToTime(double X, double Y) const
{
    const TKyrVexGanttTimelineCell cell = XYToCell(X, Y);
    if (cell.Col < 0 || cell.Row < 0)
        return {};
    return {CellToStartDateTime(cell), CellToEndDateTime(cell)};
}

// ---- inactive and disabled --------------------------------------------------

bool TKyrVexCustomGanttTimeline::IsDateTimeInActive(TDateTime ADateTime, int APosition) const
{
    // Bit dayOfWeek - 1 of InActiveDays marks an inactive day, so day 1 uses bit 0.
    const int dayOfWeek = TKyrVexDateTime::DayOfWeek(ADateTime);
    bool inActive = (FModeSettings.InActiveDays() & (1u << (dayOfWeek - 1))) != 0;
    const TKyrVexGanttTimelineMode m = GetEffectiveMode();
    // In the day and multi-day modes, a moment before the column's active start, or at or after
    // its active end, is inactive too.
    if (!inActive && (m == pmDay || IsMultiDayMode(m))) {
        const TDateTime activeStart = DateTimeForPosition(APosition, FActiveStartTime);
        const TDateTime activeEnd = DateTimeForPosition(APosition, FActiveEndTime);
        inActive = TMoments::IsBefore(ADateTime, activeStart) || !TMoments::IsBefore(ADateTime, activeEnd);
    }
    // The handler receives the computed value and may override it.
    if (OnIsDateTimeInActive)
        OnIsDateTimeInActive(this, ADateTime, APosition, inActive);
    return inActive;
}

bool TKyrVexCustomGanttTimeline::IsDateTimeDisabled(TDateTime ADateTime, int APosition) const
{
    const TKyrVexGanttTimelineMode m = GetEffectiveMode();
    bool disabled = false;
    // A cell is disabled when its moment belongs to a different column from APosition.
    if (m == pmMultiDay || m == pmMultiMonth)
        disabled = DateTimeToPosition(ADateTime, false, false) != APosition;
    else if (m == pmMultiResDay)
        disabled = FloorDiv(DateTimeToPosition(ADateTime, false, false), ResourceCount())
                   != FloorDiv(APosition, ResourceCount());
    else if (m == pmMultiDayRes)
        disabled = DateTimeToPosition(ADateTime, false, false)
                   != FloorMod(APosition, std::max(1, GetPositionsPerResource()));
    if (OnIsDateTimeDisabled)
        OnIsDateTimeDisabled(this, ADateTime, APosition, disabled);
    return disabled;
}

bool TKyrVexCustomGanttTimeline::IsCellInActive(const TKyrVexGanttTimelineCell& ACell) const
{
    return IsDateTimeInActive(CellToStartDateTime(ACell), ACell.Col);
}

bool TKyrVexCustomGanttTimeline::IsCellDisabled(const TKyrVexGanttTimelineCell& ACell) const
{
    const TKyrVexGanttTimelineMode m = GetEffectiveMode();
    // The simple modes never disable a cell; skip the date computation unless a handler may.
    if (!OnIsDateTimeDisabled && !IsMultiDayMode(m) && m != pmMultiMonth)
        return false;
    return IsDateTimeDisabled(CellToStartDateTime(ACell), ACell.Col);
}

// ---- header texts -----------------------------------------------------------

bool TKyrVexCustomGanttTimeline::HasDateTimeSub() const
{
    const TKyrVexGanttTimelineMode m = GetEffectiveMode();
    // Only these modes can show sub-unit labels, and the handler may change the answer.
    bool hasSub = m == pmDay || m == pmHalfDayPeriod || IsMultiDayMode(m);
    if (OnHasDateTimeSub)
        OnHasDateTimeSub(this, hasSub);
    return hasSub;
}

bool TKyrVexCustomGanttTimeline::IsDateTimeSub(TDateTime ADateTime) const
{
    const TKyrVexGanttTimelineMode m = GetEffectiveMode();
    // The offset is removed first, so labels follow the unshifted grid. With a 15-minute offset,
    // 09:15 is judged as 09:00, which is a full label in pmDay.
    if (m == pmDay || m == pmDayPeriod || m == pmHalfDayPeriod || m == pmMonth)
        ADateTime -= GetDisplayOffsetValue();
    const TKyrVexDateTimeFields f = TKyrVexDateTime::Decode(ADateTime);
    bool isSub = false;
    // In half-day and month rows any time of day is a sub-unit. In day rows anything but a whole
    // hour is.
    if (m == pmHalfDayPeriod || m == pmMonth)
        isSub = f.Hour != 0 || f.Minute != 0 || f.Second != 0 || f.MilliSecond != 0;
    else if (m == pmDay || IsMultiDayMode(m))
        isSub = f.Minute != 0 || f.Second != 0 || f.MilliSecond != 0;
    if (OnIsDateTimeSub)
        OnIsDateTimeSub(this, ADateTime, isSub);
    return isSub;
}

// Gives the value a row header shows: the custom date, the day number in MultiMonth (slot 0 is day
// 1), and otherwise the display start plus row × unit.
double TKyrVexCustomGanttTimeline::RowHeaderValue(int ARow) const
{
    const TKyrVexGanttTimelineMode m = GetEffectiveMode();
    if (m == pmCustom)
        return ARow >= 0 && ARow < static_cast<int>(FCustomDatesList.size()) ? FCustomDatesList[static_cast<size_t>(ARow)]
                                                                             : 0;
    if (m == pmMultiMonth)
        return FDisplayStart + 1 + ARow;
    return FDisplayStartTime + ARow * GetDisplayUnitValue();
}

QString TKyrVexCustomGanttTimeline::SubUnitFormat() const
{
    if (!FTimeLine.DisplaySubUnitFormat().isEmpty())
        return FTimeLine.DisplaySubUnitFormat();
    switch (GetEffectiveMode()) {
    case pmHalfDayPeriod:
        return QStringLiteral("hh:nn");
    case pmMonth:
    case pmMultiMonth:
    case pmCustom:
        return {};
    default:
        return QStringLiteral("nn");
    }
}

QString TKyrVexCustomGanttTimeline::GetTimeText(double AValue, int ARow, bool ASubUnit,
                                                TKyrVexGanttTimelineCacheItemKind AKind) const
{
    const TKyrVexGanttTimelineMode m = GetEffectiveMode();
    QString text;
    if (m == pmMultiMonth) {
        // MultiMonth header values are day numbers, so they print as integers.
        text = QString::number(static_cast<int>(std::nearbyint(AValue)));
    } else if (ASubUnit) {
        text = TKyrVexDateTimeFormat::Format(SubUnitFormat(), AValue, FLocale);
    } else if (!FTimeLine.DisplayUnitFormat().isEmpty()) {
        text = TKyrVexDateTimeFormat::Format(FTimeLine.DisplayUnitFormat(), AValue, FLocale);
    } else if (m == pmDay || IsMultiDayMode(m)) {
        text = TKyrVexDateTimeFormat::Format(QStringLiteral("h"), AValue, FLocale);
    } else if (m == pmDayPeriod || m == pmHalfDayPeriod || m == pmMonth) {
        text = TKyrVexDateTimeFormat::ShortDate(AValue, FLocale);
    } else if (m == pmCustom) {
        text = TKyrVexDateTimeFormat::ShortDate(AValue, FLocale) + QLatin1Char(' ')
               + TKyrVexDateTimeFormat::ShortTime(AValue, FLocale);
    }
    // The handler receives the built text and has the last word on it.
    if (OnGetTimeText)
        OnGetTimeText(this, AValue, ARow, ASubUnit, AKind, text);
    return text;
}

QString TKyrVexCustomGanttTimeline::TimeTextForRow(int ARow, TKyrVexGanttTimelineCacheItemKind AKind) const
{
    const double value = RowHeaderValue(ARow);
    // MultiMonth rows never use the sub-unit format.
    const bool subUnit = GetEffectiveMode() != pmMultiMonth && HasDateTimeSub() && IsDateTimeSub(value);
    return GetTimeText(value, ARow, subUnit, AKind);
}

QString TKyrVexCustomGanttTimeline::GetPositionText(int APosition) const
{
    const TKyrVexGanttTimelineMode m = GetEffectiveMode();
    // Day and month columns are labelled by their date. Other columns show their resource's text,
    // or a fallback that names the index.
    if (IsMultiDayMode(m) || m == pmMultiMonth) {
        QString format = FPositions.Format();
        if (format.isEmpty())
            format = m == pmMultiMonth ? QStringLiteral("mmmmm") : QStringLiteral("dddd");
        return TKyrVexDateTimeFormat::Format(format, PositionToDateTime(APosition), FLocale);
    }
    const int resource = PositionToResource(APosition);
    if (resource >= 0 && resource < Resources().Count())
        return Resources()[resource]->GetText();
    return QStringLiteral("Resource ") + QString::number(resource);
}

// ---- current time and navigation -------------------------------------------

TDateTime TKyrVexCustomGanttTimeline::GetCurrentDateTime() const
{
    // The modes that show days or months put the current clock time onto the displayed day or
    // month, so the current-time mark appears in the view even while it shows another date.
    const TDateTime now = FNow();
    switch (GetEffectiveMode()) {
    case pmDayPeriod:
    case pmHalfDayPeriod:
    case pmCustom:
        return now;
    case pmMonth:
    case pmMultiMonth: {
        const TKyrVexDateTimeFields start = TKyrVexDateTime::Decode(FDisplayStartTime);
        // The day is clamped to the displayed month's length, so on the 31st a displayed 30-day
        // month uses the 30th.
        const int day = std::min(TKyrVexDateTime::Decode(now).Day, TKyrVexDateTime::DaysInMonth(start.Year, start.Month));
        return TKyrVexDateTime::EncodeDate(start.Year, start.Month, day) + TKyrVexDateTime::TimeOf(now);
    }
    default:
        return TKyrVexDateTime::DateOf(FDisplayStartTime) + TKyrVexDateTime::TimeOf(now);
    }
}

bool TKyrVexCustomGanttTimeline::IsCurrentTimeVisible() const
{
    const TDateTime now = GetCurrentDateTime();
    // Both ends count as visible.
    return now >= FDisplayStartTime && now <= FDisplayEndTime;
}

double TKyrVexCustomGanttTimeline::GetCurrentTimeValue() const
{
    // Treated as an end and clamped into the window, so the value always stays within the axis.
    return DateTimeToValue(GetCurrentDateTime(), true, true);
}

void TKyrVexCustomGanttTimeline::NavigateToNextDateTime(TDateTime ADateTime)
{
    Navigate(pndNext, ADateTime);
}

void TKyrVexCustomGanttTimeline::NavigateToPreviousDateTime(TDateTime ADateTime)
{
    Navigate(pndPrevious, ADateTime);
}

void TKyrVexCustomGanttTimeline::Navigate(TKyrVexGanttTimelineNavigationDirection ADirection, TDateTime ADateTime)
{
    const TDateTime current = FModeSettings.StartTime();
    TDateTime target = ADateTime;
    // -1 means no target was given, so one step is taken: a month in MultiMonth, otherwise a day.
    if (target == -1) {
        const int step = ADirection == pndNext ? 1 : -1;
        target = GetEffectiveMode() == pmMultiMonth ? TKyrVexDateTime::IncMonth(current, step) : current + step * Day;
    }
    bool allow = true;
    // The handler can cancel the move by clearing allow.
    if (OnBeforeNavigateToDateTime)
        OnBeforeNavigateToDateTime(this, ADirection, current, target, allow);
    if (!allow)
        return;
    // Start and end change inside one update, so the range is rebuilt once and the span is kept: a
    // 20-day span stays 20 days.
    BeginUpdate();
    // The scroll position is saved before the period changes and restored after it, so the rows in
    // view stay where they were.
    SaveScrollPosition();
    const TDateTime span = FModeSettings.EndTime() - current;
    FModeSettings.SetStartTime(target);
    FModeSettings.SetEndTime(target + span);
    RestoreScrollPosition();
    // The saved offset wins over the view start the new start time asked for.
    FViewStartScrollPending = false;
    EndUpdate();
    if (OnAfterNavigateToDateTime)
        OnAfterNavigateToDateTime(this, ADirection, current, target);
}

// ---- change handling and rebuild --------------------------------------------

void TKyrVexCustomGanttTimeline::SettingsChanged(TKyrVexGanttTimelineChange AChange)
{
    // Range resets the selection, marks all conflicts dirty and recomputes every item. Items
    // recomputes every item. Layout rebuilds the caches from the items' current positions. Repaint
    // only repaints. ViewStart scrolls with the column also taken from the view start.
    switch (AChange) {
    case TKyrVexGanttTimelineChange::Range:
        FNeedsInitialization = true;
        MarkConflictsDirty(nullptr);
        UpdateGanttTimelineCache(true);
        break;
    case TKyrVexGanttTimelineChange::Items:
        UpdateGanttTimelineCache(true);
        break;
    case TKyrVexGanttTimelineChange::Layout:
        UpdateGanttTimelineCache(false);
        break;
    case TKyrVexGanttTimelineChange::Repaint:
        update();
        break;
    case TKyrVexGanttTimelineChange::ViewStart:
        FViewStartKeepsPositions = false;
        FViewStartScrollPending = true;
        ScrollToViewStart(true);
        break;
    }
}

namespace {

// A pixel size, rounded to whole pixels first.
int MulDiv(double AValue, int AMultiplier, int ADivisor)
{
    // Rounds to a whole pixel before scaling, so 10.6 is scaled as 11.
    return KyrVexMulDiv(static_cast<int>(std::lround(AValue)), AMultiplier, ADivisor);
}

// One size of a setting object, read through AGet and stored through ASet.
template <typename TObject, typename TGetter, typename TSetter>
void Rescale(TObject& AObject, TGetter AGet, TSetter ASet, int AMultiplier, int ADivisor)
{
    using TValue = std::decay_t<decltype((AObject.*AGet)())>;
    (AObject.*ASet)(static_cast<TValue>(MulDiv((AObject.*AGet)(), AMultiplier, ADivisor)));
}

void RescaleFont(TKyrVexGraphicsFont& AFont, int AMultiplier, int ADivisor)
{
    AFont.SetHeight(static_cast<int>(MulDiv(AFont.Height(), AMultiplier, ADivisor)));
}

} // namespace

void TKyrVexCustomGanttTimeline::ChangeScale(int AMultiplier, int ADivisor)
{
    // An invalid or identity ratio leaves every size unchanged.
    if (AMultiplier <= 0 || ADivisor <= 0 || AMultiplier == ADivisor)
        return;
    const int m = AMultiplier;
    const int d = ADivisor;
    using TItems = TKyrVexGanttTimelineItemsAppearance;
    using TTimeLine = TKyrVexGanttTimelineTimeLineAppearance;
    using TStrip = TKyrVexGanttTimelineStripLook;
    using TPositions = TKyrVexGanttTimelinePositionsAppearance;
    using TStrips = TKyrVexGanttTimelineStripsAppearance;
    using TFullDays = TKyrVexGanttTimelineFullDaysAppearance;
    // The guard is held for the whole method, so every rescale below happens inside one update.
    const TKyrVexUpdateGuard update(*this);
    TItems& items = FItemsAppearance;
    Rescale(items, &TItems::Gap, &TItems::SetGap, m, d);
    Rescale(items, &TItems::SizeAreaSize, &TItems::SetSizeAreaSize, m, d);
    Rescale(items, &TItems::MoveAreaSize, &TItems::SetMoveAreaSize, m, d);
    Rescale(items, &TItems::DeleteAreaSize, &TItems::SetDeleteAreaSize, m, d);
    Rescale(items, &TItems::SizeHandlerWidth, &TItems::SetSizeHandlerWidth, m, d);
    Rescale(items, &TItems::SizeHandlerHeight, &TItems::SetSizeHandlerHeight, m, d);
    Rescale(items, &TItems::DeleteHandlerWidth, &TItems::SetDeleteHandlerWidth, m, d);
    Rescale(items, &TItems::DeleteHandlerHeight, &TItems::SetDeleteHandlerHeight, m, d);
    Rescale(items, &TItems::LinkArrowSize, &TItems::SetLinkArrowSize, m, d);
    // The fonts of every item state are rescaled.
    for (const TKyrVexGanttTimelineItemState state : {pisNormal, pisSelected, pisActive, pisDisabled}) {
        RescaleFont(items.Look(state).Font, m, d);
        RescaleFont(items.Look(state).TitleFont, m, d);
    }
    Rescale(FTimeLineAppearance, &TTimeLine::LeftSize, &TTimeLine::SetLeftSize, m, d);
    Rescale(FTimeLineAppearance, &TTimeLine::RightSize, &TTimeLine::SetRightSize, m, d);
    for (TStrip* look : {&FTimeLineAppearance.Left, &FTimeLineAppearance.Right}) {
        RescaleFont(look->Font, m, d);
        Rescale(*look, &TStrip::SubUnitFontSize, &TStrip::SetSubUnitFontSize, m, d);
    }
    TPositions& positions = FPositionsAppearance;
    Rescale(positions, &TPositions::TopNavigationButtonWidth, &TPositions::SetTopNavigationButtonWidth, m, d);
    Rescale(positions, &TPositions::TopNavigationButtonHeight, &TPositions::SetTopNavigationButtonHeight, m, d);
    Rescale(positions, &TPositions::BottomNavigationButtonWidth, &TPositions::SetBottomNavigationButtonWidth, m, d);
    Rescale(positions, &TPositions::BottomNavigationButtonHeight, &TPositions::SetBottomNavigationButtonHeight, m,
            d);
    // The depths of a strip pair and, with AFonts, its fonts.
    const auto rescaleStrips = [m, d](TStrips& AStrips, bool AFonts) {
        Rescale(AStrips, &TStrips::TopSize, &TStrips::SetTopSize, m, d);
        Rescale(AStrips, &TStrips::BottomSize, &TStrips::SetBottomSize, m, d);
        if (AFonts) {
            RescaleFont(AStrips.Top.Font, m, d);
            RescaleFont(AStrips.Bottom.Font, m, d);
        }
    };
    rescaleStrips(positions, true);
    rescaleStrips(FGroupsAppearance, true);
    // The full-day strip depths are rescaled but not their fonts. The automatic item height is
    // rescaled separately.
    rescaleStrips(FFullDaysAppearance, false);
    Rescale(FFullDaysAppearance, &TFullDays::AutoItemHeight, &TFullDays::SetAutoItemHeight, m, d);
    // The slot size along the time axis scales too, so the rows keep their on-screen proportion.
    Rescale(FTimeLine, &TKyrVexGanttTimelineTimeLine::DisplayUnitSize,
            &TKyrVexGanttTimelineTimeLine::SetDisplayUnitSize, m, d);
}

void TKyrVexCustomGanttTimeline::StartTimeChanged()
{
    // The time axis goes back to the new start; the rows the user looks at stay.
    FTimeLine.FViewStart = TKyrVexDateTime::DateOf(FModeSettings.StartTime());
    // If a view-start scroll is already pending, it keeps its choice about the positions axis.
    // Otherwise the current positions scroll is kept.
    FViewStartKeepsPositions = FViewStartScrollPending ? FViewStartKeepsPositions : true;
    FViewStartScrollPending = true;
    ScrollToViewStart(true);
}

// Scrolls so the view-start moment sits at the origin of the time axis. It acts only while a
// scroll is pending, no update is open and the control is not being destroyed. Without AForce it
// acts only during loading.
void TKyrVexCustomGanttTimeline::ScrollToViewStart(bool AForce)
{
    // While settings are being loaded every scroll-bar update scrolls to the view start.
    if (IsLoading())
        FViewStartScrollPending = true;
    if ((!AForce && !IsLoading()) || !FViewStartScrollPending || UpdateCount() > 0 || IsDestroying())
        return;
    FViewStartScrollPending = false;
    const TKyrVexGanttTimelineMode m = GetEffectiveMode();
    TKyrVexGanttTimelineCell cell = DateTimeToCell(FTimeLine.ViewStart(), false);
    // Except in the plain multi-day and MultiMonth modes, the resource the positions view start
    // names is added to the column.
    if (m != pmMultiDay && m != pmMultiMonth)
        cell.Col += PositionToResource(FPositions.ViewStart());
    // The row may equal RowCount, one past the last row.
    cell.Row = std::clamp(cell.Row, 0, RowCount());
    cell.Col = std::clamp(cell.Col, 0, std::max(0, ColumnCount() - 1));
    const bool pixels = ScrollMode() == smPixelScrolling;
    // Pixel scrolling takes pixel starts. Otherwise row and column indices are used directly.
    const double time = pixels ? RowStart(cell.Row) : cell.Row;
    const bool horizontal = OrientationMode() == pomHorizontal;
    QScrollBar* positionsBar = horizontal ? VerticalScrollBar() : HorizontalScrollBar();
    const double positions =
        FViewStartKeepsPositions ? positionsBar->value() : (pixels ? ColumnStart(cell.Col) : cell.Col);
    // One-shot: the next scroll takes the column from the view start unless this flag is set
    // again.
    FViewStartKeepsPositions = false;
    if (horizontal)
        ScrollTo(positions, time);
    else
        ScrollTo(time, positions);
}

// Inside an update only the range is refreshed, and the need to recompute every item is
// remembered. The full rebuild runs on the first call made outside an update.
void TKyrVexCustomGanttTimeline::UpdateGanttTimelineCache(bool ADirtyItems)
{
    if (UpdateCount() > 0) {
        UpdateDisplayRange();
        FAllItemsDirty = FAllItemsDirty || ADirtyItems;
        return;
    }
    if (IsDestroying())
        return;
    const TDateTime oldStart = FDisplayStartTime;
    const TDateTime oldEnd = FDisplayEndTime;
    UpdateDisplayRange();
    const bool allItems = ADirtyItems || FAllItemsDirty;
    // Slot sharing depends on the period and on every item; a rebuild that changes
    // neither leaves it to the positions its changed items flagged.
    if (allItems || oldStart != FDisplayStartTime || oldEnd != FDisplayEndTime)
        FAllConflictsDirty = true;
    if (allItems) {
        for (const auto& item : Items())
            RecomputeItemPositions(item.get());
    } else {
        // Only the items marked inside the update: adding one item stays independent of the others.
        for (TKyrVexGanttTimelineItem* item : FPendingDirtyItems)
            if (item->FPositionsDirty)
                RecomputeItemPositions(item);
    }
    // Cleared only after use, so the dirty state gathered during an update lasts until this
    // rebuild.
    FAllItemsDirty = false;
    FPendingDirtyItems.clear();
    // Item positions are recomputed first, then conflicts, scroll bars, visible cells and caches.
    // The pending view-start scroll comes after UpdateScrollBars has set the new ranges.
    UpdateConflicts();
    UpdateScrollBars(true, true);
    UpdateVisibleCells();
    UpdateAreaCaches();
    UpdateItemsCache();
    ScrollToViewStart(true);
    update();
}
