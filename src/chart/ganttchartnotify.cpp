// The chart's side of the project's notifications: what each one refreshes, and the calls
// and events it passes on outside the chart's bracket.
#include "chart/ganttchart.h"

#include "chart/ganttchartadapter.h"
#include "chart/ganttchartpainter.h"
#include "chart/ganttcharttasklist.h"
#include "chart/ganttundohistory.h"
#include "model/ganttproject.h"

#include <exception>

namespace {

using TTakeBack = TKyrVexGanttUndoHistory::TTakeBack;

// What the adapter raises while an undo or redo runs is the step's failure, which the
// history takes back once the step ends. Inside the project's bracket, or while its end
// reports, a raise would leave the model's brackets half way or leave a destructor (which
// ends the program): the history reports it as the edit's failure. Elsewhere it reaches the
// caller of the edit. False when the adapter failed: the chart's event is not raised.
template <class Call>
bool TellAdapter(TKyrVexGanttUndoHistory& history, const TKyrVexGanttProject* project, TTakeBack takeBack, Call call)
{
    const bool mayRaise =
        !history.Replaying() && (!project || (project->UpdateCount() == 0 && !project->IsEndingUpdate()));
    try {
        call();
        return true;
    } catch (const std::exception& error) {
        if (mayRaise)
            throw;
        const QString message = QString::fromUtf8(error.what());
        if (history.Replaying())
            history.StepFailed(message, takeBack);
        else
            history.EditFailed(message);
        return false;
    }
}

} // namespace

void TKyrVexCustomGanttChart::ProjectTaskChanged(TKyrVexGanttTask* task)
{
    if (Ignoring())
        return;
    // The views first, so that an adapter's error cannot leave them behind.
    if (const TKyrVexGanttListNode* node = FNodes.value(task)) {
        const TKyrVexGanttListNode* parentNode = node->ParentCollectionNode();
        const bool moved = !FVetoed && (node->Index() != task->Index() ||
                                        (parentNode ? parentNode->Data.DataObject : nullptr) != task->ParentTask());
        if (FRefreshBatchCount > 0) {
            FBatchedRowsChanged = FBatchedRowsChanged || moved;
            FBatchedRefresh.push_back(task);
        } else if (moved) {
            UpdateRows();
        } else {
            RefreshTasks({task});
        }
    }
    const auto update = [&] { FAdapter->UpdateTask(task); };
    if (!FAdapter || TellAdapter(*FUndoHistory, EffectiveProject(), TTakeBack::Written, update))
        DoGanttTaskChanged(task);
}

void TKyrVexCustomGanttChart::ProjectTaskAdded(TKyrVexGanttTask* task)
{
    if (Ignoring())
        return;
    // In place where the list allows it; otherwise the whole list. Inside a refresh batch
    // (a paste, an undone deletion) the rows are read once when it closes.
    if (FRefreshBatchCount > 0)
        FBatchedRowsChanged = true;
    else if (!InsertTaskNode(*task))
        UpdateRows();
    const auto insert = [&] { FAdapter->InsertTask(task); };
    if (!FAdapter || TellAdapter(*FUndoHistory, EffectiveProject(), TTakeBack::Written, insert))
        DoGanttTaskAdded(task);
}

void TKyrVexCustomGanttChart::ProjectTaskDelete(TKyrVexGanttTask* task)
{
    if (FDestroying)
        return;
    // The task is going: no view may hold it from here on, even inside a bracket. Its node
    // and row stay empty until the deletion ends.
    if (TKyrVexGanttListNode* node = FNodes.take(task)) {
        node->Data.DataObject = nullptr;
        FDeadNodes.push_back(node);
    }
    if (const int row = FRows.RowOf(task); row >= 0)
        FTimeline->Items()[row]->DataPointer = nullptr;
    FRows.Forget(task);
    std::erase(FPendingRefresh, task);
    std::erase(FBatchedRefresh, task);
    std::erase_if(FRenumbered, [task](const auto& entry) { return entry.first == task; });
    if (Ignoring())
        return;
    // What the deletion changes elsewhere is refreshed once it is complete.
    FRenumbered.emplace_back(task->ParentTask(), task->Index());
    if (task->ParentTask())
        FPendingRefresh.push_back(task->ParentTask());
    // A dependant inside the deleted sub-tree may have been announced (and dropped) already.
    for (const TKyrVexGanttTaskDependency* dependency : task->Successors())
        if (!dependency->OwnerTask()->IsDeleting())
            FPendingRefresh.push_back(dependency->OwnerTask());
    FMirroredChange = ChangeIsMirrored();
    // A refused deletion leaves the records in the table: taking the step back must not
    // add them again.
    const auto remove = [&] { FAdapter->DeleteTask(task); };
    if (!FAdapter || TellAdapter(*FUndoHistory, EffectiveProject(), TTakeBack::InPlan, remove))
        DoGanttTaskDelete(task);
}

