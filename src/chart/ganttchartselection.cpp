// Selection in step between the list and the timeline, and moving through the rows.
#include "chart/ganttchart.h"

#include "chart/ganttcharttasklist.h"
#include "chart/gantttaskdeletecommand.h"
#include "chart/ganttundohistory.h"
#include "model/ganttproject.h"

int TKyrVexCustomGanttChart::GetSelectedRow() const
{
    // The first selected item that carries data and lies within the chart's rows gives the row.
    // Items without data or past FRows.Count() are skipped, and -1 means none qualifies.
    for (const TKyrVexGanttTimelineItem* item : FTimeline->SelectedItems()) {
        if (item->DataPointer && item->Index() < FRows.Count())
            return item->Index();
    }
    return -1;
}

TKyrVexCustomGanttChart::TSelectedRowKeeper::~TSelectedRowKeeper()
{
    // Restores the remembered row only when the timeline was left with no selection at all. It
    // does so without raising the selected event.
    if (FRow >= 0 && FChart.FTimeline->SelectedItems().empty())
        FChart.SelectRow(FRow, false);
}

void TKyrVexCustomGanttChart::SelectRow(int row, bool raise)
{
    ShowSelection(row);
    if (raise)
        DoGanttTaskSelected(GetTaskByRow(row));
}

void TKyrVexCustomGanttChart::ShowSelection(int row)
{
    // A row counts only if both the row map and the timeline hold it. Otherwise the list and the
    // timeline are both cleared, so ShowSelection(-1) empties the selection in both views.
    const bool valid = row >= 0 && row < FRows.Count() && row < FTimeline->Items().Count();
    TKyrVexGanttListVirtualNode* node = valid ? FTaskList->GetVisibleVirtualNodeAt(row) : nullptr;
    FTaskList->SetSelectedVirtualNodes(node ? std::vector<TKyrVexGanttListVirtualNode*>{node}
                                            : std::vector<TKyrVexGanttListVirtualNode*>{});
    FTaskList->SetFocusedVirtualNode(node);
    FTimeline->SetSelectedItems(valid ? std::vector<TKyrVexGanttTimelineItem*>{FTimeline->Items()[row]}
                                      : std::vector<TKyrVexGanttTimelineItem*>{});
    FTaskList->update();
    FTimeline->update();
}

void TKyrVexCustomGanttChart::SelectTask(TKyrVexGanttTask* task)
{
    int row = task ? FRows.RowOf(task) : -1;
    // A task the chart has a node for but no row is hidden under a collapsed parent. Expanding its
    // ancestors re-reads the rows, after which it can be looked up again.
    if (task && row < 0 && FNodes.contains(task)) {
        ExpandAncestors(*task);
        row = FRows.RowOf(task);
    }
    // A task without a row (vetoed, or of another project) clears the selection.
    ShowSelection(row);
    // Scrolling and jumping the view start happen only for a task that now has a row.
    if (row >= 0) {
        if (TKyrVexGanttListVirtualNode* node = FTaskList->GetVisibleVirtualNodeAt(row))
            FTaskList->ScrollToVirtualNode(*node, true);
        if (FInteraction.JumpToSelectedItemStartDate())
            FTimeline->TimeLine().SetViewStart(FTimeline->Items()[row]->StartTime());
    }
    // The selected event is raised even when the task is null or still has no row.
    DoGanttTaskSelected(task);
}

void TKyrVexCustomGanttChart::ExpandAncestors(TKyrVexGanttTask& task)
{
    {
        // The guard wraps all the expansions in one list update. The inner braces end it before
        // ReadRows runs, so the rows are read once from the finished tree.
        const TKyrVexGanttListUpdateGuard update(*FTaskList);
        for (TKyrVexGanttListNode* node = FNodes.value(&task)->ParentCollectionNode(); node;
             node = node->ParentCollectionNode()) {
            if (!node->Expanded())
                node->SetExpanded(true);
        }
    }
    ReadRows(false);
}

