// The database adapter on a real table: loading, writing back, the fixed faults and the
// guards, on SQLite and PostgreSQL.
#include "adapterfixture.h"

#include "chart/gantttasktexts.h"
#include "model/gantttaskdependency.h"

#include <QRegularExpression>

using enum TKyrVexGanttDurationType;
using enum TKyrVexGanttTaskDependencyType;

namespace {

// Fixture for the single-program tests; each test builds its own table through table() or
// tasksDatabase() and opens one chart through side(), and runs once per engine listed at the end
// of the file.
class DatabaseAdapter : public DatabaseTest
{
protected:
    // The tasks table holding the given rows: WBS, name, duration, dependencies.
    void table(const std::vector<std::array<const char*, 4>>& rows)
    {
        // Starts from an empty tasks table, so the rows below are its only records and their
        // generated keys follow insert order: the third row gets key 3.
        tasksDatabase(0);
        // Rows go in exactly as given, so a test can store records out of WBS order; a null
        // dependencies entry is written as a NULL value rather than as text.
        for (const auto& [wbs, name, duration, dependencies] : rows)
            m_connection->execute(QStringLiteral("INSERT INTO \"tasks\" (\"WBS\", \"TaskName\", \"Duration\", "
                                                 "\"Dependencies\") VALUES (?, ?, ?, ?)"),
                                  {QString::fromUtf8(wbs), QString::fromUtf8(name), QString::fromUtf8(duration),
                                   dependencies ? QVariant(QString::fromUtf8(dependencies)) : QVariant()});
    }

    // Replaces any chart made earlier in the test and returns it; with mapAll false the caller
    // names the fields itself, as the duration and key tests do. The reference stays valid until
    // the next call or teardown.
    AdaptedChart& side(bool mapAll = true)
    {
        m_side = std::make_unique<AdaptedChart>(connectionText(), mapAll);
        return *m_side;
    }

    void TearDown() override
    {
        // The chart goes first, while the database it was opened on still exists.
        m_side.reset();
        DatabaseTest::TearDown();
    }

    std::unique_ptr<AdaptedChart> m_side;
};

// Dependency types in index order; an empty vector means the task kept no links.
std::vector<TKyrVexGanttTaskDependencyType> DependencyTypes(const TKyrVexGanttTask& task)
{
    std::vector<TKyrVexGanttTaskDependencyType> types;
    for (int i = 0; i < task.TaskDependencies().Count(); ++i)
        types.push_back(task.TaskDependencies().Items(i)->DependencyType());
    return types;
}

} // namespace

TEST_P(DatabaseAdapter, OpeningTheTableBuildsTheTreeWithKeysAndDurations)
{
    table({{"1", "Task 1", nullptr, nullptr}, {"1.1", "SubTask1", "3d", nullptr}, {"1.2", "SubTask2", "2d", nullptr}});
    AdaptedChart& c = side(false);
    c.adapter.Item()->Duration = QStringLiteral("Duration"); // no planned end: the duration travels
    int loaded = 0;
    c.adapter.OnTasksLoaded = [&loaded](auto*) { ++loaded; };
    c.open();

    EXPECT_EQ(c.outline(), QStringList({"1 Task 1", "1.1 SubTask1", "1.2 SubTask2"}));
    // DBKey is the record's generated key, not its WBS: "1.2" is the third row inserted, so its
    // key is "3".
    EXPECT_EQ(c.task("1")->DBKey(), "1");
    EXPECT_EQ(c.task("1.2")->DBKey(), "3");
    // "3d" reads as three work days.
    EXPECT_EQ(c.task("1.1")->PlannedDuration().DurationType(), gdtWorkDays);
    EXPECT_EQ(c.task("1.1")->PlannedDuration().Value(), 3);
    EXPECT_EQ(c.task("1.2")->PlannedDuration().Value(), 2);
    EXPECT_EQ(c.task("1.1")->PlannedStart(), 0) << "an empty planned start leaves the task unscheduled";
    // One open loads the table once, so the handler fires exactly once.
    EXPECT_EQ(loaded, 1);
}

