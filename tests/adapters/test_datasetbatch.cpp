// Batches that write many records: on PostgreSQL edits are queued and written a chunk per
// statement, and every guarantee of a single post must still hold for each record.
#include "databasefixture.h"

#include "adapters/datetimetext.h"

#include <QSqlQuery>
#include <algorithm>
#include <map>

namespace {

using DataSetBatchTest = DatabaseTest;

// Rows "Task i" with WBS "i" and progress 0 for i = 1..count, in one statement.
void fillTasks(DatabaseConnection& connection, bool sqlite, int count)
{
    const QString rows = sqlite ? QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1) "
                                                 "SELECT i, 'Task ' || i, 0 FROM s")
                                : QStringLiteral("SELECT i::text, 'Task ' || i, 0 FROM generate_series(1, %1) AS i");
    connection.execute(QStringLiteral("INSERT INTO \"tasks\" (\"WBS\", \"TaskName\", \"Progress\") ") + rows.arg(count));
}

// Column values of every row by key, as text, read on a connection of its own.
std::map<qint64, QStringList> storedRows(const DatabaseConnection& connection, const QString& table, const QStringList& columns)
{
    QStringList selected;
    for (const QString& column : columns)
        selected.append(QStringLiteral("CAST(%1 AS text)").arg(quoteIdentifier(column)));
    QSqlQuery query(connection.database());
    std::map<qint64, QStringList> rows;
    if (!query.exec(QStringLiteral("SELECT \"Id\", %1 FROM %2").arg(selected.join(u", "), quoteIdentifier(table))))
        return rows;
    while (query.next()) {
        QStringList values;
        for (qsizetype i = 0; i < columns.size(); ++i)
            values.append(query.value(static_cast<int>(i + 1)).toString());
        rows[query.value(0).toLongLong()] = values;
    }
    return rows;
}

// The same from the dataset's cache.
std::map<qint64, QStringList> cachedRows(DataSet& set, const QStringList& columns)
{
    std::map<qint64, QStringList> rows;
    for (set.first(); !set.eof(); set.next()) {
        QStringList values;
        for (const QString& column : columns)
            values.append(set.fieldByName(column)->asString());
        rows[set.keyField()->asInteger()] = values;
    }
    return rows;
}

// PostgreSQL: the queued edits went out as chunk statements and none record by record. A failing
// chunk is retried record by record, which would hide a chunk statement that never works.
void expectWrittenByChunksOnly(const DatabaseConnection& connection)
{
    QSqlQuery query(connection.database());
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT count(*) FILTER (WHERE statement LIKE '%FROM (VALUES%'), count(*) "
                                          "FROM pg_prepared_statements WHERE statement LIKE '%UPDATE%'"))
                && query.next());
    EXPECT_GT(query.value(0).toInt(), 0);
    EXPECT_EQ(query.value(1).toInt(), query.value(0).toInt());
}

// Posts the edit under way. A failure of edits queued before it (they carry their keys) leaves
// this one unposted: it is posted again. A failure of its own cancels it. Refused keys are kept.
void postOrCollect(DataSet& set, QStringList& refused)
{
    const QString key = set.keyField()->asString();
    try {
        set.post();
    } catch (const DatabaseError& error) {
        if (error.recordKeys().isEmpty()) {
            refused.append(key);
            set.cancel();
        } else {
            refused.append(error.recordKeys());
            set.post();
        }
    }
}

// Ends the batch and collects the keys its error reports; records outside that error stay written,
// and callers check this against the table and the cache.
void endBatchOrCollect(DataSet& set, QStringList& refused)
{
    try {
        set.endBatch();
    } catch (const DatabaseError& error) {
        refused.append(error.recordKeys());
    }
}

// One run of the many-rows test: which records are edited and how many times.
struct ManyRowsCase
{
    const char* name;
    int step;   // every step-th record is edited
    int passes; // each pass edits them again, another column
};

