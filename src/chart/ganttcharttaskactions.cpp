/*
 * Builds the chart's outline and clipboard edits as QActions in three groups, each with its keys,
 * a function to run and a test for whether it can act now. Add creates each action, runs its
 * function through a catch that turns a std::exception into a refusal, attaches it to the chart so
 * its keys work there, and stores the action and its test at matching indices. StartGroup records
 * the index where a group begins, and AddTo uses those indices to put separators into a menu. The
 * tests only take effect while a menu built by AddTo is open; otherwise every action stays
 * enabled. Refusals go to OnRefused when it is set, else to the warning log.
 */
#include "chart/ganttcharttaskactions.h"

#include "chart/ganttchart.h"
#include "model/ganttproject.h"

#include <QAction>
#include <QMenu>
#include <QtDebug>

#include <algorithm>
#include <exception>

TKyrVexGanttChartTaskActions::TKyrVexGanttChartTaskActions(TKyrVexCustomGanttChart& chart, QObject* parent)
    : QObject(parent)
    , FChart(chart)
{
    // Reads the chart's selection on each call, so every action works on the task selected when it
    // fires, not the one selected at construction.
    const auto selected = [this] { return FChart.SelectedTask(); };
    const auto hasSelection = [this] { return FChart.SelectedTask() != nullptr; };
    const Qt::KeyboardModifiers altShift = Qt::AltModifier | Qt::ShiftModifier;

    StartGroup();
    // With a selection the new task takes the selected task's place in the same list, pushing it
    // down; without one it goes at the end of the top-level list. The test is always true because
    // both cases can insert.
    Add(tr("Insert Task"), {QKeySequence(Qt::Key_Insert)}, [this, selected] {
        TKyrVexGanttTask* task = selected();
        if (task)
            FChart.InsertTask(task->ParentTask(), task->Index());
        else if (TKyrVexGanttProject* project = FChart.Project())
            FChart.InsertTask(nullptr, project->Tasks().Count());
    }, [] { return true; });
    // The sub-task goes last among the selected task's sub-tasks.
    Add(tr("Insert Sub-task"), {QKeySequence(Qt::AltModifier | Qt::Key_Insert)}, [this, selected] {
        if (TKyrVexGanttTask* task = selected())
            FChart.InsertTask(task, task->SubTasks().Count());
    }, hasSelection);
    Add(tr("Delete Task"), {QKeySequence(Qt::Key_Delete)}, [this, selected] { FChart.DeleteTask(selected()); },
        hasSelection);
    StartGroup();
    // Indent needs a task above in the same list, which becomes the new parent; the test matches
    // IndentTask, which uses the item at index minus one.
    Add(tr("Indent"), {QKeySequence(altShift | Qt::Key_Right)},
        MoveAction([this](TKyrVexGanttTask* task, QString* why) { return FChart.IndentTask(task, why); }),
        [selected] { return selected() && selected()->Index() > 0; });
    // Outdent needs a parent to move out of.
    Add(tr("Outdent"), {QKeySequence(altShift | Qt::Key_Left)},
        MoveAction([this](TKyrVexGanttTask* task, QString* why) { return FChart.OutdentTask(task, why); }),
        [selected] { return selected() && selected()->ParentTask(); });
    Add(tr("Move Up"), {QKeySequence(altShift | Qt::Key_Up)},
        MoveAction([this](TKyrVexGanttTask* task, QString* why) { return FChart.MoveTaskUp(task, why); }),
        [selected] { return selected() && selected()->Index() > 0; });
    Add(tr("Move Down"), {QKeySequence(altShift | Qt::Key_Down)},
        MoveAction([this](TKyrVexGanttTask* task, QString* why) { return FChart.MoveTaskDown(task, why); }),
        [selected] {
            // For the last task the test fails: at index 2 in a list of 3, 2 + 1 < 3 is false.
            const TKyrVexGanttTask* task = selected();
            return task && task->Index() + 1 < task->Collection()->Count();
        });
    StartGroup();
    // The keys come from QKeySequence::keyBindings, so they are the platform's own. Cut and Copy
    // pass a one-element list holding the selection.
    Add(tr("Cut"), QKeySequence::keyBindings(QKeySequence::Cut), [this, selected] { FChart.CutTasks({selected()}); },
        hasSelection);
    Add(tr("Copy"), QKeySequence::keyBindings(QKeySequence::Copy),
        [this, selected] { FChart.CopyTasks({selected()}); }, hasSelection);
    // Paste goes after the selected task, or at the end of the top-level list when nothing is
    // selected.
    Add(tr("Paste"), QKeySequence::keyBindings(QKeySequence::Paste), [this, selected] { FChart.PasteTasks(selected()); },
        [this] { return FChart.CanPaste(); });
}

// Wraps one chart move so that it runs on the selection at trigger time and reports a refusal only
// when the move gave a reason.
std::function<void()> TKyrVexGanttChartTaskActions::MoveAction(TMove move)
{
    // A move that says no tells why; one that has nowhere to go (the first task up) is quiet.
    return [this, move = std::move(move)] {
        QString why;
        if (!move(FChart.SelectedTask(), &why) && !why.isEmpty())
            Refused(why);
    };
}

QAction* TKyrVexGanttChartTaskActions::Add(const QString& text, const QList<QKeySequence>& keys,
                                           std::function<void()> run, std::function<bool()> enabled)
{
    // Parented to this object, so the action is deleted with it.
    auto* action = new QAction(text, this);
    action->setShortcuts(keys);
    // The keys fire only while focus is in the chart or one of its children.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Called from the event loop: no error may go on into it.
    connect(action, &QAction::triggered, this, [this, run = std::move(run)] {
        try {
            run();
        } catch (const std::exception& error) {
            // The exception text is read as UTF-8.
            Refused(QString::fromUtf8(error.what()));
        }
    });
    // Added to the chart so its shortcut works even when the action is in no menu.
    FChart.addAction(action);
    // FActions and FEnabled are kept index for index; UpdateEnabled pairs them by position.
    FActions.push_back(action);
    FEnabled.push_back(std::move(enabled));
    return action;
}

void TKyrVexGanttChartTaskActions::AddTo(QMenu& menu)
{
    for (std::size_t i = 0; i < FActions.size(); ++i) {
        // Groups start at 0, 3 and 7, so separators go before Insert Task, Indent and Cut.
        if (std::ranges::find(FGroupStarts, i) != FGroupStarts.end())
            menu.addSeparator();
        menu.addAction(FActions[i]);
    }
    // The tests run when the menu opens; when it closes every action is enabled again so the keys
    // keep working.
    connect(&menu, &QMenu::aboutToShow, this, [this] { UpdateEnabled(true); });
    connect(&menu, &QMenu::aboutToHide, this, [this] { UpdateEnabled(false); });
}

// With menuOpen false the test is never called, so every action is enabled without asking it.
void TKyrVexGanttChartTaskActions::UpdateEnabled(bool menuOpen)
{
    // Keys always reach the actions; each does nothing where it cannot act.
    for (std::size_t i = 0; i < FActions.size(); ++i)
        FActions[i]->setEnabled(!menuOpen || FEnabled[i]());
}

void TKyrVexGanttChartTaskActions::Refused(const QString& message) const
{
    // OnRefused is a public field a window may set; unset, the message goes to the log without
    // quotes.
    if (OnRefused)
        OnRefused(message);
    else
        qWarning().noquote() << message;
}
