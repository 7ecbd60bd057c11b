// Batches against other clients and a server that goes away, on PostgreSQL: what a batch posted
// is either written or named in a raised error, and a broken connection is told as such.
#include "databasefixture.h"

#include "adapters/errorreport.h"

#include <QSqlQuery>
#include <QThread>
#include <QUrl>
#include <thread>

namespace {

using DataSetConcurrencyTest = DatabaseTest;

QStringList sorted(QStringList keys)
{
    keys.sort();
    return keys;
}

// Edits the TaskName of each record by key and posts it (queued inside a batch).
void rename(DataSet& set, const std::vector<std::pair<int, QString>>& names)
{
    for (const auto& [id, name] : names) {
        ASSERT_TRUE(set.locate(u"Id", QString::number(id)));
        set.edit();
        set.fieldByName(u"TaskName")->setAsString(name);
        set.post();
    }
}

// The refused write must meet a client that waits on a row the batch had written, and that
// client must get the row before the batch restores its writes. Triggers make that order
// certain: refusal number 2 waits until someone waits on a lock, and after it every UPDATE
// waits until the client named "kyrvex_other" is done. `refusalsBefore` refusals come first
// (a chunk that is then written record by record).
void installRaceTriggers(DatabaseConnection& connection, int refusalsBefore)
{
    connection.execute(QStringLiteral("CREATE SEQUENCE refusals START WITH %1").arg(2 - refusalsBefore));
    connection.execute(QStringLiteral(
        "CREATE OR REPLACE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $body$\n"
        "DECLARE waited int := 0;\n"
        "BEGIN\n"
        "  IF nextval('refusals') = 2 THEN\n"
        "    WHILE NOT EXISTS (SELECT 1 FROM pg_locks WHERE NOT granted AND locktype = 'transactionid') AND waited < 500 LOOP\n"
        "      PERFORM pg_sleep(0.01); waited := waited + 1;\n"
        "    END LOOP;\n"
        "  END IF;\n"
        "  RAISE EXCEPTION 'record % refused', NEW.\"Id\";\n"
        "END $body$"));
    connection.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON \"tasks\" FOR EACH ROW "
                                      "WHEN (NEW.\"TaskName\" = 'refused') EXECUTE FUNCTION refuse()"));
    connection.execute(QStringLiteral(
        "CREATE OR REPLACE FUNCTION hold_after_refusal() RETURNS trigger LANGUAGE plpgsql AS $body$\n"
        "DECLARE waited int := 0;\n"
        "BEGIN\n"
        "  IF (SELECT is_called AND last_value >= 2 FROM refusals) THEN\n"
        "    PERFORM pg_stat_clear_snapshot();\n" // a transaction sees one view of the activity otherwise
        "    WHILE EXISTS (SELECT 1 FROM pg_stat_activity WHERE application_name = 'kyrvex_other' AND state = 'active'\n"
        "                  AND pid <> pg_backend_pid()) AND waited < 500 LOOP\n"
        "      PERFORM pg_sleep(0.01); PERFORM pg_stat_clear_snapshot(); waited := waited + 1;\n"
        "    END LOOP;\n"
        "  END IF;\n"
        "  RETURN NULL;\n"
        "END $body$"));
    connection.execute(QStringLiteral("CREATE TRIGGER hold_after_refusal BEFORE UPDATE ON \"tasks\" FOR EACH STATEMENT "
                                      "EXECUTE FUNCTION hold_after_refusal()"));
}

