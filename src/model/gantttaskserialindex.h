// Finds the tasks of a project by their serial.
//
// Built from one walk of the tree on the first lookup, and built again when a serial is
// not found, since the tree may have grown since (a restored sub-tree). A serial that is
// truly gone costs a walk each time it is asked for, which undo does only on a conflict.
#pragma once

#include <QtGlobal>

#include <unordered_map>

class TKyrVexGanttProject;
class TKyrVexGanttTask;

class TKyrVexGanttTaskSerialIndex
{
public:
    explicit TKyrVexGanttTaskSerialIndex(const TKyrVexGanttProject& project) : FProject(project) {}

    // The live task with that serial, or nil (also for serial 0).
    TKyrVexGanttTask* Find(quint64 serial);
    // Forgets what it read: after a deletion the addresses may be gone.
    void Invalidate() { FTasks.clear(); FBuilt = false; }

private:
    void Build();

    const TKyrVexGanttProject& FProject;
    std::unordered_map<quint64, TKyrVexGanttTask*> FTasks;
    bool FBuilt = false;
};
