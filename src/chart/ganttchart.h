// The Gantt chart: one control that shows a project twice, as a task list on the left and
// a timeline on the right, with one row per visible task, and keeps both in step with the
// project and with each other.
//
// Rows. Row r is the r-th visible node of the list (every ancestor expanded); timeline item
// r shows the same task with Resource r. The row <-> task map (TKyrVexGanttChartRows) and a
// task -> node map make every lookup O(1).
//
// Update protocol. The project's notifications reach the chart:
//  - a changed task (an edit, or a task the scheduler moved) refreshes that task's node and
//    item and those of its ancestors, whose spans follow;
//  - an added task gets its node in place; the later siblings (whose WBS moved) and the
//    tasks that name them in dependencies are re-texted, then the rows are re-read;
//  - a deleted or cleared task leaves the views at once, even inside a bracket, so no view
//    keeps a freed task; the structure is tidied at the end of the deletion;
//  - a bracket closed elsewhere that changed only tasks' dates refreshes those tasks (the
//    ones they moved were reported one by one);
//  - any other internal update (calendar, appearance, any other bracket) refreshes every
//    node in place, or rebuilds the list when the tree's shape changed.
// Outside the chart's bracket each notification also goes to the adapter (InsertTask,
// UpdateTask, DeleteTask, SaveTasks) and raises the chart's event. Inside BeginUpdate /
// EndUpdate the chart and its project wait; the closing EndUpdate rebuilds once.
//
// Selection follows the task: after a rebuild the selected task is selected again in its
// new row, or the old row is used when the task has none any more.
//
// Ownership: the list and the timeline are child widgets; the default project is owned;
// a project set from outside, the adapter and the bitmap container are referenced and
// forgotten when they are destroyed.
#pragma once

#include "chart/csvencoding.h"
#include "chart/ganttchartadapter.h"
#include "chart/ganttchartappearance.h"
#include "chart/ganttchartinteraction.h"
#include "chart/ganttchartrows.h"
#include "chart/gantteditorhost.h"
#include "chart/ganttsplitter.h"
#include "chart/ganttsplittercache.h"
#include "chart/gantttaskcelltext.h"
#include "chart/gantttasklistcolumnparams.h"
#include "chart/gantttasklistoptions.h"
#include "chart/gantttimelineoptions.h"

#include "graphics/bitmapcontainer.h"
#include "graphics/customcontrol.h"
#include "model/ganttsubtreesnapshot.h"
#include "timeline/gantttimeline.h"

#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class QUndoStack;
class TKyrVexGanttChartPainter;
class TKyrVexGanttChartTaskMover;
class TKyrVexGanttChartTaskList;
class TKyrVexGanttDefaultProject;
class TKyrVexGanttListNode;
class TKyrVexGanttListVirtualNode;
class TKyrVexGanttProject;
class TKyrVexGanttTask;
class TKyrVexGanttTasks;
class TKyrVexGanttUndoHistory;

// The header caption and the cell text handed to the drawing events of the list.
struct TKyrVexGanttListColumnHeaderTextDrawingParams {
    QRectF DrawRect;
    QString Text;
};
struct TKyrVexGanttListNodeTextDrawingParams {
    QRectF DrawRect;
    QString Text;
    bool Hovered = false;
    bool Selected = false;
};

// The chart is the host of its task editor: the dialog redraws it after each edit.
class TKyrVexCustomGanttChart : public TKyrVexCustomControl, public TKyrVexGanttEditorHost
{
    Q_OBJECT
public:
    template <typename... Args>
    using Event = std::function<void(TKyrVexCustomGanttChart* sender, Args...)>;

    // The clock every "now" of the chart and its timeline reads.
    explicit TKyrVexCustomGanttChart(QWidget* parent = nullptr,
                                     std::function<TDateTime()> now = &TKyrVexDateTime::Now);
    ~TKyrVexCustomGanttChart() override;