// Another client, in a thread of its own: once the batch sleeps in its second refusal, it
// renames record 1 and commits (waiting on the batch's row lock first).
class WaitingClient
{
public:
    explicit WaitingClient(const QString& connectionText)
        : m_thread([this, connectionText] { run(connectionText); })
    {
    }
    ~WaitingClient() { join(); }

    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    const std::string& failure() const { return m_failure; }

private:
    void run(const QString& connectionText)
    {
        try {
            DatabaseConnection other(connectionText + QStringLiteral("?application_name=kyrvex_other"));
            other.execute(QStringLiteral("SET lock_timeout = '10s'"));
            QSqlQuery sleeping(other.database());
            const QDeadlineTimer deadline(10000);
            while (!(sleeping.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_stat_activity WHERE wait_event = 'PgSleep')"))
                     && sleeping.next() && sleeping.value(0).toBool())) {
                if (deadline.hasExpired())
                    throw DatabaseError(QStringLiteral("the batch never reached the refusal that waits"));
                QThread::msleep(10);
            }
            sleeping.finish();
            other.execute(QStringLiteral("UPDATE \"tasks\" SET \"TaskName\" = 'theirs' WHERE \"Id\" = 1"));
        } catch (const DatabaseError& error) {
            m_failure = error.message().toStdString();
        }
    }

    std::string m_failure;
    std::thread m_thread;
};

struct RefusalCase
{
    const char* name;
    bool keyChanges;      // edits that change the key are written at once; others are queued
    QStringList refused;  // the keys the raised error names
};

TEST_P(DataSetConcurrencyTest, ARefusedWriteNeverSilentlyUndoesTheBatchsEarlierPosts)
{
    const RefusalCase cases[] = {
        {"queued edits, written record by record after the chunk failed", false, {"1", "2"}},
        // The key is WBS here. The refused edit fails its own post; the error names the others.
        {"edits written at once", true, {"1"}},
    };
    for (const RefusalCase& c : cases) {
        DatabaseConnection& connection = tasksDatabase(4);
        installRaceTriggers(connection, c.keyChanges ? 0 : 1);
        m_set = std::make_unique<DataSet>();
        DataSet& set = *m_set;
        set.setConnection(&connection);
        set.setTableName(QStringLiteral("tasks"));
        if (c.keyChanges)
            set.setKeyFieldName(QStringLiteral("WBS"));
        set.open();
        WaitingClient other(connectionText());
        set.beginBatch();
        const auto post = [&](int id, const QString& name) {
            ASSERT_TRUE(set.locate(u"Id", QString::number(id)));
            set.edit();
            set.fieldByName(u"TaskName")->setAsString(name);
            if (c.keyChanges)
                set.fieldByName(u"WBS")->setAsString(QStringLiteral("%1b").arg(id));
            set.post();
        };
        const auto expectRefusal = [&](const DatabaseError& error) {
            EXPECT_EQ(sorted(error.recordKeys()), c.refused) << c.name;
            EXPECT_TRUE(error.message().contains(u"record 1: The record was changed or deleted by another user"))
                << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(u"record 2 refused")) << error.message().toStdString();
        };
        for (const int id : {1, 3, 4})
            post(id, QStringLiteral("batch %1").arg(id));
        try {
            post(2, QStringLiteral("refused"));
            // Queued: an insert writes the queue first and raises its failure instead of inserting.
            EXPECT_FALSE(c.keyChanges) << "the refused write was not raised";
            set.append();
            set.fieldByName(u"WBS")->setAsString(QStringLiteral("5"));
            set.post();
            ADD_FAILURE() << "the refused write was not raised";
        } catch (const DatabaseError& error) {
            expectRefusal(error);
        }
        other.join();
        EXPECT_EQ(other.failure(), "") << c.name;

        // Still one batch: the insert goes into its transaction and nothing is committed yet.
        ASSERT_TRUE(set.isActive()) << c.name;
        EXPECT_TRUE(set.inBatch()) << c.name;
        if (c.keyChanges) {
            set.cancel();
            set.append();
            set.fieldByName(u"WBS")->setAsString(QStringLiteral("5"));
        }
        EXPECT_EQ(set.state(), DataSet::State::Insert) << c.name;
        set.post();
        EXPECT_EQ(storedCount(), 4) << c.name;
        EXPECT_EQ(storedText(QStringLiteral("TaskName"), 3), QStringLiteral("Task 3")) << c.name;
        set.endBatch();

        // The cache holds what the table holds, each record once.
        const QStringList names{"theirs", "Task 2", "batch 3", "batch 4"};
        const QStringList wbs = c.keyChanges ? QStringList{"1", "2", "3b", "4b"} : QStringList{"1", "2", "3", "4"};
        for (qint64 id = 1; id <= 4; ++id) {
            EXPECT_EQ(storedText(QStringLiteral("TaskName"), id), names[id - 1]) << c.name << " " << id;
            EXPECT_EQ(storedText(QStringLiteral("WBS"), id), wbs[id - 1]) << c.name << " " << id;
            ASSERT_TRUE(set.locate(u"Id", QString::number(id)));
            EXPECT_EQ(set.fieldByName(u"TaskName")->asString(), names[id - 1]) << c.name << " " << id;
            EXPECT_EQ(set.fieldByName(u"WBS")->asString(), wbs[id - 1]) << c.name << " " << id;
        }
        EXPECT_EQ(storedCount(), 5) << c.name;
        EXPECT_EQ(set.recordCount(), 5) << c.name;
        m_set.reset();
        m_connection.reset();
        connect()->execute(QStringLiteral("DROP TABLE \"tasks\"; DROP SEQUENCE refusals"));
    }
}

