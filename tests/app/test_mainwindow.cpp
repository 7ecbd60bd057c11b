// The main window comes to life in its order on a tasks table, keeps its chart where the form
// puts it, and shows database errors to the user instead of failing.
#include "../adapters/databasefixture.h"
#include "adapters/databaseconnection.h"
#include "adapters/databaseerror.h"
#include "adapters/dataset.h"
#include "adapters/errorreport.h"
#include "adapters/ganttchartdatabaseadapter.h"
#include "app/application.h"
#include "app/loadprogress.h"
#include "app/mainwindow.h"
#include "app/tasksdatabase.h"
#include "app/windowcommand.h"
#include "chart/ganttchart.h"
#include "chart/ganttchartpainter.h"
#include "chart/ganttcharttasklist.h"
#include "chart/ganttcharttaskmover.h"
#include "model/ganttproject.h"

#include <QTest>
#include <QUndoStack>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

// The built-in form pointed at the given database, so each test works on its own file or on the
// engine fixture's connection.
TKyrVexMainForm FormOn(const QString& database)
{
    TKyrVexMainForm form = TKyrVexMainForm::BuiltIn();
    form.Connection.Database = database;
    return form;
}

} // namespace

TEST(MainWindow, StartsInOrderAndANewDatabaseGetsTheDefaultTasksOnce)
{
    QTemporaryDir dir;
    const QString database = dir.filePath("tasks.sqlite");
    {
        // The window records its startup steps; the chart is loaded before the connection and the
        // table are opened.
        TKyrVexMainWindow window(FormOn(database));
        const QStringList expected{"chart",        "default project",   "adapter",     "data source", "table",
                                   "linked",       "chart loaded",      "connection opened", "table opened"};
        EXPECT_EQ(window.StartupSteps(), expected);
        EXPECT_EQ(window.windowTitle(), "Form1");
        EXPECT_TRUE(window.Table().isActive());
        // A database without a tasks table gets one with three default tasks: "Task 1", then
        // "SubTask1" with a duration of 3d, and one more.
        ASSERT_EQ(window.Table().recordCount(), 3);
        window.Table().first();
        EXPECT_EQ(window.Table().fieldByName(u"WBS")->asString(), "1");
        EXPECT_EQ(window.Table().fieldByName(u"TaskName")->asString(), "Task 1");
        window.Table().next();
        EXPECT_EQ(window.Table().fieldByName(u"TaskName")->asString(), "SubTask1");
        EXPECT_EQ(window.Table().fieldByName(u"Duration")->asString(), "3d");
    }
    // The second start reads the same table; nothing is added.
    TKyrVexMainWindow again(FormOn(database));
    EXPECT_EQ(again.Table().recordCount(), 3);
}

TEST(MainWindow, TheChartKeepsItsPlaceUnlessTheFormDocksIt)
{
    QTemporaryDir dir;
    TKyrVexMainWindow window(FormOn(dir.filePath("tasks.sqlite")));
    window.show();
    // The window is made larger than the form's client area; without Align the chart keeps the
    // form's Left, Top, Width and Height.
    window.resize(1400, 900);
    QApplication::processEvents();
    EXPECT_EQ(window.Chart().geometry(), QRect(248, 128, 750, 400));

    TKyrVexMainForm form = FormOn(dir.filePath("tasks.sqlite"));
    // With alClient the chart follows the window and fills its whole rect after the resize.
    form.Chart.Align = alClient;
    TKyrVexMainWindow docked(form);
    docked.show();
    docked.resize(1200, 700);
    QApplication::processEvents();
    EXPECT_EQ(docked.Chart().geometry(), docked.rect());
}

