#include "adapters/databaseconnection.h"

#include "adapters/databaseerror.h"

#include <QAtomicInteger>
#include <QCryptographicHash>
#include <QLoggingCategory>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>

Q_LOGGING_CATEGORY(lcDatabase, "kyrvex.database")

namespace {

const QString tasksTable = QStringLiteral("tasks");

// Each connection needs a distinct QSqlDatabase name, such as kyrvex-db-0 then kyrvex-db-1. The
// atomic counter is shared by all instances, and relaxed ordering is enough because only
// uniqueness matters.
QString nextConnectionName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("kyrvex-db-%1").arg(counter.fetchAndAddRelaxed(1));
}

// The order of the tests decides overlapping words. "BIGINT" and "POINT" both hit INT first.
// "VARCHAR(20)" becomes Text, "TIMESTAMP" falls through to DateTime, and an empty declared type
// becomes Other.
FieldKind sqliteKind(const QString& declaredType)
{
    const QString type = declaredType.toUpper();
    if (type.contains(u"INT"))
        return FieldKind::Integer;
    if (type.contains(u"CHAR") || type.contains(u"CLOB") || type.contains(u"TEXT"))
        return FieldKind::Text;
    if (type.isEmpty() || type.contains(u"BLOB"))
        return FieldKind::Other;
    if (type.contains(u"REAL") || type.contains(u"FLOA") || type.contains(u"DOUB"))
        return FieldKind::Float;
    if (type.contains(u"DATE") || type.contains(u"TIME"))
        return FieldKind::DateTime;
    if (type.contains(u"BOOL"))
        return FieldKind::Boolean;
    return FieldKind::Other;
}

// Matches the data_type text of information_schema. "timestamp without time zone" matches by
// prefix as DateTime, and "character varying" matches as Text.
FieldKind postgresKind(const QString& dataType)
{
    if (dataType == u"smallint" || dataType == u"integer" || dataType == u"bigint")
        return FieldKind::Integer;
    if (dataType == u"real" || dataType == u"double precision" || dataType == u"numeric")
        return FieldKind::Float;
    if (dataType.startsWith(u"timestamp") || dataType == u"date")
        return FieldKind::DateTime;
    if (dataType == u"boolean")
        return FieldKind::Boolean;
    if (dataType == u"text" || dataType.startsWith(u"character"))
        return FieldKind::Text;
    return FieldKind::Other;
}

} // namespace

// The text is trimmed and its prefix compared without case. For "sqlite:/tmp/a.db", mid(7) passes
// "/tmp/a.db". Any other prefix throws before a connection is added.
DatabaseConnection::DatabaseConnection(const QString& connectionText, QObject* parent)
    : QObject(parent), m_connectionText(connectionText.trimmed()), m_name(nextConnectionName())
{
    if (m_connectionText.startsWith(u"sqlite:", Qt::CaseInsensitive))
        openSQLite(m_connectionText.mid(7));
    else if (m_connectionText.startsWith(u"postgresql://", Qt::CaseInsensitive)
             || m_connectionText.startsWith(u"postgres://", Qt::CaseInsensitive))
        openPostgreSQL(m_connectionText);
    else
        throw DatabaseError(QStringLiteral("Unknown connection '%1': expected sqlite:PATH or "
                                           "postgresql://user@host:port/dbname")
                                .arg(m_connectionText));

    // The timer is only configured here; subscribeChanges starts it, and only for SQLite.
    m_dataVersionTimer.setInterval(1000);
    connect(&m_dataVersionTimer, &QTimer::timeout, this, &DatabaseConnection::pollDataVersion);
}

