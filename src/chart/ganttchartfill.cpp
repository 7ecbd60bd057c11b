// Filling the views: list nodes from the task tree, timeline items from the visible rows,
// and the partial refreshes that keep both current after a change.
#include "chart/ganttchart.h"
#include "chart/ganttcharttaskmover.h"

#include "chart/ganttchartadapter.h"
#include "chart/ganttchartpainter.h"
#include "chart/ganttcharttasklist.h"
#include "model/ganttproject.h"

#include <QSet>

#include <cmath>
#include <optional>

namespace {

// Marks the chart as the author of the list's changes, so that the list's row notices
// do not start a second refresh.
class TFillingViews
{
public:
    // Keeps the previous value and restores it, so a nested fill leaves the flag set for the outer
    // one instead of clearing it early.
    explicit TFillingViews(bool& flag) : FFlag(flag), FOld(std::exchange(flag, true)) {}
    ~TFillingViews() { FFlag = FOld; }
    TFillingViews(const TFillingViews&) = delete;
    TFillingViews& operator=(const TFillingViews&) = delete;

private:
    bool& FFlag;
    bool FOld;
};

// Scoped timeline update.
class TTimelineUpdate
{
public:
    // Begin and end are paired by scope, so an early return or an exception still ends the
    // timeline update.
    explicit TTimelineUpdate(TKyrVexGanttTimeline& timeline) : FTimeline(timeline) { FTimeline.BeginUpdate(); }
    ~TTimelineUpdate() { FTimeline.EndUpdate(); }
    TTimelineUpdate(const TTimelineUpdate&) = delete;
    TTimelineUpdate& operator=(const TTimelineUpdate&) = delete;

private:
    TKyrVexGanttTimeline& FTimeline;
};

// Nodes carry their task in Data.DataObject, which FillNode sets.
TKyrVexGanttTask* TaskOf(const TKyrVexGanttListNode& node)
{
    return static_cast<TKyrVexGanttTask*>(node.Data.DataObject);
}

// Lets FillNode write texts only when they change; a different number of values counts as a
// change.
bool TextsDiffer(TKyrVexGanttListNode& node, const QStringList& texts)
{
    const TKyrVexGanttListNodeValues& values = node.Values();
    if (values.Count() != texts.size())
        return true;
    for (int i = 0; i < values.Count(); ++i) {
        if (values.Items(i)->Text() != texts[i])
            return true;
    }
    return false;
}

// Above this many tasks a refresh re-lays out the whole list once instead of row by row.
constexpr std::size_t ManyTasks = 64;

// A bar shorter than about 86 seconds (or inverted) is drawn 1200 seconds long.
constexpr TDateTime ShortestBar = 1200.0 / 86400.0;

} // namespace

// ---------------------------------------------------------------- entry points

void TKyrVexCustomGanttChart::UpdateGanttChart()
{
    // The project is recalculated first so that both views show computed dates; the list is filled
    // before the items because UpdateTimelineItems reads the list's visible rows.
    if (FDestroying || FUpdateCount != 0)
        return;
    if (TKyrVexGanttProject* project = Project())
        project->CalculateTasks(true);
    UpdateAppearance();
    UpdateTimelineOptions();
    UpdateGanttList();
    UpdateTimelineItems();
    FTimeline->update();
}

void TKyrVexCustomGanttChart::UpdateGanttList()
{
    if (FDestroying || FUpdateCount != 0)
        return;
    {
        // The flag is set before the list guard and outlives it, so the notices the list sends
        // when the guard ends still see it set.
        const TFillingViews filling(FFillingViews);
        const TKyrVexGanttListUpdateGuard update(*FTaskList);
        UpdateTaskListColumns();
        UpdateTaskListNodes();
    }
    FTaskList->update();
}

void TKyrVexCustomGanttChart::UpdateRows()
{
    // Has no guard of its own: both callees check for destruction, an open update and a missing
    // project.
    UpdateTaskListNodes();
    UpdateTimelineItems();
}

void TKyrVexCustomGanttChart::RefreshTask(TKyrVexGanttTask* task)
{
    // Does nothing for a null task or while the chart is Ignoring; otherwise the task and its
    // ancestors are refreshed.
    if (task && !Ignoring())
        RefreshTasks({task});
}

