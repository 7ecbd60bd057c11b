// The task editor as the chart uses it: given a task, Execute shows the dialog modally and
// returns its result. The chart passes itself as the host, so that the dialog can redraw
// it after each edit, and redraws once more after Execute.
#pragma once

#include "chart/gantttaskeditordialog.h"
#include "chart/modalresult.h"

class QWidget;
class TKyrVexGanttTask;

class TKyrVexGanttTaskEditor
{
public:
    // The dialog's parent window; may be nil.
    explicit TKyrVexGanttTaskEditor(QWidget* owner = nullptr);

    TKyrVexGanttTask* GanttTask() const { return FGanttTask; }
    void SetGanttTask(TKyrVexGanttTask* task) { FGanttTask = task; }
    bool ShowLocked() const { return FOptions.ShowLocked; }
    void SetShowLocked(bool show) { FOptions.ShowLocked = show; }
    void SetHost(TKyrVexGanttEditorHost* host) { FOptions.Host = host; }
    void SetOnCreateForm(TKyrVexGanttTaskEditorDialog::TCreateFormEvent event)
    {
        FOptions.OnCreateForm = std::move(event);
    }
    // Copies only the task reference.
    void Assign(const TKyrVexGanttTaskEditor& source) { FGanttTask = source.FGanttTask; }

    // mrOk or mrCancel. Raises EKyrVexEditorError "No Gantt Task was assigned to the
    // editor" without a task, before anything is shown.
    TModalResult Execute();

private:
    QWidget* FOwner;
    TKyrVexGanttTask* FGanttTask = nullptr;
    TKyrVexGanttTaskEditorDialog::TOptions FOptions;
};
