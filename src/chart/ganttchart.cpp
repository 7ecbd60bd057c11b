/*
 * Hosts a task list, a splitter and a timeline view over one project. It turns the project's
 * reports into view updates, the children's input into the chart's own events, and loads and edits
 * into undo history entries. A project set from outside wins; without one, the chart lazily
 * creates and binds a default project, and at most one project holds the chart's handlers.
 * BeginUpdate and EndUpdate nest a counter that also holds the bound project's bracket, one level
 * per call. All loads pass through LoadPlan.
 */
#include "chart/ganttchart.h"
#include "chart/ganttchartpainter.h"
#include "chart/ganttcharttaskmover.h"
#include "chart/gantttimelineview.h"

#include "chart/ganttchartadapter.h"
#include "chart/ganttcharttasklist.h"
#include "chart/ganttcommandtexts.h"
#include "chart/ganttdefaultproject.h"
#include "chart/ganttloadcommand.h"
#include "chart/ganttprojectformat.h"
#include "chart/gantttaskchangecommand.h"
#include "chart/gantttaskcsv.h"
#include "chart/ganttundohistory.h"
#include "graphics/bitmapcontainer.h"
#include "graphics/docklayout.h"
#include "model/ganttproject.h"

#include <QCursor>
#include <QFileDevice>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

namespace {

// A load runs inside the chart's bracket so that neither the views nor an adapter see
// half-built tasks, and the views rebuild once at its end. Into a chart that shows a plan, or
// has a history to go back to, it is one entry of the undo history; into an empty chart it is
// where the history starts. False when the load failed, which changed nothing.
bool LoadPlan(TKyrVexCustomGanttChart& chart, const QString& text, TKyrVexGanttLoadCommand::TReplaces replaces,
              const TKyrVexGanttLoadCommand::TLoad& load)
{
    TKyrVexGanttUndoHistory& history = chart.UndoHistory();
    TKyrVexGanttProject& project = *chart.Project();
    // This is the fresh-start case: a project with no tasks and nothing to undo, such as a new
    // chart opening its first file. It is loaded in place rather than as an undoable command.
    if (project.Tasks().Count() == 0 && !history.Stack().canUndo()) {
        bool loaded = false;
        {
            // The update object lives only in this block, so the chart's bracket has closed before
            // the history is touched.
            const TKyrVexGanttChartUpdate update(chart);
            loaded = load(project);
        }
        // Only a successful load clears the history, so the loaded plan becomes the starting point
        // with nothing to undo.
        if (loaded)
            history.Clear();
        return loaded;
    }
    auto command = std::make_unique<TKyrVexGanttLoadCommand>(chart, text, replaces);
    // A failed load returns before Record, so nothing is added to the history and the command is
    // discarded.
    if (!command->Load(load))
        return false;
    history.Record(std::move(command));
    return true;
}

// The file behind a stream, if it has one.
QString FileNameOf(const QIODevice& stream)
{
    const auto* file = qobject_cast<const QFileDevice*>(&stream);
    // Devices that are not files, such as a buffer, give an empty name.
    return file ? file->fileName() : QString();
}

// Runs one step of the registered JSON format; without one the step fails, saying so.
template <class Step>
bool WithJsonFormat(QString* error, Step step)
{
    QString message;
    TKyrVexGanttProjectFormat* format = KyrVexProjectJsonFormat();
    // The step fills the message itself. With no format the step is never called, and the fixed
    // message is used instead.
    const bool ok = format ? step(*format, message) : false;
    if (!format)
        message = QStringLiteral("No JSON project format is registered.");
    // The error pointer is optional; when given, it is written on success too, with whatever the
    // step left in the message.
    if (error)
        *error = message;
    return ok;
}

} // namespace