TEST(MainWindow, TheDefaultDatabaseIsAFileInTheUsersDataFolder)
{
    // In Qt's test mode AppDataLocation points at a test folder, so the call does not touch the
    // real user's folder.
    QStandardPaths::setTestModeEnabled(true);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    EXPECT_EQ(KyrVexConnectionText(QString()), "sqlite:" + folder + "/tasks.sqlite");
    // The folder exists after the call, so working out the connection text also creates it.
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Test mode is turned off so later tests use the normal locations.
    QStandardPaths::setTestModeEnabled(false);
    // A PostgreSQL URL is passed through unchanged; a plain path gets the "sqlite:" prefix.
    EXPECT_EQ(KyrVexConnectionText("postgresql://u@h:5432/db"), "postgresql://u@h:5432/db");
    EXPECT_EQ(KyrVexConnectionText("/data/plan.sqlite"), "sqlite:/data/plan.sqlite");
}

TEST(MainWindow, ADatabaseThatCannotBeOpenedIsShownNamedAndEndsWithCodeOne)
{
    QTemporaryDir dir;
    const QString notSQLite = dir.filePath("notes.sqlite");
    QFile text(notSQLite);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' are not a SQLite database; the second case has a folder that does not
    // exist.
    text.write(QByteArray(4096, 'x'));
    text.close();
    for (const QString& database : {notSQLite, dir.filePath("missing-folder/tasks.sqlite")}) {
        QStringList shown;
        // Each failure is shown through the given sink exactly once, names the database, ends the
        // run with code 1, and leaves no visible top-level window.
        const int code = KyrVexRunMainWindow(FormOn(database), [&shown](const QString& message) { shown << message; });
        EXPECT_EQ(code, 1) << database.toStdString();
        ASSERT_EQ(shown.size(), 1) << database.toStdString();
        EXPECT_TRUE(shown.first().contains(database)) << shown.first().toStdString();
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
                    std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
                                 [](const QWidget* w) { return w->isVisible(); }));
    }
}

TEST(MainWindow, AFormNamingAnotherTableMakesNoTable)
{
    QTemporaryDir dir;
    const QString database = dir.filePath("tasks.sqlite");
    TKyrVexMainForm form = FormOn(database);
    // A form naming a table other than tasks fails with "Table 'plan' not found", and no tasks
    // table is created either, so the window creates only the table it was asked for.
    form.Connection.TableName = "plan";
    QStringList shown;
    EXPECT_EQ(KyrVexRunMainWindow(form, [&shown](const QString& message) { shown << message; }), 1);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains("Table 'plan' not found")) << shown.first().toStdString();
    DatabaseConnection connection("sqlite:" + database);
    EXPECT_FALSE(connection.hasTable("tasks"));
}

TEST(MainWindow, ErrorsMetWhileRunningReachTheUser)
{
    QTemporaryDir dir;
    QStringList shown;
    // The zero-delay timer fires once the run's event loop starts: it reports an error the way
    // running code does, then closes every window so the run returns.
    QTimer::singleShot(0, [] {
        ErrorReport::report("Could not post to dataset.");
        for (QWidget* widget : QApplication::topLevelWidgets())
            widget->close();
    });
    const int code =
        KyrVexRunMainWindow(FormOn(dir.filePath("tasks.sqlite")), [&shown](const QString& message) { shown << message; });
    // The reported error reaches the sink, yet the run ends with 0, because errors met while
    // running are shown, not fatal.
    EXPECT_EQ(code, 0);
    EXPECT_EQ(shown, QStringList{"Could not post to dataset."});
}

TEST(MainWindow, AnErrorRaisedWhileAnEventIsHandledIsReportedNotPropagated)
{
    QStringList shown;
    // The scoped handler receives reports only while it lives, so nothing leaks into other tests.
    const ErrorReport::ScopedHandler errors([&shown](const QString& message) { shown << message; });
    // A DatabaseError and a std::runtime_error thrown inside ReportingErrors are both caught, give
    // true and pass their messages to the handler; a call that returns false without throwing
    // gives false and shows nothing.
    EXPECT_TRUE(TKyrVexApplication::ReportingErrors([]() -> bool { throw DatabaseError("Could not post to dataset."); }));
    EXPECT_TRUE(TKyrVexApplication::ReportingErrors([]() -> bool { throw std::runtime_error("out of range"); }));
    EXPECT_FALSE(TKyrVexApplication::ReportingErrors([] { return false; }));
    EXPECT_EQ(shown, (QStringList{"Could not post to dataset.", "out of range"}));
}

