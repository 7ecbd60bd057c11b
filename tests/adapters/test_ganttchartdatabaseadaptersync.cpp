// Two programs on one table: each sees the other's edits, inserts and deletes; a conflicting
// edit is refused and re-read; a program killed in the middle of a save changes nothing.
#include "adapterfixture.h"

#include <QProcess>

using enum TKyrVexGanttDurationType;

namespace {

// Two charts, a and b, on one table seeded with "Task 1" to "Task 3"; each test edits one and
// waits for the other to follow.
class DatabaseAdapterSync : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // With the base setup skipped or failed there is no database to seed.
        if (IsSkipped() || HasFatalFailure())
            return;
        tasksDatabase(3);
        a = std::make_unique<AdaptedChart>(connectionText());
        b = std::make_unique<AdaptedChart>(connectionText());
        // Both charts are open before the test body, so each starts from the same three tasks.
        a->open();
        b->open();
    }

    void TearDown() override
    {
        // The charts go before the base teardown, while their database still exists.
        a.reset();
        b.reset();
        DatabaseTest::TearDown();
    }

    // Waits until the other side shows `outline`.
    static bool shows(AdaptedChart& side, const QStringList& outline)
    {
        // A change from the other program arrives later, so the outline is polled for up to 3000
        // ms rather than compared once.
        return waitFor([&] { return side.outline() == outline; }, 3000);
    }

    std::unique_ptr<AdaptedChart> a;
    std::unique_ptr<AdaptedChart> b;
};

} // namespace

TEST_P(DatabaseAdapterSync, EditsInsertsAndDeletesReachTheOtherProgram)
{
    a->task("2")->SetName(QStringLiteral("Edited by A"));
    EXPECT_TRUE(shows(*b, {"1 Task 1", "2 Edited by A", "3 Task 3"})) << b->outline().join(", ").toStdString();

    a->project().AddTask(QStringLiteral("Added by A"), {}, 0, 1, gdtWorkDays, 0, nullptr);
    EXPECT_TRUE(shows(*b, {"1 Task 1", "2 Edited by A", "3 Task 3", "4 Added by A"}))
        << b->outline().join(", ").toStdString();

    // A delete made in b renumbers the remaining tasks in both charts and in the table.
    b->project().DeleteTask(b->task("1"));
    const QStringList afterDelete = {"1 Edited by A", "2 Task 3", "3 Added by A"};
    EXPECT_TRUE(shows(*a, afterDelete)) << a->outline().join(", ").toStdString();
    EXPECT_EQ(b->outline(), afterDelete);
    EXPECT_EQ(StoredOutline(connectionText()), QStringList({"1 Edited by A", "2 Task 3", "3 Added by A"}));
}

TEST_P(DatabaseAdapterSync, AChangeFromElsewhereLeavesTheSelectionWhereTheUserPutIt)
{
    b->chart->SelectTask(b->task("3"));
    a->task("1")->SetName(QStringLiteral("Renamed elsewhere"));
    ASSERT_TRUE(shows(*b, {"1 Renamed elsewhere", "2 Task 2", "3 Task 3"})) << b->outline().join(", ").toStdString();
    // Re-reading the renamed record leaves b's selection on task 3.
    EXPECT_EQ(b->chart->SelectedTask(), b->task("3"));

    a->project().AddTask(QStringLiteral("Added"), {}, 0, 1, gdtWorkDays, 0, nullptr); // b reloads
    ASSERT_TRUE(shows(*b, {"1 Renamed elsewhere", "2 Task 2", "3 Task 3", "4 Added"}));
    EXPECT_EQ(b->chart->SelectedTask(), b->task("3")) << "a reload keeps the selected task selected";
}

TEST_P(DatabaseAdapterSync, WithoutAWBSFieldARecordChangedElsewhereIsReadIntoItsOwnTask)
{
    // b reloads without a WBS field, so from here on it matches records to tasks by record, not by
    // WBS.
    b->adapter.Item()->WBS.clear();
    b->adapter.UpdateTasks();
    a->task("2")->SetName(QStringLiteral("Renamed"));
    EXPECT_TRUE(shows(*b, {"1 Task 1", "2 Renamed", "3 Task 3"})) << b->outline().join(", ").toStdString();
}