TKyrVexGanttTask* TKyrVexCustomGanttChart::VisibleNeighbour(TKyrVexGanttTask* task, bool sameParent, int step)
{
    if (!Project())
        return nullptr;
    // With no task, the project's first task is returned, whether or not it has a row.
    if (!task)
        return Project()->Tasks().First();
    const int row = FRows.RowOf(task);
    if (row < 0)
        return nullptr;
    // Walks from the task's row in the direction of step, skipping empty slots and, with
    // sameParent, tasks of another parent. For example, step -1 from row 3 tries rows 2, 1 and 0.
    for (int r = row + step; r >= 0 && r < FRows.Count(); r += step) {
        TKyrVexGanttTask* candidate = FRows.TaskAt(r);
        if (candidate && (!sameParent || candidate->ParentTask() == task->ParentTask()))
            return candidate;
    }
    return task; // the first or last row answers itself
}

TKyrVexGanttTask* TKyrVexCustomGanttChart::GetNextVisibleTask(TKyrVexGanttTask* task, bool sameParent)
{
    return VisibleNeighbour(task, sameParent, 1);
}

TKyrVexGanttTask* TKyrVexCustomGanttChart::GetPreviousVisibleTask(TKyrVexGanttTask* task, bool sameParent)
{
    return VisibleNeighbour(task, sameParent, -1);
}

TKyrVexGanttTask* TKyrVexCustomGanttChart::GetNextTask(const TKyrVexGanttTask* task, bool sameParent)
{
    return Project() ? Project()->GetNextTask(task, sameParent) : nullptr;
}

TKyrVexGanttTask* TKyrVexCustomGanttChart::GetPreviousTask(const TKyrVexGanttTask* task, bool sameParent)
{
    return Project() ? Project()->GetPreviousTask(task, sameParent) : nullptr;
}

TKyrVexGanttTask* TKyrVexCustomGanttChart::SelectNextTask(bool sameParent)
{
    TKyrVexGanttTask* task = GetNextTask(SelectedTask(), sameParent);
    SelectTask(task);
    return task;
}

TKyrVexGanttTask* TKyrVexCustomGanttChart::SelectPreviousTask(bool sameParent)
{
    TKyrVexGanttTask* task = GetPreviousTask(SelectedTask(), sameParent);
    SelectTask(task);
    return task;
}

TKyrVexGanttTask* TKyrVexCustomGanttChart::SelectNextVisibleTask(bool sameParent)
{
    TKyrVexGanttTask* task = GetNextVisibleTask(SelectedTask(), sameParent);
    SelectTask(task);
    return task;
}

TKyrVexGanttTask* TKyrVexCustomGanttChart::SelectPreviousVisibleTask(bool sameParent)
{
    TKyrVexGanttTask* task = GetPreviousVisibleTask(SelectedTask(), sameParent);
    SelectTask(task);
    return task;
}

int TKyrVexCustomGanttChart::GetRowByXY(double, double y) const
{
    // The timeline's cell lookup answers whenever the timeline is shown or the list is hidden. Its
    // Col field is returned as the row, and the x argument is never used.
    if (FTimeline->isVisible() || !FTaskList->isVisible())
        return FTimeline->XYToCell(1, y).Col;
    // Otherwise y is moved into the list's content coordinates by removing the content's top and
    // adding the vertical scroll. The visible index found there is the row.
    const int visIndex = FTaskList->Structure().GetVisIndexAtY(y - FTaskList->GetContentRect().top() +
                                                               FTaskList->GetVerticalScrollPosition());
    return visIndex;
}

int TKyrVexCustomGanttChart::GetTasksCount()
{
    return Project() ? Project()->GetTasksCount() : 0;
}

bool TKyrVexCustomGanttChart::DeleteTask(TKyrVexGanttTask* task)
{
    // Reports success when the deletion of this one task removed at least one task.
    return DeleteTasks({task}) > 0;
}