void TKyrVexCustomGanttChart::UpdateTaskListColumns()
{
    if (FDestroying || FUpdateCount != 0)
        return;
    const TFillingViews filling(FFillingViews);
    {
        const TKyrVexGanttListUpdateGuard update(*FTaskList);
        // Columns are rebuilt from the options, and each one is first offered to
        // DoBeforeAddGanttTaskListColumn.
        FTaskList->Columns().Clear();
        for (TKyrVexGanttTaskListColumn* column : FTaskListOptions.Columns()) {
            const TKyrVexGanttTaskListColumnParams params = TKyrVexGanttTaskListColumnParams::Of(*column);
            bool add = true;
            DoBeforeAddGanttTaskListColumn(params, add);
            // A refused column is skipped, so the list can have fewer columns than the options;
            // ResolveCellColumns matches them by name, not by position.
            if (!add)
                continue;
            TKyrVexGanttListColumn& listColumn = FTaskList->Columns().Add();
            listColumn.SetText(params.HeaderText);
            listColumn.SetName(params.Name);
            listColumn.SetWidth(params.Width);
            listColumn.SetHorizontalTextAlign(params.HorizontalTextAlign);
            listColumn.SetMinimumWidth(params.MinimumWidth);
            DoAfterAddGanttTaskListColumn(params);
        }
        FTaskList->ColumnsAppearance().SetStretchColumn(FTaskListOptions.Columns().StretchColumn());
        FTaskList->ColumnsAppearance().SetStretchAll(FTaskListOptions.Columns().StretchAll());
    }
    // Outside the list guard, so the layout sees the final columns.
    UpdateLayout();
}

void TKyrVexCustomGanttChart::UpdateTaskListNodes()
{
    if (FDestroying || FUpdateCount != 0 || !Project())
        return;
    const TFillingViews filling(FFillingViews);
    // Dead nodes are removed first, so NodesMatchTasks compares the list as it stands after the
    // removals.
    RemovePendingNodes();
    // When the shapes match, texts and data are rewritten in place; otherwise the list is cleared,
    // rebuilt and fully expanded.
    if (NodesMatchTasks()) {
        const TKyrVexGanttListUpdateGuard update(*FTaskList);
        RefreshTaskListNodesInPlace();
    } else {
        RebuildTaskListNodes();
    }
}

void TKyrVexCustomGanttChart::UpdateTimelineItems()
{
    if (FDestroying || FUpdateCount != 0 || !Project())
        return;
    ReadRows(true);
}

// ---------------------------------------------------------------- nodes

std::vector<TKyrVexCustomGanttChart::CellColumn> TKyrVexCustomGanttChart::ResolveCellColumns() const
{
    // One entry per list column, in list order, pairing its text kind with the options column of
    // the same name; that second part can be null, which NodeTexts checks.
    std::vector<CellColumn> columns;
    for (int i = 0; i < FTaskList->Columns().Count(); ++i) {
        const QString& name = FTaskList->Columns().Items(i)->Name();
        columns.push_back({TKyrVexGanttTaskCellText::Resolve(name), FTaskListOptions.Columns().GetColumnByName(name)});
    }
    return columns;
}

TKyrVexGanttTaskCellText TKyrVexCustomGanttChart::CellTexts() const
{
    // Built once per refresh from the date format and the default locale, then shared by every
    // node.
    return TKyrVexGanttTaskCellText(FTaskListOptions.DateFormat(), QLocale());
}

QStringList TKyrVexCustomGanttChart::NodeTexts(const TKyrVexGanttTask& task, const std::vector<CellColumn>& columns,
                                               const TKyrVexGanttTaskCellText& texts) const
{
    QStringList result;
    result.reserve(static_cast<qsizetype>(columns.size()));
    for (const CellColumn& column : columns) {
        QString text = texts.Text(task, column.Kind);
        // The handler may rewrite the text; it is called only for columns that have an options
        // counterpart.
        if (column.ChartColumn && OnSetGanttListTaskColumnText)
            OnSetGanttListTaskColumnText(column.ChartColumn, text);
        result << text;
    }
    return result;
}

