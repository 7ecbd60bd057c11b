#include "databasefixture.h"

#include "adapters/datetimetext.h"

#include <QProcess>
#include <ctime>

namespace {

using DataSetTest = DatabaseTest;

QStringList columnTexts(DataSet& set, const char* field)
{
    QStringList texts;
    for (set.first(); !set.eof(); set.next())
        texts.append(set.fieldByName(QString::fromUtf8(field))->asString());
    return texts;
}

TEST_P(DataSetTest, OpensAndBrowsesInKeyOrder)
{
    tasksDatabase(3);
    DataSource source;
    RecordingLink link;
    link.setDataSource(&source);
    m_set = std::make_unique<DataSet>();
    source.setDataSet(m_set.get());
    m_set->setConnection(m_connection.get());
    m_set->setTableName(QStringLiteral("tasks"));
    m_set->open();

    EXPECT_EQ(link.events, QStringList{"active:1"});
    EXPECT_EQ(m_set->state(), DataSet::State::Browse);
    EXPECT_EQ(m_set->recordCount(), 3);
    EXPECT_TRUE(m_set->bof());
    EXPECT_EQ(columnTexts(*m_set, "TaskName"), (QStringList{"Task 1", "Task 2", "Task 3"}));
    EXPECT_EQ(columnTexts(*m_set, "id"), (QStringList{"1", "2", "3"}));
    EXPECT_TRUE(m_set->eof());

    m_set->first();
    EXPECT_EQ(m_set->fieldByName(u"PlannedStart")->asDateTime(), 0); // NULL
    EXPECT_EQ(m_set->fieldByName(u"Progress")->asInteger(), 0);
    EXPECT_EQ(m_set->fieldByName(u"Description")->asString(), QString());

    link.clear();
    m_set->close();
    EXPECT_EQ(link.events, QStringList{"active:0"});
    EXPECT_EQ(m_set->state(), DataSet::State::Inactive);
}

TEST_P(DataSetTest, AppendPostsAndTakesTheGeneratedKey)
{
    tasksDatabase(3);
    DataSet& set = openDataSet();
    set.append();
    EXPECT_EQ(set.state(), DataSet::State::Insert);
    EXPECT_EQ(set.keyField()->asString(), QString()); // provisional key
    set.fieldByName(u"WBS")->setAsString(QStringLiteral("4"));
    set.fieldByName(u"TaskName")->setAsString(QStringLiteral("New"));
    set.fieldByName(u"Progress")->setAsInteger(40);
    set.post();

    EXPECT_EQ(set.state(), DataSet::State::Browse);
    EXPECT_EQ(set.keyField()->asString(), QStringLiteral("4"));
    EXPECT_EQ(set.fieldByName(u"TaskName")->asString(), QStringLiteral("New"));
    EXPECT_EQ(set.recordCount(), 4);
    EXPECT_EQ(storedText(QStringLiteral("TaskName"), 4), QStringLiteral("New"));
    EXPECT_EQ(storedText(QStringLiteral("Progress"), 4), QStringLiteral("40"));
    EXPECT_TRUE(storedText(QStringLiteral("Description"), 4).isNull()); // unassigned stays NULL
}

TEST_P(DataSetTest, DeletedKeysAreNeverReused)
{
    tasksDatabase(3);
    DataSet& set = openDataSet();
    set.last();
    set.deleteRecord();
    set.append();
    set.fieldByName(u"WBS")->setAsString(QStringLiteral("3"));
    set.post();
    EXPECT_EQ(set.keyField()->asInteger(), 4);
}

TEST_P(DataSetTest, EditPostWritesOnlyTheChangedColumns)
{
    tasksDatabase(3);
    DataSet& set = openDataSet();
    ASSERT_TRUE(set.locate(u"Id", QStringLiteral("2")));
    // Another client changes a column we do not touch: it must survive our post.
    connect()->execute(QStringLiteral("UPDATE \"tasks\" SET \"Duration\" = '9d' WHERE \"Id\" = 2"));
    set.edit();
    set.fieldByName(u"TaskName")->setAsString(QStringLiteral("Renamed"));
    set.post();
    EXPECT_EQ(storedText(QStringLiteral("TaskName"), 2), QStringLiteral("Renamed"));
    EXPECT_EQ(storedText(QStringLiteral("Duration"), 2), QStringLiteral("9d"));
    EXPECT_EQ(set.fieldByName(u"Duration")->asString(), QStringLiteral("9d")); // the returned row refreshed the cache
}

TEST_P(DataSetTest, PostOfAnUnchangedRecordIssuesNoSql)
{
    tasksDatabase(3);
    DataSet& set = openDataSet();
    ASSERT_TRUE(set.locate(u"Id", QStringLiteral("2")));
    // Had any UPDATE run, its old-value guard would now report a conflict.
    connect()->execute(QStringLiteral("UPDATE \"tasks\" SET \"TaskName\" = 'theirs' WHERE \"Id\" = 2"));
    set.edit();
    set.fieldByName(u"TaskName")->setAsString(QStringLiteral("Task 2"));
    set.fieldByName(u"Description")->setAsString(QString()); // "" over NULL is no change
    EXPECT_FALSE(set.isModified());
    EXPECT_NO_THROW(set.post());
    EXPECT_EQ(set.state(), DataSet::State::Browse);
    EXPECT_EQ(storedText(QStringLiteral("TaskName"), 2), QStringLiteral("theirs"));
}

TEST_P(DataSetTest, AConflictingUpdateFromAnotherConnectionIsRefused)
{
    tasksDatabase(3);
    DataSet& set = openDataSet();
    ASSERT_TRUE(set.locate(u"Id", QStringLiteral("2")));
    set.edit();
    set.fieldByName(u"TaskName")->setAsString(QStringLiteral("mine"));
    connect()->execute(QStringLiteral("UPDATE \"tasks\" SET \"TaskName\" = 'theirs' WHERE \"Id\" = 2"));

    EXPECT_THROW(set.post(), DatabaseError);
    EXPECT_EQ(set.state(), DataSet::State::Edit); // the caller decides: cancel or retry
    EXPECT_EQ(storedText(QStringLiteral("TaskName"), 2), QStringLiteral("theirs"));
    set.cancel();
    EXPECT_EQ(set.fieldByName(u"TaskName")->asString(), QStringLiteral("theirs")); // re-read after the conflict
}

TEST_P(DataSetTest, AnUpdateOfARowDeletedElsewhereIsAConflict)
{
    tasksDatabase(3);
    DataSet& set = openDataSet();
    ASSERT_TRUE(set.locate(u"Id", QStringLiteral("2")));
    set.edit();
    set.fieldByName(u"TaskName")->setAsString(QStringLiteral("mine"));
    connect()->execute(QStringLiteral("DELETE FROM \"tasks\" WHERE \"Id\" = 2"));
    EXPECT_THROW(set.post(), DatabaseError);
    set.cancel();
    EXPECT_EQ(set.recordCount(), 2);
    EXPECT_FALSE(set.locate(u"Id", QStringLiteral("2")));
    EXPECT_EQ(storedCount(), 2);
}

TEST_P(DataSetTest, DeleteRemovesTheRecordAndMovesToTheNext)
{
    tasksDatabase(3);
    DataSet& set = openDataSet();
    ASSERT_TRUE(set.locate(u"Id", QStringLiteral("2")));
    set.deleteRecord();
    EXPECT_EQ(set.keyField()->asString(), QStringLiteral("3"));
    EXPECT_EQ(storedCount(), 2);

    // Already deleted elsewhere: still gone, no error.
    connect()->execute(QStringLiteral("DELETE FROM \"tasks\" WHERE \"Id\" = 3"));
    EXPECT_NO_THROW(set.deleteRecord());
    EXPECT_EQ(set.keyField()->asString(), QStringLiteral("1")); // the last record went: the cursor moves back
    set.deleteRecord();
    EXPECT_TRUE(set.isEmpty());
    EXPECT_TRUE(set.eof());
    EXPECT_THROW(set.deleteRecord(), DatabaseError);
    EXPECT_EQ(storedCount(), 0);
}

struct LocateCase
{
    const char* field;
    const char* value;
    const char* foundKey; // nullptr: not found
};

TEST_P(DataSetTest, LocateFindsExactValuesOnly)
{
    tasksDatabase(3);
    DataSet& set = openDataSet();
    const LocateCase cases[] = {
        {"Id", "2", "2"},          {"id", "3", "3"},          {"Id", "abc", nullptr},    {"Id", "", nullptr},
        {"Id", "99", nullptr},     {"Id", "2.5", nullptr},    {"TaskName", "Task 3", "3"}, {"TASKNAME", "Task 1", "1"},
        {"TaskName", "task 3", nullptr}, {"TaskName", "Task", nullptr}, {"Duration", "2d", "2"},
    };
    for (const LocateCase& c : cases) {
        set.first();
        const bool found = set.locate(QString::fromUtf8(c.field), QString::fromUtf8(c.value));
        EXPECT_EQ(found, c.foundKey != nullptr) << c.field << "=" << c.value;
        EXPECT_EQ(set.keyField()->asString(), QString::fromUtf8(c.foundKey ? c.foundKey : "1")) << c.field << "=" << c.value;
    }
    try {
        set.locate(u"Nope", QStringLiteral("x"));
        FAIL() << "an unknown field was searched";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Field 'Nope' not found"));
    }
    EXPECT_EQ(set.findField(u"Nope"), nullptr);
}

TEST_P(DataSetTest, NavigatingWhileEditingPostsFirst)
{
    tasksDatabase(3);
    DataSet& set = openDataSet();
    set.edit();
    set.fieldByName(u"TaskName")->setAsString(QStringLiteral("posted by next"));
    set.next();
    EXPECT_EQ(set.state(), DataSet::State::Browse);
    EXPECT_EQ(storedText(QStringLiteral("TaskName"), 1), QStringLiteral("posted by next"));

    set.append(); // an untouched new record is dropped, not inserted
    set.first();
    EXPECT_EQ(storedCount(), 3);
}

TEST_P(DataSetTest, BookmarksFollowTheRecordNotThePosition)
{
    tasksDatabase(3);
    DataSet& set = openDataSet();
    ASSERT_TRUE(set.locate(u"Id", QStringLiteral("2")));
    DataSet::Bookmark bookmark = set.getBookmark();
    EXPECT_TRUE(set.bookmarkValid(bookmark));

    set.first();
    set.deleteRecord(); // the position of record 2 changes
    set.last();
    set.gotoBookmark(bookmark);
    EXPECT_EQ(set.keyField()->asString(), QStringLiteral("2"));

    set.append();
    const DataSet::Bookmark inInsert = set.getBookmark();
    EXPECT_FALSE(set.bookmarkValid(inInsert)); // a nested restore during an insert must do nothing
    set.cancel();

    set.deleteRecord();
    EXPECT_FALSE(set.bookmarkValid(bookmark));
    EXPECT_THROW(set.gotoBookmark(bookmark), DatabaseError);
    set.freeBookmark(bookmark);
    EXPECT_FALSE(set.bookmarkValid(bookmark));
}

TEST_P(DataSetTest, GeneratedColumnsAreReadOnlyAndComeBackAfterPost)
{
    DatabaseConnection& connection = tasksDatabase(0);
    connection.execute(isSQLite()
                           ? QStringLiteral("CREATE TABLE parts (\"Id\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Qty\" INTEGER, "
                                            "\"Twice\" INTEGER GENERATED ALWAYS AS (\"Qty\" * 2) VIRTUAL, \"Note\" TEXT DEFAULT 'none')")
                           : QStringLiteral("CREATE TABLE parts (\"Id\" bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY, "
                                            "\"Qty\" integer, \"Twice\" integer GENERATED ALWAYS AS (\"Qty\" * 2) STORED, "
                                            "\"Note\" text DEFAULT 'none')"));
    DataSet& set = openDataSet(QStringLiteral("parts"));
    EXPECT_TRUE(set.keyField()->isReadOnly());
    EXPECT_TRUE(set.fieldByName(u"Twice")->isReadOnly());
    set.append();
    try {
        set.fieldByName(u"Twice")->setAsInteger(5);
        FAIL() << "wrote a generated column";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Field 'Twice' cannot be modified"));
    }
    EXPECT_THROW(set.keyField()->setAsInteger(10), DatabaseError);
    set.fieldByName(u"Qty")->setAsString(QStringLiteral("21"));
    set.post();
    EXPECT_EQ(set.fieldByName(u"Twice")->asInteger(), 42);
    EXPECT_EQ(set.fieldByName(u"Note")->asString(), QStringLiteral("none")); // defaults reach the record
    EXPECT_EQ(set.keyField()->asInteger(), 1);

    set.edit();
    set.fieldByName(u"Qty")->setAsInteger(5);
    set.post();
    EXPECT_EQ(set.fieldByName(u"Twice")->asInteger(), 10);
}

TEST_P(DataSetTest, FieldWritesConvertOrRefuse)
{
    tasksDatabase(1);
    DataSet& set = openDataSet();
    EXPECT_THROW(set.fieldByName(u"TaskName")->setAsString(QStringLiteral("x")), DatabaseError); // browsing
    set.edit();
    Field* progress = set.fieldByName(u"Progress");
    EXPECT_THROW(progress->setAsString(QStringLiteral("ten")), DatabaseError);
    progress->setAsString(QStringLiteral(" 12 "));
    EXPECT_EQ(progress->asInteger(), 12);
    progress->setAsString(QString());
    EXPECT_TRUE(progress->isNull());
    set.fieldByName(u"Duration")->setAsInteger(3);
    EXPECT_EQ(set.fieldByName(u"Duration")->asString(), QStringLiteral("3"));
    set.cancel();

    // A non-numeric text stored by another tool reads as 0, without an error.
    connect()->execute(isSQLite() ? QStringLiteral("UPDATE tasks SET \"Progress\" = 'lots', \"PlannedStart\" = 'soon'")
                                  : QStringLiteral("UPDATE tasks SET \"Progress\" = NULL"));
    set.close();
    set.open();
    EXPECT_EQ(set.fieldByName(u"Progress")->asInteger(), 0);
    EXPECT_EQ(set.fieldByName(u"PlannedStart")->asDateTime(), 0);
}

TEST_P(DataSetTest, ANullDateRoundTrips)
{
    tasksDatabase(1);
    DataSet& set = openDataSet();
    set.edit();
    set.fieldByName(u"PlannedStart")->setAsDateTime(45371 + 1.0 / 3);
    set.post();
    EXPECT_FALSE(storedText(QStringLiteral("PlannedStart"), 1).isNull());

    set.edit();
    set.fieldByName(u"PlannedStart")->setAsDateTime(0);
    EXPECT_TRUE(set.fieldByName(u"PlannedStart")->isNull());
    set.post();
    EXPECT_TRUE(storedText(QStringLiteral("PlannedStart"), 1).isNull());
    set.close();
    set.open();
    EXPECT_TRUE(set.fieldByName(u"PlannedStart")->isNull());
    EXPECT_EQ(set.fieldByName(u"PlannedStart")->asDateTime(), 0);
}

// Sets TZ for the test's lifetime and restores it.
class TimeZoneScope
{
public:
    explicit TimeZoneScope(const char* zone)
        : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZoneScope()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool m_had;
    QByteArray m_old;
};

TEST_P(DataSetTest, DatesNearDaylightSavingChangesKeepTheirWallClockTime)
{
    const TimeZoneScope berlin("Europe/Berlin");
    tasksDatabase(0);
    DataSet& set = openDataSet();
    const QStringList texts{
        "2024-03-31 02:30:00.000", // does not exist in Berlin (clocks jump 02:00 -> 03:00)
        "2024-10-27 02:30:00.000", // exists twice in Berlin
        "2024-03-31 01:59:59.999",
        "2024-03-20 08:00:00.000",
    };
    for (const QString& text : texts) {
        set.append();
        set.fieldByName(u"PlannedStart")->setAsDateTime(DateTimeText::toDays(QStringView(text)));
        set.post();
        const qint64 id = set.keyField()->asInteger();
        EXPECT_EQ(DateTimeText::fromDays(DateTimeText::toDays(QStringView(storedText(QStringLiteral("PlannedStart"), id)))), text);
    }
    set.close();
    set.open();
    QStringList read;
    for (set.first(); !set.eof(); set.next())
        read.append(DateTimeText::fromDays(set.fieldByName(u"PlannedStart")->asDateTime()));
    EXPECT_EQ(read, texts);
}

TEST_P(DataSetTest, AFailedPostLeavesTheDatabaseUnchanged)
{
    DatabaseConnection& connection = tasksDatabase(0);
    connection.execute(QStringLiteral("CREATE TABLE checked (\"Id\" bigint PRIMARY KEY, \"Name\" text, "
                                      "\"Progress\" integer CHECK (\"Progress\" BETWEEN 0 AND 100))"));
    connection.execute(QStringLiteral("INSERT INTO checked VALUES (1, 'one', 10)"));
    DataSet& set = openDataSet(QStringLiteral("checked"));
    set.edit();
    set.fieldByName(u"Name")->setAsString(QStringLiteral("changed"));
    set.fieldByName(u"Progress")->setAsInteger(200);
    EXPECT_THROW(set.post(), DatabaseError);
    EXPECT_EQ(set.state(), DataSet::State::Edit);
    EXPECT_EQ(storedText(QStringLiteral("Name"), 1, QStringLiteral("checked")), QStringLiteral("one"));
    set.cancel();
    EXPECT_EQ(set.fieldByName(u"Name")->asString(), QStringLiteral("one"));

    set.append();
    set.fieldByName(u"Id")->setAsInteger(2);
    set.fieldByName(u"Progress")->setAsInteger(-1);
    EXPECT_THROW(set.post(), DatabaseError);
    set.cancel();
    EXPECT_EQ(set.recordCount(), 1);
    EXPECT_EQ(storedCount(QStringLiteral("checked")), 1);
}

TEST_P(DataSetTest, ABatchCommitsAtItsEndAndKeepsPostsAroundAFailedOne)
{
    DatabaseConnection& connection = tasksDatabase(0);
    connection.execute(QStringLiteral("CREATE TABLE checked (\"Id\" bigint PRIMARY KEY, \"Name\" text, "
                                      "\"Progress\" integer CHECK (\"Progress\" BETWEEN 0 AND 100))"));
    connection.execute(QStringLiteral("INSERT INTO checked VALUES (1, 'one', 1), (2, 'two', 2), (3, 'three', 3)"));
    DataSet& set = openDataSet(QStringLiteral("checked"));
    set.beginBatch();
    set.beginBatch(); // nested: only the outermost end commits
    for (const char* id : {"1", "2", "3"}) {
        ASSERT_TRUE(set.locate(u"Id", QString::fromUtf8(id)));
        set.edit();
        set.fieldByName(u"Name")->setAsString(QStringLiteral("batch"));
        if (QByteArray(id) == "2")
            set.fieldByName(u"Progress")->setAsInteger(500);
        if (QByteArray(id) == "2" && !queuesEdits()) {
            EXPECT_THROW(set.post(), DatabaseError);
            set.cancel();
        } else {
            set.post();
        }
    }
    // An insert, then a failing one, then an edit of the inserted record. Where edits are queued,
    // the insert writes them first and, instead of inserting, raises the failure of record 2.
    set.append();
    set.fieldByName(u"Id")->setAsInteger(4);
    set.fieldByName(u"Name")->setAsString(QStringLiteral("four"));
    if (queuesEdits()) {
        try {
            set.post();
            ADD_FAILURE() << "the failed edit of record 2 was not raised";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.recordKeys(), QStringList{"2"});
        }
        EXPECT_EQ(set.state(), DataSet::State::Insert);
    }
    set.post();
    set.append();
    set.fieldByName(u"Id")->setAsInteger(5);
    set.fieldByName(u"Progress")->setAsInteger(-5);
    EXPECT_THROW(set.post(), DatabaseError);
    set.cancel();
    ASSERT_TRUE(set.locate(u"Id", QStringLiteral("4")));
    set.edit();
    set.fieldByName(u"Progress")->setAsInteger(44);
    set.post();
    ASSERT_TRUE(set.locate(u"Id", QStringLiteral("1")));
    set.deleteRecord();
    set.endBatch();
    EXPECT_EQ(storedText(QStringLiteral("Name"), 3, QStringLiteral("checked")), QStringLiteral("three")); // not yet
    set.endBatch();
    EXPECT_EQ(storedText(QStringLiteral("Name"), 1, QStringLiteral("checked")), QStringLiteral("<no row>"));
    EXPECT_EQ(storedText(QStringLiteral("Name"), 2, QStringLiteral("checked")), QStringLiteral("two"));
    EXPECT_EQ(storedText(QStringLiteral("Name"), 3, QStringLiteral("checked")), QStringLiteral("batch"));
    EXPECT_EQ(storedText(QStringLiteral("Name"), 4, QStringLiteral("checked")), QStringLiteral("four"));
    EXPECT_EQ(storedText(QStringLiteral("Progress"), 4, QStringLiteral("checked")), QStringLiteral("44"));
    EXPECT_EQ(storedCount(QStringLiteral("checked")), 3);
    EXPECT_EQ(set.recordCount(), 3);
    ASSERT_TRUE(set.locate(u"Id", QStringLiteral("2")));
    EXPECT_EQ(set.fieldByName(u"Progress")->asInteger(), 2); // the cache holds what the table holds
}