// Record "2" comes first and needs a task "1" before it; the later record "1" must land in that
// task rather than add a third.
TEST_P(DatabaseAdapter, RecordsOutOfOrderFillThePlaceholdersTheyCreated)
{
    table({{"2", "Second", nullptr, nullptr}, {"1", "First", nullptr, nullptr}});
    AdaptedChart& c = side();
    c.open();
    EXPECT_EQ(c.outline(), QStringList({"1 First", "2 Second"}));
    // Task "1" holds the second row inserted, whose generated key is "2".
    EXPECT_EQ(c.task("1")->DBKey(), "2");
}

TEST_P(DatabaseAdapter, WithoutAWBSFieldEveryRecordIsANewTopLevelTask)
{
    table({{"1", "A", nullptr, nullptr}, {"1.1", "B", nullptr, nullptr}});
    AdaptedChart& c = side();
    // With no WBS field name the stored WBS text is ignored, so "1.1" does not become a child and
    // is numbered 2 by record order.
    c.adapter.Item()->WBS.clear();
    c.open();
    EXPECT_EQ(c.outline(), QStringList({"1 A", "2 B"}));
}

TEST_P(DatabaseAdapter, DependenciesOnLaterRecordsAndNegativeDelaysSurviveALoadAndASave)
{
    // Each dependency text is the predecessor's WBS, a type code and an optional signed delay with
    // a unit. "3FS" on task 1 points at a record read after it, "1SS-1h" carries a negative delay,
    // and "1FS2.5h" on task 3 is refused because task 1 already depends on task 3.
    table({{"1", "A", "1d", "3FS"}, {"2", "B", "1d", "1SS-1h"}, {"3", "C", "1d", "1FS2.5h"}});
    AdaptedChart& c = side();
    c.open();

    ASSERT_EQ(DependencyTypes(*c.task("1")), std::vector({gtdFinishToStart}));
    EXPECT_EQ(c.task("1")->TaskDependencies().Items(0)->DependsOnTask(), c.task("3"));
    ASSERT_EQ(DependencyTypes(*c.task("2")), std::vector({gtdStartToStart}));
    const TKyrVexGanttDuration& delay = c.task("2")->TaskDependencies().Items(0)->Delay();
    EXPECT_EQ(delay.DurationType(), gdtHours);
    EXPECT_EQ(delay.Value(), -1);
    // The refused link leaves task 3 with no dependency at all.
    EXPECT_TRUE(DependencyTypes(*c.task("3")).empty()) << "3 -> 1 -> 3 would close a cycle";

    // Saving writes every link back in the same text form it was read in.
    c.adapter.SaveTasks();
    EXPECT_EQ(storedText("Dependencies", 1), "3FS");
    EXPECT_EQ(storedText("Dependencies", 2), "1SS-1h");
    EXPECT_EQ(storedText("Dependencies", 3), "") << "the refused link is not kept";
}

// One record per stored duration text, each read with the duration end type.
TEST_P(DatabaseAdapter, StoredDurationsReadInEveryForm)
{
    struct Case
    {
        const char* text;
        TKyrVexGanttDurationType type;
        double value;
    };
    // Mixed units read as one value: "1d 12h" gives 1.5 work days, "2h 30m" gives 150 minutes and
    // upper-case "1D 06H" gives 1.25 work days.
    const std::vector<Case> cases = {
        {"3d", gdtWorkDays, 3},       {"1.5d", gdtWorkDays, 1.5},  {"90m", gdtMinutes, 90},
        {"0s", gdtSeconds, 0},        {"1d 12h", gdtWorkDays, 1.5}, {"2h 30m", gdtMinutes, 150},
        {"1D 06H", gdtWorkDays, 1.25},
    };
    // Only WBS and Duration are stored; WBS i+1 lets each case be found again by its index.
    tasksDatabase(0);
    for (size_t i = 0; i < cases.size(); ++i)
        m_connection->execute(QStringLiteral("INSERT INTO \"tasks\" (\"WBS\", \"Duration\") VALUES (?, ?)"),
                              {QString::number(i + 1), QString::fromUtf8(cases[i].text)});
    AdaptedChart& c = side();
    // Set before opening, because the end type cannot change while the adapter is active;
    // durations then come from the Duration column.
    c.adapter.SetEndTimeType(TKyrVexGanttChartDatabaseAdapterEndType::aetDuration);
    c.open();
    for (size_t i = 0; i < cases.size(); ++i) {
        const TKyrVexGanttDuration& duration = c.task(QString::number(i + 1))->PlannedDuration();
        EXPECT_EQ(duration.DurationType(), cases[i].type) << cases[i].text;
        EXPECT_DOUBLE_EQ(duration.Value(), cases[i].value) << cases[i].text;
    }
}

