/*
 * Connects a timeline's callbacks and events to the chart's tasks: dragging, sizing, clicks,
 * hovering, right clicks, keys and context menus. During a drag BeforeMove snaps each proposed
 * start to work time against the start at the press, which FDragItem and FDragOrigin remember, and
 * AfterMove applies the result as one undo entry through MoveTask. Sizing runs BeforeSize during
 * the drag and AfterSize at the release, and both it and the Shift key steps of KeySize change the
 * task through ApplySize. eventFilter clears the drag state on each press and key, routes timeline
 * keys to HandleKey and sets FKeyInput, so that a move made by a key is recorded as a nudge. The
 * destructor removes the filters and every callback the constructor set.
 */
#include "chart/ganttcharttaskmover.h"

#include "chart/ganttchart.h"
#include "chart/ganttcharttasklist.h"
#include "chart/ganttcommandtexts.h"
#include "chart/gantttaskchangecommand.h"
#include "chart/ganttundohistory.h"
#include "model/ganttproject.h"
#include "model/gantttask.h"
#include "model/gantttaskdependency.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>
#include <cmath>

namespace {

using TDependencyType = TKyrVexGanttTaskDependencyType;

// Only a dependency with a target holds the task: a blank entry or an unresolved WBS is
// ignored by the scheduler, so it must not pin a bar either.
bool HasDependency(const TKyrVexGanttTask& ATask, std::initializer_list<TDependencyType> ATypes)
{
    // Only a dependency with a target counts, and only when its type is one of those given.
    for (const TKyrVexGanttTaskDependency* dependency : ATask.TaskDependencies())
        if (dependency->DependsOnTask() &&
            std::find(ATypes.begin(), ATypes.end(), dependency->DependencyType()) != ATypes.end())
            return true;
    return false;
}

// Moments a whole second apart or more count as different, as the pickers show them.
bool SecondsDiffer(TDateTime A, TDateTime B)
{
    // Both values are scaled from days to seconds and rounded: 0.5 and 0.5 + 0.4/86400 both give
    // 43200, so they count as equal.
    return std::llround(A * 86400) != std::llround(B * 86400);
}

} // namespace

TKyrVexGanttChartTaskMover::TKyrVexGanttChartTaskMover(TKyrVexCustomGanttChart& AChart, TKyrVexGanttTimeline& ATimeline)
    : FChart(AChart)
    , FTimeline(ATimeline)
{
    // Each callback ignores a null item; the integer argument is not used.
    FTimeline.OnBeforeMoveItem = [this](TKyrVexCustomGanttTimeline*, TKyrVexGanttTimelineItem* item, TDateTime& start,
                                        TDateTime& end, int&, bool& canMove) {
        if (item)
            BeforeMove(*item, start, end, canMove);
    };
    FTimeline.OnAfterMoveItem = [this](TKyrVexCustomGanttTimeline*, TKyrVexGanttTimelineItem* item, TDateTime start,
                                       TDateTime end, int) {
        if (item)
            AfterMove(*item, start, end);
    };
    FTimeline.OnBeforeSizeItem = [this](TKyrVexCustomGanttTimeline*, TKyrVexGanttTimelineItem* item, TDateTime& start,
                                        TDateTime& end, int&, bool& canSize) {
        if (item)
            BeforeSize(*item, start, end, canSize);
    };
    FTimeline.OnAfterSizeItem = [this](TKyrVexCustomGanttTimeline*, TKyrVexGanttTimelineItem* item, TDateTime start,
                                       TDateTime end, int) {
        if (item)
            AfterSize(*item, start, end);
    };
    FTimeline.OnItemClick = [this](TKyrVexCustomGanttTimeline*, TKyrVexGanttTimelineItem* item) {
        if (TKyrVexGanttTask* task = TaskOf(item))
            FChart.SelectTask(task);
    };
    FTimeline.OnItemDblClick = [this](TKyrVexCustomGanttTimeline*, TKyrVexGanttTimelineItem* item) {
        if (TKyrVexGanttTask* task = TaskOf(item))
            FChart.ShowTaskEditor(task);
    };
    FTimeline.OnHoverItemChanged = [this](TKyrVexCustomGanttTimeline*, TKyrVexGanttTimelineItem* item) {
        // The row is the hovered bar's Resource, or -1 when the item carries no task.
        FChart.SetHoveredRow(TaskOf(item) ? item->Resource() : -1);
    };
    FTimeline.OnItemRightClick = [this](TKyrVexCustomGanttTimeline*, TKyrVexGanttTimelineItem* item) {
        if (item)
            ShowPopup(*item);
    };
    // Both filters catch context menus; presses and keys are only acted on from the timeline.
    FTimeline.installEventFilter(this);
    FChart.TaskList()->installEventFilter(this);
}

