// Shared helpers of the project JSON tests: a small project with known values and
// the save that the tests compare.
#pragma once

#include "model/ganttproject.h"
#include "persistence/projectjson.h"

#include <QByteArray>

#include <gtest/gtest.h>

inline QByteArray SaveJson(TKyrVexGanttProject& AProject)
{
    QByteArray bytes;
    const TKyrVexPersistenceResult result = KyrVexSaveProjectToJSON(AProject, bytes);
    EXPECT_TRUE(result.Ok) << result.Error.toStdString();
    return bytes;
}

// Two states, a calendar with a holiday, a parent with two sub-tasks (one a locked
// milestone) and a dependency that points forward in the file.
inline void FillKnownProject(TKyrVexGanttProject& AProject)
{
    using enum TKyrVexGanttDurationType;
    TKyrVexGanttProjectUpdate update(&AProject);
    AProject.SetProjectName(QStringLiteral("Plan"));
    AProject.SetDescription(QStringLiteral("Known values"));
    AProject.States().Clear();
    AProject.States().AddStateWithStrokeColor(QStringLiteral("Open"), 0x112233, gcNull, 1, 0x445566, 0x778899);
    AProject.States().AddStateWithStrokeColor(QStringLiteral("Done"), 0xABCDEF, 0x010203, 2, 0x0A0B0C, 0x102030);
    AProject.WorkTime().SetWorkingDays({TKyrVexGanttDay::gdMonday, TKyrVexGanttDay::gdTuesday});
    AProject.WorkTime().WorkingHours().Clear();
    AProject.WorkTime().WorkingHours().AddTimeSpan(0.333333333333333, 0.708333333333333);
    AProject.WorkTime().Holidays().AddHoliday(45400, 45401.5, true);

    TKyrVexGanttTask* first = AProject.AddTask(QStringLiteral("First"), QString(), 45371.3333333333, 2, gdtWorkDays,
                                               10, nullptr);
    TKyrVexGanttTask* parent = AProject.AddTask(QStringLiteral("Parent"), QStringLiteral("has children"), 0, 0,
                                                gdtSeconds, 0, nullptr);
    TKyrVexGanttTask* child = parent->AddSubTask(QStringLiteral("Child"), QString(), 45372.5, 90, gdtMinutes, 50,
                                                 nullptr);
    TKyrVexGanttTask* marker = parent->AddSubEventMarker(QStringLiteral("Milestone"), QString(), 45380, nullptr);
    marker->SetLocked(true);
    marker->SetTaskId(QStringLiteral("M-1"));
    marker->SetTag(77);
    child->SetTaskStateName(QStringLiteral("Done"));
    child->TaskAppearance().SetFillColor(0x00FF00);
    // A dependency on a task that comes later in the file.
    first->TaskDependencies().AddDependency(child, TKyrVexGanttTaskDependencyType::gtdStartToStart, 1.5, gdtHours);
}
