// A duration: a number with a unit, used for a task's planned duration and a dependency's delay.
#pragma once

#include "core/datetime.h"

#include <QString>

#include <cstdint>

class TKyrVexGanttDuration;
class TKyrVexGanttWorkTime;

enum class TKyrVexGanttDurationType { gdtSeconds, gdtMinutes, gdtHours, gdtWorkDays };

// Seconds per unit: 1, 60, 3600, 86400.
std::int64_t KyrVexDurationUnitSeconds(TKyrVexGanttDurationType type);

// Rounds to the nearest integer, halves to even; NaN gives 0 and the result saturates.
std::int64_t KyrVexRoundHalfEven(double value);

// The task or dependency that owns a duration: it hears the duration's changes and tells
// which calendar gives the length of a day for the display text. (An owner instead of a
// stored callback keeps every task and dependency smaller.)
class TKyrVexGanttDurationOwner
{
public:
    virtual const TKyrVexGanttWorkTime* DurationWorkTime() const = 0;
    virtual void OwnedDurationChanged(TKyrVexGanttDuration& duration) = 0;

protected:
    ~TKyrVexGanttDurationOwner() = default;
};

class TKyrVexGanttDuration
{
public:
    explicit TKyrVexGanttDuration(TKyrVexGanttDurationOwner* owner = nullptr);
    virtual ~TKyrVexGanttDuration() = default;
    TKyrVexGanttDuration(const TKyrVexGanttDuration&) = delete;
    TKyrVexGanttDuration& operator=(const TKyrVexGanttDuration&) = delete;

    // Copies value and type without a change report.
    void Assign(const TKyrVexGanttDuration& source);

    double Value() const { return FDurationValue; }
    void SetValue(double value);
    TKyrVexGanttDurationType DurationType() const { return FDurationType; }
    void SetDurationType(TKyrVexGanttDurationType type);
    void SetDuration(TKyrVexGanttDurationType type, double value);
    // Stores both without a change report.
    void SetDurationSilently(TKyrVexGanttDurationType type, double value);
    qintptr Tag() const { return FTag; }
    void SetTag(qintptr tag) { FTag = tag; }

    // The duration as days, a work day counted as 24 hours, rounded to whole seconds.
    TDateTime AsTime() const;
    // Value and type from the distance of two moments; raises no change.
    void Subtract(TDateTime dateTimeLast, TDateTime dateTimeFirst);
    // Display text such as "1d 12h" or "5m 3s"; empty for 0 or less.
    QString ToString() const;

    TKyrVexGanttDurationOwner* Owner() const { return FOwner; }

protected:
    friend class TKyrVexGanttWorkTime;
    // Reports a change made through the setters to the owner.
    virtual void DoChanged();

private:
    TKyrVexGanttDurationOwner* FOwner;
    double FDurationValue = 0;
    TKyrVexGanttDurationType FDurationType = TKyrVexGanttDurationType::gdtSeconds;
    qintptr FTag = 0;
};