TEST_P(DataSetBatchTest, ABatchWritesEveryEditedRecordOfManyChunks)
{
    // The same count is used for the rows filled, the edits and the expected map.
    constexpr int count = 1300; // more than two full chunks
    const ManyRowsCase cases[] = {
        {"every record once", 1, 1},
        {"every other record, twice", 2, 2}, // later edits merge with queued ones or follow written ones
    };
    for (const ManyRowsCase& c : cases) {
        // The fixture makes an empty table here and fillTasks fills it, so all the rows come from
        // one INSERT.
        DatabaseConnection& connection = tasksDatabase(0);
        fillTasks(connection, isSQLite(), count);
        DataSet& set = openDataSet();
        // A second connection sees only committed data, so it can tell whether the batch wrote
        // anything before endBatch.
        const std::unique_ptr<DatabaseConnection> other = connect();
        const QStringList columns{"TaskName", "Progress"};
        const auto before = storedRows(*other, QStringLiteral("tasks"), columns);

        set.beginBatch();
        for (int pass = 0; pass < c.passes; ++pass) {
            for (int id = 1; id <= count; id += c.step) {
                ASSERT_TRUE(set.locate(u"Id", QString::number(id)));
                set.edit();
                // With step 2 and two passes, the odd ids 1, 3, …, 1299 are each edited twice:
                // first the name, then the progress.
                if (pass == 0)
                    set.fieldByName(u"TaskName")->setAsString(QStringLiteral("edited %1").arg(id));
                else
                    set.fieldByName(u"Progress")->setAsInteger(id % 100);
                set.post();
                // A post inside a batch still returns the dataset to Browse, even when the edit is
                // only queued.
                EXPECT_EQ(set.state(), DataSet::State::Browse);
            }
        }
        EXPECT_EQ(storedRows(*other, QStringLiteral("tasks"), columns), before) << c.name; // nothing committed yet
        EXPECT_NO_THROW(set.endBatch()) << c.name;

        // Worked example for the second case: id 3 becomes {"edited 3", "3"}, id 1299 becomes
        // {"edited 1299", "99"}, and id 2 keeps its values from before.
        std::map<qint64, QStringList> expected = before;
        for (int id = 1; id <= count; id += c.step) {
            expected[id][0] = QStringLiteral("edited %1").arg(id);
            if (c.passes > 1)
                expected[id][1] = QString::number(id % 100);
        }
        EXPECT_EQ(storedRows(*other, QStringLiteral("tasks"), columns), expected) << c.name;
        EXPECT_EQ(cachedRows(set, columns), expected) << c.name;
        // Only the queuing engine prepares chunk statements, so only there can the way of writing
        // be checked.
        if (queuesEdits())
            expectWrittenByChunksOnly(connection);
        // The dataset goes before its connection, and the table is dropped on a fresh connection
        // so the next case starts from an empty one.
        m_set.reset();
        m_connection.reset();
        connect()->execute(QStringLiteral("DROP TABLE \"tasks\""));
    }
}

struct ConflictCase
{
    const char* name;
    const char* otherSql;   // run by a second connection on record 3
    const char* storedName; // record 3's name afterwards; nullptr: the record is gone
    // Whether record 3 must be reported as refused.
    bool conflict;
};

