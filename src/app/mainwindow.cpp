#include "app/mainwindow.h"

#include "adapters/dataset.h"
#include "adapters/errorreport.h"
#include "adapters/datasource.h"
#include "adapters/ganttchartdatabaseadapter.h"
#include "adapters/ganttchartdatabaseadapteritemsource.h"
#include "app/defaultproject.h"
#include "app/loadprogress.h"
#include "app/progressreportingadapter.h"
#include "app/tasksdatabase.h"
#include "chart/ganttchart.h"
#include "chart/ganttcharttaskactions.h"
#include "chart/ganttcharttaskmover.h"
#include "chart/ganttcharttasklist.h"
#include "chart/ganttloadcommand.h"
#include "chart/ganttundohistory.h"
#include "model/ganttproject.h"

#include <QAction>
#include <QMenu>
#include <QPalette>
#include <QUndoStack>

#include <algorithm>
#include <utility>

TKyrVexMainWindow::TKyrVexMainWindow(const TKyrVexMainForm& form, QWidget* parent)
    : QWidget(parent), FForm(form)
{
    CreateComponents();
    LinkComponents();
    StartComponents();
}

TKyrVexMainWindow::~TKyrVexMainWindow()
{
    // The adapter lets go of chart and table first, so closing the table empties no project;
    // the table goes before its connection and source; the chart (a child) goes last.
    FAdapter.reset();
    FTable.reset();
    FDataSource.reset();
    FConnection.reset();
}

void TKyrVexMainWindow::CreateComponents()
{
    const TKyrVexMainFormWindow& window = FForm.Window;
    setWindowTitle(window.Caption);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    move(window.Left, window.Top);
    if (window.ClientWidth > 0 && window.ClientHeight > 0)
        resize(window.ClientWidth, window.ClientHeight);

    FChart = new TKyrVexGanttChart(this);
    FChart->setObjectName(QStringLiteral("KyrVexGanttChart1"));
    FForm.ApplyTo(*FChart);
    FStartupSteps << QStringLiteral("chart");
    KyrVexFillDefaultProject(*FChart->Project());
    FStartupSteps << QStringLiteral("default project");

    // Active already, but with no chart yet it loads nothing.
    FLoadProgress = std::make_unique<TKyrVexLoadProgress>(*this);
    FAdapter = std::make_unique<TKyrVexProgressReportingAdapter>(*FLoadProgress);
    FAdapter->setObjectName(QStringLiteral("KyrVexGanttChartDatabaseAdapter1"));
    FForm.ApplyTo(*FAdapter);
    FAdapter->SetActive(FForm.Adapter.Active);
    FStartupSteps << QStringLiteral("adapter");

    FDataSource = std::make_unique<DataSource>();
    FTable = std::make_unique<DataSet>();
    FTable->setTableName(FForm.Connection.TableName);
    FTable->setKeyFieldName(FForm.Connection.IndexFieldName);
    FStartupSteps << QStringLiteral("data source") << QStringLiteral("table");
}

void TKyrVexMainWindow::LinkComponents()
{
    FChart->SetAdapter(FAdapter.get());
    FAdapter->Item()->SetDataSource(FDataSource.get());
    FDataSource->setDataSet(FTable.get());
    CreateUndoActions();
    CreateTaskEditing();
    FStartupSteps << QStringLiteral("linked");
}

void TKyrVexMainWindow::CreateUndoActions()
{
    TKyrVexGanttUndoHistory& history = FChart->UndoHistory();
    FUndoAction = history.CreateUndoAction(this);
    FUndoAction->setShortcut(QKeySequence::Undo);
    FRedoAction = history.CreateRedoAction(this);
    FRedoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction* action : {FUndoAction, FRedoAction}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    FContextMenu = new QMenu(this);
    FContextMenu->addAction(FUndoAction);
    FContextMenu->addAction(FRedoAction);
    FChart->TaskMover().SetPopupMenu(FContextMenu);
    FChart->TaskMover().SetItemPopupMenu(FContextMenu);
    history.OnRefused = [](const QString& message) { ErrorReport::report(message); };
    // A write group's failure is told through the error report (its end cannot raise):
    // during an undo or redo it is the step's, which the history then takes back.
    history.OnStepBegin = [this, &history] {
        FStepErrors.emplace([&history](const QString& message) { history.StepFailed(message); });
    };
    history.OnStepEnd = [this] { FStepErrors.reset(); };
    // What the adapter writes at once is saved: the history is clean after every step that
    // reached the table. A load reaches the chart alone and leaves the mark where it was.
    QUndoStack& stack = history.Stack();
    connect(&stack, &QUndoStack::indexChanged, this, [this, &stack, last = stack.index()](int index) mutable {
        const int previous = std::exchange(last, index);
        // Undone or done, the step is the entry between the two; merged, the entry below.
        const QUndoCommand* step = stack.command(index == previous ? index - 1 : std::min(index, previous));
        if (FAdapter && FAdapter->Active() && !FAdapter->ManualSaveToDataBase() &&
            !dynamic_cast<const TKyrVexGanttLoadCommand*>(step))
            stack.setClean();
    });
}

void TKyrVexMainWindow::CreateTaskEditing()
{
    FTaskActions = new TKyrVexGanttChartTaskActions(*FChart, this);
    FTaskActions->AddTo(*FContextMenu);
    FTaskActions->OnRefused = [](const QString& message) { ErrorReport::report(message); };
    TKyrVexCustomGanttList& list = *FChart->TaskList();
    list.Interaction().SetReorder(true);
    // The cells whose text the chart takes back into the task get an edit box.
    FChart->OnAfterAddGanttTaskListColumn = [&list](TKyrVexCustomGanttChart*,
                                                    const TKyrVexGanttTaskListColumnParams& params) {
        using enum TKyrVexGanttTaskCellKind;
        const TKyrVexGanttTaskCellKind kind = TKyrVexGanttTaskCellText::Resolve(params.Name);
        if (kind == Name || kind == Description || kind == Progress)
            list.Columns().Items(list.Columns().Count() - 1)->SetEditorType(TKyrVexGanttListColumnEditorType::tcetEdit);
    };
}

void TKyrVexMainWindow::StartComponents()
{
    FChart->UpdateGanttChart();
    FStartupSteps << QStringLiteral("chart loaded");

    FConnection = std::make_unique<DatabaseConnection>(KyrVexConnectionText(FForm.Connection.Database));
    FStartupSteps << QStringLiteral("connection opened");
    FTable->setConnection(FConnection.get());
    OpenTable();
    FStartupSteps << QStringLiteral("table opened");
}

void TKyrVexMainWindow::OpenTable()
{
    KyrVexPrepareTasksTable(*FConnection, FForm.Connection.TableName);
    const TKyrVexLoadProgress::TScope progress(*FLoadProgress, FForm.Connection.TableName);
    FTable->open();
}