int TKyrVexCustomGanttChart::DeleteTasks(const std::vector<TKyrVexGanttTask*>& tasks)
{
    if (!Project())
        return 0;
    // The command performs the deletion and is then recorded in the undo history, whatever count
    // it returned.
    auto deletion = std::make_unique<TKyrVexGanttTaskDeleteCommand>(*this);
    const int count = deletion->Delete(tasks);
    FUndoHistory->Record(std::move(deletion));
    return count;
}

// ---------------------------------------------------------------- list and timeline hooks

void TKyrVexCustomGanttChart::BindListEvents()
{
    FTaskList->OnRowsChanged = [this] { RowsChangedInList(); };
    FTaskList->OnVScroll = [this](TKyrVexCustomGanttList&, float position) { ListScrolled(position); };
    // Header text events of the list are forwarded to the chart's handler with the list column
    // mapped to the chart's column. Text the handler sets in the params is copied back for the
    // list to draw.
    FTaskList->OnBeforeDrawColumnText = [this](TKyrVexCustomGanttList&, TKyrVexGraphics& g, const QRectF& rect,
                                               int column, TKyrVexGanttListCacheItemKind, QString& text,
                                               bool& allow) {
        if (!OnBeforeDrawGanttListColumnHeaderText)
            return;
        TKyrVexGanttListColumnHeaderTextDrawingParams params{rect, text};
        OnBeforeDrawGanttListColumnHeaderText(this, g, ChartColumnOf(column), params, allow);
        text = params.Text;
    };
    FTaskList->OnAfterDrawColumnText = [this](TKyrVexCustomGanttList&, TKyrVexGraphics& g, const QRectF& rect,
                                              int column, TKyrVexGanttListCacheItemKind, const QString& text) {
        if (!OnAfterDrawGanttListColumnHeaderText)
            return;
        OnAfterDrawGanttListColumnHeaderText(this, g, ChartColumnOf(column), {rect, text});
    };
    FTaskList->OnBeforeDrawNodeText = [this](TKyrVexCustomGanttList& list, TKyrVexGraphics& g, const QRectF& rect,
                                             int column, TKyrVexGanttListVirtualNode& node, QString& text,
                                             bool& allow) {
        // Only nodes carrying a task raise the chart's node-text event. Hovered compares the
        // node's visible index with FHoveredRow, and selected looks for the node among the list's
        // selected nodes.
        auto* task = node.Node ? static_cast<TKyrVexGanttTask*>(node.Node->Data.DataObject) : nullptr;
        if (!OnBeforeDrawGanttListNodeText || !task)
            return;
        const auto& selected = list.SelectedVirtualNodes();
        TKyrVexGanttListNodeTextDrawingParams params{rect, text, list.GetVisIndexOfVirtualNode(node) == FHoveredRow,
                                                     std::find(selected.begin(), selected.end(), &node) !=
                                                         selected.end()};
        OnBeforeDrawGanttListNodeText(this, g, ChartColumnOf(column), task, params, allow);
    };
}

void TKyrVexCustomGanttChart::RowsChangedInList()
{
    // A collapse or an expansion in the list: the timeline's rows follow.
    if (!FFillingViews && !Ignoring() && Project())
        ReadRows(false);
}

void TKyrVexCustomGanttChart::ListScrolled(float position)
{
    // If scrolling one view reports back through the other handler, the flag is already true
    // there, so that handler returns at once and the two views do not echo each other.
    if (std::exchange(FSyncingScroll, true))
        return;
    // The list's float position is rounded to a whole value for the scroll bar; for example, 12.5
    // becomes 13.
    FTimeline->VerticalScrollBar()->setValue(static_cast<int>(std::lround(position)));
    FSyncingScroll = false;
}

void TKyrVexCustomGanttChart::TimelineScrolled(int position)
{
    if (std::exchange(FSyncingScroll, true))
        return;
    // Only the vertical position comes from the timeline; the list keeps its own horizontal
    // position.
    FTaskList->Scroll(position, FTaskList->GetHorizontalScrollPosition());
    FSyncingScroll = false;
}
