// One task's own inputs, kept so that an undo can put them back exactly: name,
// description, planned start and duration, progress, state name, the lock, the event
// marker, task id, tag, own cost, the data fields the application stores in the task
// (string, integer, boolean), the appearance, and its own dependency entries (type, delay,
// tag, and the target by serial, or the WBS text of an entry without a target). A locked
// task's cached dates are inputs too, since a lock keeps them.
//
// Scheduled dates are not kept otherwise: the scheduler derives them from the restored
// inputs, as after any edit. Sub-tasks, the database key and the task's place in the tree
// are not part of it (see TKyrVexGanttSubTreeSnapshot).
#pragma once

#include "core/datetime.h"
#include "model/ganttduration.h"
#include "model/gantttaskappearance.h"
#include "model/gantttaskdependency.h"

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

class TKyrVexGanttTask;

class TKyrVexGanttTaskSnapshot
{
public:
    explicit TKyrVexGanttTaskSnapshot(const TKyrVexGanttTask& task) { Take(task); }

    void Take(const TKyrVexGanttTask& task);
    // Puts the inputs back inside one project update, then reports the task as changed.
    // Targets are found by serial in the task's project; one that is gone leaves its entry
    // with the WBS text it had, without a link.
    void Restore(TKyrVexGanttTask& task) const;
    // The same, without the bracket and the report: for a caller that holds both.
    void RestoreInside(TKyrVexGanttTask& task) const;
    // Takes the lock (and a locked task's dates) as the task has it now, so that a restore
    // leaves it alone: the task editor's Cancel does not undo a lock.
    void KeepLockOf(const TKyrVexGanttTask& task);

    // The inputs for a copy of the task that is to get serial: no task id (ids are
    // unique); entries on tasks of copyOf point at their copies, the others are left out.
    TKyrVexGanttTaskSnapshot CopyAs(quint64 serial, const QHash<quint64, quint64>& copyOf) const;

    quint64 Serial() const { return FSerial; }
    const QString& Name() const { return FName; }
    TDateTime PlannedStart() const { return FPlannedStart; }
    bool operator==(const TKyrVexGanttTaskSnapshot& other) const;
    // The task's inputs are the ones kept here.
    bool Matches(const TKyrVexGanttTask& task) const { return *this == TKyrVexGanttTaskSnapshot(task); }

private:
    struct TDependency
    {
        TKyrVexGanttTaskDependencyType Type;
        TKyrVexGanttDurationType DelayType;
        double DelayValue;
        qintptr DelayTag;
        quint64 Target; // 0: no target
        QString WBS;    // the text an entry without a target keeps, or the target's at Take
        qintptr Tag;
        bool operator==(const TDependency& other) const;
    };

    static TDependency EntryOf(const TKyrVexGanttTaskDependency& dependency);
    static void RestoreEntry(TKyrVexGanttTaskDependency& dependency, const TDependency& entry,
                             TKyrVexGanttTask* target);

    quint64 FSerial = 0;
    QString FName;
    QString FDescription;
    TDateTime FPlannedStart = 0;
    TKyrVexGanttDurationType FDurationType = TKyrVexGanttDurationType::gdtWorkDays;
    double FDurationValue = 0;
    qintptr FDurationTag = 0;
    int FProgress = 0;
    QString FStateName;
    bool FLocked = false;
    TDateTime FLockedStart = -1;
    TDateTime FLockedEnd = -1;
    bool FIsEventMarker = false;
    QString FTaskId;
    qintptr FTag = 0;
    double FCost = 0;
    QString FDataString;
    qintptr FDataInteger = 0;
    bool FDataBoolean = false;
    // Never changed once taken, so copies of the snapshot share it.
    std::shared_ptr<const TKyrVexGanttTaskAppearance> FAppearance;
    std::vector<TDependency> FDependencies;
};