TEST_P(DataSetTest, AFailedPostLateInABatchKeepsEveryEarlierPost)
{
    DatabaseConnection& connection = tasksDatabase(0);
    connection.execute(QStringLiteral("CREATE TABLE checked (\"Id\" bigint PRIMARY KEY, \"Name\" text, "
                                      "\"Progress\" integer CHECK (\"Progress\" BETWEEN 0 AND 100))"));
    connection.execute(isSQLite() ? QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 140) "
                                                   "INSERT INTO checked SELECT i, 'old', 0 FROM s")
                                  : QStringLiteral("INSERT INTO checked SELECT i, 'old', 0 FROM generate_series(1, 140) AS i"));
    DataSet& set = openDataSet(QStringLiteral("checked"));
    int round = 0;
    for (const int postsBefore : {1, 63, 64, 65, 130}) {
        const QString name = QStringLiteral("round %1").arg(++round);
        set.beginBatch();
        set.first();
        for (int i = 0; i < postsBefore; ++i, set.next()) {
            set.edit();
            set.fieldByName(u"Name")->setAsString(name);
            set.post();
        }
        set.edit();
        set.fieldByName(u"Progress")->setAsInteger(101);
        if (queuesEdits()) {
            EXPECT_NO_THROW(set.post()) << postsBefore;
            EXPECT_THROW(set.endBatch(), DatabaseError) << postsBefore;
        } else {
            EXPECT_THROW(set.post(), DatabaseError) << postsBefore;
            set.cancel();
            set.endBatch();
        }

        const std::unique_ptr<DatabaseConnection> other = connect();
        QSqlQuery query(other->database());
        query.prepare(QStringLiteral("SELECT COUNT(*) FROM checked WHERE \"Name\" = ?"));
        query.bindValue(0, name);
        ASSERT_TRUE(query.exec() && query.next());
        EXPECT_EQ(query.value(0).toInt(), postsBefore);
    }
}

