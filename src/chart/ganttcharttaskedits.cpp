// The chart's outline and clipboard edits: insert, move (indent, outdent, up, down, a drag
// in the list), copy, cut and paste, each one entry of the undo history.
#include "chart/ganttchart.h"

#include "chart/ganttcommandtexts.h"
#include "chart/gantttaskdeletecommand.h"
#include "chart/gantttaskinsertcommand.h"
#include "chart/gantttaskmovecommand.h"
#include "chart/ganttundohistory.h"
#include "model/ganttproject.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// Where a new task at index of list starts: with the task before it, else with its
// parent, else at fallback.
TDateTime NewTaskStart(const TKyrVexGanttTasks& list, int index, TDateTime fallback)
{
    // The index is capped at Count, so a position past the end uses the last task; inserting at
    // index 2 takes the start of item 1. At index 0 Items gets -1 and gives null, so the owner
    // task is used instead.
    const TKyrVexGanttTask* before = list.Items(std::min(index, list.Count()) - 1);
    const TKyrVexGanttTask* reference = before ? before : list.OwnerTask();
    // A start of -1 stands for none, so a missing or negative start falls back.
    const TDateTime start = reference ? reference->ScheduledStart() : -1;
    return start >= 0 ? start : fallback;
}

} // namespace

// Returns null without a project or when the parent is not in it. An index is clamped into the
// list: 7 in a list of 3 becomes 3, an append. The task is one work day long, records one undo
// entry and becomes the selection.
TKyrVexGanttTask* TKyrVexCustomGanttChart::InsertTask(TKyrVexGanttTask* parent, int index)
{
    TKyrVexGanttProject* project = Project();
    if (!project || (parent && !project->Contains(parent)))
        return nullptr;
    TKyrVexGanttTasks& list = parent ? parent->SubTasks() : project->Tasks();
    index = std::clamp(index, 0, list.Count());
    TDateTime now = FNow();
    // The current moment moves forward to the next work start of the project calendar, used when
    // neither a task before nor a parent gives a start.
    now = project->WorkTime().GetNextWorkStartDateTime(now, false);
    // The command is created before InsertNewTask changes the list and is finished with the new
    // task afterwards.
    auto insertion = std::make_unique<TKyrVexGanttTaskInsertCommand>(*this);
    TKyrVexGanttTask* task = list.InsertNewTask(index, QStringLiteral("New Task"), NewTaskStart(list, index, now), 1,
                                                TKyrVexGanttDurationType::gdtWorkDays);
    insertion->Finish({task}, TKyrVexGanttCommandTexts::Insert(task->Name(), 1));
    FUndoHistory->Record(std::move(insertion));
    SelectTask(task);
    return task;
}

bool TKyrVexCustomGanttChart::MoveTask(TKyrVexGanttTask* task, TKyrVexGanttTask* parent, int index, QString* why)
{
    return MoveTaskAs(task, parent, index, why, TKyrVexGanttCommandTexts::Reorder);
}

// Does nothing and returns false for a null task or a task or parent outside the project. A
// refusal reason is written only when why is not null.
bool TKyrVexCustomGanttChart::MoveTaskAs(TKyrVexGanttTask* task, TKyrVexGanttTask* parent, int index, QString* why,
                                         QString (*text)(const QString& name))
{
    TKyrVexGanttProject* project = Project();
    if (!task || !project || !project->Contains(task) || (parent && !project->Contains(parent)))
        return false;
    if (QString refusal = task->MoveRefusal(parent); !refusal.isEmpty()) {
        if (why)
            *why = refusal;
        return false;
    }
    // Built while the task still sits at its old place, before MoveTo.
    auto move = std::make_unique<TKyrVexGanttTaskMoveCommand>(*this, *task);
    {
        // The refresh batch ends at the brace, before the command is finished and recorded. If
        // MoveTo fails, nothing is recorded and the command is discarded.
        const TKyrVexGanttChartRefreshBatch refresh(*this);
        if (!task->MoveTo(parent, index))
            return false;
    }
    move->Finish(text(task->Name()));
    FUndoHistory->Record(std::move(move));
    SelectTask(task);
    return true;
}

bool TKyrVexCustomGanttChart::IndentTask(TKyrVexGanttTask* task, QString* why)
{
    // The previous sibling becomes the parent and the task goes last among its sub-tasks. At index
    // 0 there is none, so the result is false with no reason.
    TKyrVexGanttTask* above = task && task->Collection() ? task->Collection()->Items(task->Index() - 1) : nullptr;
    if (!above)
        return false;
    return MoveTaskAs(task, above, above->SubTasks().Count(), why, TKyrVexGanttCommandTexts::Indent);
}