// Clearing the callbacks keeps the timeline from calling into this object once it is gone.
TKyrVexGanttChartTaskMover::~TKyrVexGanttChartTaskMover()
{
    FTimeline.removeEventFilter(this);
    FChart.TaskList()->removeEventFilter(this);
    FTimeline.OnBeforeMoveItem = nullptr;
    FTimeline.OnAfterMoveItem = nullptr;
    FTimeline.OnBeforeSizeItem = nullptr;
    FTimeline.OnAfterSizeItem = nullptr;
    FTimeline.OnItemClick = nullptr;
    FTimeline.OnItemDblClick = nullptr;
    FTimeline.OnHoverItemChanged = nullptr;
    FTimeline.OnItemRightClick = nullptr;
}

bool TKyrVexGanttChartTaskMover::StartFixed(const TKyrVexGanttTask& ATask)
{
    // A finish-to-start or start-to-start dependency holds the start; EndFixed lists the types
    // that hold the end.
    return HasDependency(ATask, {TDependencyType::gtdFinishToStart, TDependencyType::gtdStartToStart});
}

bool TKyrVexGanttChartTaskMover::EndFixed(const TKyrVexGanttTask& ATask)
{
    return HasDependency(ATask, {TDependencyType::gtdFinishToFinish, TDependencyType::gtdStartToFinish});
}

bool TKyrVexGanttChartTaskMover::Linked(const TKyrVexGanttTask& ATask)
{
    return StartFixed(ATask) || EndFixed(ATask);
}

TKyrVexGanttTask* TKyrVexGanttChartTaskMover::TaskOf(const TKyrVexGanttTimelineItem* AItem) const
{
    // The item's DataPointer is taken to be the task, without a check.
    return AItem ? static_cast<TKyrVexGanttTask*>(AItem->DataPointer) : nullptr;
}

TDateTime TKyrVexGanttChartTaskMover::DragOrigin(const TKyrVexGanttTimelineItem& AItem)
{
    // The first call for a new item remembers its start at that moment; later calls for the same
    // item return that start until FDragItem is cleared by a press, a key or AfterMove.
    if (FDragItem != &AItem) {
        FDragItem = &AItem;
        FDragOrigin = AItem.StartTime();
    }
    return FDragOrigin;
}

// ---- moves --------------------------------------------------------------------

void TKyrVexGanttChartTaskMover::BeforeMove(TKyrVexGanttTimelineItem& AItem, TDateTime& AStart, TDateTime& AEnd,
                                            bool& ACanMove)
{
    TKyrVexGanttTask* task = TaskOf(&AItem);
    if (!task)
        return;
    // A disabled move option or a locked task refuses the drag.
    if (!FChart.Interaction().EnableMoveTasks() || task->Locked()) {
        ACanMove = false;
        return;
    }
    if (task->SubTasks().Count() > 0)
        return; // a parent moves as the timeline computed, its sub-tree follows at release
    const TKyrVexGanttWorkTime& calendar = FChart.Project()->WorkTime();
    // The direction is judged against the start at the press: judged against the start
    // already snapped, a proposal on a Sunday would snap back to the Friday.
    const TDateTime origin = DragOrigin(AItem);
    // A proposal before the press start snaps back to the previous work start, a later one forward
    // to the next, so a proposal on a non-working day after the press lands on the next working
    // day.
    if (AStart < origin)
        AStart = calendar.GetPreviousWorkStartDateTime(AStart, false);
    else if (AStart > origin)
        AStart = calendar.GetNextWorkStartDateTime(AStart, false);
    // The end is recomputed from the snapped start and the planned duration only when the start
    // moved; otherwise the timeline's end stands.
    if (AStart != origin)
        AEnd = calendar.GetActualEndDateTime(AStart, task->PlannedDuration());
    // The handler may still change the start and end or refuse the move.
    if (OnBeforeMoveTimeLineTask)
        OnBeforeMoveTimeLineTask(&FChart, task, AStart, AEnd, ACanMove);
}