// The window on each engine, on a fresh database of the engine's test fixture.
class MainWindowOnEngines : public DatabaseTest
{
};

// The whole road: a bar dragged with the mouse and a name typed in the editor reach the table,
// and the next start reads them back.
TEST_P(MainWindowOnEngines, AnEditMadeInTheChartIsThereAfterARestart)
{
    // connectionText() comes from the engine's fixture, so the same test runs against SQLite and
    // PostgreSQL.
    const TKyrVexMainForm form = FormOn(connectionText());
    // The dragged start is kept outside the block to be compared after the restart.
    TDateTime dragged = 0;
    {
        TKyrVexMainWindow window(form);
        window.show();
        QApplication::processEvents();
        TKyrVexGanttChart& chart = window.Chart();
        ASSERT_EQ(chart.Project()->TasksInDisplayOrder().size(), 3u);
        TKyrVexGanttTask* subTask1 = chart.Project()->TasksInDisplayOrder().at(1);
        TKyrVexGanttTask* subTask2 = chart.Project()->TasksInDisplayOrder().at(2);

        // The task editor stands in for the user's typing; the key press is the user's.
        chart.DefaultTaskEditor = [](TKyrVexCustomGanttChart&, TKyrVexGanttTask& task, bool) {
            task.SetName("Foundations");
            task.PlannedDuration().SetValue(5);
        };
        chart.SelectTask(subTask1);
        // F2 on the timeline opens the editor for the selected task, which is SubTask1.
        QTest::keyClick(chart.Timeline(), Qt::Key_F2);

        // The first click selects the bar; a press on the selected bar grabs it.
        TKyrVexGanttTimeline& timeline = *chart.Timeline();
        // The centre is worked out again before each use, since selecting the bar can change what
        // is painted and where.
        const auto barCentre = [&] {
            (void)window.grab(); // on screen the selection is painted, and laid out, before the next press
            return timeline.Items()[chart.GetRowByTask(subTask2)]->GetFirstRect().center().toPoint();
        };
        QTest::mouseClick(&timeline, Qt::LeftButton, {}, barCentre());
        ASSERT_EQ(chart.SelectedTask(), subTask2);
        const QPoint grip = barCentre();
        ASSERT_TRUE(timeline.rect().contains(grip));
        // Press, three moves of 20 pixels to the right, then release 60 pixels from the press
        // point.
        QTest::mousePress(&timeline, Qt::LeftButton, {}, grip);
        for (int step = 1; step <= 3; ++step)
            QTest::mouseMove(&timeline, grip + QPoint(step * 20, 0));
        QTest::mouseRelease(&timeline, Qt::LeftButton, {}, grip + QPoint(60, 0));
        dragged = subTask2->PlannedStart();
        ASSERT_GT(dragged, 45377.5) << "the drag moved the task later";

        // A task added while the program runs gets its record too.
        chart.Project()->AddTask("Roof", QString(), 45380.5, 2, TKyrVexGanttDurationType::gdtWorkDays, 0, nullptr);
    }
    // The first window was destroyed at the end of the block; this one reads everything back from
    // the same database.
    TKyrVexMainWindow again(form);
    const std::vector<TKyrVexGanttTask*> tasks = again.Chart().Project()->TasksInDisplayOrder();
    ASSERT_EQ(tasks.size(), 4u);
    EXPECT_EQ(tasks.at(0)->Name(), "Task 1");
    EXPECT_EQ(tasks.at(1)->Name(), "Foundations");
    EXPECT_EQ(tasks.at(1)->PlannedDuration().Value(), 5);
    // The edited task keeps its WBS 1.1.
    EXPECT_EQ(tasks.at(1)->WBS(), "1.1");
    // 1.0 / 86400000 is one millisecond in TDateTime's unit of days.
    EXPECT_NEAR(tasks.at(2)->PlannedStart(), dragged, 1.0 / 86400000) << "to the millisecond";
    EXPECT_EQ(tasks.at(3)->Name(), "Roof");
    // Roof is added at the top level after Task 1, so it gets WBS 2.
    EXPECT_EQ(tasks.at(3)->WBS(), "2");
}