TEST_P(DatabaseAdapter, ChangedTasksAreWrittenInTheirStorageForm)
{
    table({{"1", "Task", "1d", nullptr}});
    AdaptedChart& c = side();
    c.adapter.SetEndTimeType(TKyrVexGanttChartDatabaseAdapterEndType::aetDuration);
    c.open();
    TKyrVexGanttTask* task = c.task("1");
    task->SetName(QStringLiteral("Renamed"));
    task->PlannedDuration().SetDuration(gdtMinutes, 1470); // "1d 00h 30m" would not read back
    task->SetPlannedStart(TKyrVexDateTime::EncodeDate(2024, 3, 4) + TKyrVexDateTime::EncodeTime(8, 0));

    // No SaveTasks call comes first: each setter writes the record straight away.
    EXPECT_EQ(storedText("TaskName", 1), "Renamed");
    // 1470 minutes are stored in one unit, which reads back unchanged.
    EXPECT_EQ(storedText("Duration", 1), "1470m");
    // Only the date part is compared, since the time text is left to each engine.
    EXPECT_TRUE(storedText("PlannedStart", 1).startsWith("2024-03-04")) << storedText("PlannedStart", 1).toStdString();

    // A second chart on the same table reads back the stored duration and planned start.
    AdaptedChart again(connectionText());
    again.adapter.SetEndTimeType(TKyrVexGanttChartDatabaseAdapterEndType::aetDuration);
    again.open();
    EXPECT_EQ(again.task("1")->PlannedDuration().Value(), 1470);
    EXPECT_EQ(again.task("1")->PlannedStart(), task->PlannedStart());
}

TEST_P(DatabaseAdapter, AnUnscheduledTaskStaysUnscheduledThroughItsPlannedEnd)
{
    table({{"1", "Unscheduled", nullptr, nullptr}});
    AdaptedChart& c = side();
    c.open();
    // A planned start of 0 marks the task as unscheduled.
    EXPECT_EQ(c.task("1")->PlannedStart(), 0);
    c.task("1")->SetName(QStringLiteral("Still unscheduled"));
    // Renaming writes the record, yet the planned end stays NULL rather than a date worked out
    // from a zero start.
    EXPECT_TRUE(storedText("PlannedEnd", 1).isNull()) << storedText("PlannedEnd", 1).toStdString();

    AdaptedChart again(connectionText());
    again.open();
    // After a fresh read both the planned and the scheduled start are still 0.
    EXPECT_EQ(again.task("1")->PlannedStart(), 0);
    EXPECT_EQ(again.task("1")->ScheduledStart(), 0);
}

TEST_P(DatabaseAdapter, AnAddedTaskGetsItsRecordAndTheGeneratedKey)
{
    table({{"1", "Task", nullptr, nullptr}});
    AdaptedChart& c = side();
    c.open();
    QStringList inserted;
    c.adapter.OnTaskInserted = [&inserted](auto*, TKyrVexGanttTask* t) { inserted << t->Name(); };
    // With the default auto-increment key the added task gets the next generated key, and
    // OnTaskInserted fires once for it.
    TKyrVexGanttTask* added = c.project().AddTask(QStringLiteral("New"), {}, 0, 2, gdtWorkDays, 0, nullptr);

    EXPECT_EQ(added->DBKey(), "2");
    EXPECT_EQ(inserted, QStringList({"New"}));
    // StoredOutline reads the table through its own connection, so it shows what was really
    // written.
    EXPECT_EQ(StoredOutline(connectionText()), QStringList({"1 Task", "2 New"}));
}

