#include "chart/ganttundohistory.h"

#include "chart/ganttchartcommand.h"

#include <QAction>
#include <QScopedValueRollback>
#include <QtDebug>

TKyrVexGanttUndoHistory::TKyrVexGanttUndoHistory()
    : FStack(std::make_unique<QUndoStack>())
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
    const auto* command =
        dynamic_cast<const TKyrVexGanttChartCommand*>(FStack->command(FStack->index() - (undo ? 1 : 0)));
    const QString conflict = command ? (undo ? command->UndoConflict() : command->RedoConflict()) : QString();
    if (!conflict.isEmpty()) {
        const QString message = QStringLiteral("Cannot %1 \"%2\": %3 Nothing was changed.")
                                    .arg(undo ? QStringLiteral("undo") : QStringLiteral("redo"), command->text(),
                                         conflict);
        if (OnRefused)
            OnRefused(message);
        else
            qWarning().noquote() << message;
        return false;
    }
    const QScopedValueRollback<bool> replaying(FReplaying, true);
    if (undo)
        FStack->undo();
    else
        FStack->redo();
    return true;
}

void TKyrVexGanttUndoHistory::Clear()
{
    if (!FReplaying)
        FStack->clear();
}

QAction* TKyrVexGanttUndoHistory::CreateUndoAction(QObject* parent)
{
    QAction* action = FStack->createUndoAction(parent);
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
