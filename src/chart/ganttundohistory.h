// The chart's undo history: one QUndoStack for the chart's project.
//
// The chart records every edit a person makes through it as one command (Record); an
// edit made while an undo or redo runs is that undo's own doing and is not recorded. The
// history starts at the loaded state: it is emptied when the chart gets another project
// and whenever the project's tasks are all replaced past it (the database read again). A
// load through the chart into a chart that shows a plan is a command of its own.
//
// Undo and Redo ask the command first: one whose tasks were changed elsewhere since (by
// another client of the database) is refused with a message through OnRefused, and the
// stack's index stays. The stack's own undo()/redo() slots skip that check; the actions
// made here (CreateUndoAction, CreateRedoAction) go through it and carry the entry's text.
//
// A step whose writes a store refused (StepFailed, told by the chart when its adapter
// raises, or by whoever hears of a write group's failure) is taken back at once by the
// opposite step, so that the plan, the store and the stack's index are where they were; it
// is reported through OnRefused as a refusal is. The opposite step writes back what did
// reach the store, unless a refused deletion left the store's records in place: then the
// plan alone is put back (the adapter reads its table again after such a failure).
//
// An edit whose write a store refused outside a step (EditFailed) is reported the same way
// and kept: the store reads a refused record again, and an entry whose task it changed so
// refuses its undo like any other; a task the store could not add stays in the plan
// until a later write adds its record.
#pragma once

#include <QString>
#include <QStringList>
#include <QUndoStack>

#include <functional>
#include <memory>

class QAction;
class TKyrVexCustomGanttChart;
class TKyrVexGanttChartCommand;

class TKyrVexGanttUndoHistory
{
public:
    // How a step that failed is taken back.
    enum class TTakeBack {
        Written, // the opposite step, told to the store like any step
        InPlan,  // in the plan alone: the store kept what the step failed to change
    };

    // The chart whose edits it records; it outlives the history.
    explicit TKyrVexGanttUndoHistory(TKyrVexCustomGanttChart& chart);
    ~TKyrVexGanttUndoHistory();
    TKyrVexGanttUndoHistory(const TKyrVexGanttUndoHistory&) = delete;
    TKyrVexGanttUndoHistory& operator=(const TKyrVexGanttUndoHistory&) = delete;

    QUndoStack& Stack() const { return *FStack; }
    // Pushes a command whose edit is done; dropped while an undo or redo runs, or when it
    // changed nothing.
    void Record(std::unique_ptr<TKyrVexGanttChartCommand> command);
    // An undo or redo is running.
    bool Replaying() const { return FReplaying; }
    // False when there is nothing to undo (redo), the command refused, or the step failed
    // and was taken back.
    bool Undo();
    bool Redo();
    void Clear();
    // A write of the running step failed; nothing outside a step. The step is taken back
    // when it ends.
    void StepFailed(const QString& message, TTakeBack takeBack = TTakeBack::Written);
    // A write of an edit failed outside a step: reported once the event loop runs again,
    // with the others of the same edit, so that no message box opens inside the model's
    // brackets and one edit gives one report.
    void EditFailed(const QString& message);

    // Actions that follow the stack (enabled, "Undo <entry>") and run Undo (Redo) here.
    QAction* CreateUndoAction(QObject* parent);
    QAction* CreateRedoAction(QObject* parent);

    // "Cannot undo "Move 'Design' to ...": 'Design' was changed elsewhere since." The
    // default writes it to the log.
    std::function<void(const QString& message)> OnRefused;
    // Around every undo or redo that runs (the taking back of a failed one included): a store
    // that tells its failures other than by raising can hand them to StepFailed meanwhile.
    std::function<void()> OnStepBegin;
    std::function<void()> OnStepEnd;

private:
    bool Step(bool undo);
    // Moves the stack's index one step; what the command raises is the step's failure.
    void Move(bool undo);
    void Refuse(bool undo, const QString& text, const QString& why) const;
    // Through OnRefused, else to the log.
    void Report(const QString& message) const;

    TKyrVexCustomGanttChart& FChart;
    std::unique_ptr<QUndoStack> FStack;
    bool FReplaying = false;
    QStringList FFailures;
    TTakeBack FTakeBack = TTakeBack::Written;
    QStringList FEditFailures;
};
