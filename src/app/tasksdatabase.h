// Where the main window's tasks live when no database is named: a SQLite file in the user's
// data folder, made with the "tasks" table and the default project's three tasks on first start.
#pragma once

#include <QString>

class DatabaseConnection;

// "sqlite:<data folder>/tasks.sqlite"; creates the folder.
QString KyrVexDefaultTasksDatabase();

// The connection text for a database as the user gives it: empty is the default file, a
// postgresql:// URL stays as it is, anything else is a SQLite path.
QString KyrVexConnectionText(const QString& database);

// A new database (one without any table, on either engine) gets the "tasks" table and the
// default tasks, so the first start shows them. An existing database without the table is
// another program's: DatabaseError "Table 'X' not found", and nothing is written into it. A
// table of another name is never made; opening it tells when it is missing.
void KyrVexPrepareTasksTable(DatabaseConnection& connection, const QString& tableName);

// Writes the default project's tasks (WBS, name, planned start, duration) into the table,
// before anyone has it open.
void KyrVexSeedDefaultTasks(DatabaseConnection& connection, const QString& tableName);