TKyrVexCustomGanttChart::TKyrVexCustomGanttChart(QWidget* parent, std::function<TDateTime()> now)
    : TKyrVexCustomControl(parent)
    , FNow(std::move(now))
{
    resize(750, 400);
    setFocusPolicy(Qt::StrongFocus);
    // The bars of a parent round their top corners, the others their bottom ones.
    FAppearance.DefaultParentAppearance().SetCorners(gcTopLeft | gcTopRight);
    FAppearance.DefaultItemAppearance().SetCorners(gcBottomLeft | gcBottomRight);

    // The three children are created before anything that refers to them; the painter and the task
    // mover below take references to the timeline.
    FTaskList = new TKyrVexGanttChartTaskList(this);
    FSplitter = new TKyrVexGanttSplitter(this);
    auto* view = new TKyrVexGanttTimelineView(*this, FNow);
    FTimeline = view;
    // Each child's events pass through the chart, so ForwardInput can raise the chart's own mouse
    // and key events for input landing on any of them.
    for (QWidget* child : {static_cast<QWidget*>(FTaskList), static_cast<QWidget*>(FSplitter),
                           static_cast<QWidget*>(FTimeline)})
        child->installEventFilter(this);
    BindOptions();
    BindListEvents();
    BindListInteraction();
    // This is the built-in task editor. ShowTaskEditor uses it unless an OnTaskEditorShow handler
    // turns it off or the member is cleared.
    DefaultTaskEditor = &TKyrVexCustomGanttChart::ExecuteTaskEditor;
    FTimeline->OnVScroll = [this](TKyrVexGanttTimelineBase*, int position) { TimelineScrolled(position); };
    // The painter needs the concrete timeline view type, which is why the view is kept in a local
    // before it is stored as FTimeline.
    FPainter = std::make_unique<TKyrVexGanttChartPainter>(*this, *view);
    FTaskMover = std::make_unique<TKyrVexGanttChartTaskMover>(*this, *FTimeline);
    FUndoHistory = std::make_unique<TKyrVexGanttUndoHistory>(*this);
    // The appearance goes onto the children before the first layout, which places the splitter at
    // the width set here.
    SetInitialAppearance();
    UpdateLayout();
    BindProject(EffectiveProject());
    UpdateGanttChart();
}

TKyrVexCustomGanttChart::~TKyrVexCustomGanttChart()
{
    // Set first: it makes Ignoring true, stops Project from creating a default project, and turns
    // UpdateLayout and UpdateAppearance into no-ops for the rest of the teardown.
    FDestroying = true;
    // The bound project's callbacks hold this pointer, so they are cleared before the chart is
    // gone.
    if (FBoundProject)
        UnbindProject(FBoundProject);
    // The children outlive this body (the widget base frees them): they must not call back.
    FTaskList->OnRowsChanged = nullptr;
    FTaskList->OnVScroll = nullptr;
    FTimeline->OnVScroll = nullptr;
    UnbindListInteraction();
}

// ---------------------------------------------------------------- binding

TKyrVexGanttProject* TKyrVexCustomGanttChart::EffectiveProject() const
{
    // Unlike Project, this never creates the default project; the result is null until one exists
    // or a project is set.
    return FProject ? FProject : FDefaultProject.get();
}

QUndoStack* TKyrVexCustomGanttChart::UndoStack() const
{
    return &FUndoHistory->Stack();
}

TKyrVexGanttProject* TKyrVexCustomGanttChart::Project()
{
    if (FProject)
        return FProject;
    // The default project is created on first demand, takes the chart's clock and is bound at
    // once. During destruction none is created, and the result may be null.
    if (!FDefaultProject && !FDestroying) {
        FDefaultProject = std::make_unique<TKyrVexGanttDefaultProject>();
        FDefaultProject->SetNowFunction(FNow);
        BindProject(FDefaultProject.get());
    }
    return FDefaultProject.get();
}

void TKyrVexCustomGanttChart::SetProject(TKyrVexGanttProject* project)
{
    // Nothing happens when the same outside project is set again, or when null is set while the
    // default project is already bound. Setting null for the first time still runs, creating and
    // binding the default project.
    if (project == FProject && (project || FBoundProject == FDefaultProject.get()))
        return;
    TKyrVexGanttProject* old = FBoundProject;
    if (old) {
        // An open chart bracket holds the old project's bracket too: hand it over.
        for (int i = 0; i < FUpdateCount; ++i)
            old->EndUpdate();
        UnbindProject(old);
    }
    DropViews();
    // The history's tasks were the old project's.
    FUndoHistory->Clear();
    FProject = project;
    // Project also binds a default project it creates; the BindProject call that follows finds it
    // already bound and only sets its handlers again.
    TKyrVexGanttProject* now = project ? project : Project();
    BindProject(now);
    for (int i = 0; i < FUpdateCount; ++i)
        now->BeginUpdate();
    UpdateRows();
}