TEST_P(MainWindowOnEngines, AnotherProgramsDatabaseIsRefusedAndGetsNoTable)
{
    // A table left by another program makes the database count as someone else's: the run fails
    // naming the connection and the missing tasks table, and the tasks table is not created.
    connect()->execute("CREATE TABLE other (x INTEGER)");
    QStringList shown;
    const int code = KyrVexRunMainWindow(FormOn(connectionText()), [&shown](const QString& message) { shown << message; });
    EXPECT_EQ(code, 1);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(connectionText())) << shown.first().toStdString();
    EXPECT_TRUE(shown.first().contains("Table 'tasks' not found")) << shown.first().toStdString();
    EXPECT_FALSE(connect()->hasTable("tasks"));
}

// Each TEST_P runs once per engine; engineName gives the instances their names.
INSTANTIATE_TEST_SUITE_P(Engines, MainWindowOnEngines,
                         ::testing::Values(DatabaseEngine::SQLite, DatabaseEngine::PostgreSQL), engineName);

TEST(MainWindow, AnEmptyTableReplacesTheSampleTasks)
{
    QTemporaryDir dir;
    const QString database = dir.filePath("tasks.sqlite");
    {
        // An empty tasks table made beforehand is taken as the plan, so no default tasks are added
        // and the chart is empty.
        DatabaseConnection connection("sqlite:" + database);
        connection.ensureTasksTable();
    }
    TKyrVexMainWindow window(FormOn(database));
    EXPECT_EQ(window.Table().recordCount(), 0);
    EXPECT_EQ(window.Chart().Project()->TasksInDisplayOrder().size(), 0u);
}

TEST(MainWindow, ALongLoadShowsItsProgressAndAShortOneShowsNothing)
{
    QTemporaryDir dir;
    const QString database = dir.filePath("tasks.sqlite");
    constexpr int Records = 500;
    {
        DatabaseConnection connection("sqlite:" + database);
        connection.ensureTasksTable();
        // A recursive CTE inserts the 500 rows in one statement, each with a one-day duration.
        connection.execute(QStringLiteral("INSERT INTO tasks (\"WBS\", \"TaskName\", \"Duration\") "
                                          "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1) "
                                          "SELECT i, 'Task ' || i, '1d' FROM s")
                               .arg(Records));
    }
    TKyrVexMainWindow window(FormOn(database));
    window.show();
    TKyrVexLoadProgress& progress = window.LoadProgress();
    TKyrVexGanttChartDatabaseAdapter& adapter = window.Adapter();
    // No dialog exists before a load.
    EXPECT_EQ(progress.Dialog(), nullptr);

    bool shown = false;
    // The flag records whether a dialog existed at any read; with the default delay a load this
    // short never shows one.
    adapter.OnTaskRead = [&](auto*, auto*) { shown = shown || progress.Dialog(); };
    adapter.LoadTasks();
    EXPECT_FALSE(shown) << "a load of a few milliseconds shows nothing";

    // The same load as if it were slow; a reload asked for meanwhile waits for it.
    progress.SetShowAfter(0);
    struct Seen {
        bool Visible = false;
        QString Label;
        int Maximum = 0;
        int Value = 0;
    } reading, drawing;
    const auto look = [&progress](Seen& seen) {
        if (const QProgressDialog* dialog = progress.Dialog())
            seen = {dialog->isVisible(), dialog->labelText(), dialog->maximum(), dialog->value()};
    };
    bool reloadAsked = false;
    int loads = 0;
    // The first read queues one reload; std::exchange sets the flag and returns its old value, so
    // only one is queued, and it can run only from the event loop, after this load returns.
    adapter.OnTaskRead = [&](auto*, auto*) {
        look(reading);
        if (!std::exchange(reloadAsked, true))
            QTimer::singleShot(0, &adapter, [&adapter] { adapter.LoadTasks(); });
    };
    // The first completed load saves a picture of the dialog while it is still up.
    adapter.OnTasksLoaded = [&](auto*) {
        look(drawing);
        if (loads++ == 0 && progress.Dialog())
            progress.Dialog()->grab().save(QStringLiteral(KYRVEX_TEST_OUTPUT_DIR "/load_progress.png"));
    };
    adapter.LoadTasks();
    EXPECT_TRUE(reading.Visible);
    EXPECT_EQ(reading.Label, "Loading the tasks of table \"tasks\"...");
    // While reading, the maximum is the record count, and by the last read the value has reached
    // it.
    EXPECT_EQ(reading.Maximum, Records);
    EXPECT_EQ(reading.Value, Records);
    EXPECT_EQ(drawing.Label, QString("Drawing the chart of %1 tasks...").arg(Records));
    // While drawing, the label gives the task count.
    EXPECT_EQ(drawing.Maximum, 0) << "a busy bar while the chart is laid out";
    EXPECT_EQ(progress.Dialog(), nullptr) << "gone when the load ends";
    EXPECT_EQ(window.Chart().Project()->TasksInDisplayOrder().size(), std::size_t(Records));
    EXPECT_EQ(loads, 1);

    // processEvents runs the queued reload; afterwards the chart still has 500 tasks, so a reload
    // replaces the tasks instead of adding to them.
    QApplication::processEvents();
    EXPECT_EQ(loads, 2) << "the reload asked for during the load ran after it";
    EXPECT_EQ(window.Chart().Project()->TasksInDisplayOrder().size(), std::size_t(Records));
}