    // --- children
    TKyrVexGanttChartTaskList* TaskList() const { return FTaskList; }
    TKyrVexGanttSplitter* Splitter() const { return FSplitter; }
    TKyrVexGanttTimeline* Timeline() const { return FTimeline; }
    // The Gantt drawing of the timeline, with its drawing events.
    TKyrVexGanttChartPainter& Painter() const { return *FPainter; }
    // Moving and sizing bars, the timeline's keys and popup, with their events.
    TKyrVexGanttChartTaskMover& TaskMover() const { return *FTaskMover; }
    // The undo history of the edits made through the chart on its project; emptied when the
    // project is replaced or its tasks are loaded anew.
    TKyrVexGanttUndoHistory& UndoHistory() const { return *FUndoHistory; }
    QUndoStack* UndoStack() const;

    // --- options; setting one copies the value in
    TKyrVexGanttChartAppearance& Appearance() { return FAppearance; }
    void SetAppearance(const TKyrVexGanttChartAppearance& value) { FAppearance.Assign(value); }
    TKyrVexGanttTaskListOptions& TaskListOptions() { return FTaskListOptions; }
    void SetTaskListOptions(const TKyrVexGanttTaskListOptions& value) { FTaskListOptions.Assign(value); }
    TKyrVexGanttTimelineOptions& TimeLineOptions() { return FTimelineOptions; }
    void SetTimeLineOptions(const TKyrVexGanttTimelineOptions& value) { FTimelineOptions.Assign(value); }
    TKyrVexGanttChartInteraction& Interaction() { return FInteraction; }
    void SetInteraction(const TKyrVexGanttChartInteraction& value) { FInteraction.Assign(value); }
    // Copies the four option objects of another chart, then rebuilds.
    void Assign(TKyrVexCustomGanttChart& source);
    // The project's tasks; null without a project.
    TKyrVexGanttTasks* Tasks();

    // --- project binding
    // The assigned project, else the default project (created on demand).
    TKyrVexGanttProject* Project();
    // Null returns to the default project. Rebuilds the rows; an open chart bracket moves to
    // the new project.
    void SetProject(TKyrVexGanttProject* project);
    TKyrVexGanttDefaultProject* DefaultProject() const { return FDefaultProject.get(); }
    TKyrVexGanttChartAdapter* Adapter() const { return FAdapter; }
    // Binds both sides; the previous partners of either side are unbound.
    void SetAdapter(TKyrVexGanttChartAdapter* adapter);
    TKyrVexBitmapContainer* BitmapContainer() const { return FBitmapContainer; }
    void SetBitmapContainer(TKyrVexBitmapContainer* container);

    // --- update protocol
    void BeginUpdate() override;
    void EndUpdate() override;
    int UpdateCount() const { return FUpdateCount; }
    // Full rebuild: recalculation, columns, nodes, timeline items.
    void UpdateGanttChart() override;
    // Columns and nodes of the list.
    void UpdateGanttList();
    // Nodes and items only.
    void UpdateRows();
    // The task's node and item, and its ancestors', from the task, in place: for a bar the
    // timeline moved that the project may not report (a drag that ends where it began).
    void RefreshTask(TKyrVexGanttTask* task);
    void UpdateTaskListColumns();
    void UpdateTaskListNodes();
    void UpdateTimelineItems();
    // Inside this bracket the tasks the project reports as changed are refreshed together
    // when it closes, not one by one: a move re-plans a whole chain of dependants. The adapter
    // and the chart's event still hear of each task at once. Nestable.
    void BeginRefreshBatch();
    void EndRefreshBatch();

    // --- rows and lookups
    int GetRowCount() const { return FRows.Count(); }
    TKyrVexGanttTask* GetTaskByRow(int row) const { return FRows.TaskAt(row); }
    int GetRowByTask(const TKyrVexGanttTask* task) const { return FRows.RowOf(task); }
    // With the timeline, only the vertical coordinate counts.
    int GetRowByXY(double x, double y) const;
    int GetRowByPoint(QPointF point) const { return GetRowByXY(point.x(), point.y()); }
    int GetTasksCount();
    TKyrVexGanttTask* GetNextTask(const TKyrVexGanttTask* task, bool sameParent);
    TKyrVexGanttTask* GetPreviousTask(const TKyrVexGanttTask* task, bool sameParent);
    TKyrVexGanttTask* GetNextVisibleTask(TKyrVexGanttTask* task, bool sameParent);
    TKyrVexGanttTask* GetPreviousVisibleTask(TKyrVexGanttTask* task, bool sameParent);
    // Deletes through the project, as one entry of the undo history.
    bool DeleteTask(TKyrVexGanttTask* task);
    // Deletes the tasks, each with its sub-tree, as one entry; returns how many tasks went.
    int DeleteTasks(const std::vector<TKyrVexGanttTask*>& tasks);

