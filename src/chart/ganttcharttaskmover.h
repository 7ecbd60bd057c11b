// Moving and sizing tasks on the chart's timeline, with the mouse and the keyboard, and
// the timeline's pointer input turned into the chart's selection, hover, editor and popup.
//
// While a bar is dragged the timeline moves only the bar: each step is snapped to the
// project's work time here (a later start to the next work start, an earlier one to the
// previous, judged against the start the bar had when the drag began, so that the bar stays
// with the pointer after a snap over a weekend). The project is written once, at release:
// a moved leaf gets its planned start (one setter: the scheduler re-plans the task and its
// dependants only); a sized leaf its planned start and end inside one project update, so
// that the duration absorbs the change even when a dependency holds the other end; a
// parent moves with its whole sub-tree. Then the task's own row follows it, and the rows
// of what the project reports as moved. Every move and size is one entry of the chart's
// undo history; consecutive key nudges of one bar are one entry.
//
// Refusals happen before the drag changes anything: a start held by a finish-to-start or
// start-to-start dependency, an end held by finish-to-finish or start-to-finish (only a
// dependency with a target holds), a locked task, a parent's size, or the interaction
// options switched off. Keyboard sizing asks the same of the task itself.
//
// Menus: a right click on a bar runs the bar's flow (ItemPopupMenu and its events); a
// context request in the list, or in the timeline off every bar, opens the ordinary
// PopupMenu. A click never opens both.
#pragma once

#include "timeline/gantttimeline.h"

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <functional>

class QContextMenuEvent;
class QMenu;
class TKyrVexCustomGanttChart;
class TKyrVexGanttTask;

struct TKyrVexGanttShowPopupParams {
    QMenu* PopupMenu = nullptr; // not owned
    QPointF Point;              // screen coordinates
    bool Show = true;
};

class TKyrVexGanttChartTaskMover : public QObject
{
    Q_OBJECT
public:
    using TBeforeChangeEvent = std::function<void(TKyrVexCustomGanttChart* ASender, TKyrVexGanttTask* ATask,
                                                  TDateTime& ANewStartTime, TDateTime& ANewEndTime, bool& AAllow)>;
    using TAfterChangeEvent = std::function<void(TKyrVexCustomGanttChart* ASender, TKyrVexGanttTask* ATask,
                                                 TDateTime ANewStartTime, TDateTime ANewEndTime)>;
    using TSizeIndicatorEvent =
        std::function<void(TKyrVexCustomGanttChart* ASender, TKyrVexGanttTask* ATask, bool& ACanSize)>;
    using TBeforePopupEvent = std::function<void(TKyrVexCustomGanttChart* ASender, TKyrVexGanttTask* ATask,
                                                 TKyrVexGanttShowPopupParams& AParams)>;
    using TTaskEvent = std::function<void(TKyrVexCustomGanttChart* ASender, TKyrVexGanttTask* ATask)>;

    // Hooks the timeline's interaction events and its key presses; owned by the chart, and
    // gone before its children, so that it can unhook them.
    TKyrVexGanttChartTaskMover(TKyrVexCustomGanttChart& AChart, TKyrVexGanttTimeline& ATimeline);
    ~TKyrVexGanttChartTaskMover() override;

    // Whether the task's start (end, either) is held by one of its dependencies; only a
    // dependency with a target task counts.
    static bool StartFixed(const TKyrVexGanttTask& ATask);
    static bool EndFixed(const TKyrVexGanttTask& ATask);
    static bool Linked(const TKyrVexGanttTask& ATask);

    // Moves the task to the work start at or after AStart (a parent with its whole sub-tree)
    // and its row follows; one entry of the undo history, which a key nudge merges with the
    // nudge before it. Asks nothing: the refusals are the caller's.
    void MoveTask(TKyrVexGanttTask& ATask, TDateTime AStart, bool AKeyNudge = false);
    // The task's progress (clamped to 0..100) as one entry of the undo history: the end of a
    // progress drag.
    void SetTaskProgress(TKyrVexGanttTask& ATask, int AProgress);

