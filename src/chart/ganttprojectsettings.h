// What a project file carries besides the tasks: the project's name, description and default
// priority level, its task states and its work-time calendar. Kept so that the undo of a load
// that replaced them can put them back exactly, tags included (the collections' own Assign
// leaves the tags out).
#pragma once

#include "model/gantttaskstates.h"
#include "model/ganttworktime.h"

#include <QString>

class TKyrVexGanttProject;

class TKyrVexGanttProjectSettings
{
public:
    explicit TKyrVexGanttProjectSettings(const TKyrVexGanttProject& project);
    TKyrVexGanttProjectSettings(const TKyrVexGanttProjectSettings&) = delete;
    TKyrVexGanttProjectSettings& operator=(const TKyrVexGanttProjectSettings&) = delete;

    // Puts the settings back inside one project update. The tasks name their states, so a
    // task whose state is restored with a different look follows it.
    void Restore(TKyrVexGanttProject& project) const;

private:
    QString FProjectName;
    QString FDescription;
    int FDefaultPriorityLevel;
    TKyrVexGanttTaskStates FStates;
    TKyrVexGanttWorkTime FWorkTime;
};