TEST(MainWindow, TheWindowShowsTheTablesTasksInTheChart)
{
    QTemporaryDir dir;
    const QString database = dir.filePath("tasks.sqlite");
    {
        // Another plan than the sample one, so that what is drawn can only come from the table.
        DatabaseConnection connection("sqlite:" + database);
        connection.ensureTasksTable();
        // A plan unlike the default one; the first row's start is a null QVariant, and it is the
        // parent of the next two.
        const QVariantList rows[] = {{"1", "Site", QVariant(), "1s"},
                                     {"1.1", "Excavation", "2024-03-20 08:00:00.000", "3d"},
                                     {"1.2", "Concrete", "2024-03-26 12:00:00.000", "2d"},
                                     {"2", "Handover", "2024-03-29 08:00:00.000", "1d"}};
        for (const QVariantList& row : rows)
            connection.execute("INSERT INTO tasks (\"WBS\", \"TaskName\", \"PlannedStart\", \"Duration\") VALUES (?, ?, ?, ?)",
                               row);
    }
    TKyrVexMainWindow window(FormOn(database));
    TKyrVexGanttChart& chart = window.Chart();
    QStringList drawn;
    // The hook runs for each bar drawn; bars may be painted more than once, so duplicates are
    // removed below.
    chart.Painter().OnAfterDrawGanttTimeLineItem = [&drawn](auto*, auto&, TKyrVexGanttTask* task, const auto&) {
        drawn << task->Name();
    };
    window.show();
    QApplication::processEvents();
    const QImage image = window.grab().toImage();
    ASSERT_TRUE(image.save(QStringLiteral(KYRVEX_TEST_OUTPUT_DIR "/main_window.png")));

    drawn.removeDuplicates();
    drawn.sort();
    EXPECT_EQ(drawn, (QStringList{"Concrete", "Excavation", "Handover", "Site"}));
    QStringList listed;
    for (int row = 0; row < chart.TaskList()->GetVisibleRowCount(); ++row)
        listed << chart.TaskList()->GetVisibleVirtualNodeAt(row)->GetText(1);
    // Column 1 of the task list shows the names in display order, whereas the drawn names were
    // sorted.
    EXPECT_EQ(listed, (QStringList{"Site", "Excavation", "Concrete", "Handover"}));
    // The parent spans its sub-tasks.
    const std::vector<TKyrVexGanttTask*> tasks = chart.Project()->TasksInDisplayOrder();
    // The parent Site starts with Excavation and ends with Concrete.
    EXPECT_DOUBLE_EQ(tasks.at(0)->ScheduledStart(), tasks.at(1)->ScheduledStart());
    EXPECT_DOUBLE_EQ(tasks.at(0)->ScheduledEnd(), tasks.at(2)->ScheduledEnd());
    // The chart sits at its place on the window's button face.
    EXPECT_EQ(image.size(), QSize(1025, 663));
    EXPECT_EQ(image.pixelColor(10, 10), window.palette().color(QPalette::Button));
    EXPECT_NE(image.pixelColor(248 + 375, 128 + 200), window.palette().color(QPalette::Button));
}

