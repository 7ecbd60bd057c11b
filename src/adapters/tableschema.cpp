/*
 * Finds a column by name and quotes a name for use as an SQL identifier.
 */
#include "adapters/tableschema.h"

#include <QStringList>

// An exact match wins; otherwise a case-insensitive match counts only when it is unique. With
// columns "Name" and "NAME", "Name" gives 0, but "name" gives -1.
qsizetype resolveName(const QStringList& names, QStringView requested)
{
    if (requested.isEmpty())
        return -1;
    const qsizetype exact = names.indexOf(requested);
    if (exact >= 0)
        return exact;
    qsizetype found = -1;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].compare(requested, Qt::CaseInsensitive) == 0) {
            if (found >= 0)
                return -1;
            found = i;
        }
    }
    return found;
}

int TableSchema::findColumn(QStringView requested) const
{
    QStringList names;
    names.reserve(static_cast<qsizetype>(columns.size()));
    for (const ColumnInfo& column : columns)
        names.append(column.name);
    return static_cast<int>(resolveName(names, requested));
}

// Doubles each embedded double quote and wraps the result in double quotes: a"b becomes "a""b".
QString quoteIdentifier(QStringView name)
{
    QString quoted;
    quoted.reserve(name.size() + 2);
    quoted += QLatin1Char('"');
    for (const QChar c : name) {
        if (c == u'"')
            quoted += QLatin1Char('"');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    return quoted;
}
