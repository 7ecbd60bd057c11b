/*
 * Snapshots a project's name, description, default priority level, task states and work time, and
 * writes them back inside a single project update bracket. States and work time go through Assign,
 * and then each item's tag is copied by index as well.
 */
#include "chart/ganttprojectsettings.h"

#include "model/ganttproject.h"

#include <algorithm>

namespace {

// The items of both collections match one for one after an Assign.
template <class Collection>
void CopyTags(const Collection& from, Collection& to)
{
    // The loop stops at the shorter count, so collections of different sizes copy tags only for
    // the items they share.
    for (int i = 0; i < std::min(from.Count(), to.Count()); ++i)
        to.Items(i)->SetTag(from.Items(i)->Tag());
}

void CopyWorkTime(const TKyrVexGanttWorkTime& from, TKyrVexGanttWorkTime& to)
{
    to.Assign(from);
    CopyTags(from.WorkingHours(), to.WorkingHours());
    CopyTags(from.Holidays(), to.Holidays());
}

void CopyStates(const TKyrVexGanttTaskStates& from, TKyrVexGanttTaskStates& to)
{
    to.Assign(from);
    CopyTags(from, to);
}

} // namespace

TKyrVexGanttProjectSettings::TKyrVexGanttProjectSettings(const TKyrVexGanttProject& project)
    : FProjectName(project.ProjectName())
    , FDescription(project.Description())
    , FDefaultPriorityLevel(project.DefaultPriorityLevel())
{
    CopyStates(project.States(), FStates);
    CopyWorkTime(project.WorkTime(), FWorkTime);
}

void TKyrVexGanttProjectSettings::Restore(TKyrVexGanttProject& project) const
{
    // A single update covers all five settings being written back.
    const TKyrVexGanttProjectUpdate update(&project);
    project.SetProjectName(FProjectName);
    project.SetDescription(FDescription);
    project.SetDefaultPriorityLevel(FDefaultPriorityLevel);
    CopyStates(FStates, project.States());
    CopyWorkTime(FWorkTime, project.WorkTime());
}
