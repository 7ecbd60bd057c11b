#pragma once
// One open database: an embedded SQLite file or a PostgreSQL server, named by a connection text
//   sqlite:PATH
//   postgresql://user@host:port/dbname[?sslmode=...&connect_timeout=...]
// Passwords are never part of the text: libpq takes them from PGPASSWORD or ~/.pgpass.
//
// The connection also knows each engine's SQL differences, reads table schemas, creates the
// tasks table, and reports changes made by other clients (PostgreSQL LISTEN/NOTIFY through a
// row trigger; SQLite by watching PRAGMA data_version). Our own writes never show up there.
//
// A PostgreSQL connection that breaks (the server went away or ended our session) is recognised
// at the first statement that fails on it: that one and every later one raise
// ConnectionLostError naming the host and database, without touching the driver again, until
// reconnect() succeeds.
#include "adapters/tableschema.h"

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QTimer>
#include <QVariant>

class QSqlError;

enum class DatabaseEngine { SQLite, PostgreSQL };

class DatabaseConnection : public QObject
{
    Q_OBJECT

public:
    // Opens at once; throws DatabaseError naming the connection and the driver's message.
    explicit DatabaseConnection(const QString& connectionText, QObject* parent = nullptr);
    ~DatabaseConnection() override;

    DatabaseConnection(const DatabaseConnection&) = delete;
    DatabaseConnection& operator=(const DatabaseConnection&) = delete;

    DatabaseEngine engine() const { return m_engine; }
    // The connection text as given (it never holds a password).
    const QString& connectionText() const { return m_connectionText; }
    QSqlDatabase database() const;

    // Resolves a table name from settings against the real schema (case-insensitively) and reads
    // its columns. Throws "Table 'X' not found".
    TableSchema tableSchema(const QString& requestedName) const;
    bool hasTable(const QString& requestedName) const;

    // SQLite: creates the "tasks" table when the database holds no table at all (a new file);
    // an existing database without it is an error, so a mistyped path never writes into another
    // program's file. PostgreSQL: the table must exist (see createTasksTable).
    void ensureTasksTable();
    // Creates the "tasks" table when missing, on either engine; on PostgreSQL with the change
    // trigger (refused trigger rights only cost live updates, which is logged).
    void createTasksTable();
    // PostgreSQL: installs the row trigger that announces changes of `table` on its channel.
    void installChangeTrigger(const TableSchema& table);

    // Runs a statement with bound values; throws DatabaseError with the driver's message.
    void execute(const QString& sql, const QVariantList& values = {});

    // For statements run on database() by others: before one, checkConnected throws
    // ConnectionLostError when the connection was lost; after a failed one, raiseIfLost
    // recognises a broken connection and throws it, and returns otherwise.
    void checkConnected() const;
    void raiseIfLost(const QSqlError& failure) const;
    bool isLost() const { return !m_lostMessage.isEmpty(); }
    // After a loss: connects anew and listens on the same channels again. Throws DatabaseError
    // naming the cause while the server cannot be reached. Does nothing on a sound connection.
    void reconnect();

    // SQL differences between the engines.
    // The column as the dataset reads it, qualified by `alias` when one is given.
    QString selectExpression(const ColumnInfo& column, const QString& alias = {}) const;
    QString nullSafeEquals() const; // "IS" or "IS NOT DISTINCT FROM"
    QString beginStatement() const;
    bool needsSavepoints() const { return m_engine == DatabaseEngine::PostgreSQL; }
    // A round trip per statement costs more than the statement: batches queue their edits and
    // write them many records per statement.
    bool queuesBatchEdits() const { return m_engine == DatabaseEngine::PostgreSQL; }

    // Remote-change subscriptions, counted per table. changeChannel is "" on SQLite, where a
    // change carries no table or key.
    QString changeChannel(const TableSchema& table) const;
    void subscribeChanges(const QString& channel);
    void unsubscribeChanges(const QString& channel);
    void setDataVersionPollInterval(int milliseconds);

signals:
    // payload "INSERT:key", "UPDATE:key", "DELETE:key" on PostgreSQL; empty on SQLite.
    void remoteChange(const QString& channel, const QString& payload);
    // Before the driver connection goes: datasets drop their statements here.
    void aboutToClose();

private:
    void openSQLite(const QString& path);
    void openPostgreSQL(const QString& url);
    // Throw the driver's failure (the lost connection, when it was that), or `what` with it.
    [[noreturn]] void fail(const QSqlError& failure) const;
    [[noreturn]] void fail(const QString& what, const QSqlError& failure) const;
    [[noreturn]] void fail(const QString& what, const QString& driverMessage) const;
    void connectPostgreSQL();
    QStringList tableNames() const;
    std::vector<ColumnInfo> sqliteColumns(const QString& table, int* primaryKey) const;
    std::vector<ColumnInfo> postgresColumns(const QString& table, int* primaryKey) const;
    void pollDataVersion();
    qint64 dataVersion() const;
    void onDriverNotification(const QString& name, int source, const QVariant& payload);

    QString m_connectionText;
    QString m_name; // Qt's connection name, unique per object
    DatabaseEngine m_engine = DatabaseEngine::SQLite;
    QString m_host; // PostgreSQL: where the server is, for messages
    QString m_databaseName;
    mutable QString m_lostMessage; // set once the connection broke
    QHash<QString, int> m_subscriptions;
    QTimer m_dataVersionTimer;
    qint64 m_dataVersion = 0;
};
