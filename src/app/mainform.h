// The main window's stored configuration: the window, the chart's place, appearance and options, the
// connection, the table and the adapter's field mapping. It is data: the built-in form is
// one value of it, a JSON form file may replace it (--form) and the current one can be
// written (--save-form). A member equal to its declared default is not written, so a form
// file names only what it changes.
#pragma once

#include "app/chartoptionchanges.h"
#include "graphics/customcontrol.h"

#include <QJsonObject>
#include <QString>

class TKyrVexGanttChart;
class TKyrVexGanttChartDatabaseAdapter;
enum class TKyrVexGanttChartDatabaseAdapterEndType;

struct TKyrVexMainFormWindow {
    QString Caption;
    int Left = 0;
    int Top = 0;
    int ClientWidth = 0; // 0: the platform's choice
    int ClientHeight = 0;
    bool operator==(const TKyrVexMainFormWindow&) const = default;
};

struct TKyrVexMainFormChart {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    TKyrVexAlign Align = alNone;
    // Appearance, TimeLineOptions, TaskListOptions and Interaction: what differs from a fresh chart's.
    TKyrVexChartOptionChanges Options;
    bool operator==(const TKyrVexMainFormChart&) const = default;
};

// The adapter's field mapping; an empty name means the field is not mapped.
struct TKyrVexMainFormAdapter {
    bool Active = false;
    QString DBKey;
    QString WBS;
    QString TaskName;
    QString PlannedStart;
    QString PlannedEnd;
    QString Duration;
    QString Dependencies;
    QString Progress;
    QString StateName;
    QString Description;
    bool AutoIncrementDBKey = true;
    TKyrVexGanttChartDatabaseAdapterEndType EndTimeType{}; // aetPlannedEnd
    bool ManualSaveToDataBase = false;
    bool operator==(const TKyrVexMainFormAdapter&) const = default;
};

struct TKyrVexMainFormDatabase {
    // A SQLite path or a postgresql:// URL; empty means the SQLite file in the data folder.
    QString Database;
    QString TableName;
    QString IndexFieldName; // records are ordered by it; empty: the table's primary key
    bool operator==(const TKyrVexMainFormDatabase&) const = default;
};

struct TKyrVexMainForm {
    TKyrVexMainFormWindow Window;
    TKyrVexMainFormChart Chart;
    TKyrVexMainFormAdapter Adapter;
    TKyrVexMainFormDatabase Connection;

    bool operator==(const TKyrVexMainForm&) const = default;

    // The form the program ships with (the resource mainform.json): a 1025 x 663 window,
    // the chart at (248, 128), 750 x 400, in "Segoe UI" with dates as dd/mm/yyyy, the
    // "tasks" table keyed and ordered by "Id".
    static TKyrVexMainForm BuiltIn();

    // Members that differ from their declared defaults.
    QJsonObject ToJson() const;
    // Members absent from the object keep their declared defaults. Returns false with
    // `error` naming the member when a value has the wrong type.
    static bool FromJson(const QJsonObject& object, TKyrVexMainForm& form, QString& error);

    // Files: false with `error` naming the file and the reason.
    bool SaveToFile(const QString& fileName, QString& error) const;
    static bool LoadFromFile(const QString& fileName, TKyrVexMainForm& form, QString& error);

    // The chart's place, appearance and options.
    void ApplyTo(TKyrVexGanttChart& chart) const;
    // The field mapping and the adapter's settings; its activity is left to the caller, which knows when the
    // chart is bound.
    void ApplyTo(TKyrVexGanttChartDatabaseAdapter& adapter) const;
};
