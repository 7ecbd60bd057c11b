// The dependency editor as the task editor uses it: given one dependency, Execute shows the
// dialog modally and returns its result. Without a dependency it shows nothing.
#pragma once

#include "chart/modalresult.h"

class QWidget;
class TKyrVexGanttTaskDependency;

class TKyrVexGanttTaskDependencyEditor
{
public:
    // The dialog's parent window; may be nil.
    explicit TKyrVexGanttTaskDependencyEditor(QWidget* owner = nullptr);

    TKyrVexGanttTaskDependency* Dependency() const { return FDependency; }
    void SetDependency(TKyrVexGanttTaskDependency* dependency) { FDependency = dependency; }
    // Copies only the dependency reference.
    void Assign(const TKyrVexGanttTaskDependencyEditor& source) { FDependency = source.FDependency; }

    // mrOk or mrCancel; mrAbort at once without a dependency.
    TModalResult Execute();

private:
    QWidget* FOwner;
    TKyrVexGanttTaskDependency* FDependency = nullptr;
};