bool TKyrVexCustomGanttChart::OutdentTask(TKyrVexGanttTask* task, QString* why)
{
    TKyrVexGanttTask* parent = task ? task->ParentTask() : nullptr;
    if (!parent)
        return false;
    // The task moves into its grandparent's list, null being the top level, just after its former
    // parent: a parent at index 2 puts it at index 3.
    return MoveTaskAs(task, parent->ParentTask(), parent->Index() + 1, why, TKyrVexGanttCommandTexts::Outdent);
}

bool TKyrVexCustomGanttChart::MoveTaskUp(TKyrVexGanttTask* task, QString* why)
{
    if (!task || task->Index() == 0)
        return false;
    return MoveTaskAs(task, task->ParentTask(), task->Index() - 1, why, TKyrVexGanttCommandTexts::MoveUp);
}

bool TKyrVexCustomGanttChart::MoveTaskDown(TKyrVexGanttTask* task, QString* why)
{
    if (!task || !task->Collection() || task->Index() + 1 >= task->Collection()->Count())
        return false;
    return MoveTaskAs(task, task->ParentTask(), task->Index() + 1, why, TKyrVexGanttCommandTexts::MoveDown);
}

void TKyrVexCustomGanttChart::CopyTasks(const std::vector<TKyrVexGanttTask*>& tasks)
{
    TKyrVexGanttProject* project = Project();
    if (!project)
        return;
    std::vector<TKyrVexGanttSubTreeSnapshot> copied;
    QStringList lines;
    const std::vector<CellColumn> columns = ResolveCellColumns();
    const TKyrVexGanttTaskCellText texts = CellTexts();
    const auto addLine = [&](const TKyrVexGanttTask* task) { lines << NodeTexts(*task, columns, texts).join(u'\t'); };
    // A task whose ancestor is also in the list is skipped, since the ancestor's snapshot already
    // holds it; null tasks and tasks outside the project are skipped too.
    for (const TKyrVexGanttTask* task : tasks) {
        // A task below another one copied goes with that one.
        const bool inside = std::ranges::any_of(tasks, [task](const TKyrVexGanttTask* other) {
            return other != task && task && task->IsInSubtreeOf(other);
        });
        if (!task || inside || !project->Contains(task))
            continue;
        copied.emplace_back(*task);
        addLine(task);
        // Each copied root gives one tab-separated row of its cell texts, followed by rows for its
        // sub-tree.
        KyrVexForEachTask(task->SubTasks(), addLine);
    }
    // When nothing qualifies, the earlier copy and the clipboard stay as they were.
    if (copied.empty())
        return;
    FCopiedTasks = std::move(copied);
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(lines.join(u'\n') + u'\n');
}

// Copies first so the snapshots are taken before the tasks are deleted. Returns 0 when there is no
// project or the first task is null; the undo text names the first task and the count that Delete
// returns.
int TKyrVexCustomGanttChart::CutTasks(const std::vector<TKyrVexGanttTask*>& tasks)
{
    if (!Project() || tasks.empty() || !tasks.front())
        return 0;
    CopyTasks(tasks);
    const QString name = tasks.front()->Name();
    auto deletion = std::make_unique<TKyrVexGanttTaskDeleteCommand>(*this);
    const int count = deletion->Delete(tasks);
    deletion->setText(TKyrVexGanttCommandTexts::Cut(name, count));
    FUndoHistory->Record(std::move(deletion));
    return count;
}

std::vector<TKyrVexGanttTask*> TKyrVexCustomGanttChart::PasteTasks(TKyrVexGanttTask* after)
{
    TKyrVexGanttProject* project = Project();
    if (!project || FCopiedTasks.empty() || (after && !project->Contains(after)))
        return {};
    TKyrVexGanttTask* parent = after ? after->ParentTask() : nullptr;
    // Copies go right after the anchor in its list, one after another: an anchor at index 4 and
    // two copies give indices 5 and 6.
    int index = after ? after->Index() + 1 : project->Tasks().Count();
    std::vector<TKyrVexGanttTask*> roots;
    int count = 0;
    {
        const TKyrVexGanttChartRefreshBatch refresh(*this);
        // The project update ends before the refresh batch, and both end before the command is
        // finished.
        const TKyrVexGanttProjectUpdate update(project);
        for (const TKyrVexGanttSubTreeSnapshot& copied : FCopiedTasks) {
            roots.push_back(copied.RestoreCopy(*project, parent, index++));
            // Counts every task in each snapshot, sub-tasks included, for the undo text.
            count += copied.Count();
        }
    }
    auto insertion = std::make_unique<TKyrVexGanttTaskInsertCommand>(*this);
    // roots has at least one entry, since FCopiedTasks was checked to be non-empty.
    insertion->Finish(roots, TKyrVexGanttCommandTexts::Paste(roots.front()->Name(), count));
    FUndoHistory->Record(std::move(insertion));
    SelectTask(roots.front());
    return roots;
}