// aboutToClose is emitted while the connection still works. The inner scope destroys the
// QSqlDatabase handle before removeDatabase, which Qt expects to be called with no handle to the
// connection left alive.
DatabaseConnection::~DatabaseConnection()
{
    emit aboutToClose();
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

// Passing false returns the handle without trying to reopen a closed connection.
QSqlDatabase DatabaseConnection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

// Every fail overload throws. raiseIfLost runs first, so a lost PostgreSQL connection raises
// ConnectionLostError instead of DatabaseError.
void DatabaseConnection::fail(const QSqlError& failure) const
{
    raiseIfLost(failure);
    throw DatabaseError(failure.text());
}

void DatabaseConnection::fail(const QString& what, const QSqlError& failure) const
{
    raiseIfLost(failure);
    fail(what, failure.text());
}

// The message reads "what (connection text): driver text", for example "Could not open the
// database (sqlite:a.db): …". A blank driver text leaves off the colon part.
void DatabaseConnection::fail(const QString& what, const QString& driverMessage) const
{
    QString message = QStringLiteral("%1 (%2)").arg(what, m_connectionText);
    if (!driverMessage.trimmed().isEmpty())
        message += QStringLiteral(": ") + driverMessage.trimmed();
    throw DatabaseError(message);
}

// The engine is recorded before any check, so raiseIfLost sees SQLite even when opening fails. An
// empty path, as in "sqlite:", fails at once.
void DatabaseConnection::openSQLite(const QString& path)
{
    m_engine = DatabaseEngine::SQLite;
    if (path.isEmpty())
        fail(QStringLiteral("No database file given"), QString());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    // A locked database is waited on for up to 5000 ms before a statement fails.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        fail(QStringLiteral("Could not open the database"), db.lastError().text());
    // Opening succeeds on any file; the first read tells whether it is a SQLite database.
    try {
        execute(QStringLiteral("PRAGMA schema_version"));
    } catch (const DatabaseError& error) {
        // The underlying error is rethrown with a message that names the file as unusable.
        fail(QStringLiteral("Not a usable SQLite database"), error.message());
    }
    // Faster commits and readers that never block the writer; a read-only file keeps its journal.
    try {
        execute(QStringLiteral("PRAGMA journal_mode=WAL"));
        execute(QStringLiteral("PRAGMA synchronous=NORMAL"));
    } catch (const DatabaseError& error) {
        qCWarning(lcDatabase) << "Write-ahead logging is off:" << error.message();
    }
    // Records the starting version so the first poll compares against the state at open.
    m_dataVersion = dataVersion();
}

void DatabaseConnection::openPostgreSQL(const QString& text)
{
    m_engine = DatabaseEngine::PostgreSQL;
    // StrictMode rejects malformed URLs. The connection text is then replaced before fail, so the
    // message carries no part of the original.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) {
        m_connectionText = QStringLiteral("postgresql://…"); // the text may hold a secret
        fail(QStringLiteral("Invalid connection text"), QString());
    }
    if (!url.password().isEmpty()) {
        m_connectionText = url.toString(QUrl::RemovePassword); // never echo a secret in a message
        fail(QStringLiteral("A password in the connection text is refused; use PGPASSWORD or .pgpass"), QString());
    }
    // The path "/plan" gives "plan". Both "/" and "/a/b" are rejected.
    const QString databaseName = url.path().mid(1);
    if (databaseName.isEmpty() || databaseName.contains(u'/'))
        fail(QStringLiteral("No database name in the connection text"), QString());

    // Only three keys are accepted, each with a non-empty value of letters, digits, '-' or '_', so
    // no value can add an option to the ';'-joined string. A given connect_timeout drops the
    // default of 10, which is the first entry. "?connect_timeout=3&sslmode=require" becomes
    // "connect_timeout=3;sslmode=require".
    QStringList options{QStringLiteral("connect_timeout=10")};
    const QUrlQuery query(url);
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        static const QStringList allowed{QStringLiteral("sslmode"), QStringLiteral("connect_timeout"),
                                         QStringLiteral("application_name")};
        bool safeValue = !value.isEmpty();
        for (const QChar c : value)
            safeValue = safeValue && (c.isLetterOrNumber() || c == u'-' || c == u'_');
        if (!allowed.contains(key) || !safeValue)
            fail(QStringLiteral("Unsupported connection option '%1'").arg(key), QString());
        if (key == u"connect_timeout")
            options.removeFirst();
        options.append(key + QLatin1Char('=') + value);
    }

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    db.setHostName(url.host());
    // QUrl gives -1 when no port is written, so the driver keeps its default.
    if (url.port() > 0)
        db.setPort(url.port());
    db.setUserName(url.userName());
    db.setDatabaseName(databaseName);
    db.setConnectOptions(options.join(QLatin1Char(';')));
    // Host and database name are kept only for the lost-connection message.
    m_host = url.host();
    m_databaseName = databaseName;
    connectPostgreSQL();

    // Driver notifications are routed to onDriverNotification, which filters them by channel.
    connect(db.driver(), &QSqlDriver::notification, this,
            [this](const QString& name, QSqlDriver::NotificationSource source, const QVariant& payload) {
                onDriverNotification(name, source, payload);
            });
}