TEST_P(DataSetTest, ABatchWhoseTransactionBrokeIsNeverReportedAsCommitted)
{
    DatabaseConnection& connection = tasksDatabase(3);
    DataSet& set = openDataSet();
    set.beginBatch();
    set.edit();
    set.fieldByName(u"TaskName")->setAsString(QStringLiteral("in batch"));
    set.post();
    set.append(); // an insert writes queued edits first: both are now in the transaction
    set.fieldByName(u"WBS")->setAsString(QStringLiteral("4"));
    set.post();
    // A failing statement of someone else on the same connection: PostgreSQL aborts the
    // transaction, SQLite only fails that statement.
    EXPECT_THROW(connection.execute(QStringLiteral("SELECT * FROM no_such_table")), DatabaseError);
    if (isSQLite()) {
        EXPECT_NO_THROW(set.endBatch());
        EXPECT_EQ(storedText(QStringLiteral("TaskName"), 1), QStringLiteral("in batch"));
        EXPECT_EQ(storedCount(), 4);
    } else {
        EXPECT_THROW(set.endBatch(), DatabaseError);
        EXPECT_EQ(storedText(QStringLiteral("TaskName"), 1), QStringLiteral("Task 1"));
        EXPECT_EQ(storedCount(), 3);
        EXPECT_EQ(set.recordCount(), 3); // the cache was reloaded
        ASSERT_TRUE(set.locate(u"Id", QStringLiteral("1")));
        EXPECT_EQ(set.fieldByName(u"TaskName")->asString(), QStringLiteral("Task 1"));
    }
}