    // Keyboard sizing by one work step; nothing for a bar that is not Sizeable, an end (start)
    // held by a dependency, or a change that would leave the end not after the start.
    // True when the task was changed.
    bool SizeTaskStartLater(TKyrVexGanttTimelineItem& AItem);
    bool SizeTaskStartEarlier(TKyrVexGanttTimelineItem& AItem);
    bool SizeTaskEndLater(TKyrVexGanttTimelineItem& AItem);
    bool SizeTaskEndEarlier(TKyrVexGanttTimelineItem& AItem);

    // The menu of a bar's right click; supplied by the application, cleared when destroyed.
    QMenu* ItemPopupMenu() const { return FItemPopupMenu; }
    void SetItemPopupMenu(QMenu* AMenu) { FItemPopupMenu = AMenu; }
    // The ordinary menu of the list and the timeline; supplied by the application, cleared
    // when destroyed.
    QMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* AMenu) { FPopupMenu = AMenu; }
    // The task under the last right click, for the menu's actions.
    TKyrVexGanttTask* PopupTask() const { return FPopupTask; }

    TBeforeChangeEvent OnBeforeMoveTimeLineTask;
    TAfterChangeEvent OnAfterMoveTimeLineTask;
    TBeforeChangeEvent OnBeforeSizeTimeLineTask;
    TAfterChangeEvent OnAfterSizeTimeLineTask;
    TSizeIndicatorEvent OnDrawStartSizeIndicator;
    TSizeIndicatorEvent OnDrawEndSizeIndicator;
    TBeforePopupEvent OnBeforeShowTaskPopup;
    TTaskEvent OnAfterShowTaskPopup;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    TKyrVexGanttTask* TaskOf(const TKyrVexGanttTimelineItem* AItem) const;
    void BeforeMove(TKyrVexGanttTimelineItem& AItem, TDateTime& AStart, TDateTime& AEnd, bool& ACanMove);
    void AfterMove(TKyrVexGanttTimelineItem& AItem, TDateTime AStart, TDateTime AEnd);
    void BeforeSize(TKyrVexGanttTimelineItem& AItem, TDateTime& AStart, TDateTime& AEnd, bool& ACanSize);
    void AfterSize(TKyrVexGanttTimelineItem& AItem, TDateTime AStart, TDateTime AEnd);
    // Writes a size to the project in one update (the start only when it moved by a whole
    // second), so the scheduler re-plans once; the task's row follows. One entry of the undo
    // history; a key nudge merges with the one before it.
    void ApplySize(TKyrVexGanttTask& ATask, TDateTime AStart, TDateTime AEnd, bool AKeyNudge);
    bool KeySize(TKyrVexGanttTimelineItem& AItem, bool AStart, bool ALater);
    void ShowPopup(TKyrVexGanttTimelineItem& AItem);
    // A context request in the list, or in the timeline off the bars: the ordinary menu.
    // True when the request is answered here.
    bool ShowOrdinaryPopup(const QObject& AWatched, const QContextMenuEvent& AEvent);
    bool HandleKey(int AKey, Qt::KeyboardModifiers AModifiers);
    // The start of the dragged bar when its drag began.
    TDateTime DragOrigin(const TKyrVexGanttTimelineItem& AItem);

    TKyrVexCustomGanttChart& FChart;
    TKyrVexGanttTimeline& FTimeline;
    QPointer<QMenu> FItemPopupMenu;
    QPointer<QMenu> FPopupMenu;
    TKyrVexGanttTask* FPopupTask = nullptr;
    const TKyrVexGanttTimelineItem* FDragItem = nullptr;
    TDateTime FDragOrigin = 0;
    // The last input on the timeline was a key: a move it makes is a nudge, which merges
    // with the nudge before it in the undo history.
    bool FKeyInput = false;
};
