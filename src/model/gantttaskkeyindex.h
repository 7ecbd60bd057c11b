// Lookup of the first task in display order by one text key (TaskId, Name or DBKey).
//
// Kept up to date incrementally where that is cheap (a task added, a key set on a task
// that did not hold the entry) and rebuilt lazily otherwise.
#pragma once

#include <QHash>
#include <QString>

class TKyrVexGanttTask;
class TKyrVexGanttTasks;

class TKyrVexGanttTaskKeyIndex
{
public:
    using KeyOf = const QString& (*)(const TKyrVexGanttTask& task);

    explicit TKyrVexGanttTaskKeyIndex(KeyOf keyOf) : FKeyOf(keyOf) {}

    TKyrVexGanttTask* Find(const QString& key, const TKyrVexGanttTasks& roots);

    void TaskAdded(TKyrVexGanttTask* task);
    void KeyChanged(TKyrVexGanttTask* task, const QString& oldKey);
    void TaskRemoved(const TKyrVexGanttTask* task);
    // Display order changed in a way the entries cannot follow.
    void Invalidate();

private:
    KeyOf FKeyOf;
    QHash<QString, TKyrVexGanttTask*> FFirst;
    bool FValid = false;
};