void TKyrVexCustomGanttChart::FillNode(TKyrVexGanttListNode& node, TKyrVexGanttTask& task,
                                       const std::vector<CellColumn>& columns, const TKyrVexGanttTaskCellText& texts)
{
    node.Data.DataObject = &task;
    node.Data.DataInteger = task.Progress();
    node.Data.DataBoolean = task.SubTasks().Count() > 0;
    const QStringList values = NodeTexts(task, columns, texts);
    // Unchanged texts are not reassigned, so an in-place refresh touches only the nodes whose
    // texts changed.
    if (TextsDiffer(node, values))
        node.SetTextValues(values);
    // QHash::insert replaces an existing entry, so a refill keeps the task-to-node map current.
    FNodes.insert(&task, &node);
}

bool TKyrVexCustomGanttChart::AddTaskNode(TKyrVexGanttTask& task, TKyrVexGanttListNode* parent, int index,
                                          const std::vector<CellColumn>& columns,
                                          const TKyrVexGanttTaskCellText& texts)
{
    // A refusal sets FVetoed, which makes NodesMatchTasks fail and InsertTaskNode refuse until the
    // next rebuild resets it.
    bool add = true;
    DoAddGanttTaskListTask(&task, add);
    if (!add) {
        FVetoed = true;
        return false;
    }
    // The node is inserted before its children are added and filled after them, so FNodes receives
    // the children before their parent.
    TKyrVexGanttListNode& node = FTaskList->InsertNode(index, parent);
    node.SetExpanded(true);
    // Only children that were not refused advance the index, so indices stay dense: with the
    // second of three refused, the third goes to index 1.
    int childIndex = 0;
    for (TKyrVexGanttTask* child : task.SubTasks()) {
        if (AddTaskNode(*child, &node, childIndex, columns, texts))
            ++childIndex;
    }
    FillNode(node, task, columns, texts);
    return true;
}

bool TKyrVexCustomGanttChart::NodesMatchTasks() const
{
    // A handler that may veto tasks is asked again on every refresh of the whole list.
    if (FVetoed || OnAddGanttTaskListTask || !EffectiveProject())
        return false;
    // Walks tasks and nodes level by level with an explicit stack, comparing only the counts at
    // each level; texts are left to the in-place refresh.
    std::vector<std::pair<const TKyrVexGanttTasks*, const TKyrVexGanttListNodes*>> stack{
        {&EffectiveProject()->Tasks(), &FTaskList->Nodes()}};
    while (!stack.empty()) {
        const auto [tasks, nodes] = stack.back();
        stack.pop_back();
        if (tasks->Count() != nodes->Count())
            return false;
        for (int i = 0; i < tasks->Count(); ++i) {
            // A level is pushed when either side has children, so a task with subtasks paired with
            // a childless node fails at the next count check.
            if (tasks->Items(i)->SubTasks().Count() > 0 || nodes->Items(i)->Nodes().Count() > 0)
                stack.emplace_back(&tasks->Items(i)->SubTasks(), &nodes->Items(i)->Nodes());
        }
    }
    return true;
}

void TKyrVexCustomGanttChart::RebuildTaskListNodes()
{
    // The map and the refusal flag start over; AddTaskNode refills the map and may set the flag
    // again.
    FNodes.clear();
    FVetoed = false;
    const std::vector<CellColumn> columns = ResolveCellColumns();
    const TKyrVexGanttTaskCellText texts = CellTexts();
    {
        const TKyrVexGanttListUpdateGuard update(*FTaskList);
        FTaskList->ClearNodes();
        int index = 0;
        for (TKyrVexGanttTask* task : EffectiveProject()->Tasks()) {
            if (AddTaskNode(*task, nullptr, index, columns, texts))
                ++index;
        }
    }
    FTaskList->ExpandAll();
}