TEST_P(DataSetBatchTest, AConflictInAQueuedChunkIsRaisedAndReReadWhileTheOthersAreWritten)
{
    const ConflictCase cases[] = {
        {"changed elsewhere", "UPDATE \"tasks\" SET \"TaskName\" = 'theirs' WHERE \"Id\" = 3", "theirs", true},
        {"deleted elsewhere", "DELETE FROM \"tasks\" WHERE \"Id\" = 3", nullptr, true},
        {"another column changed elsewhere", "UPDATE \"tasks\" SET \"Duration\" = '9d' WHERE \"Id\" = 3", "mine 3", false},
    };
    for (const ConflictCase& c : cases) {
        // Five rows, each case renaming all of them and a second client touching record 3.
        tasksDatabase(5);
        DataSet& set = openDataSet();
        // Each call opens a fresh connection, so the other client's statement commits on its own.
        const auto changeElsewhere = [&] { connect()->execute(QString::fromUtf8(c.otherSql)); };
        // SQLite writes at once and holds the file's write lock until the commit: the other
        // client comes first there. PostgreSQL has written nothing before the end of the batch.
        if (!queuesEdits())
            changeElsewhere();
        set.beginBatch();
        QStringList refused;
        for (int id = 1; id <= 5; ++id) {
            ASSERT_TRUE(set.locate(u"Id", QString::number(id)));
            set.edit();
            set.fieldByName(u"TaskName")->setAsString(QStringLiteral("mine %1").arg(id));
            // On SQLite a conflict shows up at the post of record 3 itself; on PostgreSQL it shows
            // up at endBatch.
            postOrCollect(set, refused);
        }
        if (queuesEdits())
            changeElsewhere();
        endBatchOrCollect(set, refused);

        // The third case changes a column the batch does not touch, so nothing may be refused and
        // "mine 3" must win.
        EXPECT_EQ(refused, c.conflict ? QStringList{"3"} : QStringList{}) << c.name;
        // The records around the conflict are written even though record 3 fails.
        for (const qint64 id : {1, 2, 4, 5})
            EXPECT_EQ(storedText(QStringLiteral("TaskName"), id), QStringLiteral("mine %1").arg(id)) << c.name;
        // When record 3 is gone, storedText is compared with "<no row>".
        EXPECT_EQ(storedText(QStringLiteral("TaskName"), 3), QString::fromUtf8(c.storedName ? c.storedName : "<no row>")) << c.name;
        // The cache holds what the table holds.
        EXPECT_EQ(set.locate(u"Id", QStringLiteral("3")), c.storedName != nullptr) << c.name;
        if (c.storedName) {
            EXPECT_EQ(set.fieldByName(u"TaskName")->asString(), QString::fromUtf8(c.storedName)) << c.name;
            // The cached Duration must match the table, so the cache takes up the other client's
            // column as well.
            EXPECT_EQ(set.fieldByName(u"Duration")->asString(), storedText(QStringLiteral("Duration"), 3)) << c.name;
        }
        EXPECT_EQ(set.recordCount(), storedCount()) << c.name;
        m_set.reset();
        m_connection.reset();
        connect()->execute(QStringLiteral("DROP TABLE \"tasks\""));
    }
}

struct ReReadCase
{
    const char* name;
    int cursorId; // current when the batch ends
    int expectedCursorId;
};

