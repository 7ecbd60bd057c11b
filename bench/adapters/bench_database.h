/*
 * Builds a throwaway tasks database for the dataset benchmarks: `create` picks the engine, makes
 * the connection text, creates the table and bulk-fills it in one INSERT. The public `connection`
 * is shared by `openTasks` and by callers running their own SQL, while `connectAgain` opens an
 * independent client on the same text. For PostgreSQL an admin connection creates a randomly named
 * database and keeps it so the destructor can drop it. Any `DatabaseError` during setup yields a
 * null result with the message in `why`.
 */
#pragma once
// A tasks table with N rows on either engine, for the dataset benchmarks. PostgreSQL runs on the
// server named by KYRVEX_TEST_POSTGRESQL (scripts/bench-database starts one), in a fresh
// database dropped at the end.
#include "benchmain.h"
#include "adapters/dataset.h"
#include "adapters/databaseconnection.h"
#include "adapters/databaseerror.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <memory>
#include <optional>

class BenchDatabase
{
public:
    // Empty when the engine is not available; `why` says so.
    static std::unique_ptr<BenchDatabase> create(DatabaseEngine engine, int rows, QString* why)
    {
        // Owned from the start, so an early `return nullptr` still runs the destructor and drops a
        // PostgreSQL database already created.
        auto database = std::unique_ptr<BenchDatabase>(new BenchDatabase);
        try {
            if (engine == DatabaseEngine::SQLite) {
                // The file lives in the object's temporary directory, so every instance gets its
                // own database file.
                database->m_text = QStringLiteral("sqlite:") + database->m_dir.filePath(QStringLiteral("bench.db"));
            } else {
                const QString server = qEnvironmentVariable("KYRVEX_TEST_POSTGRESQL");
                if (server.isEmpty()) {
                    *why = QStringLiteral("KYRVEX_TEST_POSTGRESQL not set (run scripts/bench-database)");
                    return nullptr;
                }
                database->m_admin = std::make_unique<DatabaseConnection>(server);
                // A random 64-bit number in hex keeps concurrent runs on one server from colliding
                // on a name.
                database->m_name = QStringLiteral("kyrvex_bench_%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
                database->m_admin->execute(QStringLiteral("CREATE DATABASE \"%1\"").arg(database->m_name));
                QUrl url(server);
                // Keeps the server's scheme, host and credentials and swaps only the path for the
                // new database.
                url.setPath(QLatin1Char('/') + database->m_name);
                database->m_text = url.toString();
            }
            database->connection = std::make_unique<DatabaseConnection>(database->m_text);
            database->connection->createTasksTable();
            // Runs after the table exists; a failure here still goes to the catch below.
            database->fill(engine, rows);
        } catch (const DatabaseError& error) {
            *why = error.message();
            return nullptr;
        }
        return database;
    }

    ~BenchDatabase()
    {
        // The benchmark's own session is closed before the drop; `WITH (FORCE)` also ends any
        // other session still attached, such as one from `connectAgain`.
        connection.reset();
        if (m_admin) {
            try {
                // Errors are swallowed because a destructor must not throw.
                m_admin->execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(m_name));
            } catch (const DatabaseError&) {
            }
        }
    }

    // Each call makes a new dataset on the shared connection and opens it; the dataset holds a raw
    // pointer to `connection`, so it must be gone before this object is.
    std::unique_ptr<DataSet> openTasks() const
    {
        auto set = std::make_unique<DataSet>();
        set->setConnection(connection.get());
        set->setTableName(QStringLiteral("tasks"));
        set->open();
        return set;
    }

    // A second client on the same database.
    std::unique_ptr<DatabaseConnection> connectAgain() const { return std::make_unique<DatabaseConnection>(m_text); }

    std::unique_ptr<DatabaseConnection> connection;

private:
    BenchDatabase() = default;

    // Rows shaped like a two-level plan: WBS "n" or "n.m", a name, a start, a duration.
    void fill(DatabaseEngine engine, int rows)
    {
        // Generates WBS, name, start, duration and progress from the row number `i`; for example i
        // = 11 gives WBS "2" and name "Task 11", and progress `i % 101` stays in 0..100.
        const QString values = QStringLiteral(
            "SELECT CASE WHEN i %% 10 = 1 THEN CAST(i / 10 + 1 AS %1) ELSE CAST(i / 10 + 1 AS %1) || '.' || CAST(i %% 10 AS %1) END, "
            "'Task ' || CAST(i AS %1), '2024-03-20 08:00:00.000', '3d', i %% 101");
        const QString insert = QStringLiteral("INSERT INTO tasks (\"WBS\", \"TaskName\", \"PlannedStart\", \"Duration\", \"Progress\") ");
        if (engine == DatabaseEngine::SQLite) {
            // SQLite has no `generate_series`, so a recursive CTE counts `i` from 1 to `rows`.
            connection->execute(insert + QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1) ").arg(rows)
                                + QString(values).replace(QStringLiteral("%%"), QStringLiteral("%")).arg(QStringLiteral("TEXT"))
                                + QStringLiteral(" FROM s"));
        } else {
            // PostgreSQL needs a typed `timestamp` literal for the start column, so the text
            // literal used on SQLite is swapped out.
            connection->execute(insert + QString(values).replace(QStringLiteral("%%"), QStringLiteral("%")).arg(QStringLiteral("text"))
                                           .replace(QStringLiteral("'2024-03-20 08:00:00.000'"), QStringLiteral("timestamp '2024-03-20 08:00:00'"))
                                + QStringLiteral(" FROM generate_series(1, %1) AS i").arg(rows));
            // Refreshes the planner statistics after the bulk insert so later queries are not
            // planned against an empty table.
            connection->execute(QStringLiteral("ANALYZE tasks"));
        }
    }

    // Declared first, so it is destroyed last, after the connections to the file inside it are
    // closed.
    QTemporaryDir m_dir;
    QString m_text;
    // Set only for PostgreSQL; its presence is what makes the destructor drop the database.
    std::unique_ptr<DatabaseConnection> m_admin;
    QString m_name;
};

inline const char* engineLabel(DatabaseEngine engine)
{
    return engine == DatabaseEngine::SQLite ? "SQLite" : "PostgreSQL";
}
