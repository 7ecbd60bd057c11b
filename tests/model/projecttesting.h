#pragma once
// Helpers shared by the model tests.

#include "model/ganttproject.h"

#include <QStringList>

// "WBS Name" of every task in display order: the outline a reader of a failure sees.
inline QStringList DisplayOutline(const TKyrVexGanttProject& AProject)
{
    QStringList names;
    for (const TKyrVexGanttTask* task : AProject.TasksInDisplayOrder())
        names << task->WBS() + ' ' + task->Name();
    return names;
}