TEST_P(DataSetTest, AProcessKilledInTheMiddleOfABatchChangesNothing)
{
    tasksDatabase(200);
    m_connection.reset(); // the child writes; we only look afterwards
    killChildOncePosted(QStringLiteral(KYRVEX_BATCH_CHILD), {connectionText(), QStringLiteral("150")}, 100);

    const std::unique_ptr<DatabaseConnection> after = connect();
    QSqlQuery query(after->database());
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT COUNT(*) FROM \"tasks\" WHERE \"TaskName\" = 'batch'")) && query.next());
    EXPECT_EQ(query.value(0).toLongLong(), 0);
    EXPECT_EQ(storedCount(), 200); // the child's insert is gone too
    EXPECT_EQ(storedText(QStringLiteral("TaskName"), 100), QStringLiteral("Task 100"));
}

TEST_P(DataSetTest, DisableControlsHoldsNotificationsUntilTheLastEnable)
{
    tasksDatabase(3);
    DataSet& set = openDataSet();
    DataSource source;
    source.setDataSet(&set);
    RecordingLink link;
    link.setDataSource(&source);
    EXPECT_EQ(link.events, QStringList{"active:1"}); // linking to an open dataset announces it
    link.clear();

    set.disableControls();
    set.disableControls();
    set.next();
    set.edit();
    set.fieldByName(u"TaskName")->setAsString(QStringLiteral("quiet"));
    set.post();
    set.enableControls();
    EXPECT_TRUE(link.events.isEmpty());
    set.enableControls();
    EXPECT_EQ(link.events, QStringList{"changed"});

    link.clear();
    set.disableControls();
    set.close();
    set.enableControls();
    EXPECT_EQ(link.events, (QStringList{"active:0", "changed"}));

    link.clear();
    set.open();
    set.next();
    set.edit();
    set.fieldByName(u"TaskName")->setAsString(QStringLiteral("loud"));
    EXPECT_EQ(link.events, (QStringList{"active:1", "scrolled:1", "record:TaskName:2"}));
}