TEST_P(DataSetBatchTest, ManyRefusedRecordsAreReReadAndTheCursorAndBookmarksFollow)
{
    // Another client renames every fourth record (from 1) and deletes every fourth (from 2) of
    // more records than one re-reading statement takes; then a batch renames them all.
    constexpr int count = 1300;
    const ReReadCase cases[] = {
        {"cursor on a written record", 1299, 1299},
        {"cursor on a record changed elsewhere", 1297, 1297},
        {"cursor on a record deleted elsewhere", 1298, 1299}, // it moves to the next one
    };
    // Ids with id % 4 == 1 are renamed elsewhere and refused; ids with id % 4 == 2 are deleted
    // elsewhere; the rest are written.
    for (const ReReadCase& c : cases) {
        // SQLite re-reads at the post itself: the deleted record is gone before the batch ends.
        if (!queuesEdits() && c.cursorId % 4 == 2)
            continue;
        DatabaseConnection& connection = tasksDatabase(0);
        fillTasks(connection, isSQLite(), count);
        DataSet& set = openDataSet();
        std::vector<DataSet::Bookmark> bookmarks;
        // Bookmarks on 1297 (renamed elsewhere), 1298 (deleted elsewhere) and 1299 (written by
        // us), one of each kind.
        for (const int id : {1297, 1298, 1299}) {
            ASSERT_TRUE(set.locate(u"Id", QString::number(id)));
            bookmarks.push_back(set.getBookmark());
        }
        // Before the batch: its writes hold their rows (and SQLite the whole file) until the commit.
        const std::unique_ptr<DatabaseConnection> other = connect();
        other->execute(QStringLiteral("UPDATE \"tasks\" SET \"TaskName\" = 'theirs ' || \"Id\" WHERE \"Id\" % 4 = 1"));
        other->execute(QStringLiteral("DELETE FROM \"tasks\" WHERE \"Id\" % 4 = 2"));
        QStringList refused;
        set.beginBatch();
        // Rows the cache no longer holds are skipped instead of failing the test.
        for (int id = 1; id <= count; ++id) {
            if (!set.locate(u"Id", QString::number(id)))
                continue;
            set.edit();
            set.fieldByName(u"TaskName")->setAsString(QStringLiteral("mine %1").arg(id));
            postOrCollect(set, refused);
        }
        // The cursor is placed just before endBatch, so the re-reading at the end of the batch
        // must carry it along.
        ASSERT_TRUE(set.locate(u"Id", QString::number(c.cursorId))) << c.name;
        // Records the change events that the data source sends out during endBatch.
        SourcedRecordingLink link(set);
        endBatchOrCollect(set, refused);

        QStringList expectedRefused;
        std::map<qint64, QStringList> expected;
        // Worked example: 5 is refused and keeps "theirs 5", 6 is refused and missing, 7 and 8
        // become "mine 7" and "mine 8".
        for (int id = 1; id <= count; ++id) {
            if (id % 4 == 1 || id % 4 == 2)
                expectedRefused.append(QString::number(id));
            if (id % 4 != 2)
                expected[id] = {id % 4 == 1 ? QStringLiteral("theirs %1").arg(id) : QStringLiteral("mine %1").arg(id)};
        }
        // Keys arrive from posts and from endBatch in any order; the sort is numeric because a
        // text sort would put "10" before "2".
        std::sort(refused.begin(), refused.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        EXPECT_EQ(refused, expectedRefused) << c.name;
        // Once for the rows re-read at the end of the batch; nothing where they were re-read at their post.
        EXPECT_EQ(link.events, queuesEdits() ? QStringList{"changed"} : QStringList{}) << c.name;
        EXPECT_EQ(set.keyField()->asString(), QString::number(c.expectedCursorId)) << c.name;
        // In the deleted-cursor case the cursor moves on to 1299, which must read "mine 1299".
        EXPECT_EQ(set.fieldByName(u"TaskName")->asString(), expected[c.expectedCursorId].front()) << c.name;
        // The entries follow the bookmark order 1297, 1298, 1299: only the deleted record's
        // bookmark goes invalid.
        const bool stillValid[] = {true, false, true};
        for (size_t i = 0; i < bookmarks.size(); ++i) {
            ASSERT_EQ(set.bookmarkValid(bookmarks[i]), stillValid[i]) << c.name << " " << bookmarks[i].key.toStdString();
            if (stillValid[i]) {
                set.gotoBookmark(bookmarks[i]);
                EXPECT_EQ(set.keyField()->asString(), bookmarks[i].key) << c.name;
                EXPECT_EQ(set.fieldByName(u"TaskName")->asString(), expected[bookmarks[i].key.toLongLong()].front()) << c.name;
            }
        }
        const QStringList columns{"TaskName"};
        EXPECT_EQ(storedRows(*connect(), QStringLiteral("tasks"), columns), expected) << c.name;
        EXPECT_EQ(cachedRows(set, columns), expected) << c.name;
        EXPECT_EQ(set.recordCount(), static_cast<qsizetype>(expected.size())) << c.name;
        // The link is detached before the dataset it watches is destroyed.
        link.setDataSource(nullptr);
        m_set.reset();
        m_connection.reset();
        connect()->execute(QStringLiteral("DROP TABLE \"tasks\""));
    }
}

struct KeyMoveCase
{
    const char* name;
    bool batch;
    std::vector<std::pair<int, const char*>> renames; // "to N" makes the trigger move the record to key N
    const char* otherSql;                             // run by a second client before the write, or nullptr
    int cursorId;                                     // current when the write is made
    std::vector<std::pair<int, const char*>> expected; // the table afterwards, in key order
    int expectedCursorId;
};

TEST_P(DataSetBatchTest, ARecordWhoseKeyATriggerChangesMovesToItsNewKey)
{
    if (isSQLite())
        GTEST_SKIP() << "SQLite triggers cannot change the row being updated, and RETURNING reports a row as "
                        "the statement wrote it, before any AFTER trigger ran";
    // In the third case, record 2 is renamed "to 4" after 4 was deleted elsewhere, so it takes key
    // 4 and the cursor follows it from 2 to 4.
    const KeyMoveCase cases[] = {
        {"one record posted on its own", false, {{2, "to 20"}}, nullptr, 2, {{1, "n1"}, {3, "n3"}, {4, "n4"}, {20, "to 20"}}, 20},
        {"queued records, one of them staying", true, {{1, "to 10"}, {2, "stays"}, {3, "to 30"}}, nullptr, 4,
         {{2, "stays"}, {4, "n4"}, {10, "to 10"}, {30, "to 30"}}, 4},
        {"onto the key of a record deleted elsewhere", true, {{2, "to 4"}}, "DELETE FROM moving WHERE \"Id\" = 4", 2,
         {{1, "n1"}, {3, "n3"}, {4, "to 4"}}, 4},
    };
    for (const KeyMoveCase& c : cases) {
        DatabaseConnection& connection = tasksDatabase(0);
        connection.execute(QStringLiteral("CREATE TABLE moving (\"Id\" bigint PRIMARY KEY, \"Name\" text)"));
        connection.execute(QStringLiteral("INSERT INTO moving VALUES (1, 'n1'), (2, 'n2'), (3, 'n3'), (4, 'n4')"));
        // A name such as "to 20" makes substr from position 4 yield "20", so the row's Id becomes
        // 20 before it is stored.
        connection.execute(QStringLiteral(
            "CREATE FUNCTION move_key() RETURNS trigger LANGUAGE plpgsql AS $body$ BEGIN "
            "IF NEW.\"Name\" LIKE 'to %' THEN NEW.\"Id\" := CAST(substr(NEW.\"Name\", 4) AS bigint); END IF; "
            "RETURN NEW; END $body$"));
        // The trigger runs BEFORE UPDATE, so the stored key differs from the one the dataset
        // posted and must be learned from the database.
        connection.execute(QStringLiteral("CREATE TRIGGER move_key BEFORE UPDATE ON moving FOR EACH ROW EXECUTE FUNCTION move_key()"));
        DataSet& set = openDataSet(QStringLiteral("moving"));
        if (c.batch)
            set.beginBatch();
        for (const auto& [id, name] : c.renames) {
            ASSERT_TRUE(set.locate(u"Id", QString::number(id))) << c.name;
            set.edit();
            set.fieldByName(u"Name")->setAsString(QString::fromUtf8(name));
            // In unbatched cases the other client acts between edit and post.
            if (c.otherSql && !c.batch)
                connect()->execute(QString::fromUtf8(c.otherSql));
            EXPECT_NO_THROW(set.post()) << c.name;
        }
        if (c.batch) {
            // In batched cases it acts after the queued posts, so the move is found only at
            // endBatch.
            if (c.otherSql)
                connect()->execute(QString::fromUtf8(c.otherSql));
            ASSERT_TRUE(set.locate(u"Id", QString::number(c.cursorId))) << c.name;
            EXPECT_NO_THROW(set.endBatch()) << c.name;
        }

        std::map<qint64, QStringList> expected;
        QStringList expectedOrder;
        for (const auto& [id, name] : c.expected) {
            expected[id] = {QString::fromUtf8(name)};
            expectedOrder.append(QString::number(id));
        }
        EXPECT_EQ(set.keyField()->asString(), QString::number(c.expectedCursorId)) << c.name;
        EXPECT_EQ(storedRows(*connect(), QStringLiteral("moving"), {"Name"}), expected) << c.name;
        EXPECT_EQ(cachedRows(set, {"Name"}), expected) << c.name;
        // The cache must list records in key order after the moves, e.g. 1, 3, 4, 20 in the first
        // case.
        QStringList order;
        for (set.first(); !set.eof(); set.next())
            order.append(set.keyField()->asString());
        EXPECT_EQ(order, expectedOrder) << c.name;
        m_set.reset();
        m_connection.reset();
        // Both tables are dropped: the fixture made "tasks" as well as the test's own table.
        connect()->execute(QStringLiteral("DROP TABLE moving; DROP FUNCTION move_key()"));
        connect()->execute(QStringLiteral("DROP TABLE \"tasks\""));
    }
}

struct FailingChunkCase
{
    const char* name;
    std::vector<int> failing; // records given a value their table refuses
};

TEST_P(DataSetBatchTest, AFailingChunkLosesNoOtherRecord)
{
    // Id 700 lies in the second chunk, as the first case's name says; 1 and 1100 are the two ends
    // of the batch.
    constexpr int count = 1100;
    const FailingChunkCase cases[] = {
        {"one record of the second chunk", {700}},
        {"first and last record", {1, count}},
    };
    for (const FailingChunkCase& c : cases) {
        DatabaseConnection& connection = tasksDatabase(0);
        // The CHECK constraint makes the database refuse Progress 500 while 50 passes.
        connection.execute(QStringLiteral("CREATE TABLE checked (\"Id\" bigint PRIMARY KEY, \"Name\" text, "
                                          "\"Progress\" integer CHECK (\"Progress\" BETWEEN 0 AND 100))"));
        connection.execute(isSQLite() ? QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1) "
                                                       "INSERT INTO checked SELECT i, 'old', 0 FROM s").arg(count)
                                      : QStringLiteral("INSERT INTO checked SELECT i, 'old', 0 FROM generate_series(1, %1) AS i").arg(count));
        DataSet& set = openDataSet(QStringLiteral("checked"));
        QStringList refused;
        set.beginBatch();
        for (int id = 1; id <= count; ++id) {
            ASSERT_TRUE(set.locate(u"Id", QString::number(id)));
            set.edit();
            set.fieldByName(u"Name")->setAsString(QStringLiteral("new"));
            const bool fails = std::find(c.failing.begin(), c.failing.end(), id) != c.failing.end();
            set.fieldByName(u"Progress")->setAsInteger(fails ? 500 : 50);
            postOrCollect(set, refused);
        }
        endBatchOrCollect(set, refused);

        QStringList failingKeys;
        for (const int id : c.failing)
            failingKeys.append(QString::number(id));
        // Only the failing records are reported, in the order they were posted, even though they
        // shared a chunk with good ones.
        EXPECT_EQ(refused, failingKeys) << c.name;
        std::map<qint64, QStringList> expected;
        for (int id = 1; id <= count; ++id) {
            const bool fails = std::find(c.failing.begin(), c.failing.end(), id) != c.failing.end();
            // A refused record keeps both old columns, so none of its edits was written; every
            // other record has both new values.
            expected[id] = fails ? QStringList{"old", "0"} : QStringList{"new", "50"};
        }
        const QStringList columns{"Name", "Progress"};
        EXPECT_EQ(storedRows(*connect(), QStringLiteral("checked"), columns), expected) << c.name;
        EXPECT_EQ(cachedRows(set, columns), expected) << c.name;
        m_set.reset();
        m_connection.reset();
        connect()->execute(QStringLiteral("DROP TABLE checked"));
        connect()->execute(QStringLiteral("DROP TABLE \"tasks\""));
    }
}

