// The task chooser of the dependency editor: a drop-down over a task list model that the
// user can also filter by typing part of a name or WBS. It never adds what is typed to the
// list; a text that names no entry chooses nothing valid.
//
// Built for 100,000 tasks: the popup list has uniform rows and the box never measures
// its entries.
#pragma once

#include <QComboBox>

#include <optional>
#include <vector>

class TKyrVexGanttTask;
class TKyrVexGanttTaskChoiceModel;

class TKyrVexGanttTaskDependencyEditorComboBox : public QComboBox
{
public:
    explicit TKyrVexGanttTaskDependencyEditorComboBox(QWidget* parent = nullptr);

    void SetTasks(std::vector<TKyrVexGanttTask*> tasks);
    // Selects the task's entry; nothing (an empty box) for none or a task not offered.
    void SelectTask(const TKyrVexGanttTask* task);
    // Nil for an empty box, the task for a text that names an entry, nothing otherwise.
    std::optional<TKyrVexGanttTask*> ChosenTask() const;

private:
    TKyrVexGanttTaskChoiceModel* FModel = nullptr;
};