void TKyrVexCustomGanttChart::RefreshTaskListNodesInPlace()
{
    // FNodes is cleared here and refilled as FillNode visits each pair.
    FNodes.clear();
    const std::vector<CellColumn> columns = ResolveCellColumns();
    const TKyrVexGanttTaskCellText texts = CellTexts();
    std::vector<std::pair<const TKyrVexGanttTasks*, TKyrVexGanttListNodes*>> stack{
        {&EffectiveProject()->Tasks(), &FTaskList->Nodes()}};
    while (!stack.empty()) {
        const auto [tasks, nodes] = stack.back();
        stack.pop_back();
        // Pairs tasks and nodes by position; NodesMatchTasks has just found the counts equal, and
        // the double bound keeps the walk within both.
        for (int i = 0; i < tasks->Count() && i < nodes->Count(); ++i) {
            TKyrVexGanttTask* task = tasks->Items(i);
            TKyrVexGanttListNode* node = nodes->Items(i);
            FillNode(*node, *task, columns, texts);
            stack.emplace_back(&task->SubTasks(), &node->Nodes());
        }
    }
}

void TKyrVexCustomGanttChart::RefreshTasks(const std::vector<TKyrVexGanttTask*>& tasks)
{
    // Each task with its ancestors (their spans and texts follow), each once.
    QSet<TKyrVexGanttTask*> done;
    std::vector<TKyrVexGanttTask*> order;
    for (TKyrVexGanttTask* task : tasks) {
        // Climbs until it meets a task already seen, so shared ancestors enter once: refreshing
        // siblings A1 and A2 under A yields the order A1, A, A2.
        for (TKyrVexGanttTask* t = task; t && !done.contains(t); t = t->ParentTask()) {
            done.insert(t);
            order.push_back(t);
        }
    }
    if (order.empty())
        return;
    const std::vector<CellColumn> columns = ResolveCellColumns();
    const TKyrVexGanttTaskCellText texts = CellTexts();
    const TFillingViews filling(FFillingViews);
    // A list bracket ends in a re-layout of every row: worth it for many tasks only; a few
    // re-lay out the rows in view once each.
    std::optional<TKyrVexGanttListUpdateGuard> listUpdate;
    if (order.size() > ManyTasks)
        listUpdate.emplace(*FTaskList);
    const TTimelineUpdate timelineUpdate(*FTimeline);
    // The span before the refresh, used below to tell whether FillItem widened it.
    const TDateTime lastStart = FLastStartTime;
    const TDateTime lastEnd = FLastEndTime;
    const TDateTime now = FNow();
    for (TKyrVexGanttTask* task : order) {
        // A task without a node (refused) or without a visible row (under a collapsed parent)
        // skips that part.
        if (TKyrVexGanttListNode* node = FNodes.value(task))
            FillNode(*node, *task, columns, texts);
        if (const int row = FRows.RowOf(task); row >= 0)
            FillItem(*FTimeline->Items()[row], *task, row, now);
    }
    // The rows stay: only the lines of these tasks may have come, gone or moved to other rows.
    FPainter->DependencySpans().Refresh(*this, order);
    // A period that still holds the wider span stays: a new one lays every item out again,
    // which at a drag's end would cost more than the drag.
    const TKyrVexGanttTimelineModeSettings& period = FTimeline->ModeSettings();
    const bool widened = FLastStartTime != lastStart || FLastEndTime != lastEnd;
    // A bar dragged past the period's end raises FLastEndTime above EndTime and re-ranges the
    // period; one that stays inside does not.
    if (widened && (FLastStartTime < period.StartTime() || FLastEndTime > period.EndTime()))
        UpdateTimelineRange();
}