struct FieldWrite
{
    qint64 id;
    const char* field;
    // "" clears.
    const char* value; // "" clears
};

struct StoredValue
{
    qint64 id;
    const char* column;
    // nullptr: NULL.
    const char* value; // nullptr: NULL
};

TEST_P(DataSetBatchTest, EditsOfDifferentColumnsAreWrittenTogetherColumnByColumn)
{
    tasksDatabase(6);
    // Record 4 starts with a date and Progress 5, so clearing its date and editing its progress
    // back can be checked.
    connect()->execute(QStringLiteral("UPDATE \"tasks\" SET \"PlannedStart\" = '2024-03-20 08:00:00', \"Progress\" = 5 WHERE \"Id\" = 4"));
    DataSet& set = openDataSet();
    // Another client changes a column that we leave alone: it survives our write of the record.
    connect()->execute(QStringLiteral("UPDATE \"tasks\" SET \"Duration\" = '9d' WHERE \"Id\" = 2"));

    // Records 1 to 6 each get a different mix of columns, so one chunk must write each record's
    // own columns and leave the rest alone.
    const FieldWrite posts[] = {
        {1, "TaskName", "renamed"},
        {2, "Progress", "50"},
        {3, "TaskName", "both"},
        {3, "PlannedStart", "2024-05-01 09:30:00.000"}, // a second post of the record joins the first
        {4, "PlannedStart", ""},                        // a date cleared
        {4, "Progress", "6"},
        {4, "Progress", "5"}, // and back: record 4 only loses its date
        {5, "Description", "described"},
        {6, "Progress", "7"},
        {6, "Progress", ""}, // edited back to what it was: the record stays as it is
    };
    set.beginBatch();
    for (const FieldWrite& post : posts) {
        ASSERT_TRUE(set.locate(u"Id", QString::number(post.id)));
        set.edit();
        set.fieldByName(QString::fromUtf8(post.field))->setAsString(QString::fromUtf8(post.value));
        set.post();
    }
    EXPECT_NO_THROW(set.endBatch());

    // Record 1's untouched Progress stays NULL; record 6 ends NULL after 7 and then "".
    const StoredValue expected[] = {
        {1, "TaskName", "renamed"}, {1, "Progress", nullptr},
        {2, "Progress", "50"},      {2, "Duration", "9d"},       {2, "TaskName", "Task 2"},
        {3, "TaskName", "both"},    {3, "PlannedStart", "2024-05-01 09:30:00.000"},
        {4, "PlannedStart", nullptr}, {4, "Progress", "5"},      {4, "TaskName", "Task 4"},
        {5, "Description", "described"}, {5, "TaskName", "Task 5"},
        {6, "Progress", nullptr},   {6, "TaskName", "Task 6"},
    };
    for (const StoredValue& value : expected) {
        const QString column = QString::fromUtf8(value.column);
        QString stored = storedText(column, value.id);
        // The stored date is passed through DateTimeText both ways, so its text takes the
        // fixture's format whatever the engine returns.
        if (column == u"PlannedStart" && !stored.isNull())
            stored = DateTimeText::fromDays(DateTimeText::toDays(QStringView(stored)));
        const QString wanted = value.value ? QString::fromUtf8(value.value) : QString();
        EXPECT_EQ(stored, wanted) << value.id << " " << value.column;
        ASSERT_TRUE(set.locate(u"Id", QString::number(value.id)));
        // A NULL column reads as an empty string from the cache.
        EXPECT_EQ(set.fieldByName(column)->asString(), value.value ? wanted : QString()) << value.id << " " << value.column;
    }
    if (queuesEdits())
        expectWrittenByChunksOnly(*m_connection);
}

