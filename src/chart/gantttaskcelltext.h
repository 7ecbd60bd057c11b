// The text a task shows in a task-list cell, chosen by the column's Name:
//   "wbs" (any case), "taskname", "taskdescription", "startdate", "enddate", "duration",
//   "statename", "progress", "dependencies", "datastring", "datainteger", "databoolean",
//   "cost"; any other name gives an empty cell.
// A name is resolved once per refresh (Resolve) so that filling many rows compares no
// strings. Dates use the list's date pattern and show nothing for "no date".
//
// One object serves one refresh of many rows: a plan repeats its dates, so each date's text
// is formatted once and shared by every cell that shows it.
#pragma once

#include "core/datetime.h"

#include <QHash>
#include <QLocale>
#include <QString>

class TKyrVexGanttTask;

enum class TKyrVexGanttTaskCellKind {
    Empty,
    WBS,
    Name,
    Description,
    StartDate,
    EndDate,
    Duration,
    StateName,
    Progress,
    Dependencies,
    DataString,
    DataInteger,
    DataBoolean,
    Cost
};

class TKyrVexGanttTaskCellText
{
public:
    TKyrVexGanttTaskCellText(QString datePattern, QLocale locale);

    static TKyrVexGanttTaskCellKind Resolve(const QString& columnName);
    QString Text(const TKyrVexGanttTask& task, TKyrVexGanttTaskCellKind kind) const;

private:
    QString Date(TDateTime value) const;

    QString FDatePattern;
    QLocale FLocale;
    mutable QHash<TDateTime, QString> FDateTexts;
};