TEST_P(DataSetTest, LinksAndSourcesForgetWhatIsDestroyed)
{
    tasksDatabase(1);
    RecordingLink link;
    {
        DataSource source;
        link.setDataSource(&source);
        source.setDataSet(&openDataSet());
        EXPECT_EQ(link.events, QStringList{"active:1"});
        m_set.reset(); // closing announces it, then the source forgets the dataset
        EXPECT_EQ(link.events, (QStringList{"active:1", "active:0"}));
        EXPECT_EQ(source.dataSet(), nullptr);
        source.setDataSet(&openDataSet());
        link.clear();
    }
    EXPECT_EQ(link.events, QStringList{"active:0"});
    EXPECT_EQ(link.dataSource(), nullptr);
    EXPECT_FALSE(link.isActive());
}

struct RemoteRowsCase
{
    const char* name;
    const char* where;
    QStringList events;
};

TEST_P(DataSetTest, RowsChangedByAnotherClientRaiseRecordChangedEach)
{
    const RemoteRowsCase cases[] = {
        {"one row", "\"Id\" = 2", {"record:*:2"}},
        {"rows of one statement", "\"Id\" IN (2, 3)", {"record:*:2", "record:*:3"}},
    };
    for (const RemoteRowsCase& c : cases) {
        DataSet& set = openWatchedDataSet(3);
        SourcedRecordingLink link(set);

        connect()->execute(QStringLiteral("UPDATE \"tasks\" SET \"TaskName\" = 'remote' WHERE %1").arg(QString::fromUtf8(c.where)));
        ASSERT_TRUE(waitFor([&] { return link.count(QStringLiteral("record:")) >= c.events.size(); }))
            << c.name << ": " << link.events.join(u' ').toStdString();
        waitFor([] { return false; }, 200); // nothing more comes
        QStringList records = link.events.filter(QStringLiteral("record:"));
        records.sort();
        EXPECT_EQ(records, c.events) << c.name;
        EXPECT_EQ(link.count(QStringLiteral("active:")), 0) << c.name;
        EXPECT_EQ(set.keyField()->asString(), QStringLiteral("1")) << c.name; // the cursor came back
        for (const QString& event : c.events) {
            ASSERT_TRUE(set.locate(u"Id", event.section(u':', 2)));
            EXPECT_EQ(set.fieldByName(u"TaskName")->asString(), QStringLiteral("remote")) << c.name;
        }
        link.setDataSource(nullptr);
        m_set.reset();
        m_connection->execute(QStringLiteral("DROP TABLE \"tasks\""));
        m_connection.reset();
    }
}

