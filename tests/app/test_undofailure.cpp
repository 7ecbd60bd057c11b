// An undo or redo whose writes the table refuses half way: the history takes the step back,
// so that the plan, the table and the stack's index are where they were, and reports it once.
#include "../adapters/databasefixture.h"
#include "undotesting.h"
#include "adapters/databaseconnection.h"
#include "adapters/errorreport.h"
#include "adapters/ganttchartdatabaseadapter.h"
#include "app/mainform.h"
#include "app/mainwindow.h"
#include "chart/ganttchart.h"
#include "chart/ganttcharttaskmover.h"
#include "chart/ganttundohistory.h"
#include "model/ganttproject.h"

#include <QApplication>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The main window on the engine's table of three tasks ("Task 1" with two sub-tasks), and a
// trigger that makes the table refuse one kind of write.
class UndoFailure : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TKyrVexMainForm form = TKyrVexMainForm::BuiltIn();
        form.Connection.Database = connectionText();
        Window = std::make_unique<TKyrVexMainWindow>(form);
        QApplication::processEvents();
        ASSERT_EQ(Project().TasksInDisplayOrder().size(), 3u);
    }

    void TearDown() override
    {
        Window.reset();
        DatabaseTest::TearDown();
    }

    // "UPDATE", "INSERT" or "DELETE" on the tasks table fails from now on.
    void Refuse(const QString& write) const
    {
        const std::unique_ptr<DatabaseConnection> other = connect();
        if (isSQLite()) {
            other->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON tasks BEGIN "
                                          "SELECT RAISE(ABORT, 'refused by the test'); END")
                               .arg(write));
            return;
        }
        other->execute(QStringLiteral("CREATE OR REPLACE FUNCTION refuse() RETURNS trigger AS $$ BEGIN "
                                      "RAISE EXCEPTION 'refused by the test'; END $$ LANGUAGE plpgsql"));
        other->execute(
            QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON tasks FOR EACH ROW EXECUTE FUNCTION refuse()").arg(write));
    }

    void Allow() const
    {
        connect()->execute(isSQLite() ? QStringLiteral("DROP TRIGGER refuse")
                                      : QStringLiteral("DROP TRIGGER refuse ON tasks"));
    }

    // Every record, key included.
    QStringList Table() const { return TasksTableRows(*connect()); }

    // The window's plan and the table once the adapter's re-reads after a refusal are done.
    void Settle() const
    {
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    TKyrVexGanttProject& Project() const { return *Window->Chart().Project(); }
    TKyrVexGanttUndoHistory& History() const { return Window->Chart().UndoHistory(); }
    TKyrVexGanttTask* TaskNamed(const char* name) const { return Project().GetTaskByTaskName(name); }

    QStringList Shown;
    const ErrorReport::ScopedHandler Errors{[this](const QString& message) { Shown << message; }};
    std::unique_ptr<TKyrVexMainWindow> Window;
};

} // namespace

TEST_P(UndoFailure, AnUpdateRefusedDuringAnUndoTakesTheUndoBack)
{
    const QStringList start = Table();
    TKyrVexGanttTask* task = TaskNamed("SubTask1");
    Window->Chart().TaskMover().MoveTask(*task, task->ScheduledStart() + 2);
    const QString entry = History().Stack().text(0);
    ASSERT_TRUE(entry.startsWith("Move 'SubTask1' to ")) << entry.toStdString();
    const QStringList moved = Table();
    ASSERT_NE(moved, start);
    const QByteArray plan = ProjectJson(Project());

    Refuse("UPDATE");
    EXPECT_FALSE(History().Undo());
    EXPECT_EQ(History().Stack().index(), 1);
    EXPECT_EQ(ProjectJson(Project()), plan);
    ASSERT_EQ(Shown.size(), 1) << Shown.join('\n').toStdString();
    EXPECT_EQ(Shown.front(), "Cannot undo \"" + entry + "\": Could not post to dataset. The plan was put back as it was.");
    Settle();
    EXPECT_EQ(Table(), moved);
    EXPECT_EQ(ProjectJson(Project()), plan) << "the table's copy read again is the same";

    Allow();
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Table(), start);
}

