// A task with its whole sub-tree, its place in the tree, and the tasks outside it whose
// dependencies point into it: what a deletion takes away, kept so that an undo can put it
// back exactly.
//
// The place is the parent (by serial; 0 for the top level) and the index in its list. Each
// task of the sub-tree keeps its own inputs (TKyrVexGanttTaskSnapshot), its database key
// and its serial, which the restored task takes back, so that later commands find it
// again. The outside tasks keep their inputs from before the deletion, so their entries
// on the sub-tree come back at their positions.
#pragma once

#include "model/gantttasksnapshot.h"

#include <QString>
#include <QtGlobal>

#include <vector>

class TKyrVexGanttProject;
class TKyrVexGanttTask;
class TKyrVexGanttTasks;

class TKyrVexGanttSubTreeSnapshot
{
public:
    explicit TKyrVexGanttSubTreeSnapshot(const TKyrVexGanttTask& root);

    quint64 RootSerial() const { return FNodes.front().Task.Serial(); }
    quint64 ParentSerial() const { return FParentSerial; }
    int Index() const { return FIndex; }
    // How many tasks the sub-tree holds, the root included.
    int Count() const { return int(FNodes.size()); }
    const QString& RootName() const { return FNodes.front().Task.Name(); }

    // Its place still exists, none of its tasks is in the project, and the outside tasks
    // are there.
    bool CanRestore(const TKyrVexGanttProject& project) const;
    // Re-creates the sub-tree at its place (the index clamped to the list) inside one
    // project update: every task is created with its serial and database key and announced,
    // parents before their sub-tasks, so that a store makes its record before the task's
    // inputs are put back and reported; then the outside tasks get their entries back.
    // Returns the root, or nil when CanRestore says no.
    TKyrVexGanttTask* Restore(TKyrVexGanttProject& project) const;

    // Creates a copy of the sub-tree in parent's sub-tasks (nil: the top level) at index
    // (clamped), announced as Restore does: new serials, no database keys or task ids;
    // entries on tasks of the sub-tree point at their copies, entries on others are left
    // out. Returns the copy's root.
    TKyrVexGanttTask* RestoreCopy(TKyrVexGanttProject& project, TKyrVexGanttTask* parent, int index) const;
    // Every task of the sub-tree is in the project with the inputs kept here, at its place.
    bool Matches(const TKyrVexGanttProject& project) const;
    // Deletes the sub-tree's root from the project when it is there.
    void Delete(TKyrVexGanttProject& project) const;

    // The outside tasks with dependencies into the sub-tree, by serial.
    std::vector<quint64> OutsideSerials() const;

private:
    struct TNode
    {
        TKyrVexGanttTaskSnapshot Task;
        QString DBKey;
        int SubTaskCount;
    };

    // Creates the sub-tree's tasks at index of list, each in its parent's list in display
    // order, unannounced; with keepIdentity each takes back its serial and database key.
    std::vector<TKyrVexGanttTask*> CreateTasks(TKyrVexGanttProject& project, TKyrVexGanttTasks& list, int index,
                                               bool keepIdentity) const;
    static void Announce(const std::vector<TKyrVexGanttTask*>& created);

    quint64 FParentSerial = 0;
    int FIndex = 0;
    // The sub-tree in display order; each node is followed by its sub-tasks.
    std::vector<TNode> FNodes;
    std::vector<TKyrVexGanttTaskSnapshot> FOutside;
};