void TKyrVexCustomGanttChart::BindProject(TKyrVexGanttProject* project)
{
    // Unbinding the previous project first keeps the chart's handlers on at most one project at a
    // time.
    if (FBoundProject && FBoundProject != project)
        UnbindProject(FBoundProject);
    FBoundProject = project;
    if (!project)
        return;
    // Each handler captures this, so these callbacks are valid only while the chart lives and the
    // binding holds; the destructor and UnbindProject clear them.
    project->OnInternalUpdate = [this](TKyrVexGanttProject*) { ProjectInternalUpdate(); };
    project->OnTaskChanged = [this](TKyrVexGanttProject*, TKyrVexGanttTask* task) { ProjectTaskChanged(task); };
    project->OnTaskAdded = [this](TKyrVexGanttProject*, TKyrVexGanttTask* task) { ProjectTaskAdded(task); };
    project->OnTaskDelete = [this](TKyrVexGanttProject*, TKyrVexGanttTask* task) { ProjectTaskDelete(task); };
    project->OnTasksCleared = [this](TKyrVexGanttProject*) { ProjectTasksCleared(); };
    project->OnDestroying = [this](TKyrVexGanttProject* sender) { ProjectDestroying(sender); };
}

void TKyrVexCustomGanttChart::UnbindProject(TKyrVexGanttProject* project)
{
    project->OnInternalUpdate = nullptr;
    project->OnTaskChanged = nullptr;
    project->OnTaskAdded = nullptr;
    project->OnTaskDelete = nullptr;
    project->OnTasksCleared = nullptr;
    project->OnDestroying = nullptr;
    // A stale project can be unbound without losing the current binding, since the field is
    // cleared only when it names this project.
    if (FBoundProject == project)
        FBoundProject = nullptr;
}

void TKyrVexCustomGanttChart::ProjectDestroying(TKyrVexGanttProject* project)
{
    UnbindProject(project);
    DropViews();
    // Losing the outside project falls back to the default one, which Project creates if needed.
    // During the chart's own destruction no fallback is bound.
    if (project == FProject) {
        FProject = nullptr;
        if (!FDestroying)
            BindProject(Project());
    }
}

TKyrVexGanttTasks* TKyrVexCustomGanttChart::Tasks()
{
    // This is null only when no project can be had, which happens during destruction with no
    // default project.
    return Project() ? &Project()->Tasks() : nullptr;
}

void TKyrVexCustomGanttChart::SetAdapter(TKyrVexGanttChartAdapter* adapter)
{
    if (adapter == FAdapter)
        return;
    // An adapter serves one chart. The old adapter is detached only if it still points here, and a
    // new one is first taken from any other chart using it. After X2.SetAdapter(A), chart X no
    // longer holds A.
    if (FAdapter && FAdapter->GanttChart() == this)
        FAdapter->SetGanttChart(nullptr);
    if (adapter) {
        if (TKyrVexCustomGanttChart* other = adapter->GanttChart(); other && other != this)
            other->SetAdapter(nullptr);
        adapter->SetGanttChart(this);
    }
    FAdapter = adapter;
}

void TKyrVexCustomGanttChart::SetBitmapContainer(TKyrVexBitmapContainer* container)
{
    FBitmapContainer = container;
    FTaskList->SetBitmapContainer(container);
}

bool TKyrVexCustomGanttChart::Ignoring() const
{
    return FUpdateCount != 0 || FDestroying || IsLoading();
}

// ---------------------------------------------------------------- settings

void TKyrVexCustomGanttChart::BindOptions()
{
    // Option changes while stored settings are read wait for the rebuild at their end.
    FTaskListOptions.OnChanged = [this](QObject*) {
        if (!IsLoading())
            UpdateTaskListColumns();
    };
    FTaskListOptions.OnItemOptionsChanged = [this](QObject*) {
        if (!IsLoading())
            UpdateTaskListNodes();
    };
    FTaskListOptions.OnColumnsChanged = [this](QObject*) {
        if (!IsLoading())
            UpdateGanttList();
    };
    FTimelineOptions.OnChanged = [this](QObject*) {
        if (!IsLoading())
            UpdateTimelineOptions();
    };
    FAppearance.OnChanged = [this](QObject*) {
        if (!IsLoading())
            UpdateAppearance();
    };
    // Width requests are applied even while settings are loading, unlike the other option reports.
    FAppearance.OnTaskListWidthSet = [this](QObject*, int width) { TaskListWidthSet(width); };
    FInteraction.OnChanged = [this](QObject*) {
        if (!IsLoading())
            UpdateTimelineItems();
    };
}