bool TKyrVexCustomGanttChart::InsertTaskNode(TKyrVexGanttTask& task)
{
    // Refused when an earlier refusal left the list incomplete or the task already has a node;
    // false means nothing was inserted.
    if (FVetoed || FNodes.contains(&task))
        return false;
    TKyrVexGanttTask* parent = task.ParentTask();
    TKyrVexGanttListNode* parentNode = parent ? FNodes.value(parent) : nullptr;
    // A parent without a node, refused or not yet listed, cannot take the child.
    if (parent && !parentNode)
        return false;
    const TKyrVexGanttTasks& siblings = parent ? parent->SubTasks() : EffectiveProject()->Tasks();
    const TKyrVexGanttListNodes& siblingNodes = parentNode ? parentNode->Nodes() : FTaskList->Nodes();
    // The new task must already be among its siblings and be the only one without a node; any
    // other count means the list is out of step.
    if (siblingNodes.Count() != siblings.Count() - 1)
        return false;
    {
        const TFillingViews filling(FFillingViews);
        const TKyrVexGanttListUpdateGuard update(*FTaskList);
        // task.Index() places the node where the task sits among its siblings.
        AddTaskNode(task, parentNode, task.Index(), ResolveCellColumns(), CellTexts());
    }
    // false: only the rows whose item no longer shows its task are refilled.
    ReadRows(false);
    std::vector<TKyrVexGanttTask*> changed{&task};
    // Later siblings and their subtrees get new WBS numbers: with four siblings and the new task
    // at index 1, the tasks at 2 and 3 are collected.
    CollectRenumbered(parent, *EffectiveProject(), task.Index() + 1, changed);
    RefreshTasks(changed);
    return true;
}

void TKyrVexCustomGanttChart::CollectRenumbered(const TKyrVexGanttTask* parent, TKyrVexGanttProject& project,
                                                int index, std::vector<TKyrVexGanttTask*>& out)
{
    const TKyrVexGanttTasks& siblings = parent ? parent->SubTasks() : project.Tasks();
    // std::max keeps a negative start index from reading before the first sibling.
    for (int i = std::max(0, index); i < siblings.Count(); ++i) {
        TKyrVexGanttTask* sibling = siblings.Items(i);
        const auto collect = [&out](TKyrVexGanttTask* task) {
            out.push_back(task);
            // Dependants show this task's WBS in their dependency text.
            for (const TKyrVexGanttTaskDependency* dependency : task->Successors())
                out.push_back(dependency->OwnerTask());
        };
        collect(sibling);
        // A subtask's WBS follows its ancestor's, so whole subtrees are collected; RefreshTasks
        // drops the duplicates through its seen set.
        KyrVexForEachTask(sibling->SubTasks(), collect);
    }
}

void TKyrVexCustomGanttChart::RemovePendingNodes()
{
    if (FDeadNodes.empty())
        return;
    // Children were announced before their parents: removing a parent's node takes the
    // children's with it, so only the nodes without a dead ancestor are removed.
    QSet<const TKyrVexGanttListNode*> dead(FDeadNodes.begin(), FDeadNodes.end());
    std::vector<TKyrVexGanttListNode*> tops;
    for (TKyrVexGanttListNode* node : FDeadNodes) {
        bool underDead = false;
        // Checks every ancestor of each node: with parent P and child C both dead, only P is
        // removed.
        for (const TKyrVexGanttListNode* p = node->ParentCollectionNode(); p && !underDead; p = p->ParentCollectionNode())
            underDead = dead.contains(p);
        if (!underDead)
            tops.push_back(node);
    }
    // Cleared before the removals, because a child's node goes when its parent's node is removed.
    FDeadNodes.clear();
    const TFillingViews filling(FFillingViews);
    const TKyrVexGanttListUpdateGuard update(*FTaskList);
    for (TKyrVexGanttListNode* node : tops)
        FTaskList->RemoveNode(node);
}

// ---------------------------------------------------------------- items