TEST_P(DatabaseAdapter, WithoutAutoIncrementTheAdapterGivesTheKey)
{
    tasksDatabase(0);
    // A text primary key with no generated value, so every new record needs a key from the
    // adapter.
    m_connection->execute(QStringLiteral("CREATE TABLE \"keyed\" (\"Key\" text PRIMARY KEY, \"WBS\" text, \"TaskName\" text)"));
    AdaptedChart& c = side(false);
    c.set.setTableName(QStringLiteral("keyed"));
    c.adapter.Item()->DBKey = QStringLiteral("key"); // names match case-insensitively
    // With auto-increment off, the adapter's default key is a braced upper-case GUID, matched
    // below.
    c.adapter.Item()->AutoIncrementDBKey = false;
    c.open();

    TKyrVexGanttTask* guid = c.project().AddTask(QStringLiteral("Guid"), {}, 0, 1, gdtWorkDays, 0, nullptr);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"))
                    .match(guid->DBKey())
                    .hasMatch())
        << guid->DBKey().toStdString();

    // A key handler replaces the default key with whatever it writes into key.
    c.adapter.OnTaskCreateDBKey = [](auto*, TKyrVexGanttTask* t, QString& key) { key = "K-" + t->Name(); };
    TKyrVexGanttTask* named = c.project().AddTask(QStringLiteral("Named"), {}, 0, 1, gdtWorkDays, 0, nullptr);
    EXPECT_EQ(named->DBKey(), "K-Named");

    // A fresh chart orders tasks by their stored WBS and finds the handler's key again.
    AdaptedChart again(connectionText(), false);
    again.set.setTableName(QStringLiteral("keyed"));
    again.adapter.Item()->DBKey = QStringLiteral("Key");
    again.open();
    EXPECT_EQ(again.outline(), QStringList({"1 Guid", "2 Named"}));
    EXPECT_EQ(again.task("2")->DBKey(), "K-Named");
}

TEST_P(DatabaseAdapter, AFailedInsertLeavesNoPendingRecordAndNoProvisionalKey)
{
    tasksDatabase(0);
    m_connection->execute(QStringLiteral("CREATE TABLE \"keyed\" (\"Key\" text PRIMARY KEY, \"WBS\" text, \"TaskName\" text)"));
    // The key the handler below forces is already taken, so the insert must fail.
    m_connection->execute(QStringLiteral("INSERT INTO \"keyed\" VALUES ('taken', '1', 'First')"));
    AdaptedChart& c = side(false);
    c.set.setTableName(QStringLiteral("keyed"));
    c.adapter.Item()->DBKey = QStringLiteral("Key");
    c.adapter.Item()->AutoIncrementDBKey = false;
    c.open();
    c.adapter.OnTaskCreateDBKey = [](auto*, TKyrVexGanttTask*, QString& key) { key = "taken"; };

    try {
        // The duplicate key makes the post fail, and AddTask throws that error.
        c.project().AddTask(QStringLiteral("Clash"), {}, 0, 1, gdtWorkDays, 0, nullptr);
        FAIL() << "a duplicate key was accepted";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.message(), "Could not post to dataset.");
    }
    // After the failure the dataset is back in Browse, the update and control guards are released
    // and the chart holds no open update.
    EXPECT_EQ(c.set.state(), DataSet::State::Browse);
    EXPECT_FALSE(c.adapter.Item()->IsUpdating());
    EXPECT_FALSE(c.set.controlsDisabled());
    EXPECT_EQ(c.chart->UpdateCount(), 0);
    // The task stays in the chart as "2" but keeps no key, since the key it was given belongs to
    // the first record.
    EXPECT_EQ(c.task("2")->DBKey(), "") << "the clashing task must not point at another task's record";

    c.task("1")->SetName(QStringLiteral("First, renamed"));
    // Writing task 1 must not create a record for task 2 along the way.
    EXPECT_EQ(c.set.recordCount(), 1);
    c.adapter.OnTaskCreateDBKey = nullptr;
    c.adapter.SaveTasks(); // the task without a record gets one now
    EXPECT_EQ(c.set.recordCount(), 2);
    EXPECT_FALSE(c.task("2")->DBKey().isEmpty());
}

TEST_P(DatabaseAdapter, DeletingATaskDeletesTheRecordsOfItsWholeSubTree)
{
    // Five records, three of them in the sub-tree of "1".
    table({{"1", "Parent", nullptr, nullptr},
           {"1.1", "Child", nullptr, nullptr},
           {"1.1.1", "Grandchild", nullptr, nullptr},
           {"1.2", "Child 2", nullptr, nullptr},
           {"2", "Other", nullptr, nullptr}});
    AdaptedChart& c = side();
    c.open();
    TKyrVexGanttTask* parent = c.task("1");
    ASSERT_TRUE(c.project().DeleteTask(parent));

    // The records of "1", "1.1" and "1.1.1" are deleted, and "Other", renumbered to 1, is written
    // back.
    EXPECT_EQ(StoredOutline(connectionText()), QStringList({"1 Other"}))
        << "the sub-tree's records are gone and the renumbered task was saved";
    EXPECT_EQ(c.outline(), QStringList({"1 Other"}));

    AdaptedChart again(connectionText());
    again.open();
    EXPECT_EQ(again.outline(), QStringList({"1 Other"})) << "nothing comes back at the next start";
}

