// The task editor's window: name, description, start, end, duration, state, progress, the
// Locked flag and the task's dependency list, for one task of a project.
//
// Edits reach the task while the dialog is open, so the chart behind it shows their effect:
// each control's rule runs when its input is committed (Enter, leaving the control, a pick
// from a list or a calendar), never per keystroke, and the refresh step then reloads the
// date, time and duration controls from what the schedule made of the input. OK applies
// the rules once more (skipping disabled and hidden controls) and keeps the result. Cancel,
// Escape or the close box put back what the snapshot holds (name, description, planned
// start and duration, state, progress, the dependency entries) inside one project update; sub-tasks are
// never touched, and a change of Locked stays. Save moves the snapshot to the current state.
//
// Dates are compared to the whole second and durations by their displayed text, so that
// a control the user did not touch never rewrites the task.
#pragma once

#include "chart/editortheme.h"
#include "chart/modalresult.h"
#include "core/datetime.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QScrollArea;
class QSpinBox;
class QTimeEdit;
class TKyrVexEditorButton;
class TKyrVexEditorButtonBar;
class TKyrVexEditorPanel;
class TKyrVexGanttEditorHost;
class TKyrVexGanttTask;
class TKyrVexGanttTaskDependency;
class TKyrVexGanttTaskSnapshot;

class TKyrVexGanttTaskEditorDialog : public QDialog
{
public:
    using TCreateFormEvent = std::function<void(QDialog& form)>;

    struct TOptions
    {
        // Whether the "Locked" check box is shown.
        bool ShowLocked = true;
        // Redrawn after date, duration and dependency edits; may be nil.
        TKyrVexGanttEditorHost* Host = nullptr;
        // Raised once with the window after its caption is set, before it is laid out.
        TCreateFormEvent OnCreateForm;
    };

    // Brings the project's schedule up to date and takes the snapshot before building.
    TKyrVexGanttTaskEditorDialog(TKyrVexGanttTask& task, const TOptions& options, QWidget* parent = nullptr);
    ~TKyrVexGanttTaskEditorDialog() override;

    // OK keeps the edits (after the rules run once more); anything else restores them.
    void done(int result) override;

    TKyrVexGanttTask& Task() const { return FGanttTask; }

protected:
    // Runs the dependency editor on one entry; the list and the chart are refreshed after
    // it whatever it returns.
    virtual TModalResult ExecuteDependencyEditor(TKyrVexGanttTaskDependency& dependency);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildButtonBar();
    void ApplyTheme();
    void SetAnchors();
    void SetTabOrder();

    // Change rules: each writes into the task only what differs from it, and tells whether
    // it wrote.
    void ApplyName();
    bool ApplyStart();
    bool ApplyEnd();
    bool ApplyDuration();
    // Redraws the chart, then reloads the date, time and duration controls from the task.
    void Refresh();
    void LoadSchedule();
    void LoadState();
    // State and progress report the task themselves, since their setters do not.
    void ApplyState(int index);
    void ApplyProgress(int value);
    void ApplyLockRule();
    void ApplySubTaskRule();
    void CheckDuplicateName();
    void FillDependencyList();
    void AddDependency();
    void RemoveDependency();
    void EditDependency(int index);
    void Save();
    // The content panel as wide as the scroll box and at least as high as it.
    void FitContent();

    TDateTime StartFromPickers() const;
    TDateTime EndFromPickers() const;

    TKyrVexGanttTask& FGanttTask;
    TOptions FOptions;
    TKyrVexEditorTheme FTheme;
    std::unique_ptr<TKyrVexGanttTaskSnapshot> FCopyGanttTask;
    int FBuildHeight = 0;

    TKyrVexEditorPanel* FFillPanel = nullptr;
    QScrollArea* FVScrlBox = nullptr;
    TKyrVexEditorPanel* FContentPanel = nullptr;
    TKyrVexEditorButtonBar* FPanel = nullptr;
    QLabel* FTaskNameLabel = nullptr;
    QLineEdit* FNameEdit = nullptr;
    QLabel* FDuplicateNameWarningLabel = nullptr;
    QLabel* FDescLabel = nullptr;
    QPlainTextEdit* FDescriptionMemo = nullptr;
    QLabel* FStartLabel = nullptr;
    QDateEdit* FStartDateEdit = nullptr;
    QTimeEdit* FStartTimeEdit = nullptr;
    QLabel* FEndLabel = nullptr;
    QDateEdit* FEndDateEdit = nullptr;
    QTimeEdit* FEndTimeEdit = nullptr;
    QLabel* FDurationLabel = nullptr;
    QLineEdit* FDurationValEdit = nullptr;
    QComboBox* FDurationTypeCombo = nullptr;
    QLabel* FStateLabel = nullptr;
    QComboBox* FStateCombo = nullptr;
    QLabel* FProgressLabel = nullptr;
    QSpinBox* FProgressSpin = nullptr;
    QCheckBox* FLockedCheckBox = nullptr;
    QLabel* FDependenciesLabel = nullptr;
    QListWidget* FDependencyList = nullptr;
    TKyrVexEditorButton* FButtonAddDependency = nullptr;
    TKyrVexEditorButton* FButtonRemoveDependency = nullptr;
    TKyrVexEditorButton* FButtonOk = nullptr;
    TKyrVexEditorButton* FButtonCancel = nullptr;
    TKyrVexEditorButton* FButtonSave = nullptr;
};