void TKyrVexCustomGanttChart::FillItem(TKyrVexGanttTimelineItem& item, TKyrVexGanttTask& task, int row, TDateTime now)
{
    TDateTime start = task.ScheduledStart();
    TDateTime end = task.ScheduledEnd();
    // For an unscheduled task the end is a duration: an end of 0.5 gives a bar from now to half a
    // day later, and an end of 0 gives one hour.
    if (start <= 0) { // not scheduled: a bar from now
        start = now;
        end = end > 0 ? now + end : now + 1.0 / 24;
    }
    // The span is widened with the real dates, before the short-bar stretch below.
    WidenSpan(start, end);
    // Shorter than a thousandth of a day, or inverted: a short bar rather than none.
    if (end <= start || std::floor(start * 1000) == std::floor(end * 1000))
        end = start + ShortestBar;

    const TKyrVexGanttListNode* node = FNodes.value(&task);
    // A collapsed parent that has child nodes; this is stored in DataBoolean, which ShowsRow
    // compares.
    const bool collapsedParent = node && node->Nodes().Count() > 0 && !node->Expanded();
    const bool locked = task.Locked();
    const bool hasSubTasks = task.SubTasks().Count() > 0;
    // Linked and locked tasks cannot be dragged; parents cannot be resized, since their span
    // follows their subtasks.
    const bool movable = FInteraction.EnableMoveTasks() && !TKyrVexGanttChartTaskMover::Linked(task) && !locked;
    const bool sizeable = !hasSubTasks && FInteraction.EnableSizeTasks() && !locked;
    const QString wbs = task.WBS();
    // Every field FillItem writes is compared first, so an unchanged item is left without an
    // update bracket.
    const bool same = item.DataPointer == &task && item.StartTime() == start && item.EndTime() == end &&
                      item.Resource() == row && item.Visible() && item.Movable() == movable &&
                      item.Sizeable() == sizeable && item.DataBoolean == collapsedParent &&
                      item.DataInteger == task.Progress() && item.DataString == wbs && item.Text() == task.Name();
    if (same)
        return;
    item.BeginUpdate();
    item.DataPointer = &task;
    item.DataInteger = task.Progress();
    item.DataString = wbs;
    item.DataBoolean = collapsedParent;
    item.SetResource(row);
    item.SetFixedResource(true);
    item.SetMovable(movable);
    item.SetSizeable(sizeable);
    item.SetText(task.Name());
    item.SetStartTime(start);
    item.SetEndTime(end);
    item.SetVisible(true);
    item.EndUpdate();
}

void TKyrVexCustomGanttChart::WidenSpan(TDateTime start, TDateTime end)
{
    // Zero means no span yet; the span only grows here, until ReadRows resets it to zero.
    if (FLastStartTime == 0 || FLastStartTime > start)
        FLastStartTime = start;
    if (FLastEndTime == 0 || FLastEndTime < end)
        FLastEndTime = end;
}

bool TKyrVexCustomGanttChart::ShowsRow(const TKyrVexGanttTimelineItem& item, const TKyrVexGanttTask& task, int row,
                                       const TKyrVexGanttListVirtualNode& node) const
{
    // A cheaper test than FillItem's: it checks only the task, the row, the collapsed state and
    // visibility, and treats dates and texts as current.
    const bool collapsedParent = node.Children > 0 && !node.Expanded;
    return item.DataPointer == &task && item.Resource() == row && item.DataBoolean == collapsedParent &&
           item.Visible();
}

void TKyrVexCustomGanttChart::ReadRows(bool refillAll)
{
    // The selected task and row are taken before the rows are reassigned.
    TKyrVexGanttTask* selected = SelectedTask();
    const int oldRow = GetSelectedRow();
    std::vector<TKyrVexGanttTask*> tasks;
    std::vector<const TKyrVexGanttListVirtualNode*> nodes;
    const int count = FTaskList->GetVisibleRowCount();
    tasks.reserve(static_cast<std::size_t>(count));
    nodes.reserve(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row) {
        const TKyrVexGanttListVirtualNode* node = FTaskList->GetVisibleVirtualNodeAt(row);
        nodes.push_back(node);
        tasks.push_back(node && node->Node ? TaskOf(*node->Node) : nullptr);
    }
    // FRows is replaced as a whole, and the dependency spans are invalidated because the rows they
    // were built on have changed.
    FRows.Assign(std::move(tasks));
    FPainter->DependencySpans().Invalidate();
    {
        const TTimelineUpdate update(*FTimeline);
        TKyrVexGanttTimelineItems& items = FTimeline->Items();
        // Items are trimmed or padded to exactly one per visible row; new ones start as short bars
        // at the current time.
        while (items.Count() > count)
            items.Delete(items.Count() - 1);
        const TDateTime now = FNow();
        while (items.Count() < count)
            FTimeline->AddItem(now, now + ShortestBar);
        // The span restarts from zero and is rebuilt from the items below, so this is the only
        // place it can shrink.
        FLastStartTime = 0;
        FLastEndTime = 0;
        for (int row = 0; row < count; ++row) {
            TKyrVexGanttTimelineItem& item = *items[row];
            if (TKyrVexGanttTask* task = FRows.TaskAt(row)) {
                if (refillAll || !ShowsRow(item, *task, row, *nodes[static_cast<std::size_t>(row)]))
                    FillItem(item, *task, row, now);
                else
                    WidenSpan(item.StartTime(), item.EndTime());
            } else {
                // A row without a task keeps its item but hides it.
                item.DataPointer = nullptr;
                item.SetVisible(false);
            }
        }
        FTimeline->Positions().SetCount(count);
        // Inside the bracket: a new span lays the items out once, not twice.
        UpdateTimelineRange();
    }
    // The selection stays with its task; a task without a row any more leaves it on the row.
    if (oldRow >= 0) {
        const int row = selected ? FRows.RowOf(selected) : -1;
        // If the selected task moved from row 5 to row 3, row 3 is selected; if it no longer has a
        // row, row 5 stays selected; with no selection (-1), none is made.
        SelectRow(row >= 0 ? row : oldRow, false);
    }
}

