// The chart's undo history: one QUndoStack for the chart's project.
//
// The chart records every edit a person makes through it as one command (Record); an
// edit made while an undo or redo runs is that undo's own doing and is not recorded. The
// history starts at the loaded state: it is emptied when the chart gets another project
// and whenever the project's tasks are all replaced (a file or the database loaded).
//
// Undo and Redo ask the command first: one whose tasks were changed elsewhere since (by
// another client of the database) is refused with a message through OnRefused, and the
// stack's index stays. The stack's own undo()/redo() slots skip that check; the actions
// made here (CreateUndoAction, CreateRedoAction) go through it and carry the entry's text.
#pragma once

#include <QString>
#include <QUndoStack>

#include <functional>
#include <memory>

class QAction;
class TKyrVexGanttChartCommand;

class TKyrVexGanttUndoHistory
{
public:
    TKyrVexGanttUndoHistory();
    ~TKyrVexGanttUndoHistory();
    TKyrVexGanttUndoHistory(const TKyrVexGanttUndoHistory&) = delete;
    TKyrVexGanttUndoHistory& operator=(const TKyrVexGanttUndoHistory&) = delete;

    QUndoStack& Stack() const { return *FStack; }
    // Pushes a command whose edit is done; dropped while an undo or redo runs, or when it
    // changed nothing.
    void Record(std::unique_ptr<TKyrVexGanttChartCommand> command);
    // An undo or redo is running.
    bool Replaying() const { return FReplaying; }
    // False when there is nothing to undo (redo) or the command refused.
    bool Undo();
    bool Redo();
    void Clear();

    // Actions that follow the stack (enabled, "Undo <entry>") and run Undo (Redo) here.
    QAction* CreateUndoAction(QObject* parent);
    QAction* CreateRedoAction(QObject* parent);

    // "Cannot undo "Move 'Design' to ...": 'Design' was changed elsewhere since." The
    // default writes it to the log.
    std::function<void(const QString& message)> OnRefused;

private:
    bool Step(bool undo);

    std::unique_ptr<QUndoStack> FStack;
    bool FReplaying = false;
};