TEST_P(DataSetConcurrencyTest, QueuedEditsInABrokenTransactionAreNeverCommittedByHalves)
{
    DatabaseConnection& connection = tasksDatabase(3);
    DataSet& set = openDataSet();
    set.beginBatch();
    rename(set, {{1, QStringLiteral("first")}});
    set.append(); // writes the queued edit: the transaction is open
    set.fieldByName(u"WBS")->setAsString(QStringLiteral("4"));
    set.post();
    rename(set, {{2, QStringLiteral("second")}});
    // Someone else's failing statement on the same connection aborts the transaction.
    EXPECT_THROW(connection.execute(QStringLiteral("SELECT * FROM no_such_table")), DatabaseError);
    try {
        set.endBatch();
        ADD_FAILURE() << "the broken batch was reported as written";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.message().startsWith(u"Could not commit the changes")) << error.message().toStdString();
    }
    EXPECT_EQ(storedCount(), 3);
    EXPECT_EQ(storedText(QStringLiteral("TaskName"), 1), QStringLiteral("Task 1"));
    EXPECT_EQ(storedText(QStringLiteral("TaskName"), 2), QStringLiteral("Task 2"));
    // The dataset stays open and shows what the table holds.
    ASSERT_TRUE(set.isActive());
    EXPECT_EQ(set.recordCount(), 3);
    ASSERT_TRUE(set.locate(u"Id", QStringLiteral("2")));
    EXPECT_EQ(set.fieldByName(u"TaskName")->asString(), QStringLiteral("Task 2"));
}

struct ClosingCase
{
    const char* name;
    bool destroy; // the destructor closes, which cannot raise
};

TEST_P(DataSetConcurrencyTest, ClosingWithQueuedEditsWritesThemAndTellsWhichWereRefused)
{
    for (const ClosingCase c : {ClosingCase{"close", false}, ClosingCase{"destructor", true}}) {
        tasksDatabase(3);
        DataSet& set = openDataSet();
        set.beginBatch();
        rename(set, {{1, QStringLiteral("mine 1")}, {2, QStringLiteral("mine 2")}});
        connect()->execute(QStringLiteral("UPDATE \"tasks\" SET \"TaskName\" = 'theirs' WHERE \"Id\" = 1"));

        QStringList reported;
        {
            const ErrorReport::ScopedHandler handler([&reported](const QString& message) { reported.append(message); });
            if (c.destroy) {
                m_set.reset();
            } else {
                try {
                    set.close();
                    ADD_FAILURE() << "the refused edit was not raised";
                } catch (const DatabaseError& error) {
                    EXPECT_FALSE(set.isActive());
                    EXPECT_EQ(error.recordKeys(), QStringList{"1"});
                    reported.append(error.message());
                }
            }
        }
        ASSERT_EQ(reported.size(), 1) << c.name;
        EXPECT_TRUE(reported.front().contains(u"record 1: The record was changed or deleted by another user"))
            << reported.front().toStdString();
        if (c.destroy) {
            EXPECT_TRUE(reported.front().contains(u"'tasks'")) << reported.front().toStdString();
        }
        // The other edit is written and committed, the other client's value stays.
        EXPECT_EQ(storedText(QStringLiteral("TaskName"), 1), QStringLiteral("theirs")) << c.name;
        EXPECT_EQ(storedText(QStringLiteral("TaskName"), 2), QStringLiteral("mine 2")) << c.name;
        m_set.reset();
        m_connection.reset();
        connect()->execute(QStringLiteral("DROP TABLE \"tasks\""));
    }
}