TEST_P(DatabaseAdapter, DeleteTaskReportsWhetherTheTasksOwnRecordWentAway)
{
    table({{"1", "A", nullptr, nullptr}, {"1.1", "B", nullptr, nullptr}, {"2", "C", nullptr, nullptr}});
    AdaptedChart& c = side();
    c.open();
    // Called on the adapter directly only records go; the chart keeps its tasks, so "1.1" can
    // still be found below and C's stored WBS stays 2.
    EXPECT_TRUE(c.adapter.DeleteTask(c.task("1"))) << "called directly, the whole sub-tree goes";
    EXPECT_EQ(StoredOutline(connectionText()), QStringList({"2 C"}));
    EXPECT_FALSE(c.adapter.DeleteTask(c.task("1.1"))) << "its record is gone already";
    // A null task has no record and returns false.
    EXPECT_FALSE(c.adapter.DeleteTask(nullptr));
}

TEST_P(DatabaseAdapter, ALocateHandlerThatFindsNothingKeepsEveryRecordUntouched)
{
    table({{"1", "A", nullptr, nullptr}, {"2", "B", nullptr, nullptr}});
    AdaptedChart& c = side();
    c.open();
    // The cursor sits on another record, so a locate that finds nothing must not write to whatever
    // record is current.
    c.set.last();
    int updated = 0;
    c.adapter.OnTaskUpdated = [&updated](auto*, TKyrVexGanttTask*) { ++updated; };
    // The handler reports every task as not found.
    c.adapter.OnTaskLocate = [](auto*, TKyrVexGanttTask*, bool& found) { found = false; };

    // The rename writes nothing and the delete returns false, yet the update is still reported
    // once.
    c.task("1")->SetName(QStringLiteral("Not written"));
    EXPECT_FALSE(c.adapter.DeleteTask(c.task("1")));
    EXPECT_EQ(StoredOutline(connectionText()), QStringList({"1 A", "2 B"}));
    EXPECT_EQ(updated, 1) << "the update is still reported";
}

TEST_P(DatabaseAdapter, AMissingFieldRaisesTheLookupErrorAndRestoresEveryGuard)
{
    table({{"1", "A", nullptr, nullptr}});
    AdaptedChart& c = side();
    c.open();
    c.set.first();
    // Points the description at a column the table lacks, so each operation fails on the field
    // lookup.
    c.adapter.Item()->Description = QStringLiteral("NoSuchColumn");

    struct Operation
    {
        const char* name;
        std::function<void()> run;
    };
    // Each operation runs in turn against the same chart and must throw the same lookup error.
    const std::vector<Operation> operations = {
        {"load", [&c] { c.adapter.LoadTasks(); }},
        {"insert", [&c] { c.adapter.InsertTask(c.project().Tasks().Add()); }},
        {"update", [&c] { c.adapter.UpdateTask(c.project().Tasks().Items(0)); }},
        {"save", [&c] { c.adapter.SaveTasks(); }},
    };
    for (const Operation& operation : operations) {
        // When an earlier operation left the project empty, reload it without the bad field and
        // then restore it, so update and save have a task to work on.
        if (c.project().Tasks().Count() == 0) {
            c.adapter.Item()->Description.clear();
            c.adapter.LoadTasks();
            c.adapter.Item()->Description = QStringLiteral("NoSuchColumn");
        }
        try {
            operation.run();
            ADD_FAILURE() << operation.name << ": no error";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.message(), "Field 'NoSuchColumn' not found") << operation.name;
        }
        // Whatever failed, every guard is released and the cursor is back on the first record
        // chosen before the loop.
        EXPECT_FALSE(c.adapter.Item()->IsUpdating()) << operation.name;
        EXPECT_FALSE(c.set.controlsDisabled()) << operation.name;
        EXPECT_EQ(c.set.state(), DataSet::State::Browse) << operation.name;
        EXPECT_EQ(c.chart->UpdateCount(), 0) << operation.name;
        EXPECT_EQ(c.set.recordIndex(), 0) << operation.name;
    }
    // None of the failed operations changed the table.
    EXPECT_EQ(StoredOutline(connectionText()), QStringList({"1 A"}));
}