    // --- outline and clipboard edits (ganttcharttaskedits.cpp), each one entry of the undo
    // history; a refused one changes nothing and says why in *why.
    // A new task "New Task" at index of parent's sub-tasks (nil: the top level), one work day
    // long from where the task before it (else its parent, else now) starts; selected.
    TKyrVexGanttTask* InsertTask(TKyrVexGanttTask* parent, int index);
    // The task with its sub-tree to index of parent's sub-tasks (nil: the top level).
    bool MoveTask(TKyrVexGanttTask* task, TKyrVexGanttTask* parent, int index, QString* why = nullptr);
    // Below the sibling before it, as its last sub-task.
    bool IndentTask(TKyrVexGanttTask* task, QString* why = nullptr);
    // Right after its parent, on the parent's level.
    bool OutdentTask(TKyrVexGanttTask* task, QString* why = nullptr);
    // Past the sibling before (after) it.
    bool MoveTaskUp(TKyrVexGanttTask* task, QString* why = nullptr);
    bool MoveTaskDown(TKyrVexGanttTask* task, QString* why = nullptr);
    // Keeps the tasks with their sub-trees for PasteTasks and puts their rows on the system
    // clipboard as text, one line per task in display order, list cells tab-separated.
    void CopyTasks(const std::vector<TKyrVexGanttTask*>& tasks);
    // Copies, then deletes them as one entry; returns how many tasks went.
    int CutTasks(const std::vector<TKyrVexGanttTask*>& tasks);
    // Copies of the copied tasks right after `after` on its level (nil: at the end of the
    // top level), with the links among them; the first copy is selected. Returns the copies'
    // roots.
    std::vector<TKyrVexGanttTask*> PasteTasks(TKyrVexGanttTask* after);
    bool CanPaste() const { return !FCopiedTasks.empty(); }

    // --- selection
    // Selects the task's row in both views (expanding collapsed ancestors) and raises
    // OnGanttTaskSelected; null clears the selection.
    void SelectTask(TKyrVexGanttTask* task);
    void SelectTaskByRow(int row) { SelectRow(row, true); }
    int GetSelectedRow() const;
    TKyrVexGanttTask* SelectedTask() const { return GetTaskByRow(GetSelectedRow()); }
    TKyrVexGanttTask* SelectNextTask(bool sameParent);
    TKyrVexGanttTask* SelectPreviousTask(bool sameParent);
    TKyrVexGanttTask* SelectNextVisibleTask(bool sameParent);
    TKyrVexGanttTask* SelectPreviousVisibleTask(bool sameParent);
    int HoveredRow() const { return FHoveredRow; }
    void SetHoveredRow(int row);

    // --- editor
    // Raises OnTaskEditorShow; unless a handler declines, runs DefaultTaskEditor and then
    // rebuilds whatever the dialog's result. What the dialog changed is one entry of the undo
    // history (a Cancel, which puts everything back, adds none).
    void ShowTaskEditor(TKyrVexGanttTask* task);
    // Starts as ExecuteTaskEditor; replaceable (a test, another dialog). Null shows nothing.
    std::function<void(TKyrVexCustomGanttChart& chart, TKyrVexGanttTask& task, bool showLockedProperty)>
        DefaultTaskEditor;
    // The task editor dialog, modal, with the chart as its host; the editor is released
    // when the dialog closes.
    static void ExecuteTaskEditor(TKyrVexCustomGanttChart& chart, TKyrVexGanttTask& task, bool showLockedProperty);