void TKyrVexCustomGanttChart::Assign(TKyrVexCustomGanttChart& source)
{
    {
        // All four groups are copied under one update, so their change reports wait and the chart
        // rebuilds once. The layout then follows the copied visibility and widths.
        const TKyrVexGanttChartUpdate update(*this);
        FAppearance.Assign(source.FAppearance);
        FInteraction.Assign(source.FInteraction);
        FTimelineOptions.Assign(source.FTimelineOptions);
        FTaskListOptions.Assign(source.FTaskListOptions);
    }
    UpdateLayout();
}

void TKyrVexCustomGanttChart::TaskListWidthSet(int width)
{
    // Negative widths are ignored, and an unchanged width causes no layout pass.
    if (width >= 0 && FTaskList->width() != width) {
        FTaskList->resize(width, FTaskList->height());
        UpdateLayout();
    }
}

void TKyrVexCustomGanttChart::UpdateAppearance()
{
    if (FDestroying || FUpdateCount != 0)
        return;
    UpdateTaskListAppearance();
    {
        const TKyrVexGanttListUpdateGuard update(*FTaskList);
        // The appearance's sizes are already scaled.
        FTaskList->ColumnsAppearance().SetTopSize(FAppearance.HeaderHeight());
        FTaskList->NodesAppearance().SetFixedHeight(FAppearance.ItemHeight());
    }
    // The list was resized first because the timeline below copies its row height and header
    // height.
    const TSelectedRowKeeper keeper(*this);
    FTimeline->BeginUpdate();
    FTimeline->TimeLine().SetDisplayUnitSize(FAppearance.TimeLineAppearance().TimeLineUnitWidth());
    FTimeline->PositionsAppearance().SetSize(FTaskList->NodesAppearance().FixedHeight());
    FTimeline->TimeLineAppearance().SetLeftSize(FTaskList->ColumnsAppearance().TopSize());
    // A bar is grabbed anywhere on its height, and sized at its ends' grips.
    FTimeline->ItemsAppearance().SetMoveAreaSize(std::max(1.0, FTimeline->PositionsAppearance().Size() - 4));
    FTimeline->ItemsAppearance().SetSizeAreaSize(FAppearance.TimeLineAppearance().SizeAreaWidth());
    // The grid lines and the current-time line are the timeline's own drawing: they take the
    // chart's strokes. The chart's horizontal lines run between rows, which the timeline
    // calls vertical (its positions are columns), and the other way round.
    const TKyrVexGanttTimeLineAppearance& look = FAppearance.TimeLineAppearance();
    TKyrVexGanttTimelineGridCellAppearance& grid = FTimeline->GridCellAppearance();
    grid.VerticalStroke.Assign(look.HorizontalStroke());
    grid.HorizontalStroke.Assign(look.VerticalStroke());
    grid.HorizontalSubStroke.Assign(look.VerticalSubStroke());
    grid.InActiveFill.Assign(look.InActiveFill());
    grid.Fill.Assign(look.ActiveFill());
    FTimeline->TimeLineAppearance().SetCurrentTimeColor(look.CurrentTimeLineColor());
    FTimeline->EndUpdate();
    FSplitter->resize(FAppearance.SplitterWidth(), FSplitter->height());
    UpdateLayout();
    // The unit width sets how far the range must reach to fill the view.
    UpdateTimelineRange();
}