// Ctrl+Z and Ctrl+Y work the chart's history from anywhere in the window, the context menu
// names what they would do, and every step is written, so the history stays clean.
TEST(MainWindow, CtrlZUndoesTheLastEditCtrlYRedoesItAndTheMenuNamesIt)
{
    QTemporaryDir dir;
    TKyrVexMainWindow window(FormOn(dir.filePath("tasks.sqlite")));
    window.show();
    // The window is made active so the keyboard shortcuts reach it.
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    TKyrVexGanttChart& chart = window.Chart();
    TKyrVexGanttTask* task = chart.Project()->TasksInDisplayOrder().at(1);
    const QString name = task->Name();
    chart.DefaultTaskEditor = [](TKyrVexCustomGanttChart&, TKyrVexGanttTask& edited, bool) {
        edited.SetName("Foundations");
    };
    // ShowTaskEditor runs DefaultTaskEditor, and the change goes onto the chart's undo stack,
    // whose text the menu shows.
    chart.ShowTaskEditor(task);
    ASSERT_EQ(task->Name(), "Foundations");
    // Each action's text gets " (off)" when the action is disabled; separators have empty texts.
    const QStringList menu = [&] {
        QStringList texts;
        for (const QAction* action : window.ContextMenu().actions())
            texts << action->text() + (action->isEnabled() ? "" : " (off)");
        return texts;
    }();
    EXPECT_EQ(menu, (QStringList{"Undo Edit 'Foundations'", "Redo (off)", "", "Insert Task", "Insert Sub-task",
                                 "Delete Task", "", "Indent", "Outdent", "Move Up", "Move Down", "", "Cut", "Copy",
                                 "Paste"}));
    // The name cell is edited in place; the dates are not.
    const TKyrVexGanttListColumns& columns = chart.TaskList()->Columns();
    // Only the taskname column is edited in place with tcetEdit; every other column is not.
    for (int i = 0; i < columns.Count(); ++i)
        EXPECT_EQ(columns.Items(i)->EditorType() == TKyrVexGanttListColumnEditorType::tcetEdit,
                  columns.Items(i)->Name() == "taskname")
            << columns.Items(i)->Name().toStdString();
    window.ContextMenu().adjustSize();
    EXPECT_TRUE(window.ContextMenu().grab().save(QStringLiteral(KYRVEX_TEST_OUTPUT_DIR "/undo_menu.png")));
    EXPECT_TRUE(chart.UndoStack()->isClean()) << "the table has it already";

    // Ctrl+Z on the timeline restores the name, and the table row, found by the task's DBKey in
    // Id, holds the old name too.
    QTest::keyClick(chart.Timeline(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(task->Name(), name);
    ASSERT_TRUE(window.Table().locate(u"Id", task->DBKey()));
    EXPECT_EQ(window.Table().fieldByName(u"TaskName")->asString(), name) << "written back";
    // Ctrl+Y on the task list redoes, so the shortcuts work from either part of the chart.
    QTest::keyClick(chart.TaskList(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(task->Name(), "Foundations");
    // After the redo there is nothing left to redo, and the Shift variant must not undo either.
    QTest::keyClick(chart.Timeline(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(task->Name(), "Foundations") << "nothing more to redo";
    // The task mover uses the window's context menu as its popup.
    EXPECT_EQ(chart.TaskMover().PopupMenu(), &window.ContextMenu());
}