TEST_P(UndoFailure, AnInsertRefusedDuringTheUndoOfADeletionTakesTheUndoBack)
{
    ASSERT_TRUE(Window->Chart().DeleteTask(TaskNamed("SubTask2")));
    const QStringList deleted = Table();
    ASSERT_EQ(deleted.size(), 2);
    const QByteArray plan = ProjectJson(Project());

    Refuse("INSERT");
    EXPECT_FALSE(History().Undo());
    EXPECT_EQ(History().Stack().index(), 1);
    EXPECT_EQ(ProjectJson(Project()), plan);
    EXPECT_EQ(TaskNamed("SubTask2"), nullptr);
    ASSERT_EQ(Shown.size(), 1) << Shown.join('\n').toStdString();
    EXPECT_TRUE(Shown.front().startsWith("Cannot undo \"Delete 'SubTask2'\": ")) << Shown.front().toStdString();
    Settle();
    EXPECT_EQ(Table(), deleted);

    Allow();
    ASSERT_TRUE(History().Undo());
    EXPECT_NE(TaskNamed("SubTask2"), nullptr);
    EXPECT_EQ(Table().size(), 3);
}

// The table refuses the deletion as a whole and keeps every record; the adapter then reads it
// again (its rule after a refused deletion), which starts the history anew.
TEST_P(UndoFailure, ADeletionRefusedDuringARedoAddsNoRecordTwice)
{
    ASSERT_TRUE(Window->Chart().DeleteTask(TaskNamed("SubTask2")));
    ASSERT_TRUE(History().Undo());
    const QStringList restored = Table();
    ASSERT_EQ(restored.size(), 3);

    Refuse("DELETE");
    EXPECT_FALSE(History().Redo());
    EXPECT_EQ(History().Stack().index(), 0);
    EXPECT_NE(TaskNamed("SubTask2"), nullptr) << "the plan shows what the table kept";
    ASSERT_FALSE(Shown.isEmpty());
    EXPECT_TRUE(Shown.front().startsWith("Cannot redo \"Delete 'SubTask2'\": ")) << Shown.front().toStdString();
    Settle();
    EXPECT_EQ(Table(), restored);
    QStringList names;
    for (const TKyrVexGanttTask* task : Project().TasksInDisplayOrder())
        names << task->Name();
    EXPECT_EQ(names, (QStringList{"Task 1", "SubTask1", "SubTask2"}));
    EXPECT_EQ(History().Stack().count(), 0) << "the table read again starts the history anew";
}

// Outside an undo the refusal reaches the edit while the model's brackets close: it is
// reported and the program goes on. A refused change is read again from the table; a task the
// table refused to add stays in the plan and gets its record with a later write.
TEST_P(UndoFailure, AnOutlineEditTheTableRefusesIsReportedAndNothingIsLost)
{
    struct Case
    {
        const char* write;
        std::function<void(TKyrVexGanttChart&, TKyrVexGanttProject&)> edit;
        int added;
    };
    const Case cases[] = {
        {"UPDATE", [](auto& chart, auto& project) { chart.IndentTask(project.GetTaskByTaskName("SubTask2")); }, 0},
        {"UPDATE", [](auto& chart, auto& project) { chart.MoveTaskUp(project.GetTaskByTaskName("SubTask2")); }, 0},
        {"INSERT", [](auto& chart, auto& project) { chart.InsertTask(project.GetTaskByTaskName("Task 1"), 0); }, 1},
        {"INSERT",
         [](auto& chart, auto& project) {
             chart.CopyTasks({project.GetTaskByTaskName("SubTask1")});
             chart.PasteTasks(project.GetTaskByTaskName("SubTask1"));
         },
         1},
    };
    for (const Case& test : cases) {
        const QStringList table = Table();
        const std::size_t tasks = Project().TasksInDisplayOrder().size();
        Shown.clear();
        Refuse(test.write);
        test.edit(Window->Chart(), Project());
        Settle();
        ASSERT_FALSE(Shown.isEmpty()) << test.write << " refused in silence";
        // Told once by the chart, and by the adapter where a write group failed.
        EXPECT_LE(Shown.count("The edit could not be saved: Could not post to dataset."), 1);
        for (const QString& message : Shown)
            EXPECT_TRUE(message.endsWith("Could not post to dataset.")) << message.toStdString();
        EXPECT_EQ(Table(), table) << test.write;
        EXPECT_EQ(Project().TasksInDisplayOrder().size(), tasks + test.added) << test.write;
        Allow();
        Window->Adapter().SaveTasks();
        Settle();
        EXPECT_EQ(Table().size(), qsizetype(tasks + test.added)) << test.write;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, UndoFailure, ::testing::Values(DatabaseEngine::SQLite, DatabaseEngine::PostgreSQL),
                         engineName);
