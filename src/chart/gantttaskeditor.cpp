/*
 * Wraps the task dialog: Execute raises EKyrVexEditorError when no task is set, otherwise runs the
 * dialog with the stored options and maps acceptance to mrOk.
 */
#include "chart/gantttaskeditor.h"

#include "chart/editorerror.h"

TKyrVexGanttTaskEditor::TKyrVexGanttTaskEditor(QWidget* owner)
    : FOwner(owner)
{
}

TModalResult TKyrVexGanttTaskEditor::Execute()
{
    if (!FGanttTask)
        throw EKyrVexEditorError(QStringLiteral("No Gantt Task was assigned to the editor"));
    TKyrVexGanttTaskEditorDialog dialog(*FGanttTask, FOptions, FOwner);
    return dialog.exec() == QDialog::Accepted ? mrOk : mrCancel;
}