TEST_P(DataSetBatchTest, OperationsAfterQueuedEditsFindThemWritten)
{
    DatabaseConnection& connection = tasksDatabase(0);
    connection.execute(QStringLiteral("CREATE TABLE coded (\"Id\" bigint PRIMARY KEY, \"Code\" text UNIQUE, \"Name\" text)"));
    connection.execute(QStringLiteral("INSERT INTO coded VALUES (1, 'a', 'one'), (2, 'b', 'two'), (3, 'c', 'three'), (4, 'd', 'four')"));
    DataSet& set = openDataSet(QStringLiteral("coded"));
    // An ASSERT inside this lambda only returns from the lambda, so the test body goes on after
    // it.
    const auto editRecord = [&](qint64 id, const char* field, const QString& value) {
        ASSERT_TRUE(set.locate(u"Id", QString::number(id)));
        set.edit();
        set.fieldByName(QString::fromUtf8(field))->setAsString(value);
        set.post();
    };

    set.beginBatch();
    // A locate sees a queued edit.
    editRecord(1, "Code", QStringLiteral("z"));
    // The locate must find the queued "z" in the cache, even though it may not be written yet.
    ASSERT_TRUE(set.locate(u"Code", QStringLiteral("z")));
    EXPECT_EQ(set.keyField()->asString(), QStringLiteral("1"));
    EXPECT_FALSE(set.locate(u"Code", QStringLiteral("a")));
    // An insert takes the code that record 1 gave up: the edit must be in the table first.
    set.append();
    set.fieldByName(u"Id")->setAsInteger(5);
    set.fieldByName(u"Code")->setAsString(QStringLiteral("a"));
    EXPECT_NO_THROW(set.post());
    // A delete of a record with a queued edit: gone, and no conflict later.
    editRecord(2, "Name", QStringLiteral("two, edited"));
    ASSERT_TRUE(set.locate(u"Id", QStringLiteral("2")));
    // Deleting a record with a queued edit must drop that edit, otherwise endBatch would find the
    // row gone and report a conflict.
    set.deleteRecord();
    EXPECT_EQ(set.keyField()->asString(), QStringLiteral("3")); // the cursor moved to the next record
    // A new key is written at once, after what was queued: it takes the code record 3 gave up.
    editRecord(3, "Code", QStringLiteral("y"));
    ASSERT_TRUE(set.locate(u"Id", QStringLiteral("4")));
    set.edit();
    set.fieldByName(u"Id")->setAsInteger(40);
    set.fieldByName(u"Code")->setAsString(QStringLiteral("c"));
    EXPECT_NO_THROW(set.post());
    EXPECT_NO_THROW(set.endBatch());

    const std::map<qint64, QStringList> expected{
        {1, {"z", "one"}}, {3, {"y", "three"}}, {5, {"a", ""}}, {40, {"c", "four"}},
    };
    const QStringList columns{"Code", "Name"};
    EXPECT_EQ(storedRows(*connect(), QStringLiteral("coded"), columns), expected);
    EXPECT_EQ(cachedRows(set, columns), expected);
}