void DatabaseConnection::connectPostgreSQL()
{
    QSqlDatabase db = database();
    if (!db.open())
        fail(QStringLiteral("Could not connect to the database"), db.lastError().text());
}

// Does nothing unless the connection is lost. The lost message is cleared only after
// connectPostgreSQL succeeds, so a failed attempt throws and leaves the connection lost. Listening
// belongs to the server session, so every subscribed channel is registered again on the new one.
void DatabaseConnection::reconnect()
{
    if (!isLost())
        return;
    database().close();
    connectPostgreSQL();
    m_lostMessage.clear();
    for (auto it = m_subscriptions.cbegin(); it != m_subscriptions.cend(); ++it) {
        if (!database().driver()->subscribeToNotification(it.key()))
            qCWarning(lcDatabase) << "Live updates are off: could not listen on" << it.key();
    }
}

void DatabaseConnection::checkConnected() const
{
    // From here on, every operation that calls checkConnected throws with the stored message until
    // reconnect clears it.
    if (isLost())
        throw ConnectionLostError(m_lostMessage);
}

// The loss is detected only on PostgreSQL, and only on the first failure that finds the database
// closed. Later failures keep the first message. Only the first line of the server's text is
// appended. checkConnected then throws if the connection is lost, whichever failure arrived.
void DatabaseConnection::raiseIfLost(const QSqlError& failure) const
{
    // The driver closes a PostgreSQL connection that it found broken.
    if (m_engine == DatabaseEngine::PostgreSQL && !isLost() && !database().isOpen()) {
        m_lostMessage = QStringLiteral("The connection to the server was lost (host %1, database %2)").arg(m_host, m_databaseName);
        const QString cause = failure.databaseText().section(QLatin1Char('\n'), 0, 0).simplified(); // the server's own line
        if (!cause.isEmpty())
            m_lostMessage += QStringLiteral(": ") + cause;
        qCWarning(lcDatabase).noquote() << m_lostMessage;
    }
    checkConnected();
}

// With values present, each value is bound by position: values[0] to the first '?', and so on.
void DatabaseConnection::execute(const QString& sql, const QVariantList& values)
{
    checkConnected();
    QSqlQuery query(database());
    if (values.isEmpty()) { // commands such as SAVEPOINT cannot be prepared on PostgreSQL
        if (!query.exec(sql))
            fail(query.lastError());
        return;
    }
    if (!query.prepare(sql))
        fail(query.lastError());
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(static_cast<int>(i), values[i]);
    if (!query.exec())
        fail(query.lastError());
}

// On SQLite the escaped underscore matters because '_' is a LIKE wildcard; internal tables named
// sqlite_… are left out. On PostgreSQL only base tables of the current schema are listed, without
// views.
QStringList DatabaseConnection::tableNames() const
{
    checkConnected();
    QSqlQuery query(database());
    query.setForwardOnly(true);
    const QString sql = m_engine == DatabaseEngine::SQLite
        ? QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'")
        : QStringLiteral("SELECT table_name FROM information_schema.tables "
                         "WHERE table_schema = current_schema() AND table_type = 'BASE TABLE'");
    if (!query.exec(sql))
        fail(QStringLiteral("Could not list the tables"), query.lastError());
    QStringList names;
    while (query.next())
        names.append(query.value(0).toString());
    return names;
}

// Goes through tableNames, so it also throws when the connection is lost or the listing fails.
bool DatabaseConnection::hasTable(const QString& requestedName) const
{
    return resolveName(tableNames(), requestedName) >= 0;
}

TableSchema DatabaseConnection::tableSchema(const QString& requestedName) const
{
    const QStringList names = tableNames();
    const qsizetype index = resolveName(names, requestedName);
    if (index < 0)
        throw DatabaseError(QStringLiteral("Table '%1' not found").arg(requestedName));
    TableSchema schema;
    // The stored spelling from the list is used, not the requested one, so later SQL names the
    // table exactly.
    schema.name = names[index];
    schema.columns = m_engine == DatabaseEngine::SQLite ? sqliteColumns(schema.name, &schema.primaryKey)
                                                        : postgresColumns(schema.name, &schema.primaryKey);
    return schema;
}

