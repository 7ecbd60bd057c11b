#pragma once
// Helpers shared by the chart tests: a fixed clock, a chart on it, and small projects.

#include "chart/ganttchart.h"
#include "chart/ganttchartadapter.h"
#include "chart/ganttcharttasklist.h"
#include "chart/ganttdefaultproject.h"
#include "model/ganttproject.h"
#include "model/gantttaskdependency.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <memory>

// Tuesday 5 March 2024, 10:15.
inline TDateTime ChartTestNow()
{
    return TKyrVexDateTime::EncodeDate(2024, 3, 5) + TKyrVexDateTime::EncodeTime(10, 15);
}

// A day of March 2024 at a whole hour.
inline TDateTime MarchAt(int day, int hour)
{
    return TKyrVexDateTime::EncodeDate(2024, 3, day) + TKyrVexDateTime::EncodeTime(hour, 0);
}

// Every task's inputs, key, scheduled dates and links, one line each in display order: two
// plans a reader could not tell apart give equal lines.
inline QStringList PlanLines(TKyrVexGanttProject& project)
{
    QStringList lines;
    for (const TKyrVexGanttTask* task : project.TasksInDisplayOrder()) {
        QStringList dependencies;
        for (const TKyrVexGanttTaskDependency* dependency : task->TaskDependencies())
            dependencies << dependency->DependsOnWBS() + ':' + QString::number(int(dependency->DependencyType()));
        lines << QStringList{task->WBS(), task->Name(), task->DBKey(), QString::number(task->PlannedStart(), 'g', 17),
                             QString::number(task->PlannedDuration().Value(), 'g', 17),
                             QString::number(task->ScheduledStart(), 'g', 17),
                             QString::number(task->ScheduledEnd(), 'g', 17), dependencies.join(',')}
                     .join('|');
    }
    return lines;
}

inline std::unique_ptr<TKyrVexGanttChart> MakeChart(int width = 1200, int height = 400)
{
    auto chart = std::make_unique<TKyrVexGanttChart>(nullptr, &ChartTestNow);
    chart->resize(width, height);
    chart->TaskListOptions().SetDateFormat(QStringLiteral("dd/mm/yyyy"));
    return chart;
}

// "Task 1" with "Task 1.1" and "Task 1.2", one work day each, starting 4 March 2024 08:00.
inline TKyrVexGanttTask* AddTaskWithTwoSubTasks(TKyrVexGanttProject& project, const QString& name = "Task 1")
{
    using enum TKyrVexGanttDurationType;
    const TDateTime start = TKyrVexDateTime::EncodeDate(2024, 3, 4) + TKyrVexDateTime::EncodeTime(8, 0);
    TKyrVexGanttTask* parent = project.AddTask(name, {}, 0, 0, gdtSeconds, 0, nullptr);
    parent->AddSubTask(name + ".1", {}, start, 1, gdtWorkDays, 50, nullptr);
    parent->AddSubTask(name + ".2", {}, start + 1, 1, gdtWorkDays, 0, nullptr);
    return parent;
}

// The fixtures' plan: the clock fixed and "Task 1" with its two sub-tasks, added inside the
// chart's bracket, so the views are built once.
inline TKyrVexGanttTask* FillWithTaskAndTwoSubTasks(TKyrVexGanttChart& chart)
{
    chart.Project()->SetNowFunction(&ChartTestNow);
    const TKyrVexGanttChartUpdate update(chart);
    return AddTaskWithTwoSubTasks(*chart.Project());
}

// The list's texts of one column for every visible row, in row order.
inline QStringList ColumnTexts(TKyrVexGanttChart& chart, int column)
{
    QStringList texts;
    for (int row = 0; row < chart.TaskList()->GetVisibleRowCount(); ++row)
        texts << chart.TaskList()->GetVisibleVirtualNodeAt(row)->GetText(column);
    return texts;
}

// Names of the tasks the timeline shows, in row order ("-" for an empty row).
inline QStringList TimelineNames(TKyrVexGanttChart& chart)
{
    QStringList names;
    for (const auto& item : chart.Timeline()->Items()) {
        const auto* task = static_cast<const TKyrVexGanttTask*>(item->DataPointer);
        names << (task ? task->Name() : QStringLiteral("-"));
    }
    return names;
}

// Where a test keeps a picture for a person to look at: chart_render beside the test
// program, in the build tree whatever the working directory.
inline QString RenderPath(const QString& fileName)
{
    const QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/chart_render"));
    dir.mkpath(QStringLiteral("."));
    return dir.filePath(fileName);
}

// Readable QString values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
