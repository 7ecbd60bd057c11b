// Holidays of the calendar: whole days, or with UseTime a daily window, over a date range.
#pragma once

#include "core/datetime.h"
#include "model/ownedcollection.h"

#include <QString>
#include <QtGlobal>

#include <functional>

class TKyrVexGanttHolidays;

class TKyrVexGanttHoliday : public TKyrVexCollectionItem
{
public:
    explicit TKyrVexGanttHoliday(TKyrVexGanttHolidays* collection);

    // Copies both dates, the name and UseTime, without a change report.
    void Assign(const TKyrVexGanttHoliday& source);

    TDateTime StartDate() const { return FStartDate; }
    // A holiday without an end date takes the start as its end too.
    void SetStartDate(TDateTime value);
    TDateTime EndDate() const { return FEndDate; }
    void SetEndDate(TDateTime value);
    QString Name() const { return FName; }
    void SetName(const QString& value);
    bool UseTime() const { return FUseTime; }
    void SetUseTime(bool value);
    qintptr Tag() const { return FTag; }
    void SetTag(qintptr tag) { FTag = tag; }

    bool Matches(TDateTime dateTime) const;

private:
    friend class TKyrVexGanttHolidays;
    void Report();

    TKyrVexGanttHolidays* FCollection;
    TDateTime FEndDate = 0;
    TDateTime FStartDate = 0;
    QString FName;
    bool FUseTime = false;
    qintptr FTag = 0;
};

class TKyrVexGanttHolidays : public TKyrVexOwnedCollection<TKyrVexGanttHoliday>
{
public:
    TKyrVexGanttHolidays() = default;

    // A blank holiday, without a change report.
    TKyrVexGanttHoliday* Add();
    // End 0 means the whole day of the start (its date plus 23:59:59.999).
    TKyrVexGanttHoliday* AddHoliday(TDateTime startDate, TDateTime endDate, bool useTime);
    TKyrVexGanttHoliday* Insert(int index);
    void Delete(int index);
    void Clear();
    // Copies every holiday, then reports once.
    void Assign(const TKyrVexGanttHolidays& source);

    bool IsHoliday(TDateTime dateTime) const;

    std::function<void()> OnHolidaysChanged;

protected:
    friend class TKyrVexGanttHoliday;
    virtual void DoHolidaysChanged();
};
