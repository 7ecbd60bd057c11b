#pragma once
// Runs a test on each engine: a fresh SQLite file in a temp dir, or a fresh database on the
// PostgreSQL server named by KYRVEX_TEST_POSTGRESQL (scripts/test starts one). Without that
// server the PostgreSQL cases are skipped locally and fail under CI.
#include "adapters/dataset.h"
#include "adapters/datasource.h"
#include "adapters/databaseconnection.h"
#include "adapters/databaseerror.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Failure messages show texts, not their bytes.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(DatabaseEngine engine, std::ostream* out)
{
    *out << (engine == DatabaseEngine::SQLite ? "SQLite" : "PostgreSQL");
}

inline std::string engineName(const ::testing::TestParamInfo<DatabaseEngine>& info)
{
    return info.param == DatabaseEngine::SQLite ? "SQLite" : "PostgreSQL";
}

// Keeps the event loop turning until `done` holds or the time is up.
inline bool waitFor(const std::function<bool()>& done, int milliseconds = 5000)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class DatabaseTest : public ::testing::TestWithParam<DatabaseEngine>
{
protected:
    void SetUp() override
    {
        if (GetParam() == DatabaseEngine::SQLite) {
            ASSERT_TRUE(m_dir.isValid());
            m_connectionText = QStringLiteral("sqlite:") + m_dir.filePath(QStringLiteral("tasks.db"));
            return;
        }
        const QString server = qEnvironmentVariable("KYRVEX_TEST_POSTGRESQL");
        if (server.isEmpty()) {
            if (qEnvironmentVariable("CI") == u"true")
                FAIL() << "KYRVEX_TEST_POSTGRESQL is not set: the PostgreSQL tests cannot run under CI";
            GTEST_SKIP() << "KYRVEX_TEST_POSTGRESQL not set (scripts/test starts a server)";
        }
        m_databaseName = QStringLiteral("kyrvex_t_%1_%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QRandomGenerator::global()->generate64(), 0, 16);
        try {
            m_admin = std::make_unique<DatabaseConnection>(server);
            m_admin->execute(QStringLiteral("CREATE DATABASE \"%1\"").arg(m_databaseName));
        } catch (const DatabaseError& error) {
            FAIL() << "PostgreSQL test server not reachable: " << error.message().toStdString();
        }
        QUrl url(server);
        url.setPath(QLatin1Char('/') + m_databaseName);
        m_connectionText = url.toString();
    }

    void TearDown() override
    {
        m_set.reset();
        m_connection.reset();
        if (m_admin && !m_databaseName.isEmpty()) {
            try {
                m_admin->execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(m_databaseName));
            } catch (const DatabaseError& error) {
                ADD_FAILURE() << error.message().toStdString();
            }
        }
    }

    bool isSQLite() const { return GetParam() == DatabaseEngine::SQLite; }
    // PostgreSQL batches queue their edits: a failing one is raised where the queue is written.
    bool queuesEdits() const { return GetParam() == DatabaseEngine::PostgreSQL; }
    const QString& connectionText() const { return m_connectionText; }

    std::unique_ptr<DatabaseConnection> connect() const { return std::make_unique<DatabaseConnection>(m_connectionText); }

    // The main connection with the tasks table, holding `count` rows "Task i" with WBS "i".
    DatabaseConnection& tasksDatabase(int count = 3)
    {
        m_connection = connect();
        m_connection->createTasksTable();
        for (int i = 1; i <= count; ++i)
            m_connection->execute(QStringLiteral("INSERT INTO \"tasks\" (\"WBS\", \"TaskName\", \"Duration\") VALUES (?, ?, ?)"),
                                  {QString::number(i), QStringLiteral("Task %1").arg(i), QStringLiteral("%1d").arg(i)});
        return *m_connection;
    }

    // An open dataset over the table on the main connection.
    DataSet& openDataSet(const QString& table = QStringLiteral("tasks"))
    {
        m_set = std::make_unique<DataSet>();
        m_set->setConnection(m_connection.get());
        m_set->setTableName(table);
        m_set->open();
        return *m_set;
    }

    // An open dataset over `count` tasks whose outside changes are looked for every 20 ms.
    DataSet& openWatchedDataSet(int count)
    {
        tasksDatabase(count);
        m_connection->setDataVersionPollInterval(20);
        return openDataSet();
    }

    // One value read back on a separate connection, as text (NULL as a null QString).
    QString storedText(const QString& column, qint64 id, const QString& table = QStringLiteral("tasks")) const
    {
        const std::unique_ptr<DatabaseConnection> other = connect();
        QSqlQuery query(other->database());
        query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE \"Id\" = ?")
                          .arg(isSQLite() ? quoteIdentifier(column)
                                          : QStringLiteral("CAST(%1 AS text)").arg(quoteIdentifier(column)),
                               quoteIdentifier(table)));
        query.bindValue(0, id);
        if (!query.exec() || !query.next())
            return QStringLiteral("<no row>");
        return query.value(0).isNull() ? QString() : query.value(0).toString();
    }

    qint64 storedCount(const QString& table = QStringLiteral("tasks")) const
    {
        const std::unique_ptr<DatabaseConnection> other = connect();
        QSqlQuery query(other->database());
        if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoteIdentifier(table))) || !query.next())
            return -1;
        return query.value(0).toLongLong();
    }

    // Runs a crash-test child until it says "posted", checks that its writes reached the
    // database and wait for their commit (they hold the lock of record `lockedId`), then kills it.
    void killChildOncePosted(const QString& program, const QStringList& arguments, qint64 lockedId) const
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(program, arguments);
        ASSERT_TRUE(child.waitForStarted(10000));
        QByteArray output;
        const QDeadlineTimer deadline(60000);
        while (!output.contains("posted") && !deadline.hasExpired() && child.state() == QProcess::Running) {
            child.waitForReadyRead(200);
            output += child.readAllStandardOutput();
        }
        ASSERT_TRUE(output.contains("posted")) << output.toStdString();
        {
            const std::unique_ptr<DatabaseConnection> probe = connect();
            if (isSQLite()) {
                probe->execute(QStringLiteral("PRAGMA busy_timeout = 0"));
                EXPECT_THROW(probe->execute(QStringLiteral("BEGIN IMMEDIATE")), DatabaseError);
            } else {
                EXPECT_THROW(probe->execute(
                                 QStringLiteral("SELECT 1 FROM \"tasks\" WHERE \"Id\" = %1 FOR UPDATE NOWAIT").arg(lockedId)),
                             DatabaseError);
            }
        }
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));
    }

    std::unique_ptr<DatabaseConnection> m_connection;
    std::unique_ptr<DataSet> m_set;