    // --- data exchange; every load runs inside the chart's bracket. A load into a chart that
    // shows tasks is one entry of the undo history; into an empty one it starts the history.
    // A file saved marks the history's clean state.
    void SetSampleData();
    void LoadTasksFromCSVFile(const QString& fileName, const TKyrVexCSVEncoding& encoding = {},
                              QChar delimiter = QChar());
    void LoadTasksFromCSVStream(QIODevice& stream, const TKyrVexCSVEncoding& encoding = {},
                                QChar delimiter = QChar());
    QString SaveTasksToCSVFile(const QString& fileName, const TKyrVexCSVEncoding& encoding = {},
                               QChar delimiter = QChar());
    void SaveTasksToCSVStream(QIODevice& stream, const TKyrVexCSVEncoding& encoding = {},
                              QChar delimiter = QChar());
    // False with the reader's message when the file cannot be read; nothing is changed then.
    bool LoadTasksFromJSONFile(const QString& fileName, QString* error = nullptr);
    bool LoadTasksFromJSONStream(QIODevice& stream, QString* error = nullptr);
    bool SaveTasksToJSONFile(const QString& fileName, QString* error = nullptr);
    bool SaveTasksToJSONStream(QIODevice& stream, QString* error = nullptr);

    // --- events
    Event<TKyrVexGanttTask*> OnGanttTaskSelected;
    Event<TKyrVexGanttTask*> OnGanttTaskChanged;
    Event<TKyrVexGanttTask*> OnGanttTaskAdded;
    Event<TKyrVexGanttTask*> OnGanttTaskDelete;
    Event<> OnGanttProjectChanged;
    Event<TKyrVexGanttTask*, bool&> OnAddGanttTaskListTask;
    Event<TKyrVexGanttTask*, bool&, bool&> OnTaskEditorShow;
    // A cell value, or an HTML anchor in a cell, of a task's list row was clicked: the chart
    // column named like the list column (null when none) and the cell text or the anchor.
    Event<TKyrVexGanttTask*, TKyrVexGanttTaskListColumn*, const QString&> OnGanttTaskListTaskClick;
    Event<TKyrVexGanttTask*, TKyrVexGanttTaskListColumn*, const QString&> OnGanttTaskListTaskAnchorClick;
    Event<const TKyrVexGanttTaskListColumnParams&, bool&> OnBeforeAddGanttTaskListColumn;
    Event<const TKyrVexGanttTaskListColumnParams&> OnAfterAddGanttTaskListColumn;
    std::function<void(TKyrVexGanttTaskListColumn* column, QString& text)> OnSetGanttListTaskColumnText;
    Event<TKyrVexGraphics&, TKyrVexGanttTaskListColumn*, TKyrVexGanttListColumnHeaderTextDrawingParams&, bool&>
        OnBeforeDrawGanttListColumnHeaderText;
    Event<TKyrVexGraphics&, TKyrVexGanttTaskListColumn*, const TKyrVexGanttListColumnHeaderTextDrawingParams&>
        OnAfterDrawGanttListColumnHeaderText;
    Event<TKyrVexGraphics&, TKyrVexGanttTaskListColumn*, TKyrVexGanttTask*, TKyrVexGanttListNodeTextDrawingParams&,
          bool&>
        OnBeforeDrawGanttListNodeText;
    // Input on any child, in chart coordinates.
    Event<> OnClick;
    Event<> OnMouseEnter;
    Event<> OnMouseLeave;
    Event<Qt::MouseButton, Qt::KeyboardModifiers, int, int> OnMouseDown;
    Event<Qt::KeyboardModifiers, int, int> OnMouseMove;
    Event<Qt::MouseButton, Qt::KeyboardModifiers, int, int> OnMouseUp;
    Event<int, Qt::KeyboardModifiers> OnKeyDown;
    Event<int, Qt::KeyboardModifiers> OnKeyUp;
    Event<const QString&> OnKeyPress;

protected:
    virtual void DoGanttTaskSelected(TKyrVexGanttTask* task);
    virtual void DoGanttTaskChanged(TKyrVexGanttTask* task);
    virtual void DoGanttTaskAdded(TKyrVexGanttTask* task);
    virtual void DoGanttTaskDelete(TKyrVexGanttTask* task);
    virtual void DoGanttProjectChanged();
    virtual void DoAddGanttTaskListTask(TKyrVexGanttTask* task, bool& add);
    virtual void DoTaskEditorShow(TKyrVexGanttTask* task, bool& defaultEditor, bool& showLockedProperty);
    virtual void DoGanttTaskListTaskClick(TKyrVexGanttTask* task, TKyrVexGanttTaskListColumn* column,
                                          const QString& text);
    virtual void DoGanttTaskListTaskAnchorClick(TKyrVexGanttTask* task, TKyrVexGanttTaskListColumn* column,
                                                const QString& anchor);
    virtual void DoBeforeAddGanttTaskListColumn(const TKyrVexGanttTaskListColumnParams& params, bool& add);
    virtual void DoAfterAddGanttTaskListColumn(const TKyrVexGanttTaskListColumnParams& params);

