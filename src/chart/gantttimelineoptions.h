// The chart's time axis options (TimeLineOptions): visibility, the unit band and the
// group band (unit, date-time pattern, units per period), the first day of the week,
// the current-time line and a fixed view period (0 = derived from the tasks).
// Every setter reports a change; spans below 1 are stored as 1.
#pragma once

#include "chart/ganttpersistent.h"
#include "model/ganttdatetime.h"
#include "model/ganttworktime.h"

#include <QString>

enum TKyrVexGanttTimelineUnit { gtuHour, gtuDay, gtuWeek, gtuMonth, gtuYear };

class TKyrVexGanttTimelineOptions : public TKyrVexGanttOptionsObject
{
public:
    using TKyrVexGanttOptionsObject::TKyrVexGanttOptionsObject;

    // Every property except the view dates, without a report.
    void Assign(const TKyrVexGanttTimelineOptions& ASource);

    bool IsVisible() const { return FIsVisible; }
    void SetIsVisible(bool AValue) { Store(FIsVisible, AValue); }
    // gtuHour makes the cells one hour wide, every other unit one day wide.
    TKyrVexGanttTimelineUnit TimeLineUnit() const { return FTimeLineUnit; }
    void SetTimeLineUnit(TKyrVexGanttTimelineUnit AValue) { Store(FTimeLineUnit, AValue); }
    QString TimeLineFormat() const { return FTimeLineFormat; }
    void SetTimeLineFormat(const QString& AValue) { Store(FTimeLineFormat, AValue); }
    int TimeLineSpan() const { return FTimeLineSpan; }
    void SetTimeLineSpan(int AValue) { Store(FTimeLineSpan, qMax(1, AValue)); }
    TKyrVexGanttTimelineUnit GroupUnit() const { return FGroupUnit; }
    void SetGroupUnit(TKyrVexGanttTimelineUnit AValue) { Store(FGroupUnit, AValue); }
    QString GroupFormat() const { return FGroupFormat; }
    void SetGroupFormat(const QString& AValue) { Store(FGroupFormat, AValue); }
    int GroupSpan() const { return FGroupSpan; }
    void SetGroupSpan(int AValue) { Store(FGroupSpan, qMax(1, AValue)); }
    bool ShowGroup() const { return FShowGroup; }
    void SetShowGroup(bool AValue) { Store(FShowGroup, AValue); }
    TKyrVexGanttDay StartOfWeekDay() const { return FStartOfWeekDay; }
    void SetStartOfWeekDay(TKyrVexGanttDay AValue) { Store(FStartOfWeekDay, AValue); }
    bool ShowTrackLine() const { return FShowTrackLine; }
    void SetShowTrackLine(bool AValue) { Store(FShowTrackLine, AValue); }
    TDateTime ViewDateStart() const { return FViewDateStart; }
    void SetViewDateStart(TDateTime AValue) { Store(FViewDateStart, AValue); }
    TDateTime ViewDateEnd() const { return FViewDateEnd; }
    void SetViewDateEnd(TDateTime AValue) { Store(FViewDateEnd, AValue); }

private:
    bool FIsVisible = true;
    TKyrVexGanttTimelineUnit FTimeLineUnit = gtuDay;
    QString FTimeLineFormat = QStringLiteral("d");
    int FTimeLineSpan = 1;
    TKyrVexGanttTimelineUnit FGroupUnit = gtuWeek;
    QString FGroupFormat = QStringLiteral("mmm d");
    int FGroupSpan = 1;
    bool FShowGroup = true;
    TKyrVexGanttDay FStartOfWeekDay = TKyrVexGanttDay::gdSunday;
    bool FShowTrackLine = true;
    TDateTime FViewDateStart = 0;
    TDateTime FViewDateEnd = 0;
};
