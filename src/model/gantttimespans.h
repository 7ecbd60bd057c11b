// The working-hours spans of a day and their collection, owned by the calendar.
#pragma once

#include "core/datetime.h"
#include "model/ownedcollection.h"

#include <QtGlobal>

#include <functional>

class TKyrVexGanttTimeSpans;
class TKyrVexGanttWorkTime;

class TKyrVexGanttTimeSpan : public TKyrVexCollectionItem
{
public:
    explicit TKyrVexGanttTimeSpan(TKyrVexGanttTimeSpans* collection);

    // Copies start and end only, without a change report.
    void Assign(const TKyrVexGanttTimeSpan& source);

    TTime StartTime() const { return FStartTime; }
    TTime EndTime() const { return FEndTime; }
    // A time outside [0, 1 day) or equal to the stored one is ignored.
    void SetStartTime(TTime value);
    void SetEndTime(TTime value);
    qintptr Tag() const { return FTag; }
    void SetTag(qintptr tag) { FTag = tag; }

    // Start included, end excluded; a span past midnight wraps to the next day.
    bool InTimeSpan(TDateTime dateTime) const;
    bool PassesMidnight() const;
    // Working seconds the span gives a day (a span past midnight counts across it).
    qint64 LengthSeconds() const;

    TKyrVexGanttTimeSpans* Collection() const { return FCollection; }

private:
    friend class TKyrVexGanttTimeSpans;
    void SetTimeField(TTime& field, TTime value);

    TKyrVexGanttTimeSpans* FCollection;
    TTime FStartTime;
    TTime FEndTime;
    qintptr FTag = 0;
};

class TKyrVexGanttTimeSpans : public TKyrVexOwnedCollection<TKyrVexGanttTimeSpan>
{
public:
    explicit TKyrVexGanttTimeSpans(TKyrVexGanttWorkTime* workTime = nullptr);

    // A span 00:00:00.001-23:59:59.999, without a change report.
    TKyrVexGanttTimeSpan* Add();
    // Nil (and nothing added) when a time lies outside [0, 1 day).
    TKyrVexGanttTimeSpan* AddTimeSpan(TTime startTime, TTime endTime);
    TKyrVexGanttTimeSpan* Insert(int index);
    void Delete(int index);
    // Removes every span and the explicit day start and end, without a change report.
    void Clear();
    // Copies the spans and the explicit day start and end, without a change report.
    void Assign(const TKyrVexGanttTimeSpans& source);

    void BeginUpdate();
    void EndUpdate();

    int GetDaySpan() const { return FDaySpan; }
    bool IsInWorkingHours(TDateTime dateTime) const;

    // Start and end of the working day, as last computed.
    TTime StartAll() const { return FStartAll; }
    TTime EndAll() const { return FEndAll; }
    TTime DayStartTime() const { return FDayStartTime; }
    void SetDayStartTime(TTime value);
    bool DayStartSet() const { return FDayStartSet; }
    TTime DayEndTime() const { return FDayEndTime; }
    void SetDayEndTime(TTime value);
    bool DayEndSet() const { return FDayEndSet; }

    TKyrVexGanttWorkTime* WorkTime() const { return FWorkTime; }

    // The shared reaction to every change: recompute and report, or defer to the project.
    void TimeSpansChanged();
    virtual void CalculateValues();

    std::function<void()> OnTimeSpansChanged;

protected:
    virtual void DoTimeSpansChanged();

private:
    // Tells the calendar to rebuild its arithmetic on the next use.
    void MarkRulesStale();

    TKyrVexGanttWorkTime* FWorkTime;
    int FDaySpan = 86400;
    bool FDayStartSet = false;
    bool FDayEndSet = false;
    TTime FStartAll = 0;
    TTime FEndAll;
    TTime FDayStartTime = 0;
    TTime FDayEndTime;
    int FUpdateCount = 0;
};