TEST_P(DataSetTest, RowsInsertedByAnotherClientReloadTheTable)
{
    DataSet& set = openWatchedDataSet(3);
    SourcedRecordingLink link(set);

    connect()->execute(QStringLiteral("INSERT INTO \"tasks\" (\"WBS\") VALUES ('4')"));
    ASSERT_TRUE(waitFor([&] { return link.count(QStringLiteral("active:1")) > 0; })) << link.events.join(u' ').toStdString();
    EXPECT_EQ(link.events, (QStringList{"active:0", "active:1"}));
    EXPECT_EQ(set.recordCount(), 4);
}

struct RemoteChangeCase
{
    const char* name;
    const char* sql;
    const char* postgresSql; // where PostgreSQL has its own statement for it
    int burstLimit;
    qsizetype rowsAfter;
};

TEST_P(DataSetTest, DeletesAndBurstsFromAnotherClientReloadTheTable)
{
    const RemoteChangeCase cases[] = {
        {"delete", "DELETE FROM \"tasks\" WHERE \"Id\" = 2", nullptr, 100, 2},
        {"burst", "UPDATE \"tasks\" SET \"Progress\" = 50", nullptr, 2, 3}, // three rows at once, limit two
        {"empty the table", "DELETE FROM \"tasks\"", "TRUNCATE \"tasks\"", 100, 0},
    };
    for (const RemoteChangeCase& c : cases) {
        DataSet& set = openWatchedDataSet(3);
        set.setRemoteBurstLimit(c.burstLimit);
        SourcedRecordingLink link(set);

        connect()->execute(QString::fromUtf8(!isSQLite() && c.postgresSql ? c.postgresSql : c.sql));
        ASSERT_TRUE(waitFor([&] { return link.count(QStringLiteral("active:1")) > 0; })) << c.name;
        EXPECT_EQ(link.events, (QStringList{"active:0", "active:1"})) << c.name;
        EXPECT_EQ(link.count(QStringLiteral("record:")), 0) << c.name;
        EXPECT_EQ(set.recordCount(), c.rowsAfter) << c.name;
        link.setDataSource(nullptr);
        m_set.reset();
        m_connection->execute(QStringLiteral("DROP TABLE \"tasks\""));
        m_connection.reset();
    }
}