// Rows with hidden 1 are skipped. When several columns are key columns, primaryKey holds the last
// one until keyCount resets it to -1; a composite key or no key therefore reports -1. Only the
// exact type name INTEGER marks the key read-only: a key declared "Id INTEGER PRIMARY KEY" at
// index 0 gives primaryKey 0 with readOnly set, while "Id INT" stays writable.
std::vector<ColumnInfo> DatabaseConnection::sqliteColumns(const QString& table, int* primaryKey) const
{
    // table_xinfo, unlike table_info, also lists generated columns (hidden 2 or 3).
    QSqlQuery query(database());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT name, type, pk, hidden FROM pragma_table_xinfo(?)"));
    query.bindValue(0, table);
    if (!query.exec())
        fail(QStringLiteral("Could not read the columns of '%1'").arg(table), query.lastError());
    std::vector<ColumnInfo> columns;
    int keyCount = 0;
    bool integerKey = false;
    while (query.next()) {
        const int hidden = query.value(3).toInt();
        if (hidden == 1)
            continue;
        if (query.value(2).toInt() > 0) {
            ++keyCount;
            *primaryKey = static_cast<int>(columns.size());
            integerKey = query.value(1).toString().compare(u"INTEGER", Qt::CaseInsensitive) == 0;
        }
        // readOnly is set for hidden values 2 and 3. The last field is left empty here, while the
        // PostgreSQL reader fills it with format_type text.
        columns.push_back({query.value(0).toString(), sqliteKind(query.value(1).toString()), hidden >= 2, QString()});
    }
    if (keyCount != 1)
        *primaryKey = -1;
    else if (integerKey) // a single INTEGER PRIMARY KEY is the rowid: the database generates it
        columns[static_cast<size_t>(*primaryKey)].readOnly = true;
    return columns;
}

std::vector<ColumnInfo> DatabaseConnection::postgresColumns(const QString& table, int* primaryKey) const
{
    QSqlQuery query(database());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral(
        "SELECT c.column_name, c.data_type, c.is_identity, coalesce(c.column_default, ''), c.is_generated, "
        "  EXISTS (SELECT 1 FROM information_schema.table_constraints t "
        "          JOIN information_schema.key_column_usage k ON k.constraint_name = t.constraint_name "
        "           AND k.constraint_schema = t.constraint_schema AND k.table_name = t.table_name "
        "          WHERE t.constraint_type = 'PRIMARY KEY' AND t.table_schema = c.table_schema "
        "            AND t.table_name = c.table_name AND k.column_name = c.column_name), "
        "  (SELECT format_type(a.atttypid, a.atttypmod) FROM pg_catalog.pg_attribute a "
        "    WHERE a.attrelid = format('%I.%I', c.table_schema, c.table_name)::regclass "
        "      AND a.attname = c.column_name) "
        "FROM information_schema.columns c "
        "WHERE c.table_schema = current_schema() AND c.table_name = ? ORDER BY c.ordinal_position"));
    query.bindValue(0, table);
    if (!query.exec())
        fail(QStringLiteral("Could not read the columns of '%1'").arg(table), query.lastError());
    std::vector<ColumnInfo> columns;
    int keyCount = 0;
    while (query.next()) {
        const bool identity = query.value(2).toString() == u"YES";
        const bool sequence = query.value(3).toString().startsWith(u"nextval(");
        const bool generated = query.value(4).toString() == u"ALWAYS";
        if (query.value(5).toBool()) {
            ++keyCount;
            *primaryKey = static_cast<int>(columns.size());
        }
        columns.push_back({query.value(0).toString(), postgresKind(query.value(1).toString()),
                           identity || sequence || generated, query.value(6).toString()});
    }
    if (keyCount != 1)
        *primaryKey = -1;
    return columns;
}

// A missing tasks table is created only in an empty SQLite database. A PostgreSQL database, or a
// SQLite file that already holds other tables, gets the not-found error.
void DatabaseConnection::ensureTasksTable()
{
    if (hasTable(tasksTable))
        return;
    if (m_engine == DatabaseEngine::SQLite && tableNames().isEmpty()) {
        createTasksTable();
        return;
    }
    throw DatabaseError(QStringLiteral("Table '%1' not found").arg(tasksTable));
}

