/*
 * Holds the working hours of a day as a list of time spans, each a start and an end time of day
 * that may cross midnight. Every edit marks the owning work time's rules stale. Changes are then
 * reported as one summary recalculation (earliest start, latest end, total working seconds)
 * followed by OnTimeSpansChanged. BeginUpdate and EndUpdate hold the report back until the
 * outermost EndUpdate, and the work time can also defer it. Explicit day start and end times, when
 * set, override the computed earliest start and latest end.
 */
#include "model/gantttimespans.h"

#include "model/ganttworktime.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The default end of a span and of the whole day: 23:59:59.999.
const TTime LastMomentOfDay = TKyrVexDateTime::EncodeTime(23, 59, 59, 999);

// Accepts only times in [0, MsPerDay) milliseconds. A negative value, or a full day or more, is
// not a time of day.
bool IsTimeOfDay(TTime value)
{
    const std::int64_t ms = TKyrVexDateTime::ToMs(value);
    return ms >= 0 && ms < TKyrVexDateTime::MsPerDay;
}

} // namespace

// A new span covers the day from 00:00:00.001 to 23:59:59.999.
TKyrVexGanttTimeSpan::TKyrVexGanttTimeSpan(TKyrVexGanttTimeSpans* collection)
    : FCollection(collection)
    , FStartTime(TKyrVexDateTime::EncodeTime(0, 0, 0, 1))
    , FEndTime(LastMomentOfDay)
{
}

// Copies both times without checking them and without reporting a change.
void TKyrVexGanttTimeSpan::Assign(const TKyrVexGanttTimeSpan& source)
{
    FStartTime = source.FStartTime;
    FEndTime = source.FEndTime;
}

// An equal value, or one outside the day, is ignored without any report. A span with no collection
// changes without telling anyone.
void TKyrVexGanttTimeSpan::SetTimeField(TTime& field, TTime value)
{
    if (value == field || !IsTimeOfDay(value))
        return;
    field = value;
    if (FCollection)
        FCollection->TimeSpansChanged();
}

void TKyrVexGanttTimeSpan::SetStartTime(TTime value)
{
    SetTimeField(FStartTime, value);
}

void TKyrVexGanttTimeSpan::SetEndTime(TTime value)
{
    SetTimeField(FEndTime, value);
}

bool TKyrVexGanttTimeSpan::InTimeSpan(TDateTime dateTime) const
{
    const std::int64_t t = TKyrVexDateTime::TimeOfDayMs(TKyrVexDateTime::ToMs(dateTime));
    const std::int64_t start = TKyrVexDateTime::ToMs(FStartTime);
    const std::int64_t end = TKyrVexDateTime::ToMs(FEndTime);
    // The start is included and the end excluded. Example: for 22:00-06:00, 23:00 and 05:00 are
    // inside and 12:00 is not.
    if (PassesMidnight())
        return t >= start || (t >= 0 && t < end);
    return start <= t && t < end;
}

bool TKyrVexGanttTimeSpan::PassesMidnight() const
{
    const std::int64_t start = TKyrVexDateTime::ToMs(FStartTime);
    const std::int64_t end = TKyrVexDateTime::ToMs(FEndTime);
    // True only when the end comes before the start and both lie within the day.
    return end < start && start <= TKyrVexDateTime::ToMs(LastMomentOfDay) && end >= 0;
}

qint64 TKyrVexGanttTimeSpan::LengthSeconds() const
{
    const std::int64_t start = TKyrVexDateTime::ToMs(FStartTime);
    const std::int64_t end = TKyrVexDateTime::ToMs(FEndTime);
    // A night shift 22:00-06:00 works 8 hours, not the 16 between its two times of day.
    if (PassesMidnight())
        return (end - start + TKyrVexDateTime::MsPerDay) / TKyrVexDateTime::MsPerSecond;
    // Example: 09:00-17:00 gives 28800 seconds.
    return std::llabs(end - start) / TKyrVexDateTime::MsPerSecond;
}

TKyrVexGanttTimeSpans::TKyrVexGanttTimeSpans(TKyrVexGanttWorkTime* workTime)
    : FWorkTime(workTime)
    , FEndAll(LastMomentOfDay)
    , FDayEndTime(LastMomentOfDay)
{
}

void TKyrVexGanttTimeSpans::MarkRulesStale()
{
    if (FWorkTime)
        FWorkTime->MarkRulesStale();
}

// A new default span only marks the rules stale. Its values take effect at the next
// TimeSpansChanged.
TKyrVexGanttTimeSpan* TKyrVexGanttTimeSpans::Add()
{
    MarkRulesStale();
    return AppendItem(std::make_unique<TKyrVexGanttTimeSpan>(this));
}