    // The period the timeline shows: the project's span with five days on either side, at
    // least as wide as the view, or the options' fixed period. The selected row stays.
    virtual void UpdateTimelineRange();
    // The timeline's current-time line, unit format and cell size (hour, else day) from
    // TimeLineOptions; then the range and the layout.
    void UpdateTimelineOptions();
    // Lays the children out: the list on the left, the splitter right of it, the timeline
    // filling the rest; a hidden side leaves the other the whole chart.
    void UpdateLayout();
    // The appearance's list width changed (also by the splitter's drag).
    virtual void TaskListWidthSet(int width);
    // The list's and timeline's sizes and looks from the appearance.
    void UpdateAppearance();
    void resizeEvent(QResizeEvent* event) override;
    // A new display scale: the appearance's sizes and the columns' widths follow, in one update.
    void ChangeDPIScale(int numerator, int denominator) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A load replaces the plan inside the chart's bracket: it drops the views at once.
    friend class TKyrVexGanttLoadCommand;

    // --- binding (ganttchart.cpp)
    void BindProject(TKyrVexGanttProject* project);
    void UnbindProject(TKyrVexGanttProject* project);
    TKyrVexGanttProject* EffectiveProject() const;
    bool Ignoring() const;
    void SetInitialAppearance();
    void BindOptions();
    void ForwardInput(QObject* watched, QEvent* event);

    // --- notifications (ganttchartnotify.cpp)
    void ProjectTaskChanged(TKyrVexGanttTask* task);
    void ProjectTaskAdded(TKyrVexGanttTask* task);
    void ProjectTaskDelete(TKyrVexGanttTask* task);
    void ProjectTasksCleared();
    void ProjectInternalUpdate();
    void ProjectDestroying(TKyrVexGanttProject* project);
    // Drops every node, item and row at once (the tasks are going).
    void DropViews();
    // The project's bracket depth outside the chart's own announcement.
    bool ChangeIsMirrored() const;

    // --- nodes and items (ganttchartfill.cpp)
    struct CellColumn {
        TKyrVexGanttTaskCellKind Kind;
        TKyrVexGanttTaskListColumn* ChartColumn;
    };
    std::vector<CellColumn> ResolveCellColumns() const;
    QStringList NodeTexts(const TKyrVexGanttTask& task, const std::vector<CellColumn>& columns,
                          const TKyrVexGanttTaskCellText& texts) const;
    TKyrVexGanttTaskCellText CellTexts() const;
    void FillNode(TKyrVexGanttListNode& node, TKyrVexGanttTask& task, const std::vector<CellColumn>& columns,
                  const TKyrVexGanttTaskCellText& texts);
    // Adds the task's node under parent with its vetted sub-tree; false when vetoed.
    bool AddTaskNode(TKyrVexGanttTask& task, TKyrVexGanttListNode* parent, int index,
                     const std::vector<CellColumn>& columns, const TKyrVexGanttTaskCellText& texts);
    bool NodesMatchTasks() const;
    void RebuildTaskListNodes();
    void RefreshTaskListNodesInPlace();
    // Refreshes the given tasks, their ancestors and the dependants naming them, in place.
    void RefreshTasks(const std::vector<TKyrVexGanttTask*>& tasks);
    // Inserts the node of a new task; false when the list cannot take it in place.
    bool InsertTaskNode(TKyrVexGanttTask& task);
    // The tasks after index in the list (with their sub-trees): their WBS changed.
    static void CollectRenumbered(const TKyrVexGanttTask* parent, TKyrVexGanttProject& project, int index,
                                  std::vector<TKyrVexGanttTask*>& out);
    void RemovePendingNodes();
    void FillItem(TKyrVexGanttTimelineItem& item, TKyrVexGanttTask& task, int row, TDateTime now);
    // The item already shows this task in this row, collapsed or not.
    bool ShowsRow(const TKyrVexGanttTimelineItem& item, const TKyrVexGanttTask& task, int row,
                  const TKyrVexGanttListVirtualNode& node) const;
    // The project's span seen so far takes in start and end.
    void WidenSpan(TDateTime start, TDateTime end);
    // Re-reads the rows from the list and fills the items; the selection follows its task.
    // Without refillAll an item that keeps its task and row is left as it is: the caller
    // refreshes the tasks that changed.
    void ReadRows(bool refillAll);

