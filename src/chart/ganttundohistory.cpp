/*
 * Keeps the chart's commands on a QUndoStack and runs each undo or redo through Step. Step first
 * asks the command for a conflict, then moves the stack's index with FReplaying set. Into
 * FFailures it gathers what Move catches and what StepFailed is told meanwhile. A step with
 * failures is taken back by the opposite Move, either written like any step or inside a chart
 * update when a failure asked for InPlan. Both sets of messages go out as one refusal through
 * Report, while failures of edits outside a step wait in FEditFailures for a zero-length timer.
 */
#include "chart/ganttundohistory.h"

#include "chart/ganttchart.h"
#include "chart/ganttchartcommand.h"

#include <QAction>
#include <QTimer>
#include <QScopedValueRollback>
#include <QtDebug>

#include <exception>
#include <utility>

TKyrVexGanttUndoHistory::TKyrVexGanttUndoHistory(TKyrVexCustomGanttChart& chart)
    : FChart(chart)
    , FStack(std::make_unique<QUndoStack>())
{
}

TKyrVexGanttUndoHistory::~TKyrVexGanttUndoHistory() = default;

void TKyrVexGanttUndoHistory::Record(std::unique_ptr<TKyrVexGanttChartCommand> command)
{
    if (!command || FReplaying || command->IsEmpty())
        return;
    FStack->push(command.release());
}

bool TKyrVexGanttUndoHistory::Undo()
{
    return Step(true);
}

bool TKyrVexGanttUndoHistory::Redo()
{
    return Step(false);
}

bool TKyrVexGanttUndoHistory::Step(bool undo)
{
    if (FReplaying || !(undo ? FStack->canUndo() : FStack->canRedo()))
        return false;
    // Undo acts on the entry below the index and redo on the one at it: with index 3, undo asks
    // entry 2 and redo asks entry 3.
    const QUndoCommand* entry = FStack->command(FStack->index() - (undo ? 1 : 0));
    const auto* command = dynamic_cast<const TKyrVexGanttChartCommand*>(entry);
    // An entry that is not a chart command has no conflict to ask about and runs unchecked.
    const QString conflict = command ? (undo ? command->UndoConflict() : command->RedoConflict()) : QString();
    if (!conflict.isEmpty()) {
        Refuse(undo, entry->text(), conflict + QStringLiteral(" Nothing was changed."));
        return false;
    }
    QStringList failures;
    {
        // Held through the step and its taking back, and restored on every return: Record drops
        // the commands the step itself makes, StepFailed accepts messages, and a nested Undo, Redo
        // or Clear does nothing.
        const QScopedValueRollback<bool> replaying(FReplaying, true);
        // Ends on every path: the hook may have put a handler in place for the step.
        const struct TStepBracket {
            const TKyrVexGanttUndoHistory& History;
            explicit TStepBracket(const TKyrVexGanttUndoHistory& history) : History(history)
            {
                if (History.OnStepBegin)
                    History.OnStepBegin();
            }
            ~TStepBracket()
            {
                if (History.OnStepEnd)
                    History.OnStepEnd();
            }
        } bracket(*this);
        FFailures.clear();
        // Starts as Written; a single StepFailed with InPlan during the step switches the whole
        // take-back to the plan alone.
        FTakeBack = TTakeBack::Written;
        const int from = FStack->index();
        Move(undo);
        if (FFailures.isEmpty())
            return true;
        // Moved out so that the opposite step's own failures collect apart and are added after it.
        failures = std::exchange(FFailures, {});
        // The opposite step brings the plan and the index back (a step that raised past the
        // stack left the index where it was). In the plan alone, the chart's bracket keeps it
        // from the adapter.
        if (FStack->index() != from) {
            if (FTakeBack == TTakeBack::InPlan) {
                const TKyrVexGanttChartUpdate update(FChart);
                Move(!undo);
            } else {
                Move(!undo);
            }
        }
        failures += std::exchange(FFailures, {});
        // A message raised the same way in both directions appears once.
        failures.removeDuplicates();
    }
    Refuse(undo, entry->text(), failures.join(' ') + QStringLiteral(" The plan was put back as it was."));
    return false;
}

void TKyrVexGanttUndoHistory::Move(bool undo)
{
    try {
        if (undo)
            FStack->undo();
        else
            FStack->redo();
    } catch (const std::exception& error) {
        StepFailed(QString::fromUtf8(error.what()));
    }
}

void TKyrVexGanttUndoHistory::StepFailed(const QString& message, TTakeBack takeBack)
{
    if (!FReplaying)
        return;
    FFailures << message;
    // Once InPlan is asked for, it stays for the step; a later Written failure does not reset it.
    if (takeBack == TTakeBack::InPlan)
        FTakeBack = takeBack;
}

void TKyrVexGanttUndoHistory::EditFailed(const QString& message)
{
    if (FEditFailures.contains(message))
        return;
    // Only the first message of a batch schedules the report; the timer empties the list, so the
    // next failure starts a new batch.
    if (FEditFailures.isEmpty())
        QTimer::singleShot(0, FStack.get(), [this] {
            Report(QStringLiteral("The edit could not be saved: %1").arg(std::exchange(FEditFailures, {}).join(u' ')));
        });
    FEditFailures << message;
}

void TKyrVexGanttUndoHistory::Refuse(bool undo, const QString& text, const QString& why) const
{
    Report(QStringLiteral("Cannot %1 \"%2\": %3").arg(undo ? QStringLiteral("undo") : QStringLiteral("redo"), text, why));
}

void TKyrVexGanttUndoHistory::Report(const QString& message) const
{
    if (OnRefused)
        OnRefused(message);
    else
        qWarning().noquote() << message;
}

void TKyrVexGanttUndoHistory::Clear()
{
    if (!FReplaying)
        FStack->clear();
}

QAction* TKyrVexGanttUndoHistory::CreateUndoAction(QObject* parent)
{
    QAction* action = FStack->createUndoAction(parent);
    // The stack's own connection to its undo slot is cut, so a trigger runs Undo here instead.
    QObject::disconnect(action, &QAction::triggered, FStack.get(), nullptr);
    QObject::connect(action, &QAction::triggered, FStack.get(), [this] { Undo(); });
    return action;
}

QAction* TKyrVexGanttUndoHistory::CreateRedoAction(QObject* parent)
{
    QAction* action = FStack->createRedoAction(parent);
    QObject::disconnect(action, &QAction::triggered, FStack.get(), nullptr);
    QObject::connect(action, &QAction::triggered, FStack.get(), [this] { Redo(); });
    return action;
}
