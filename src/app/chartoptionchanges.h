// The chart's appearance and options in the main window's form: for each of the chart's four
// published option objects, the members that differ from a fresh object's, as JSON nested the
// way the objects are and written with the same property tables as the project file. A
// collection (the columns) is stored whole when it differs.
//
// Reading a form checks every member name against the tables and every value against its
// kind, and keeps only what differs from the defaults, so a form read and written again
// lists exactly the changes. Applying lays the changes over the chart's own objects; members
// the form does not name keep the chart's values.
#pragma once

#include <QJsonObject>
#include <QString>

class TKyrVexGanttChart;

struct TKyrVexChartOptionChanges {
    QJsonObject Appearance;
    QJsonObject TimeLineOptions;
    QJsonObject TaskListOptions;
    QJsonObject Interaction;
    bool operator==(const TKyrVexChartOptionChanges&) const = default;

    // Adds the objects with changes to `section` under their names.
    void WriteTo(QJsonObject& section) const;
    // Reads the objects named in `section` (other members are left to the caller). False with
    // `error` naming the member (prefixed with `sectionName`) when a name is not a published
    // member or a value has the wrong kind; `changes` is then left as it was.
    static bool ReadFrom(const QJsonObject& section, const QString& sectionName, TKyrVexChartOptionChanges& changes,
                         QString& error);

    void ApplyTo(TKyrVexGanttChart& chart) const;
};