void TKyrVexCustomGanttChart::ProjectTasksCleared()
{
    // Every task went at once, past the history (the adapter reads its table again): the
    // history's tasks are gone, so it starts again at what is loaded. The chart's own loads
    // take a plan away task by task, as an entry of the history, and never clear one.
    FUndoHistory->Clear();
    DropViews();
    FMirroredChange = false;
}

void TKyrVexCustomGanttChart::ProjectInternalUpdate()
{
    if (FDestroying || FUpdateCount != 0)
        return;
    if (std::exchange(FMirroredChange, false)) {
        std::vector<TKyrVexGanttTask*> changed = std::exchange(FPendingRefresh, {});
        for (const auto& [parent, index] : std::exchange(FRenumbered, {}))
            CollectRenumbered(parent, *EffectiveProject(), index, changed);
        const bool rowsChanged = !FDeadNodes.empty();
        RemovePendingNodes();
        if (rowsChanged)
            ReadRows(false);
        RefreshTasks(changed);
    } else {
        FPendingRefresh.clear();
        FRenumbered.clear();
        // An update that changed only dates names its tasks; what they moved was reported
        // task by task already. Any other update may have changed anything.
        const TKyrVexGanttProject* project = EffectiveProject();
        if (const std::vector<TKyrVexGanttTask*>* dated = project ? project->DatedTasksOfUpdate() : nullptr) {
            RefreshTasks(*dated);
        } else {
            // Every row: what a refresh batch holds back is done too.
            UpdateRows();
            FBatchedRefresh.clear();
            FBatchedRowsChanged = false;
        }
    }
    if (FAdapter && !FAdapter->ManualSaveToDataBase())
        TellAdapter(*FUndoHistory, EffectiveProject(), TTakeBack::Written, [&] { FAdapter->SaveTasks(); });
    DoGanttProjectChanged();
}

void TKyrVexCustomGanttChart::BeginRefreshBatch()
{
    ++FRefreshBatchCount;
}

void TKyrVexCustomGanttChart::EndRefreshBatch()
{
    if (FRefreshBatchCount <= 0 || --FRefreshBatchCount > 0)
        return;
    const std::vector<TKyrVexGanttTask*> changed = std::exchange(FBatchedRefresh, {});
    const bool rowsChanged = std::exchange(FBatchedRowsChanged, false);
    // Inside the chart's own bracket its end rebuilds everything anyway.
    if (Ignoring())
        return;
    if (rowsChanged)
        UpdateRows();
    else
        RefreshTasks(changed);
}

bool TKyrVexCustomGanttChart::ChangeIsMirrored() const
{
    // Only the deletion's own bracket is open: nothing unannounced can hide in it.
    return EffectiveProject() && EffectiveProject()->UpdateCount() <= 1;
}

void TKyrVexCustomGanttChart::DropViews()
{
    FNodes.clear();
    FDeadNodes.clear();
    FRenumbered.clear();
    FPendingRefresh.clear();
    FBatchedRefresh.clear();
    FRows.Clear();
    FPainter->DependencySpans().Invalidate();
    const bool filling = std::exchange(FFillingViews, true);
    {
        const TKyrVexGanttListUpdateGuard update(*FTaskList);
        FTaskList->ClearNodes();
    }
    FTimeline->Items().Clear();
    FFillingViews = filling;
}