void TKyrVexCustomGanttChart::SetInitialAppearance()
{
    {
        const TKyrVexGanttListUpdateGuard update(*FTaskList);
        FTaskList->NodesAppearance().SetShowFocus(false);
        FTaskList->ColumnsAppearance().SetTopSize(FAppearance.HeaderHeight());
        // Fixed row heights let the timeline positions set below match the list rows one to one.
        FTaskList->NodesAppearance().SetHeightMode(TKyrVexGanttListNodeHeightMode::tnhmFixed);
        FTaskList->NodesAppearance().SetFixedHeight(FAppearance.ItemHeight());
        FTaskList->NodesAppearance().SetExpandWidth(16);
        FTaskList->NodesAppearance().SetExpandHeight(16);
        FTaskList->HorizontalScrollBar()->setSingleStep(75);
    }
    TKyrVexGanttTimeline& timeline = *FTimeline;
    timeline.BeginUpdate();
    timeline.SetMode(pmDayPeriod);
    timeline.TimeLine().SetDisplayUnitSize(FAppearance.TimeLineAppearance().TimeLineUnitWidth());
    timeline.PositionsAppearance().SetStretch(false);
    timeline.ItemsAppearance().SetGap(0);
    timeline.SetOrientationMode(pomHorizontal);
    timeline.PositionsAppearance().SetLayouts(0);
    // Each timeline position is one list row high and the time scale is as tall as the list
    // header, so bars line up with rows.
    timeline.PositionsAppearance().SetSize(FTaskList->NodesAppearance().FixedHeight());
    timeline.TimeLineAppearance().SetLeftSize(FTaskList->ColumnsAppearance().TopSize());
    timeline.PositionsAppearance().SetFillEmptySpaces(false);
    timeline.GroupsAppearance().SetFillEmptySpaces(false);
    timeline.FullDaysAppearance().SetFillEmptySpaces(false);
    timeline.GroupsAppearance().SetLayouts(0);
    timeline.ItemsAppearance().SetShowItemHelpers(false);
    // Bars are tasks: the task editor edits them, not the timeline's own memo or dialog.
    timeline.Interaction().SetUpdateMode(pumNone);
    timeline.Interaction().SetKeyboardEdit(false);
    timeline.ItemsAppearance().SetAlternativeHints(false);
    // The selected row shows through its bar, not through a cell highlight.
    timeline.SelectionAppearance().Fill.SetKind(gfkNone);
    timeline.SelectionAppearance().Stroke.SetKind(gskNone);
    timeline.ModeSettings().SetStartTime(FNow());
    timeline.ModeSettings().SetEndTime(FNow() + 2);
    timeline.TimeLine().SetActiveStart(0);
    timeline.TimeLine().SetDisplayUnitFormat(QStringLiteral("dd"));
    timeline.TimeLine().SetDisplaySubUnitFormat(QStringLiteral("h"));
    timeline.TimeLine().SetDisplayUnitType(pduDay);
    timeline.TimeLine().SetDisplayUnit(1);
    timeline.HorizontalScrollBar()->setSingleStep(75);
    timeline.EndUpdate();
    FSplitter->resize(FAppearance.SplitterWidth(), FSplitter->height());
    FSplitter->SetResizeStyle(rsOnce);
}

// ---------------------------------------------------------------- update bracket

void TKyrVexCustomGanttChart::BeginUpdate()
{
    // Only the first level disables painting. Each level, nested ones included, opens one level of
    // the bound project's bracket, and SetProject relies on that when it hands the levels over.
    if (FUpdateCount++ == 0)
        setUpdatesEnabled(false);
    if (TKyrVexGanttProject* project = EffectiveProject())
        project->BeginUpdate();
}

void TKyrVexCustomGanttChart::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored.
    if (FUpdateCount <= 0)
        return;
    // The project's bracket closes first, while the chart still ignores its reports: its
    // changes arrive once, through the rebuild below, and never echo to the adapter.
    if (TKyrVexGanttProject* project = EffectiveProject())
        project->EndUpdate();
    // With two levels open, the first EndUpdate only closes one project level and returns. The
    // second rebuilds the chart and turns painting back on.
    if (--FUpdateCount > 0)
        return;
    UpdateGanttChart();
    setUpdatesEnabled(true);
}

// ---------------------------------------------------------------- layout and input

void TKyrVexCustomGanttChart::UpdateLayout()
{
    if (FDestroying)
        return;
    // Each child shows according to its own options; the splitter shows only when both sides do.
    const bool listShown = FTaskListOptions.IsVisible();
    const bool timelineShown = FTimelineOptions.IsVisible();
    FTaskList->setVisible(listShown);
    FTimeline->setVisible(timelineShown);
    FSplitter->setVisible(listShown && timelineShown);
    if (listShown && timelineShown) {
        // Docked left in this order: the list, then the splitter right of it.
        if (FTaskList->Align() != alLeft) {
            FTaskList->SetAlign(alLeft);
            if (FAppearance.TaskListWidth() >= 0)
                FTaskList->resize(FAppearance.TaskListWidth(), FTaskList->height());
        }
        FTaskList->move(0, 0);
        FSplitter->SetAlign(alLeft);
        FSplitter->move(FTaskList->width(), 0);
    } else if (listShown) {
        // With the timeline hidden the list fills the chart. With the list hidden, the timeline,
        // docked as client below, fills it alone.
        FTaskList->SetAlign(alClient);
    }
    FTimeline->SetAlign(alClient);
    TKyrVexDockLayout::Apply(this);
}