void TKyrVexCustomGanttChart::UpdateTimelineOptions()
{
    if (FDestroying || FUpdateCount != 0)
        return;
    const TSelectedRowKeeper keeper(*this);
    {
        const TTimelineUpdate update(*FTimeline);
        TKyrVexGanttTimelineTimeLine& axis = FTimeline->TimeLine();
        axis.SetCurrentTimeMode(FTimelineOptions.ShowTrackLine() ? pctmLine : pctmNone);
        axis.SetDisplayUnitFormat(FTimelineOptions.TimeLineFormat());
        // Cells are hours or days: longer units only place lines and labels at their starts.
        axis.SetDisplayUnitType(FTimelineOptions.TimeLineUnit() == gtuHour ? pduHour : pduDay);
    }
    // The range comes after the axis settings, because the horizon depends on the unit size.
    UpdateTimelineRange();
    UpdateLayout();
}

TDateTime TKyrVexCustomGanttChart::TimelineHorizon(TDateTime start) const
{
    const double unitSize = FTimeline->TimeLine().DisplayUnitSize();
    // A zero horizon makes UpdateTimelineRange use the project's end plus five days.
    if (unitSize <= 0)
        return 0;
    // The number of units that fill the view width, plus two: a width of 800 at 40 per unit gives
    // 22 units, which is 22 hours in hour mode.
    const int units = static_cast<int>(std::nearbyint(FTimeline->width() / unitSize)) + 2;
    switch (FTimelineOptions.TimeLineUnit()) {
    case gtuHour:
        return start + units * TKyrVexDateTime::Hour;
    case gtuDay:
        // Days fall through to start plus whole days.
        break;
    case gtuWeek:
        return start + units * 7.0;
    case gtuMonth:
        return TKyrVexDateTime::IncMonth(start, units);
    case gtuYear:
        return TKyrVexDateTime::IncMonth(start, units * 12);
    }
    return start + units;
}

void TKyrVexCustomGanttChart::UpdateTimelineRange()
{
    if (FDestroying)
        return;
    const TSelectedRowKeeper keeper(*this);
    // A fixed view period wins; otherwise the project's span with five days on either side,
    // at least wide enough to fill the view. Whole days, so that cells start at midnight.
    const TDateTime viewStart = FTimelineOptions.ViewDateStart();
    const TDateTime start =
        viewStart > 0 ? viewStart : std::floor((FLastStartTime != 0 ? FLastStartTime : FNow()) - 5);
    const TDateTime horizon = TimelineHorizon(start);
    // A last end of 45010.2 beyond the horizon gives ceil(45015.2) = 45016; a span that ends
    // inside the view uses the horizon instead.
    TDateTime end = FLastEndTime >= horizon ? std::ceil(FLastEndTime + 5) : horizon;
    // A fixed end not after the start would leave no period at all: the horizon serves instead.
    if (const TDateTime viewEnd = FTimelineOptions.ViewDateEnd(); viewEnd > start)
        end = viewEnd;
    const TTimelineUpdate update(*FTimeline);
    FTimeline->ModeSettings().SetStartTime(start);
    FTimeline->ModeSettings().SetEndTime(end);
}
