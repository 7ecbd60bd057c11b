// The dependency editor's window: which task one dependency points at, its type and its
// delay. Nothing changes while it is open; OK writes the four values inside one project
// update, Cancel (or Escape, or the close box) writes nothing.
//
// The task list offers only tasks whose dates do not depend on the dependency's owner.
// OK is refused, with the reason shown in the dialog and nothing written, for a text that
// names no task, the owner itself, a choice that would close a cycle, or a task the owner
// already depends on through another entry. The target is written only when the user
// changed the choice, so OK on an untouched dialog leaves the dependency as it was.
#pragma once

#include "chart/editorbutton.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class TKyrVexEditorButtonBar;
class TKyrVexEditorPanel;
class TKyrVexGanttDependencyCandidates;
class TKyrVexGanttTask;
class TKyrVexGanttTaskDependency;
class TKyrVexGanttTaskDependencyEditorComboBox;

class TKyrVexGanttTaskDependencyEditorDialog : public QDialog
{
public:
    explicit TKyrVexGanttTaskDependencyEditorDialog(TKyrVexGanttTaskDependency& dependency,
                                                    QWidget* parent = nullptr);
    ~TKyrVexGanttTaskDependencyEditorDialog() override;

    // Why OK would be refused for what the controls hold now; empty when it may be written.
    QString Problem() const;

    // Accepting writes the values, or stays open with the reason when Problem() has one.
    void done(int result) override;

    TKyrVexGanttTaskDependencyEditorComboBox* TaskCombo() const { return FTaskCombo; }
    QComboBox* TypeCombo() const { return FTypeCombo; }
    QLineEdit* DelayValEdit() const { return FDelayValEdit; }
    QComboBox* DelayTypeCombo() const { return FDelayTypeCombo; }
    QLabel* ProblemLabel() const { return FProblemLabel; }
    TKyrVexEditorButton* ButtonOk() const { return FButtonOk; }
    TKyrVexEditorButton* ButtonCancel() const { return FButtonCancel; }

private:
    void BuildControls();
    void ApplyTheme();
    void FillTaskEntries();
    void Load();
    void Write(TKyrVexGanttTask* chosen);

    TKyrVexGanttTaskDependency& FDependency;
    std::unique_ptr<TKyrVexGanttDependencyCandidates> FCandidates;
    // The entry selected when the dialog opened; nil when none was.
    TKyrVexGanttTask* FLoadedTask = nullptr;

    TKyrVexEditorPanel* FFillPanel = nullptr;
    TKyrVexEditorButtonBar* FPanel = nullptr;
    QLabel* FTaskNameLabel = nullptr;
    TKyrVexGanttTaskDependencyEditorComboBox* FTaskCombo = nullptr;
    QLabel* FTypeLabel = nullptr;
    QComboBox* FTypeCombo = nullptr;
    QLabel* FDelayLabel = nullptr;
    QLineEdit* FDelayValEdit = nullptr;
    QComboBox* FDelayTypeCombo = nullptr;
    QLabel* FProblemLabel = nullptr;
    TKyrVexEditorButton* FButtonOk = nullptr;
    TKyrVexEditorButton* FButtonCancel = nullptr;
};