void TKyrVexCustomGanttChart::ChangeDPIScale(int numerator, int denominator)
{
    // The base scaling comes first; the option groups are then scaled under one update so the
    // chart rebuilds once.
    TKyrVexCustomControl::ChangeDPIScale(numerator, denominator);
    const TKyrVexGanttChartUpdate update(*this);
    FAppearance.ChangeScale(numerator, denominator);
    FTaskListOptions.ChangeScale(numerator, denominator);
}

void TKyrVexCustomGanttChart::resizeEvent(QResizeEvent* event)
{
    TKyrVexCustomControl::resizeEvent(event);
    UpdateLayout();
    // The visible width changed, so the timeline range is recomputed as well as the layout.
    UpdateTimelineRange();
}

void TKyrVexCustomGanttChart::focusInEvent(QFocusEvent* event)
{
    TKyrVexCustomControl::focusInEvent(event);
    // Focus given to the chart moves to the visible timeline, or else to the list, so keys reach
    // the child that handles them.
    if (FTimeline->isVisible())
        FTimeline->setFocus();
    else if (FTaskList->isVisible())
        FTaskList->setFocus();
}

bool TKyrVexCustomGanttChart::eventFilter(QObject* watched, QEvent* event)
{
    // No error may cross the event loop: a failing handler loses its input, nothing more.
    try {
        ForwardInput(watched, event);
    } catch (const std::exception& error) {
        qWarning("Gantt chart: input handler failed: %s", error.what());
    }
    // Forwarding never stops the event; the filter's result is the base class's.
    return TKyrVexCustomControl::eventFilter(watched, event);
}

void TKyrVexCustomGanttChart::ForwardInput(QObject* watched, QEvent* event)
{
    // A mouse event's own position, in chart coordinates, rounded.
    const auto chartPoint = [this, watched](const QMouseEvent* mouse) {
        return static_cast<QWidget*>(watched)->mapTo(this, mouse->position().toPoint());
    };
    switch (event->type()) {
    case QEvent::Enter:
        // OnMouseEnter fires only on the first enter after a real leave, so moving between the
        // list, splitter and timeline does not raise it again.
        if (std::exchange(FLeave, false) && OnMouseEnter)
            OnMouseEnter(this);
        break;
    case QEvent::Leave: {
        const QPoint p = mapFromGlobal(QCursor::pos());
        // A leave from one child while the cursor is still strictly inside the chart is a move
        // between children and is ignored. A cursor on the chart's first row or column counts as
        // outside.
        if (p.x() > 0 && p.x() < width() && p.y() > 0 && p.y() < height())
            break;
        FLeave = true;
        // Leaving clears the hover highlight on both views.
        SetHoveredRow(-1);
        if (OnMouseLeave)
            OnMouseLeave(this);
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint p = chartPoint(mouse);
        const bool press = event->type() == QEvent::MouseButtonPress;
        const Event<Qt::MouseButton, Qt::KeyboardModifiers, int, int>& handler = press ? OnMouseDown : OnMouseUp;
        if (handler)
            handler(this, mouse->button(), mouse->modifiers(), p.x(), p.y());
        // OnClick follows every release, whatever the button and wherever the press began.
        if (!press && OnClick)
            OnClick(this);
        break;
    }
    case QEvent::MouseMove:
        if (OnMouseMove) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint p = chartPoint(mouse);
            OnMouseMove(this, mouse->modifiers(), p.x(), p.y());
        }
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (OnKeyDown)
            OnKeyDown(this, key->key(), key->modifiers());
        // Keys without text, such as arrows, raise only OnKeyDown.
        if (OnKeyPress && !key->text().isEmpty())
            OnKeyPress(this, key->text());
        break;
    }
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The editor opens on release, and auto-repeated releases of a held F2 are skipped.
        if (key->key() == Qt::Key_F2 && FInteraction.ShowEditorOnF2Press() && !key->isAutoRepeat()) {
            if (TKyrVexGanttTask* task = SelectedTask())
                ShowTaskEditor(task);
        }
        if (OnKeyUp)
            OnKeyUp(this, key->key(), key->modifiers());
        break;
    }
    default:
        break;
    }
}