TEST_P(DataSetTest, AStructuralFieldChangedElsewhereReloadsTheTable)
{
    DataSet& set = openWatchedDataSet(3);
    set.setStructuralFieldNames({QStringLiteral("wbs")});
    SourcedRecordingLink link(set);

    connect()->execute(QStringLiteral("UPDATE \"tasks\" SET \"WBS\" = '1.1' WHERE \"Id\" = 3"));
    ASSERT_TRUE(waitFor([&] { return link.count(QStringLiteral("active:1")) > 0; })) << link.events.join(u' ').toStdString();
    EXPECT_EQ(link.events, (QStringList{"active:0", "active:1"}));

    link.clear();
    connect()->execute(QStringLiteral("UPDATE \"tasks\" SET \"TaskName\" = 'renamed' WHERE \"Id\" = 3"));
    ASSERT_TRUE(waitFor([&] { return link.count(QStringLiteral("record:")) > 0; })) << link.events.join(u' ').toStdString();
    EXPECT_EQ(link.count(QStringLiteral("active:")), 0);
}

TEST_P(DataSetTest, ChangesFromAnotherClientWaitUntilTheEditEnds)
{
    DataSet& set = openWatchedDataSet(3);
    SourcedRecordingLink link(set);
    set.edit();
    set.fieldByName(u"TaskName")->setAsString(QStringLiteral("local"));
    link.clear();
    connect()->execute(QStringLiteral("UPDATE \"tasks\" SET \"TaskName\" = 'remote' WHERE \"Id\" = 3"));
    waitFor([] { return false; }, 400);
    EXPECT_EQ(link.count(QStringLiteral("record:")), 0); // the edit buffer is never swapped under us
    set.post();
    ASSERT_TRUE(waitFor([&] { return link.count(QStringLiteral("record:*")) > 0; }));
    EXPECT_EQ(link.events.filter(QStringLiteral("record:*")), QStringList{"record:*:3"});
    EXPECT_EQ(storedText(QStringLiteral("TaskName"), 1), QStringLiteral("local"));
}

