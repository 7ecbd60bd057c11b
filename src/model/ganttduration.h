// A duration: a number with a unit, used for a task's planned duration and a dependency's delay.
#pragma once

#include "model/ganttdatetime.h"

#include <QString>

#include <cstdint>
#include <functional>

class TKyrVexGanttWorkTime;

enum class TKyrVexGanttDurationType { gdtSeconds, gdtMinutes, gdtHours, gdtWorkDays };

// Seconds per unit: 1, 60, 3600, 86400.
std::int64_t KyrVexDurationUnitSeconds(TKyrVexGanttDurationType type);

// Rounds to the nearest integer, halves to even; NaN gives 0 and the result saturates.
std::int64_t KyrVexRoundHalfEven(double value);

// The task or dependency that owns a duration: it tells which calendar gives the
// length of a day for the display text.
class TKyrVexGanttDurationOwner
{
public:
    virtual const TKyrVexGanttWorkTime* DurationWorkTime() const = 0;

protected:
    ~TKyrVexGanttDurationOwner() = default;
};

class TKyrVexGanttDuration
{
public:
    explicit TKyrVexGanttDuration(const TKyrVexGanttDurationOwner* owner = nullptr);
    virtual ~TKyrVexGanttDuration() = default;
    TKyrVexGanttDuration(const TKyrVexGanttDuration&) = delete;
    TKyrVexGanttDuration& operator=(const TKyrVexGanttDuration&) = delete;

    // Copies value and type without raising OnChanged.
    void Assign(const TKyrVexGanttDuration& source);

    double Value() const { return FDurationValue; }
    void SetValue(double value);
    TKyrVexGanttDurationType DurationType() const { return FDurationType; }
    void SetDurationType(TKyrVexGanttDurationType type);
    void SetDuration(TKyrVexGanttDurationType type, double value);
    // Stores both without raising OnChanged.
    void SetDurationSilently(TKyrVexGanttDurationType type, double value);
    qintptr Tag() const { return FTag; }
    void SetTag(qintptr tag) { FTag = tag; }

    // The duration as days, a work day counted as 24 hours, rounded to whole seconds.
    TDateTime AsTime() const;
    // Value and type from the distance of two moments; raises no change.
    void Subtract(TDateTime dateTimeLast, TDateTime dateTimeFirst);
    // Display text such as "1d 12h" or "5m 3s"; empty for 0 or less.
    QString ToString() const;

    const TKyrVexGanttDurationOwner* Owner() const { return FOwner; }

    std::function<void()> OnChanged;

protected:
    virtual void DoChanged();

private:
    const TKyrVexGanttDurationOwner* FOwner;
    double FDurationValue = 0;
    TKyrVexGanttDurationType FDurationType = TKyrVexGanttDurationType::gdtSeconds;
    qintptr FTag = 0;
};