TEST_P(DataSetConcurrencyTest, ALostServerConnectionIsToldOnceAndReopeningReconnects)
{
    DatabaseConnection& connection = tasksDatabase(300);
    DataSet& set = openDataSet();
    set.beginBatch();
    for (set.first(); set.recordIndex() < 290; set.next()) {
        set.edit();
        set.fieldByName(u"TaskName")->setAsString(QStringLiteral("batch"));
        set.post();
    }
    set.append(); // writes the queued edits: the batch's transaction is open
    set.fieldByName(u"WBS")->setAsString(QStringLiteral("301"));
    set.post();
    rename(set, {{1, QStringLiteral("queued")}});

    QSqlQuery backend(connection.database());
    ASSERT_TRUE(backend.exec(QStringLiteral("SELECT pg_backend_pid()")) && backend.next());
    const qint64 pid = backend.value(0).toLongLong();
    backend.finish();
    const QString database = QUrl(connectionText()).path().mid(1);
    // On the server's maintenance database: a database cannot refuse connections from inside.
    const auto admin = std::make_unique<DatabaseConnection>(qEnvironmentVariable("KYRVEX_TEST_POSTGRESQL"));
    admin->execute(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS false").arg(quoteIdentifier(database)));
    admin->execute(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), {pid});

    QString lost;
    try {
        set.endBatch();
        ADD_FAILURE() << "the lost connection was not raised";
    } catch (const DatabaseError& error) {
        lost = error.message();
        // Told once for the connection, not as a failure of each queued record.
        EXPECT_TRUE(error.recordKeys().isEmpty()) << error.recordKeys().size();
    }
    EXPECT_TRUE(lost.startsWith(u"The connection to the server was lost")) << lost.toStdString();
    EXPECT_TRUE(lost.contains(u"host 127.0.0.1")) << lost.toStdString();
    EXPECT_TRUE(lost.contains(QStringLiteral("database %1").arg(database))) << lost.toStdString();
    EXPECT_FALSE(set.isActive()); // its cache held writes that are gone with the transaction
    try {
        connection.execute(QStringLiteral("SELECT 1"));
        ADD_FAILURE() << "a statement ran on the lost connection";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.message(), lost);
    }

    // Reopening while the server refuses says why; once it accepts again, it reconnects.
    try {
        set.open();
        ADD_FAILURE() << "opened while the server refuses connections";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.message().contains(u"not currently accepting connections")) << error.message().toStdString();
    }
    admin->execute(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS true").arg(quoteIdentifier(database)));
    set.open();
    EXPECT_EQ(set.recordCount(), 300); // nothing of the batch was committed
    ASSERT_TRUE(set.locate(u"Id", QStringLiteral("1")));
    EXPECT_EQ(set.fieldByName(u"TaskName")->asString(), QStringLiteral("Task 1"));
    set.edit();
    set.fieldByName(u"TaskName")->setAsString(QStringLiteral("after"));
    set.post();
    EXPECT_EQ(storedText(QStringLiteral("TaskName"), 1), QStringLiteral("after"));
    // Live updates come through the new connection.
    connect()->execute(QStringLiteral("UPDATE \"tasks\" SET \"TaskName\" = 'theirs' WHERE \"Id\" = 1"));
    EXPECT_TRUE(waitFor([&] { return set.fieldByName(u"TaskName")->asString() == u"theirs"; }));
}

INSTANTIATE_TEST_SUITE_P(Engines, DataSetConcurrencyTest, ::testing::Values(DatabaseEngine::PostgreSQL), engineName);

} // namespace