TEST_P(DatabaseAdapter, AnErrorInTheMiddleOfALoadKeepsWhatWasReadAndRestoresEveryGuard)
{
    table({{"1", "A", nullptr, nullptr}, {"2", "B", nullptr, nullptr}, {"3", "C", nullptr, nullptr}});
    AdaptedChart& c = side();
    // The handler fails on the second record, after it has been created but before its name is
    // filled in.
    c.adapter.OnFieldsToTask = [](auto*, const QList<Field*>&, TKyrVexGanttTask* task, auto&) {
        if (task->WBS() == "2")
            throw DatabaseError(QStringLiteral("handler failed"));
    };
    // Activating first makes opening the dataset run the load.
    c.adapter.SetActive(true);
    EXPECT_THROW(c.set.open(), DatabaseError);
    // Task 1 is complete, task 2 exists with its WBS but no name, and record 3 was never read.
    EXPECT_EQ(c.outline(), QStringList({"1 A", "2 "}));
    EXPECT_FALSE(c.adapter.Item()->IsUpdating());
    EXPECT_FALSE(c.set.controlsDisabled());
    EXPECT_EQ(c.chart->UpdateCount(), 0);

    c.adapter.OnFieldsToTask = nullptr;
    // With the handler gone, UpdateTasks reads every record again and completes the tree.
    c.adapter.UpdateTasks();
    EXPECT_EQ(c.outline(), QStringList({"1 A", "2 B", "3 C"}));
}

TEST_P(DatabaseAdapter, WithoutAKeyFieldNameEveryOperationSaysSo)
{
    table({{"1", "A", nullptr, nullptr}});
    AdaptedChart& c = side();
    c.open();
    // Every operation needs the key field; clearing its name makes SaveTasks raise an error naming
    // the adapter class.
    c.adapter.Item()->DBKey.clear();
    try {
        c.adapter.SaveTasks();
        FAIL() << "no error";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.message(), "DBKey is not set in TKyrVexGanttChartDatabaseAdapter task source.");
    }
}

TEST_P(DatabaseAdapter, SelectingATaskMovesTheCursorToItsRecord)
{
    table({{"1", "A", nullptr, nullptr}, {"2", "B", nullptr, nullptr}, {"3", "C", nullptr, nullptr}});
    AdaptedChart& c = side();
    c.open();
    // Selecting task "3" moves the dataset cursor to the record whose key is "3".
    c.chart->SelectTask(c.task("3"));
    EXPECT_EQ(c.set.keyField()->asString(), "3");
    c.chart->SelectTask(nullptr);
    // Selecting nothing leaves the cursor where it was.
    EXPECT_EQ(c.set.keyField()->asString(), "3");
}

TEST_P(DatabaseAdapter, ClosingTheTableEmptiesTheChartAndOpeningReloadsIt)
{
    table({{"1", "A", nullptr, nullptr}, {"1.1", "B", nullptr, nullptr}});
    AdaptedChart& c = side();
    c.open();
    c.chart->SelectTask(c.task("1.1"));
    // Closing the dataset clears every task from the project.
    c.set.close();
    EXPECT_EQ(c.project().Tasks().Count(), 0);
    c.set.open();
    EXPECT_EQ(c.outline(), QStringList({"1 A", "1.1 B"}));
    // Reopening reloads the tree and selects the task that was selected before the close.
    EXPECT_EQ(c.chart->SelectedTask(), c.task("1.1")) << "the selected task is selected again";
}

TEST_P(DatabaseAdapter, AWBSHandlerThatTakesOverKeepsTheStoredWBS)
{
    table({{"1", "A", nullptr, nullptr}, {"2", "B", nullptr, nullptr}});
    AdaptedChart& c = side();
    c.open();
    // The handler clears defaultSet, so the adapter writes no WBS of its own.
    c.adapter.OnSetFieldFromTaskWBS = [](auto*, TKyrVexGanttTask*, Field*, QString&, bool& defaultSet) {
        defaultSet = false;
    };
    // Moving B to the top renumbers the chart, yet the stored WBS values stay as they were.
    c.task("2")->SetIndex(0);
    c.adapter.SaveTasks();
    EXPECT_EQ(StoredOutline(connectionText()), QStringList({"1 A", "2 B"}));
}