    // The end of the period that fills the view from start: its width in units, plus two.
    TDateTime TimelineHorizon(TDateTime start) const;

    // --- selection (ganttchartselection.cpp)
    // Remembers the selected row; when a change of the timeline dropped its selection, the
    // row is selected again when the keeper goes.
    class TSelectedRowKeeper
    {
    public:
        explicit TSelectedRowKeeper(TKyrVexCustomGanttChart& chart) : FChart(chart), FRow(chart.GetSelectedRow()) {}
        ~TSelectedRowKeeper();
        TSelectedRowKeeper(const TSelectedRowKeeper&) = delete;
        TSelectedRowKeeper& operator=(const TSelectedRowKeeper&) = delete;

    private:
        TKyrVexCustomGanttChart& FChart;
        int FRow;
    };
    void SelectRow(int row, bool raise);
    void ShowSelection(int row);
    void ExpandAncestors(TKyrVexGanttTask& task);
    TKyrVexGanttTask* VisibleNeighbour(TKyrVexGanttTask* task, bool sameParent, int step);

    // --- outline edits (ganttcharttaskedits.cpp)
    bool MoveTaskAs(TKyrVexGanttTask* task, TKyrVexGanttTask* parent, int index, QString* why,
                    QString (*text)(const QString& name));

    // --- list interaction (ganttchartlistevents.cpp): clicks select, hover and the
    // editor, the hover painting and the expand icons
    void BindListInteraction();
    void UnbindListInteraction();
    void ListNodeClicked(TKyrVexGanttListVirtualNode& node);
    void ListNodeDoubleClicked(TKyrVexGanttListVirtualNode& node);
    // An inline edit of a list cell: the name, description and progress go into the task as
    // one entry of the undo history (the node shows the task's value then); other cells keep
    // the edited text in the node only.
    void ListCellEdited(TKyrVexGanttListVirtualNode& node, int column, QString& text, bool& update);
    // A node dragged in the list onto another one takes that one's place in the outline.
    void ListNodeReordered(TKyrVexGanttListVirtualNode* from, TKyrVexGanttListVirtualNode* to);
    void PaintHoveredRow(TKyrVexGraphics& g, TKyrVexGanttListVirtualNode& node);
    // The list's fills, strokes, fonts, indent and icons from Appearance.TaskListAppearance.
    void UpdateTaskListAppearance();
    bool IsHoverPainted(TKyrVexGanttListVirtualNode& node) const;
    TKyrVexGanttTaskListColumn* ChartColumnOf(int listColumn) const;

    // --- list hooks
    void BindListEvents();
    void RowsChangedInList();
    void ListScrolled(float position);
    void TimelineScrolled(int position);