void TKyrVexGanttChartTaskMover::AfterMove(TKyrVexGanttTimelineItem& AItem, TDateTime AStart, TDateTime AEnd)
{
    // The drag is over: the next drag reads its start afresh.
    FDragItem = nullptr;
    TKyrVexGanttTask* task = TaskOf(&AItem);
    if (!task)
        return;
    MoveTask(*task, AStart, FKeyInput);
    if (OnAfterMoveTimeLineTask)
        OnAfterMoveTimeLineTask(&FChart, task, AStart, AEnd);
}

void TKyrVexGanttChartTaskMover::MoveTask(TKyrVexGanttTask& ATask, TDateTime AStart, bool AKeyNudge)
{
    // The start is snapped once more to an actual work start before it is applied.
    const TDateTime start = FChart.Project()->WorkTime().GetActualStartDateTime(AStart);
    auto change = std::make_unique<TKyrVexGanttTaskChangeCommand>(
        FChart, std::vector<const TKyrVexGanttTask*>{&ATask},
        AKeyNudge ? TKyrVexGanttTaskChangeCommand::TNudge::Move : TKyrVexGanttTaskChangeCommand::TNudge::None);
    {
        // One setter needs no project bracket: the project re-plans only the task and its
        // dependants and reports each, where a bracket would re-plan and refresh everything.
        // The views take all those reports in one refresh.
        const TKyrVexGanttChartRefreshBatch refresh(FChart);
        if (ATask.SubTasks().Count() > 0) {
            // A parent shifts its whole sub-tree by the gap between the new and the current
            // scheduled start.
            ATask.MoveTaskTime(start - ATask.ScheduledStart());
        } else {
            ATask.SetPlannedStart(start);
            // With dependency entries the start is kept without a report (one without a
            // target holds nothing): reported here, so that the store writes it.
            if (ATask.TaskDependencies().Count() > 0)
                ATask.Changed();
        }
    }
    // The undo text uses the scheduled start after the change, which the project may have set to
    // something other than the requested start.
    change->Finish(
        TKyrVexGanttCommandTexts::Move(FChart.TaskListOptions().DateFormat(), ATask.Name(), ATask.ScheduledStart()));
    FChart.UndoHistory().Record(std::move(change));
    FChart.RefreshTask(&ATask);
}

void TKyrVexGanttChartTaskMover::SetTaskProgress(TKyrVexGanttTask& ATask, int AProgress)
{
    // Out-of-range values are clamped, so 130 becomes 100. An unchanged value only redraws the
    // task and records no undo entry.
    AProgress = std::clamp(AProgress, 0, 100);
    if (AProgress == ATask.Progress()) {
        FChart.RefreshTask(&ATask);
        return;
    }
    auto change =
        std::make_unique<TKyrVexGanttTaskChangeCommand>(FChart, std::vector<const TKyrVexGanttTask*>{&ATask});
    ATask.SetProgress(AProgress);
    change->Finish(TKyrVexGanttCommandTexts::Progress(ATask.Name(), AProgress));
    FChart.UndoHistory().Record(std::move(change));
}

// ---- sizes --------------------------------------------------------------------

void TKyrVexGanttChartTaskMover::BeforeSize(TKyrVexGanttTimelineItem& AItem, TDateTime& AStart, TDateTime& AEnd,
                                            bool& ACanSize)
{
    TKyrVexGanttTask* task = TaskOf(&AItem);
    if (!task)
        return;
    // A bar that cannot be sized, a locked task or a parent refuses at once.
    if (!AItem.Sizeable() || task->Locked() || task->SubTasks().Count() > 0) {
        ACanSize = false;
        return;
    }
    // When a dependency holds the start, any change to it refuses the sizing.
    if (StartFixed(*task) && !TKyrVexDateTime::SameMoment(AStart, AItem.StartTime()))
        ACanSize = false;
    // A proposal that collapses the bar goes back to the item's start, and the end goes back to
    // the item's end if it still lies before that start: start 13 and end 12 on a bar from 10 to
    // 12 give a start of 10 and an end of 12.
    if (AEnd <= AStart)
        AStart = AItem.StartTime();
    if (EndFixed(*task) && !TKyrVexDateTime::SameMoment(AEnd, AItem.EndTime()))
        ACanSize = false;
    if (AEnd < AStart)
        AEnd = AItem.EndTime();
    // The handler is asked only while sizing is still allowed.
    if (ACanSize && OnBeforeSizeTimeLineTask)
        OnBeforeSizeTimeLineTask(&FChart, task, AStart, AEnd, ACanSize);
}