TEST_P(DatabaseAdapter, TheEndTypeChangesOnlyWhileInactive)
{
    AdaptedChart& c = side();
    c.adapter.SetActive(true);
    // While active the call is ignored and the end type stays aetPlannedEnd.
    c.adapter.SetEndTimeType(TKyrVexGanttChartDatabaseAdapterEndType::aetDuration);
    EXPECT_EQ(c.adapter.EndTimeType(), TKyrVexGanttChartDatabaseAdapterEndType::aetPlannedEnd);
    c.adapter.SetActive(false);
    c.adapter.SetEndTimeType(TKyrVexGanttChartDatabaseAdapterEndType::aetDuration);
    EXPECT_EQ(c.adapter.EndTimeType(), TKyrVexGanttChartDatabaseAdapterEndType::aetDuration);
}

TEST_P(DatabaseAdapter, SaveTasksWritesOnlyTheRecordsThatChanged)
{
    table({{"1", "A", "1d", nullptr}, {"2", "B", "1d", nullptr}, {"3", "C", "1d", nullptr}});
    AdaptedChart& c = side();
    c.adapter.SetEndTimeType(TKyrVexGanttChartDatabaseAdapterEndType::aetDuration);
    c.open();
    c.adapter.SaveTasks(); // the first save stores what the load normalised
    // A write elsewhere to a record this program does not change must survive the next save.
    m_connection->execute(QStringLiteral("UPDATE \"tasks\" SET \"Description\" = 'elsewhere' WHERE \"Id\" = 3"));
    int updated = 0;
    c.adapter.OnTaskUpdated = [&updated](auto*, TKyrVexGanttTask*) { ++updated; };
    {
        // The update scope groups the rename, which is written when the scope ends.
        const TKyrVexGanttChartUpdate update(*c.chart);
        c.task("2")->SetName(QStringLiteral("B2"));
    }
    c.adapter.SaveTasks();
    // OnTaskUpdated fires for all three tasks, but only task 2's record is written, so the
    // description on record 3 survives.
    EXPECT_EQ(updated, 3) << "every task is still reported";
    EXPECT_EQ(storedText("TaskName", 2), "B2");
    EXPECT_EQ(storedText("Description", 3), "elsewhere");
}

TEST_P(DatabaseAdapter, WithoutAChartOrAProjectThereIsNothingToDo)
{
    table({{"1", "A", nullptr, nullptr}});
    AdaptedChart& c = side();
    c.chart->SetAdapter(nullptr);
    c.chart.reset(); // the adapter forgets the destroyed chart
    // With no chart attached, loading, saving, a record change and a close all do nothing and
    // throw nothing.
    c.adapter.SetActive(true);
    c.set.open();
    EXPECT_EQ(c.adapter.GanttChart(), nullptr);
    EXPECT_NO_THROW(c.adapter.GetTasks());
    EXPECT_NO_THROW(c.adapter.SaveTasks());
    EXPECT_NO_THROW(c.adapter.DataSetRecordChanged(nullptr));
    EXPECT_NO_THROW(c.set.close());
}

TEST_P(DatabaseAdapter, TheItemSettingsAreTakenOverActiveOrNot)
{
    AdaptedChart& c = side();
    TKyrVexGanttChartDatabaseAdapter other;
    // SetItem takes over the field names and the data source while the target is inactive.
    other.SetItem(*c.adapter.Item());
    EXPECT_EQ(other.Item()->Dependencies, "Dependencies");
    EXPECT_EQ(other.Item()->DataSource(), &c.source);
    other.SetActive(true);
    c.adapter.Item()->TaskName = QStringLiteral("Description");
    c.adapter.Item()->AutoIncrementDBKey = false;
    // Assign takes over changed settings even though the target is active.
    other.Assign(c.adapter);
    EXPECT_EQ(other.Item()->TaskName, "Description");
    EXPECT_FALSE(other.Item()->AutoIncrementDBKey);
}

// Runs every test of the suite once for SQLite and once for PostgreSQL, with engineName naming
// each instance.
INSTANTIATE_TEST_SUITE_P(Engines, DatabaseAdapter,
                         ::testing::Values(DatabaseEngine::SQLite, DatabaseEngine::PostgreSQL), engineName);