TEST_P(DatabaseAdapterSync, ReadTaskReadsTheTasksOwnRecordAgain)
{
    b->adapter.Item()->BeginUpdate(); // b does not hear of the change by itself
    a->task("3")->SetName(QStringLiteral("Changed"));
    // Waits 300 ms with nothing to wait for, giving the change time to arrive while b is not
    // listening.
    waitFor([] { return false; }, 300);
    b->adapter.Item()->EndUpdate();
    QStringList read;
    b->adapter.OnTaskRead = [&read](auto*, TKyrVexGanttTask* t) { read << t->Name(); };
    TKyrVexGanttTask* task = b->task("3");
    b->adapter.ReadTask(task);
    EXPECT_EQ(task->Name(), "Changed");
    // OnTaskRead fires twice for one ReadTask call, both times after the new name has been read.
    EXPECT_EQ(read, QStringList({"Changed", "Changed"})) << "once for the record, once at the end";
}

TEST_P(DatabaseAdapterSync, AnEditThatAnotherProgramChangedFirstIsRefusedAndReRead)
{
    a->task("2")->SetName(QStringLiteral("A was first"));
    // b has not heard of it yet: its write is guarded by the value it read, so it is refused.
    try {
        // b's write is guarded by the name it read, which a has since changed, so the post is
        // refused and throws.
        b->task("2")->SetName(QStringLiteral("B overwrites"));
        FAIL() << "the conflicting edit was accepted";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.message(), "Could not post to dataset.");
    }
    EXPECT_EQ(b->set.state(), DataSet::State::Browse);
    EXPECT_FALSE(b->adapter.Item()->IsUpdating());

    const QStringList expected = {"1 Task 1", "2 A was first", "3 Task 3"};
    // After the refusal b re-reads the record and shows a's name.
    EXPECT_TRUE(shows(*b, expected)) << b->outline().join(", ").toStdString();
    EXPECT_EQ(a->outline(), expected);
    EXPECT_EQ(StoredOutline(connectionText()), expected);

    // Having re-read the record, b's next edit is accepted and reaches a.
    b->task("2")->SetName(QStringLiteral("B after re-reading"));
    EXPECT_TRUE(shows(*a, {"1 Task 1", "2 B after re-reading", "3 Task 3"})) << a->outline().join(", ").toStdString();
}

TEST_P(DatabaseAdapterSync, WhileATaskEditorIsOpenChangesFromElsewhereWaitForItToClose)
{
    // A reload under the dialog would free the task it edits, and a re-read would be undone
    // by its Cancel: both wait until it closes.
    const QStringList before = {"1 Task 1", "2 Task 2", "3 Task 3"};
    // The editor changes a rename and a delete in a, then waits 800 ms; b must not reload under
    // it, and task 2 must still be the task being edited.
    b->chart->DefaultTaskEditor = [&](TKyrVexCustomGanttChart&, TKyrVexGanttTask& task, bool) {
        a->task("2")->SetName(QStringLiteral("Renamed elsewhere"));
        a->project().DeleteTask(a->task("3"));
        waitFor([] { return false; }, 800); // the other program is heard within ~150 ms
        EXPECT_EQ(b->outline(), before);
        EXPECT_EQ(b->task("2"), &task);
    };
    b->chart->ShowTaskEditor(b->task("2"));
    // Once the editor has returned, b takes in both changes.
    EXPECT_TRUE(shows(*b, {"1 Task 1", "2 Renamed elsewhere"})) << b->outline().join(", ").toStdString();
}

TEST_P(DatabaseAdapterSync, AProgramKilledInTheMiddleOfASaveChangesNothing)
{
    // Both charts are released so that only the child program works on the table.
    a.reset();
    b.reset();
    const QStringList before = StoredOutline(connectionText());
    // Runs the save program as a child on the same connection and kills it in the middle of its
    // save.
    killChildOncePosted(QStringLiteral(KYRVEX_ADAPTER_SAVE_CHILD), {connectionText()}, 2);

    // The table reads exactly as it did before the child started.
    EXPECT_EQ(StoredOutline(connectionText()), before);
}

INSTANTIATE_TEST_SUITE_P(Engines, DatabaseAdapterSync,
                         ::testing::Values(DatabaseEngine::SQLite, DatabaseEngine::PostgreSQL), engineName);