private:
    QTemporaryDir m_dir;
    QString m_connectionText;
    std::unique_ptr<DatabaseConnection> m_admin;
    QString m_databaseName;
};

// Records what a data link hears, with the current key at the time.
class RecordingLink : public DataLink
{
public:
    QStringList events;

    void clear() { events.clear(); }
    int count(const QString& prefix) const
    {
        int n = 0;
        for (const QString& e : events)
            n += e.startsWith(prefix) ? 1 : 0;
        return n;
    }

protected:
    void activeChanged() override { events.append(QStringLiteral("active:%1").arg(isActive())); }
    void dataSetChanged() override { events.append(QStringLiteral("changed")); }
    void dataSetScrolled(int distance) override { events.append(QStringLiteral("scrolled:%1").arg(distance)); }
    void recordChanged(Field* field) override
    {
        const Field* key = dataSet()->keyField();
        events.append(QStringLiteral("record:%1:%2").arg(field ? field->fieldName() : QStringLiteral("*"), key->asString()));
    }
};

// A recording link on a data source of its own over one dataset, as a view would hold it.
// It starts with no events.
class SourcedRecordingLink : public RecordingLink
{
public:
    explicit SourcedRecordingLink(DataSet& set)
    {
        m_source.setDataSet(&set);
        setDataSource(&m_source);
        clear();
    }
    ~SourcedRecordingLink() override { setDataSource(nullptr); }

private:
    DataSource m_source;
};