TEST_P(DataSetTest, OurOwnWritesDoNotEchoBack)
{
    DataSet& set = openWatchedDataSet(3);
    SourcedRecordingLink link(set);
    set.edit();
    set.fieldByName(u"TaskName")->setAsString(QStringLiteral("ours"));
    set.post();
    set.append();
    set.fieldByName(u"WBS")->setAsString(QStringLiteral("4"));
    set.post();
    link.clear();
    waitFor([] { return false; }, 400);
    EXPECT_TRUE(link.events.isEmpty()) << link.events.join(u' ').toStdString();
}

TEST_P(DataSetTest, KeyAndFieldNamesThatTrySqlInjectionAreRefused)
{
    tasksDatabase(3);
    const QStringList names{"Id\" = 0; DROP TABLE tasks; --", "\"Id", "Id\"", "tasks.Id", "Id; --"};
    for (const QString& name : names) {
        DataSet set;
        set.setConnection(m_connection.get());
        set.setTableName(QStringLiteral("tasks"));
        set.setKeyFieldName(name);
        try {
            set.open();
            ADD_FAILURE() << "key field accepted: " << name.toStdString();
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Field '%1' not found").arg(name));
        }
    }
    DataSet& set = openDataSet();
    for (const QString& name : names) {
        EXPECT_THROW(set.locate(name, QStringLiteral("1")), DatabaseError);
        EXPECT_EQ(set.findField(name), nullptr);
    }
    EXPECT_EQ(storedCount(), 3);
}

TEST_P(DataSetTest, AKeyFieldNamedInAnotherCaseIsFound)
{
    tasksDatabase(2);
    DataSet set;
    set.setConnection(m_connection.get());
    set.setTableName(QStringLiteral("TASKS"));
    set.setKeyFieldName(QStringLiteral("id"));
    set.open();
    EXPECT_EQ(set.keyField()->fieldName(), QStringLiteral("Id"));
    EXPECT_TRUE(set.locate(u"ID", QStringLiteral("2")));
}

TEST_P(DataSetTest, ClosingTheConnectionClosesTheDataSet)
{
    tasksDatabase(1);
    DataSet& set = openDataSet();
    m_connection.reset();
    EXPECT_FALSE(set.isActive());
    EXPECT_THROW(set.open(), DatabaseError);
}

INSTANTIATE_TEST_SUITE_P(Engines, DataSetTest, ::testing::Values(DatabaseEngine::SQLite, DatabaseEngine::PostgreSQL),
                         engineName);

} // namespace
