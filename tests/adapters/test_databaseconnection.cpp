#include "databasefixture.h"

#include <QFile>
#include <QSqlQuery>

namespace {

class RefusedConnection : public ::testing::TestWithParam<const char*>
{
};

TEST_P(RefusedConnection, RaisesWithoutLeakingSecrets)
{
    try {
        DatabaseConnection connection(QString::fromUtf8(GetParam()));
        FAIL() << "accepted " << GetParam();
    } catch (const DatabaseError& error) {
        EXPECT_FALSE(error.message().contains(u"s3cret")) << error.message().toStdString();
        EXPECT_FALSE(error.message().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, RefusedConnection,
                         ::testing::Values("mysql://user@host/db",                       // unknown engine
                                           "postgresql://user:s3cret@127.0.0.1:1/db",    // password in the text
                                           "postgresql://user:s3cret@127.0.0.1:x/db",    // invalid and with a password
                                           "postgresql://user@127.0.0.1:1/",             // no database
                                           "postgresql://user@127.0.0.1:1/db?options=-cx", // option not allowed
                                           "sqlite:"));

class SQLiteFile : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
};

TEST_F(SQLiteFile, ANewFileGetsTheTasksTable)
{
    DatabaseConnection connection(QStringLiteral("sqlite:") + path("new.db"));
    connection.ensureTasksTable();
    const TableSchema schema = connection.tableSchema(QStringLiteral("tasks"));
    QStringList names;
    for (const ColumnInfo& column : schema.columns)
        names.append(column.name);
    EXPECT_EQ(names, (QStringList{"Id", "WBS", "TaskName", "Description", "PlannedStart", "PlannedEnd", "Duration",
                                  "Dependencies", "Progress", "StateName"}));
    ASSERT_EQ(schema.primaryKey, 0);
    EXPECT_TRUE(schema.columns[0].readOnly);
    EXPECT_FALSE(schema.columns[1].readOnly);
}

TEST_F(SQLiteFile, AnotherProgramsDatabaseIsNeverWrittenInto)
{
    {
        DatabaseConnection other(QStringLiteral("sqlite:") + path("other.db"));
        other.execute(QStringLiteral("CREATE TABLE invoices (id INTEGER PRIMARY KEY)"));
    }
    DatabaseConnection connection(QStringLiteral("sqlite:") + path("other.db"));
    try {
        connection.ensureTasksTable();
        FAIL() << "created the table in a foreign database";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Table 'tasks' not found"));
    }
    EXPECT_FALSE(connection.hasTable(QStringLiteral("tasks")));
}

TEST_F(SQLiteFile, AFileThatIsNoDatabaseFailsAtOpen)
{
    QFile file(path("access.mdb"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, '\x5a'));
    file.close();
    EXPECT_THROW(DatabaseConnection(QStringLiteral("sqlite:") + path("access.mdb")), DatabaseError);
}

TEST_F(SQLiteFile, UsesWriteAheadLogging)
{
    DatabaseConnection connection(QStringLiteral("sqlite:") + path("wal.db"));
    QSqlQuery query(connection.database());
    ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA journal_mode")) && query.next());
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("wal"));
}

using ConnectionTest = DatabaseTest;

TEST_P(ConnectionTest, ResolvesNamesCaseInsensitivelyToTheRealOnes)
{
    DatabaseConnection& connection = tasksDatabase(0);
    const TableSchema schema = connection.tableSchema(QStringLiteral("TASKS"));
    EXPECT_EQ(schema.name, QStringLiteral("tasks"));
    EXPECT_EQ(schema.findColumn(u"taskname"), 2);
    EXPECT_EQ(schema.findColumn(u"ID"), 0);
    EXPECT_EQ(schema.findColumn(u"Task Name"), -1);
    EXPECT_EQ(schema.columns[0].kind, FieldKind::Integer);
    EXPECT_EQ(schema.columns[8].kind, FieldKind::Integer); // Progress
    EXPECT_EQ(schema.columns[4].kind, isSQLite() ? FieldKind::Text : FieldKind::DateTime);
}

TEST_P(ConnectionTest, DetectsGeneratedKeysAndColumnsAsReadOnly)
{
    DatabaseConnection& connection = tasksDatabase(0);
    connection.execute(isSQLite()
                           ? QStringLiteral("CREATE TABLE parts (\"Id\" INTEGER PRIMARY KEY, \"Qty\" INTEGER, "
                                            "\"Twice\" INTEGER GENERATED ALWAYS AS (\"Qty\" * 2) VIRTUAL)")
                           : QStringLiteral("CREATE TABLE parts (\"Id\" bigserial PRIMARY KEY, \"Qty\" integer, "
                                            "\"Twice\" integer GENERATED ALWAYS AS (\"Qty\" * 2) STORED)"));
    const TableSchema schema = connection.tableSchema(QStringLiteral("parts"));
    ASSERT_EQ(schema.columns.size(), 3u);
    EXPECT_TRUE(schema.columns[0].readOnly);
    EXPECT_FALSE(schema.columns[1].readOnly);
    EXPECT_TRUE(schema.columns[2].readOnly);
}


TEST_P(ConnectionTest, TableNamesThatTrySqlInjectionAreRefused)
{
    DatabaseConnection& connection = tasksDatabase(2);
    for (const char* name : {"tasks\"; DROP TABLE tasks; --", "\"tasks", "tasks\"", "public.tasks", "tasks;", "tasks --"}) {
        try {
            connection.tableSchema(QString::fromUtf8(name));
            ADD_FAILURE() << "accepted " << name;
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Table '%1' not found").arg(QString::fromUtf8(name)));
        }
    }
    EXPECT_EQ(storedCount(), 2);
}

TEST_P(ConnectionTest, QuotesEveryIdentifierAsOneName)
{
    DatabaseConnection& connection = tasksDatabase(0);
    // A table whose real name holds quotes and SQL still works, as one identifier.
    const QString odd = QStringLiteral("odd\"; DROP TABLE tasks; --");
    connection.execute(QStringLiteral("CREATE TABLE %1 (\"Id\" bigint PRIMARY KEY, \"a\"\"b\" text)").arg(quoteIdentifier(odd)));
    DataSet& set = openDataSet(odd);
    set.append();
    set.fieldByName(u"Id")->setAsInteger(7);
    set.fieldByName(u"a\"b")->setAsString(QStringLiteral("x"));
    set.post();
    EXPECT_EQ(storedCount(odd), 1);
    EXPECT_TRUE(connection.hasTable(QStringLiteral("tasks")));
}

INSTANTIATE_TEST_SUITE_P(Engines, ConnectionTest,
                         ::testing::Values(DatabaseEngine::SQLite, DatabaseEngine::PostgreSQL), engineName);

} // namespace