void TKyrVexCustomGanttChart::SetHoveredRow(int row)
{
    // A row of -1 means no row; an unchanged row repaints nothing.
    if (row == FHoveredRow)
        return;
    FHoveredRow = row;
    FTaskList->update();
    FTimeline->update();
}

void TKyrVexCustomGanttChart::ShowTaskEditor(TKyrVexGanttTask* task)
{
    if (!task)
        return;
    bool defaultEditor = true;
    bool showLocked = FInteraction.ShowEditorLockedProperty();
    // A handler may turn off the built-in editor to show its own, and may change whether the
    // locked property is offered.
    DoTaskEditorShow(task, defaultEditor, showLocked);
    if (!defaultEditor || !DefaultTaskEditor)
        return;
    {
        // The adapter may be gone by the time the dialog closes.
        struct EditingBracket
        {
            QPointer<TKyrVexGanttChartAdapter> adapter;
            explicit EditingBracket(TKyrVexGanttChartAdapter* a)
                : adapter(a)
            {
                if (adapter)
                    adapter->BeginTaskEditing();
            }
            ~EditingBracket()
            {
                if (adapter)
                    adapter->EndTaskEditing();
            }
        } editing(FAdapter);
        // The change command is made before the editor runs and finished after it, so the whole
        // edit becomes one undo step, named after the task as it is after the edit.
        auto change =
            std::make_unique<TKyrVexGanttTaskChangeCommand>(*this, std::vector<const TKyrVexGanttTask*>{task});
        DefaultTaskEditor(*this, *task, showLocked);
        change->Finish(TKyrVexGanttCommandTexts::Edit(task->Name()));
        FUndoHistory->Record(std::move(change));
    }
    // The views are rebuilt once the editing bracket has ended.
    UpdateGanttChart();
}

// ---------------------------------------------------------------- data exchange

void TKyrVexCustomGanttChart::SetSampleData()
{
    // The sample plan is loaded with the Settings replacement kind, and its step always reports
    // success.
    LoadPlan(*this, TKyrVexGanttCommandTexts::Load({}, QStringLiteral("the sample plan")),
             TKyrVexGanttLoadCommand::TReplaces::Settings, [](TKyrVexGanttProject& project) {
                 project.SetSampleData();
                 return true;
             });
}

void TKyrVexCustomGanttChart::LoadTasksFromCSVFile(const QString& fileName, const TKyrVexCSVEncoding& encoding,
                                                   QChar delimiter)
{
    LoadPlan(*this, TKyrVexGanttCommandTexts::Load(fileName, {}), TKyrVexGanttLoadCommand::TReplaces::Tasks,
             [&](TKyrVexGanttProject& project) {
                 // The CSV steps report success unconditionally; an error raised by the CSV reader
                 // leaves LoadPlan as an exception and reaches the caller.
                 TKyrVexGanttTaskCSV::LoadCSVFromFile(project, fileName, encoding, delimiter);
                 return true;
             });
}

void TKyrVexCustomGanttChart::LoadTasksFromCSVStream(QIODevice& stream, const TKyrVexCSVEncoding& encoding,
                                                     QChar delimiter)
{
    LoadPlan(*this, TKyrVexGanttCommandTexts::Load(FileNameOf(stream), QStringLiteral("CSV tasks")),
             TKyrVexGanttLoadCommand::TReplaces::Tasks, [&](TKyrVexGanttProject& project) {
                 TKyrVexGanttTaskCSV::LoadCSVFromStream(project, stream, encoding, delimiter);
                 return true;
             });
}

QString TKyrVexCustomGanttChart::SaveTasksToCSVFile(const QString& fileName, const TKyrVexCSVEncoding& encoding,
                                                    QChar delimiter)
{
    const QString written = TKyrVexGanttTaskCSV::SaveCSVToFile(*Project(), fileName, encoding, delimiter);
    // The written file matches the history's current state, so the stack is marked clean; a stream
    // save leaves the clean state alone.
    FUndoHistory->Stack().setClean();
    return written;
}

