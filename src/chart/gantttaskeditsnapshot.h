// What the task editor can change of a task, kept so that Cancel can put it back: name,
// description, planned start and duration, state name, progress, and the task's own
// dependency entries (type, delay, target, WBS text, tag).
//
// Nothing else is touched: sub-tasks, their links and everything a database key hangs on
// stay as they are, and so does the Locked flag, which Cancel does not undo. A target is
// kept by address and WBS only to be found again in the live tree; an address that is no
// longer there is never followed, and the entry keeps its WBS text without a link.
#pragma once

#include "core/datetime.h"
#include "model/ganttduration.h"
#include "model/gantttaskdependency.h"

#include <QString>
#include <QtGlobal>

#include <vector>

class TKyrVexGanttTask;

class TKyrVexGanttTaskEditSnapshot
{
public:
    explicit TKyrVexGanttTaskEditSnapshot(const TKyrVexGanttTask& task) { Take(task); }

    void Take(const TKyrVexGanttTask& task);
    // Puts the values back inside one project update, then reports the task as changed.
    void Restore(TKyrVexGanttTask& task) const;

private:
    struct TEntry
    {
        TKyrVexGanttTaskDependencyType Type;
        TKyrVexGanttDurationType DelayType;
        double DelayValue;
        const TKyrVexGanttTask* Target;
        QString WBS;
        qintptr Tag;
    };

    // The live task at the remembered address, or nil when it is gone.
    static TKyrVexGanttTask* FindLive(const TKyrVexGanttTask& owner, const TEntry& entry);
    static void RestoreEntry(TKyrVexGanttTaskDependency& dependency, const TEntry& entry, TKyrVexGanttTask* target);

    QString FName;
    QString FDescription;
    TDateTime FPlannedStart = 0;
    TKyrVexGanttDurationType FDurationType = TKyrVexGanttDurationType::gdtSeconds;
    double FDurationValue = 0;
    QString FStateName;
    int FProgress = 0;
    std::vector<TEntry> FDependencies;
};