void TKyrVexGanttChartTaskMover::AfterSize(TKyrVexGanttTimelineItem& AItem, TDateTime AStart, TDateTime AEnd)
{
    TKyrVexGanttTask* task = TaskOf(&AItem);
    // Parents are not sized here.
    if (!task || task->SubTasks().Count() > 0)
        return;
    const TKyrVexGanttWorkTime& calendar = FChart.Project()->WorkTime();
    TDateTime start = task->ScheduledStart();
    TDateTime end = task->ScheduledEnd();
    // Only an edge moved by a second or more is snapped and taken; the other keeps its scheduled
    // value, so rounding on the untouched edge does not shift it.
    if (SecondsDiffer(AStart, start))
        start = calendar.GetActualStartDateTime(AStart);
    if (SecondsDiffer(AEnd, end))
        end = calendar.GetPreviousWorkEndDateTime(AEnd, false);
    // Start and end together, so that the duration absorbs the change even when a
    // dependency holds the other end.
    if (end > start)
        ApplySize(*task, start, end, false);
    else
        FChart.RefreshTask(task);
    if (OnAfterSizeTimeLineTask)
        OnAfterSizeTimeLineTask(&FChart, task, start, end);
}

void TKyrVexGanttChartTaskMover::ApplySize(TKyrVexGanttTask& ATask, TDateTime AStart, TDateTime AEnd, bool AKeyNudge)
{
    auto change = std::make_unique<TKyrVexGanttTaskChangeCommand>(
        FChart, std::vector<const TKyrVexGanttTask*>{&ATask},
        AKeyNudge ? TKyrVexGanttTaskChangeCommand::TNudge::Size : TKyrVexGanttTaskChangeCommand::TNudge::None);
    {
        const TKyrVexGanttProjectUpdate update(FChart.Project());
        // Both setters run in one project update. The start is set only when it differs from the
        // planned start by a second or more; the end is always set.
        if (SecondsDiffer(AStart, ATask.PlannedStart()))
            ATask.SetPlannedStart(AStart);
        ATask.SetPlannedEnd(AEnd);
    }
    // The undo text uses the scheduled start and end after the project has planned them.
    change->Finish(TKyrVexGanttCommandTexts::Size(FChart.TaskListOptions().DateFormat(), ATask.Name(),
                                                  ATask.ScheduledStart(), ATask.ScheduledEnd()));
    FChart.UndoHistory().Record(std::move(change));
    FChart.RefreshTask(&ATask);
}

// AStart picks the edge to move and ALater the direction; the edge steps to the next or previous
// work start or end. Returns false when the edge is held by a dependency, when the bar would be
// empty, or when the handler refuses or empties it; otherwise the change is recorded as a size
// nudge.
bool TKyrVexGanttChartTaskMover::KeySize(TKyrVexGanttTimelineItem& AItem, bool AStart, bool ALater)
{
    TKyrVexGanttTask* task = TaskOf(&AItem);
    // The task is asked itself too: a lock set since the item was filled still holds.
    if (!task || !AItem.Sizeable() || !FChart.Interaction().EnableSizeTasks() || task->Locked() ||
        task->SubTasks().Count() > 0)
        return false;
    if (AStart ? StartFixed(*task) : EndFixed(*task))
        return false;
    const TKyrVexGanttWorkTime& calendar = FChart.Project()->WorkTime();
    TDateTime start = AItem.StartTime();
    TDateTime end = AItem.EndTime();
    if (AStart)
        start = ALater ? calendar.GetNextWorkStartDateTime(start, true)
                       : calendar.GetPreviousWorkStartDateTime(start, true);
    else
        end = ALater ? calendar.GetNextWorkEndDateTime(end, true) : calendar.GetPreviousWorkEndDateTime(end, true);
    if (end <= start)
        return false;
    bool canSize = true;
    if (OnBeforeSizeTimeLineTask)
        OnBeforeSizeTimeLineTask(&FChart, task, start, end, canSize);
    // Checked again because the handler may have changed the start and end.
    if (!canSize || end <= start)
        return false;
    ApplySize(*task, start, end, true);
    if (OnAfterSizeTimeLineTask)
        OnAfterSizeTimeLineTask(&FChart, task, start, end);
    return true;
}