    TKyrVexGanttChartAppearance FAppearance;
    TKyrVexGanttTaskListOptions FTaskListOptions;
    TKyrVexGanttTimelineOptions FTimelineOptions;
    TKyrVexGanttChartInteraction FInteraction;
    TKyrVexGanttChartTaskList* FTaskList = nullptr;
    TKyrVexGanttSplitter* FSplitter = nullptr;
    TKyrVexGanttTimeline* FTimeline = nullptr;
    std::unique_ptr<TKyrVexGanttChartPainter> FPainter;
    std::unique_ptr<TKyrVexGanttChartTaskMover> FTaskMover;
    std::unique_ptr<TKyrVexGanttUndoHistory> FUndoHistory;
    std::function<TDateTime()> FNow;

    TKyrVexGanttProject* FProject = nullptr; // assigned from outside; forgotten when destroyed
    std::unique_ptr<TKyrVexGanttDefaultProject> FDefaultProject;
    TKyrVexGanttProject* FBoundProject = nullptr;
    QPointer<TKyrVexGanttChartAdapter> FAdapter;
    QPointer<TKyrVexBitmapContainer> FBitmapContainer;

    // The tasks CopyTasks kept, for PasteTasks.
    std::vector<TKyrVexGanttSubTreeSnapshot> FCopiedTasks;
    TKyrVexGanttChartRows FRows;
    QHash<const TKyrVexGanttTask*, TKyrVexGanttListNode*> FNodes;
    // Nodes of deleted tasks, removed from the list at the end of the deletion.
    std::vector<TKyrVexGanttListNode*> FDeadNodes;
    // Lists whose later members were renumbered by a deletion: (parent, first index).
    std::vector<std::pair<TKyrVexGanttTask*, int>> FRenumbered;
    // Tasks whose texts changed through a deletion (parents, dependants).
    std::vector<TKyrVexGanttTask*> FPendingRefresh;
    bool FMirroredChange = false;
    bool FVetoed = false;
    // Reported inside a refresh batch, refreshed when it closes; a moved node rebuilds the rows.
    int FRefreshBatchCount = 0;
    std::vector<TKyrVexGanttTask*> FBatchedRefresh;
    bool FBatchedRowsChanged = false;

    TDateTime FLastStartTime = 0;
    TDateTime FLastEndTime = 0;
    int FUpdateCount = 0;
    int FHoveredRow = -1;
    bool FLeave = true;
    bool FFillingViews = false;
    bool FSyncingScroll = false;
    bool FDestroying = false;
};

// Scoped chart update: BeginUpdate now, EndUpdate (one rebuild) when it goes out of scope.
class TKyrVexGanttChartUpdate
{
public:
    explicit TKyrVexGanttChartUpdate(TKyrVexCustomGanttChart& chart) : FChart(chart) { FChart.BeginUpdate(); }
    ~TKyrVexGanttChartUpdate() { FChart.EndUpdate(); }
    TKyrVexGanttChartUpdate(const TKyrVexGanttChartUpdate&) = delete;
    TKyrVexGanttChartUpdate& operator=(const TKyrVexGanttChartUpdate&) = delete;

private:
    TKyrVexCustomGanttChart& FChart;
};

// Scoped refresh batch: the chart refreshes the tasks reported meanwhile once, at its end, and
// its adapter takes their writes as one group, ending after the views are refreshed.
class TKyrVexGanttChartRefreshBatch
{
public:
    explicit TKyrVexGanttChartRefreshBatch(TKyrVexCustomGanttChart& chart) : FChart(chart), FWrites(chart.Adapter())
    {
        FChart.BeginRefreshBatch();
    }
    ~TKyrVexGanttChartRefreshBatch() { FChart.EndRefreshBatch(); }
    TKyrVexGanttChartRefreshBatch(const TKyrVexGanttChartRefreshBatch&) = delete;
    TKyrVexGanttChartRefreshBatch& operator=(const TKyrVexGanttChartRefreshBatch&) = delete;

private:
    TKyrVexCustomGanttChart& FChart;
    TKyrVexGanttChartAdapterWrites FWrites; // ends after the destructor's body
};

// The published chart.
class TKyrVexGanttChart : public TKyrVexCustomGanttChart
{
    Q_OBJECT
public:
    using TKyrVexCustomGanttChart::TKyrVexCustomGanttChart;
};