TEST_P(DataSetBatchTest, ColumnNamesWithQuotesAndPercentSignsAreWrittenByAChunk)
{
    DatabaseConnection& connection = tasksDatabase(0);
    // The name holds quotes and %1/%2 placeholders, which any later QString::arg over a statement
    // holding it would replace.
    const QString column = QStringLiteral("a%2b \"q\" %1");
    // The quoted name is passed as one argument; QString::arg does not rescan what it inserts.
    connection.execute(QStringLiteral("CREATE TABLE odd (\"Id\" bigint PRIMARY KEY, %1 text)").arg(quoteIdentifier(column)));
    connection.execute(QStringLiteral("INSERT INTO odd VALUES (1, 'x'), (2, 'y'), (3, 'z')"));
    DataSet& set = openDataSet(QStringLiteral("odd"));
    set.beginBatch();
    for (set.first(); !set.eof(); set.next()) {
        set.edit();
        set.fieldByName(column)->setAsString(QStringLiteral("new %1").arg(set.keyField()->asString()));
        set.post();
    }
    EXPECT_NO_THROW(set.endBatch());
    const std::map<qint64, QStringList> expected{{1, {"new 1"}}, {2, {"new 2"}}, {3, {"new 3"}}};
    EXPECT_EQ(storedRows(*connect(), QStringLiteral("odd"), {column}), expected);
    EXPECT_EQ(cachedRows(set, {column}), expected);
    if (queuesEdits())
        expectWrittenByChunksOnly(connection);
}

TEST_P(DataSetBatchTest, BatchedWritesDoNotEchoBack)
{
    // A dataset over three rows whose link should hear only changes that come from the database.
    DataSet& set = openWatchedDataSet(3);
    SourcedRecordingLink link(set);
    set.beginBatch();
    for (set.first(); !set.eof(); set.next()) {
        set.edit();
        set.fieldByName(u"TaskName")->setAsString(QStringLiteral("ours"));
        set.post();
    }
    set.endBatch();
    // Events raised by the batch itself are dropped, so only what arrives later is counted.
    link.clear();
    // The predicate never holds, so this just waits out 400 ms for any echoed notification to
    // arrive.
    waitFor([] { return false; }, 400);
    EXPECT_TRUE(link.events.isEmpty()) << link.events.join(u' ').toStdString();
    EXPECT_EQ(storedText(QStringLiteral("TaskName"), 3), QStringLiteral("ours"));
}

// Every test runs once for each engine, and engineName names the instances.
INSTANTIATE_TEST_SUITE_P(Engines, DataSetBatchTest, ::testing::Values(DatabaseEngine::SQLite, DatabaseEngine::PostgreSQL),
                         engineName);

} // namespace