void TKyrVexCustomGanttChart::SaveTasksToCSVStream(QIODevice& stream, const TKyrVexCSVEncoding& encoding,
                                                   QChar delimiter)
{
    TKyrVexGanttTaskCSV::SaveCSVToStream(*Project(), stream, encoding, delimiter);
}

bool TKyrVexCustomGanttChart::LoadTasksFromJSONFile(const QString& fileName, QString* error)
{
    return WithJsonFormat(error, [&](TKyrVexGanttProjectFormat& format, QString& message) {
        return LoadPlan(*this, TKyrVexGanttCommandTexts::Load(fileName, {}),
                        TKyrVexGanttLoadCommand::TReplaces::TasksAndSettings,
                        [&](TKyrVexGanttProject& project) { return format.LoadFromFile(project, fileName, message); });
    });
}

bool TKyrVexCustomGanttChart::LoadTasksFromJSONStream(QIODevice& stream, QString* error)
{
    return WithJsonFormat(error, [&](TKyrVexGanttProjectFormat& format, QString& message) {
        return LoadPlan(*this, TKyrVexGanttCommandTexts::Load(FileNameOf(stream), QStringLiteral("a JSON project")),
                        TKyrVexGanttLoadCommand::TReplaces::TasksAndSettings,
                        [&](TKyrVexGanttProject& project) { return format.LoadFromStream(project, stream, message); });
    });
}

bool TKyrVexCustomGanttChart::SaveTasksToJSONFile(const QString& fileName, QString* error)
{
    const bool saved = WithJsonFormat(error, [&](TKyrVexGanttProjectFormat& format, QString& message) {
        return format.SaveToFile(*Project(), fileName, message);
    });
    // Only a successful save marks the history clean.
    if (saved)
        FUndoHistory->Stack().setClean();
    return saved;
}

bool TKyrVexCustomGanttChart::SaveTasksToJSONStream(QIODevice& stream, QString* error)
{
    return WithJsonFormat(error, [&](TKyrVexGanttProjectFormat& format, QString& message) {
        return format.SaveToStream(*Project(), stream, message);
    });
}

// ---------------------------------------------------------------- raisers

void TKyrVexCustomGanttChart::DoGanttTaskSelected(TKyrVexGanttTask* task)
{
    // The adapter learns of the selection before the handler runs.
    if (FAdapter)
        FAdapter->SelectTask(task);
    if (OnGanttTaskSelected)
        OnGanttTaskSelected(this, task);
}

void TKyrVexCustomGanttChart::DoGanttTaskChanged(TKyrVexGanttTask* task)
{
    if (OnGanttTaskChanged)
        OnGanttTaskChanged(this, task);
}

void TKyrVexCustomGanttChart::DoGanttTaskAdded(TKyrVexGanttTask* task)
{
    if (OnGanttTaskAdded)
        OnGanttTaskAdded(this, task);
}

void TKyrVexCustomGanttChart::DoGanttTaskDelete(TKyrVexGanttTask* task)
{
    if (OnGanttTaskDelete)
        OnGanttTaskDelete(this, task);
}

void TKyrVexCustomGanttChart::DoGanttProjectChanged()
{
    if (OnGanttProjectChanged)
        OnGanttProjectChanged(this);
}

// The handler may change add, and the caller reads it back afterwards.
void TKyrVexCustomGanttChart::DoAddGanttTaskListTask(TKyrVexGanttTask* task, bool& add)
{
    if (OnAddGanttTaskListTask)
        OnAddGanttTaskListTask(this, task, add);
}

// Both flags arrive with the caller's values and come back with any changes the handler made,
// which ShowTaskEditor then reads.
void TKyrVexCustomGanttChart::DoTaskEditorShow(TKyrVexGanttTask* task, bool& defaultEditor, bool& showLockedProperty)
{
    if (OnTaskEditorShow)
        OnTaskEditorShow(this, task, defaultEditor, showLockedProperty);
}

void TKyrVexCustomGanttChart::DoBeforeAddGanttTaskListColumn(const TKyrVexGanttTaskListColumnParams& params, bool& add)
{
    if (OnBeforeAddGanttTaskListColumn)
        OnBeforeAddGanttTaskListColumn(this, params, add);
}

void TKyrVexCustomGanttChart::DoAfterAddGanttTaskListColumn(const TKyrVexGanttTaskListColumnParams& params)
{
    if (OnAfterAddGanttTaskListColumn)
        OnAfterAddGanttTaskListColumn(this, params);
}
