/*
 * Fills a project with the main window's starting calendar and tasks inside one project update.
 */
#include "app/defaultproject.h"

#include "model/ganttproject.h"

void KyrVexFillDefaultProject(TKyrVexGanttProject& project)
{
    using enum TKyrVexGanttDay;
    using enum TKyrVexGanttDurationType;
    TKyrVexGanttProjectUpdate update(&project);
    project.SetDefaultStates();
    TKyrVexGanttWorkTime& workTime = project.WorkTime();
    workTime.SetWorkingDays({gdMonday, gdTuesday, gdWednesday, gdThursday, gdFriday});
    // The working hours and holidays are cleared first, so only the one span below and no holidays
    // remain.
    workTime.WorkingHours().Clear();
    // Times are fractions of a day: 8/24 is about 0.3333, 08:00, and 17/24 is about 0.7083, 17:00.
    workTime.WorkingHours().AddTimeSpan(0.333333333333333, 0.708333333333333);
    workTime.Holidays().Clear();

    TKyrVexGanttTask* task = project.AddTask(QStringLiteral("Task 1"), QString(), 0, 1, gdtSeconds, 0, nullptr);
    // Wednesday 20/03/2024 08:00 and Tuesday 26/03/2024 12:00.
    task->AddSubTask(QStringLiteral("SubTask1"), QString(), 45371.3333333333, 3, gdtWorkDays, 0, nullptr);
    task->AddSubTask(QStringLiteral("SubTask2"), QString(), 45377.5, 2, gdtWorkDays, 0, nullptr);
}