// Returns null and adds nothing when either time lies outside the day. Otherwise the times are set
// directly and reported once, rather than once per setter.
TKyrVexGanttTimeSpan* TKyrVexGanttTimeSpans::AddTimeSpan(TTime startTime, TTime endTime)
{
    if (!IsTimeOfDay(startTime) || !IsTimeOfDay(endTime))
        return nullptr;
    TKyrVexGanttTimeSpan* span = Add();
    span->FStartTime = startTime;
    span->FEndTime = endTime;
    TimeSpansChanged();
    return span;
}

TKyrVexGanttTimeSpan* TKyrVexGanttTimeSpans::Insert(int index)
{
    MarkRulesStale();
    return InsertItem(index, std::make_unique<TKyrVexGanttTimeSpan>(this));
}

// Reports only when a span was actually removed.
void TKyrVexGanttTimeSpans::Delete(int index)
{
    if (TakeItem(index))
        TimeSpansChanged();
}

// Also drops the explicit day start and end times. It does not recalculate or report.
void TKyrVexGanttTimeSpans::Clear()
{
    MarkRulesStale();
    TakeAll();
    FDayStartSet = false;
    FDayEndSet = false;
}

// Copies the spans and the day start and end settings. Nothing is recalculated or reported until
// the next TimeSpansChanged.
void TKyrVexGanttTimeSpans::Assign(const TKyrVexGanttTimeSpans& source)
{
    if (&source == this)
        return;
    MarkRulesStale();
    TakeAll();
    for (const TKyrVexGanttTimeSpan* span : source)
        Add()->Assign(*span);
    FDayStartTime = source.FDayStartTime;
    FDayStartSet = source.FDayStartSet;
    FDayEndTime = source.FDayEndTime;
    FDayEndSet = source.FDayEndSet;
}

void TKyrVexGanttTimeSpans::BeginUpdate()
{
    ++FUpdateCount;
}

// An EndUpdate without a matching BeginUpdate still reports once the count is zero.
void TKyrVexGanttTimeSpans::EndUpdate()
{
    if (FUpdateCount > 0)
        --FUpdateCount;
    if (FUpdateCount == 0)
        TimeSpansChanged();
}

bool TKyrVexGanttTimeSpans::IsInWorkingHours(TDateTime dateTime) const
{
    // An empty list treats every moment as working time.
    if (Count() == 0)
        return true;
    return std::any_of(begin(), end(), [dateTime](const TKyrVexGanttTimeSpan* span) {
        return span->InTimeSpan(dateTime);
    });
}

void TKyrVexGanttTimeSpans::SetDayStartTime(TTime value)
{
    // Overrides the earliest start at the next CalculateValues. Until then FStartAll keeps its
    // previous value.
    FDayStartTime = value;
    FDayStartSet = true;
    MarkRulesStale();
}

void TKyrVexGanttTimeSpans::SetDayEndTime(TTime value)
{
    FDayEndTime = value;
    FDayEndSet = true;
    MarkRulesStale();
}

// Staleness is always marked, but recalculation and the report wait while an update is open or
// while the work time takes the change instead.
void TKyrVexGanttTimeSpans::TimeSpansChanged()
{
    MarkRulesStale();
    if (FUpdateCount > 0)
        return;
    if (FWorkTime && FWorkTime->DeferChangeToProject())
        return;
    CalculateValues();
    DoTimeSpansChanged();
}

void TKyrVexGanttTimeSpans::CalculateValues()
{
    std::int64_t earliestStart = TKyrVexDateTime::MsPerDay;
    std::int64_t latestEnd = 0;
    std::int64_t daySpan = 0;
    bool anyUsable = false;
    // Spans with a negative time are skipped. Example: 08:00-12:00 and 13:00-17:00 give an
    // earliest start of 08:00, a latest end of 17:00 and 28800 seconds.
    for (const TKyrVexGanttTimeSpan* span : *this) {
        const std::int64_t start = TKyrVexDateTime::ToMs(span->StartTime());
        const std::int64_t end = TKyrVexDateTime::ToMs(span->EndTime());
        if (start < 0 || end < 0)
            continue;
        anyUsable = true;
        earliestStart = std::min(earliestStart, start);
        latestEnd = std::max(latestEnd, end);
        daySpan += span->LengthSeconds();
    }
    if (anyUsable) {
        // The total is capped at seven days' worth of seconds.
        FDaySpan = int(std::min<std::int64_t>(daySpan, 7 * TKyrVexDateTime::SecondsPerDay));
        FStartAll = TKyrVexDateTime::FromMs(earliestStart);
        FEndAll = TKyrVexDateTime::FromMs(latestEnd);
    } else {
        // No usable span: the whole day is working time.
        FDaySpan = int(TKyrVexDateTime::SecondsPerDay);
        FStartAll = 0;
        FEndAll = LastMomentOfDay;
    }
    if (FDayStartSet)
        FStartAll = FDayStartTime;
    if (FDayEndSet)
        FEndAll = FDayEndTime;
}

void TKyrVexGanttTimeSpans::DoTimeSpansChanged()
{
    if (OnTimeSpansChanged)
        OnTimeSpansChanged();
}