bool TKyrVexGanttChartTaskMover::SizeTaskStartLater(TKyrVexGanttTimelineItem& AItem)
{
    return KeySize(AItem, true, true);
}

bool TKyrVexGanttChartTaskMover::SizeTaskStartEarlier(TKyrVexGanttTimelineItem& AItem)
{
    return KeySize(AItem, true, false);
}

bool TKyrVexGanttChartTaskMover::SizeTaskEndLater(TKyrVexGanttTimelineItem& AItem)
{
    return KeySize(AItem, false, true);
}

bool TKyrVexGanttChartTaskMover::SizeTaskEndEarlier(TKyrVexGanttTimelineItem& AItem)
{
    return KeySize(AItem, false, false);
}

// ---- popup and keys -----------------------------------------------------------

void TKyrVexGanttChartTaskMover::ShowPopup(TKyrVexGanttTimelineItem& AItem)
{
    TKyrVexGanttTask* task = TaskOf(&AItem);
    if (!task)
        return;
    // Remembers the task the menu was opened for. The handler may swap the menu, move the point or
    // cancel it, and the after-handler runs whether or not a menu was shown.
    FPopupTask = task;
    TKyrVexGanttShowPopupParams params{FItemPopupMenu, QCursor::pos(), true};
    if (OnBeforeShowTaskPopup)
        OnBeforeShowTaskPopup(&FChart, task, params);
    if (params.Show && params.PopupMenu)
        params.PopupMenu->exec(params.Point.toPoint());
    if (OnAfterShowTaskPopup)
        OnAfterShowTaskPopup(&FChart, task);
}

bool TKyrVexGanttChartTaskMover::ShowOrdinaryPopup(const QObject& AWatched, const QContextMenuEvent& AEvent)
{
    // A bar's right click ran the bar's own flow at the press, menu or not.
    if (&AWatched == &FTimeline && FTimeline.XYToItem(AEvent.pos().x(), AEvent.pos().y()))
        return true;
    // Without a general menu the event is left unhandled.
    if (!FPopupMenu)
        return false;
    FPopupMenu->exec(AEvent.globalPos());
    return true;
}

bool TKyrVexGanttChartTaskMover::HandleKey(int AKey, Qt::KeyboardModifiers AModifiers)
{
    // Keys act only when the timeline's active item carries a task.
    TKyrVexGanttTimelineItem* item = FTimeline.ActiveItem();
    if (!item || !TaskOf(item))
        return false;
    switch (AKey) {
    // Up and Down move the selection to the neighbouring visible task.
    case Qt::Key_Up:
        FChart.SelectPreviousVisibleTask(false);
        return true;
    case Qt::Key_Down:
        FChart.SelectNextVisibleTask(false);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (!(AModifiers & Qt::ShiftModifier))
            return false; // the timeline's own step moves the bar
        const bool later = AKey == Qt::Key_Right;
        // Shift+Left or Shift+Right moves an edge, the start when Ctrl is held and the end
        // otherwise: Ctrl+Shift+Left moves the start earlier. The key is consumed even when
        // KeySize refuses.
        KeySize(*item, AModifiers & Qt::ControlModifier, later);
        return true;
    }
    default:
        return false;
    }
}

bool TKyrVexGanttChartTaskMover::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // Every press may begin a drag: its origin is read afresh at its first step, also after
    // a refused drag that never reached its release.
    if (AWatched == &FTimeline && AEvent->type() == QEvent::MouseButtonPress) {
        FDragItem = nullptr;
        FKeyInput = false;
    }
    // Context menus from the timeline and from the task list both go through ShowOrdinaryPopup.
    if (AEvent->type() == QEvent::ContextMenu && (AWatched == &FTimeline || AWatched == FChart.TaskList()))
        return ShowOrdinaryPopup(*AWatched, *static_cast<QContextMenuEvent*>(AEvent));
    if (AWatched == &FTimeline && AEvent->type() == QEvent::KeyPress) {
        FDragItem = nullptr;
        // Marks the key so that a move made by the timeline's own key step is recorded as a nudge
        // in AfterMove; HandleKey's result decides whether the timeline still gets the key.
        FKeyInput = true;
        const auto* key = static_cast<QKeyEvent*>(AEvent);
        return HandleKey(key->key(), key->modifiers());
    }
    // All other events go on as usual.
    return QObject::eventFilter(AWatched, AEvent);
}