void DatabaseConnection::createTasksTable()
{
    if (hasTable(tasksTable))
        return;
    // AUTOINCREMENT: deleted keys are never reused, so a stale key cannot hit a newer record.
    const bool sqlite = m_engine == DatabaseEngine::SQLite;
    const QString key = sqlite ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                               : QStringLiteral("bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    const QString date = sqlite ? QStringLiteral("TEXT") : QStringLiteral("timestamp(3)");
    const QString integer = sqlite ? QStringLiteral("INTEGER") : QStringLiteral("integer");
    const QString text = sqlite ? QStringLiteral("TEXT") : QStringLiteral("text");
    // %1 is the key type, %2 the date type, %3 the integer type and %4 the text type. On SQLite,
    // Progress becomes INTEGER and PlannedStart becomes TEXT.
    execute(QStringLiteral("CREATE TABLE \"tasks\" (\"Id\" %1, \"WBS\" %4, \"TaskName\" %4, \"Description\" %4, "
                           "\"PlannedStart\" %2, \"PlannedEnd\" %2, \"Duration\" %4, \"Dependencies\" %4, "
                           "\"Progress\" %3, \"StateName\" %4)")
                .arg(key, date, integer, text));
    if (!sqlite) {
        // A failed trigger install only turns off live updates. The new table stays.
        try {
            installChangeTrigger(tableSchema(tasksTable));
        } catch (const DatabaseError& error) {
            qCWarning(lcDatabase) << "Live updates are off: the change trigger could not be created:" << error.message();
        }
    }
}

// The channel is the first 20 hex characters of the SHA-1 of the UTF-8 name, prefixed by
// kyrvex_changes_, which makes 35 characters for any table name. SQLite has no channels and gets
// an empty string.
QString DatabaseConnection::changeChannel(const TableSchema& table) const
{
    if (m_engine == DatabaseEngine::SQLite)
        return {};
    // A fixed, identifier-safe channel per table, whatever characters the table name holds.
    const QByteArray digest = QCryptographicHash::hash(table.name.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("kyrvex_changes_") + QString::fromLatin1(digest.left(20));
}

// Tables without a single primary key column are skipped, because the payload names the key. All
// tables share the one function, and each table gets two triggers named after the hash part of its
// channel. A row trigger sends payloads such as "UPDATE:42", and the TRUNCATE statement trigger
// sends "TRUNCATE:".
void DatabaseConnection::installChangeTrigger(const TableSchema& table)
{
    if (m_engine != DatabaseEngine::PostgreSQL || table.primaryKey < 0)
        return;
    // Channel and key column reach the function as trigger arguments (string literals), so no
    // name is ever pasted into the function body.
    execute(QStringLiteral(
        "CREATE OR REPLACE FUNCTION kyrvex_notify_change() RETURNS trigger LANGUAGE plpgsql AS $body$\n"
        "DECLARE r jsonb;\n"
        "BEGIN\n"
        "  IF TG_LEVEL = 'STATEMENT' THEN\n" // TRUNCATE names no rows
        "    PERFORM pg_notify(TG_ARGV[0], TG_OP || ':');\n"
        "    RETURN NULL;\n"
        "  END IF;\n"
        "  IF TG_OP = 'DELETE' THEN r := to_jsonb(OLD); ELSE r := to_jsonb(NEW); END IF;\n"
        "  PERFORM pg_notify(TG_ARGV[0], TG_OP || ':' || coalesce(r ->> TG_ARGV[1], ''));\n"
        "  RETURN NULL;\n"
        "END $body$"));
    // Doubling each single quote keeps the channel and column name inside SQL string literals.
    const auto literal = [](QString value) { return QLatin1Char('\'') + value.replace(QStringLiteral("'"), QStringLiteral("''")) + QLatin1Char('\''); };
    const QString suffix = changeChannel(table).right(20);
    const QString quotedTable = quoteIdentifier(table.name);
    const QString arguments = literal(changeChannel(table)) + QStringLiteral(", ")
        + literal(table.columns[static_cast<size_t>(table.primaryKey)].name);
    execute(QStringLiteral("CREATE OR REPLACE TRIGGER %1 AFTER INSERT OR UPDATE OR DELETE ON %2 FOR EACH ROW "
                           "EXECUTE FUNCTION kyrvex_notify_change(%3)")
                .arg(quoteIdentifier(QStringLiteral("kyrvex_notify_") + suffix), quotedTable, arguments));
    execute(QStringLiteral("CREATE OR REPLACE TRIGGER %1 AFTER TRUNCATE ON %2 FOR EACH STATEMENT "
                           "EXECUTE FUNCTION kyrvex_notify_change(%3)")
                .arg(quoteIdentifier(QStringLiteral("kyrvex_truncate_") + suffix), quotedTable, arguments));
}

QString DatabaseConnection::selectExpression(const ColumnInfo& column, const QString& alias) const
{
    // With an alias, the expression reads alias."Name".
    const QString quoted = alias.isEmpty() ? quoteIdentifier(column.name) : alias + QLatin1Char('.') + quoteIdentifier(column.name);
    // PostgreSQL dates are read as text in the form YYYY-MM-DD HH24:MI:SS.MS, milliseconds
    // included.
    if (m_engine == DatabaseEngine::PostgreSQL && column.kind == FieldKind::DateTime)
        return QStringLiteral("to_char(%1, 'YYYY-MM-DD HH24:MI:SS.MS')").arg(quoted);
    return quoted;
}

QString DatabaseConnection::nullSafeEquals() const
{
    // Both forms treat two NULLs as equal, which plain '=' does not.
    return m_engine == DatabaseEngine::SQLite ? QStringLiteral("IS") : QStringLiteral("IS NOT DISTINCT FROM");
}

QString DatabaseConnection::beginStatement() const
{
    // IMMEDIATE takes the write lock up front, so two writers wait (busy timeout) instead of deadlocking.
    return m_engine == DatabaseEngine::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
}

// The first subscriber to a channel starts listening; later ones only raise the count. operator[]
// inserts 0 before the increment. On SQLite, the one timer serves all channels.
void DatabaseConnection::subscribeChanges(const QString& channel)
{
    if (m_subscriptions[channel]++ > 0)
        return;
    if (m_engine == DatabaseEngine::SQLite) {
        m_dataVersion = dataVersion();
        m_dataVersionTimer.start();
    } else if (!database().driver()->subscribeToNotification(channel)) {
        qCWarning(lcDatabase) << "Live updates are off: could not listen on" << channel;
    }
}

// Unknown channels are ignored. The count is decremented, and only at zero is the channel removed
// and the listening or polling stopped. On PostgreSQL, listening is ended only while the
// connection is open.
void DatabaseConnection::unsubscribeChanges(const QString& channel)
{
    auto it = m_subscriptions.find(channel);
    if (it == m_subscriptions.end() || --it.value() > 0)
        return;
    m_subscriptions.erase(it);
    if (m_engine == DatabaseEngine::SQLite)
        m_dataVersionTimer.stop();
    else if (database().isOpen())
        database().driver()->unsubscribeFromNotification(channel);
}

void DatabaseConnection::setDataVersionPollInterval(int milliseconds)
{
    // The interval is clamped to at least 10 ms, so 0 becomes 10.
    m_dataVersionTimer.setInterval(qMax(10, milliseconds));
}

qint64 DatabaseConnection::dataVersion() const
{
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("PRAGMA data_version")) || !query.next())
        return m_dataVersion;
    return query.value(0).toLongLong();
}

void DatabaseConnection::pollDataVersion()
{
    // data_version moves only for commits of other connections, never for our own.
    const qint64 version = dataVersion();
    if (version == m_dataVersion)
        return;
    m_dataVersion = version;
    // SQLite gives no table or row, so both channel and payload are empty.
    emit remoteChange(QString(), QString());
}

// Notifications this session caused itself, and those on channels no longer subscribed, are
// dropped. The payload arrives as text such as "DELETE:7".
void DatabaseConnection::onDriverNotification(const QString& name, int source, const QVariant& payload)
{
    if (source == QSqlDriver::SelfSource || !m_subscriptions.contains(name))
        return;
    emit remoteChange(name, payload.toString());
}
