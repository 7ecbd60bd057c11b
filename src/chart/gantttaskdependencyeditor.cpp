/*
 * Wraps the dependency dialog for the task editor: Execute builds it over the set dependency and
 * maps acceptance to mrOk, anything else to mrCancel.
 */
#include "chart/gantttaskdependencyeditor.h"

#include "chart/gantttaskdependencyeditordialog.h"

TKyrVexGanttTaskDependencyEditor::TKyrVexGanttTaskDependencyEditor(QWidget* owner)
    : FOwner(owner)
{
}

TModalResult TKyrVexGanttTaskDependencyEditor::Execute()
{
    if (!FDependency)
        return mrAbort;
    TKyrVexGanttTaskDependencyEditorDialog dialog(*FDependency, FOwner);
    return dialog.exec() == QDialog::Accepted ? mrOk : mrCancel;
}
