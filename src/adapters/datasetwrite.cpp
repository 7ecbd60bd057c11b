// Write statements: prepared statements, writes under a batch's savepoint with their replay,
// and the SQL of a guarded record update and of a chunk of queued edits.
#include "adapters/dataset.h"

#include "adapters/databaseconnection.h"
#include "adapters/databaseerror.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace {

const QString savepointName = QStringLiteral("kyrvex_post");
constexpr size_t savepointInterval = 64; // writes replayed at most after a failed one
constexpr size_t maxChunkRows = 512;     // queued edits written by one statement
constexpr size_t maxBoundValues = 65535; // the wire protocol's limit per statement

} // namespace

// ---------------------------------------------------------------- SQL execution

QSqlQuery& DataSet::statement(const QString& sql)
{
    m_connection->checkConnected();
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        auto query = std::make_shared<QSqlQuery>(m_connection->database());
        query->setForwardOnly(true);
        if (!query->prepare(sql)) {
            m_connection->raiseIfLost(query->lastError());
            throw DatabaseError(query->lastError().text());
        }
        it = m_statements.insert(sql, std::move(query));
    }
    return *it.value();
}

void DataSet::execute(QSqlQuery& query, const QVariantList& values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(static_cast<int>(i), values[i]);
    if (!query.exec()) {
        const QSqlError error = query.lastError();
        query.finish();
        m_connection->raiseIfLost(error);
        throw DatabaseError(error.text());
    }
}

void DataSet::clearStatements()
{
    m_statements.clear();
}

DataSet::Rows DataSet::executeWrite(const QString& sql, const QVariantList& values, size_t extraColumns)
{
    QSqlQuery& query = statement(sql);
    execute(query, values);
    Rows returned;
    while (query.next())
        returned.push_back(readRow(query, extraColumns));
    query.finish();
    return returned;
}

// One write statement. Inside a batch it opens the transaction on first use. On PostgreSQL one
// failed statement aborts the whole transaction, so batch writes run under a savepoint; to spare
// a round trip per write, the savepoint moves forward only every few writes, and a failure rolls
// back to it and replays the writes made since (same statements, same values). Inserts and
// chunks are never replayed (the database would generate another key; a chunk is written anew
// record by record): the savepoint moves before them and before the next write after them.
DataSet::Rows DataSet::runWrite(const BoundSql& write, WriteKind kind)
{
    const bool guarded = m_batchDepth > 0 && m_connection->needsSavepoints();
    const bool replayable = kind == WriteKind::Update || kind == WriteKind::Delete;
    if (m_batchDepth > 0 && !m_transactionOpen) {
        m_connection->execute(m_connection->beginStatement() + (guarded ? QStringLiteral("; SAVEPOINT ") + savepointName : QString()));
        m_transactionOpen = true;
        m_sinceSavepoint.clear();
        m_unreplayableSinceSavepoint = false;
    } else if (guarded
               && (m_unreplayableSinceSavepoint
                   || (replayable ? m_sinceSavepoint.size() >= savepointInterval : !m_sinceSavepoint.empty()))) {
        moveSavepoint();
    }
    Rows returned;
    try {
        returned = executeWrite(write.sql, write.values, kind == WriteKind::Chunk ? 1 : 0);
    } catch (...) {
        if (guarded)
            rollBackToSavepoint();
        throw;
    }
    if (guarded) {
        if (!replayable)
            m_unreplayableSinceSavepoint = true;
        else if (kind == WriteKind::Delete || !returned.empty()) // a conflicting update changed nothing
            m_sinceSavepoint.push_back({write, returned.size(), returned.empty() ? write.key : keyOf(*returned.front())});
    }
    return returned;
}

DataSet::Rows DataSet::writeRecord(const BoundSql& write, WriteKind kind)
{
    try {
        return runWrite(write, kind);
    } catch (const ConnectionLostError&) {
        if (m_transactionOpen) // the batch's earlier writes went with it
            closeAfterLostConnection();
        throw;
    } catch (const DatabaseError& error) {
        if (m_lostOnReplay.isEmpty())
            throw;
        const WriteFailures lost = std::exchange(m_lostOnReplay, {});
        refreshRows(lost.keysToReRead());
        raise(DataSource::Event::DataSetChanged);
        throw DatabaseError(QStringLiteral("%1; %2").arg(error.message(), lost.message()), lost.keys());
    }
}

QString DataSet::commitStatement() const
{
    // PostgreSQL answers COMMIT of an aborted transaction with a silent rollback; releasing the
    // savepoint first turns that case into an error.
    return m_connection->needsSavepoints() ? QStringLiteral("RELEASE SAVEPOINT %1; COMMIT").arg(savepointName)
                                           : QStringLiteral("COMMIT");
}

void DataSet::moveSavepoint()
{
    m_connection->execute(QStringLiteral("RELEASE SAVEPOINT %1; SAVEPOINT %1").arg(savepointName));
    m_sinceSavepoint.clear();
    m_unreplayableSinceSavepoint = false;
}

void DataSet::rollBackToSavepoint()
{
    std::vector<ReplayedWrite> writes = std::exchange(m_sinceSavepoint, {});
    // A replay that fails aborts the transaction again: back to the savepoint, and the rest anew.
    // Each round drops one write, so this ends.
    for (;;) {
        m_connection->execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepointName);
        size_t next = 0;
        try {
            while (next < writes.size()) {
                const ReplayedWrite& replayed = writes[next];
                if (executeWrite(replayed.write.sql, replayed.write.values, 0).size() == replayed.returnedRows) {
                    ++next;
                    continue;
                }
                // Someone else wrote the row while the rollback had released its lock.
                loseReplayedWrite(writes, next, WriteFailures::changedElsewhere());
            }
            break;
        } catch (const ConnectionLostError&) {
            throw;
        } catch (const DatabaseError& error) {
            loseReplayedWrite(writes, next, error.message());
        }
    }
    m_sinceSavepoint = std::move(writes);
}

void DataSet::loseReplayedWrite(std::vector<ReplayedWrite>& writes, size_t index, const QString& reason)
{
    const ReplayedWrite& lost = writes[index];
    m_lostOnReplay.add(lost.write.key, reason);
    m_lostOnReplay.reReadAlso(lost.returnedKey); // the cache holds the record where the write put it
    writes.erase(writes.begin() + static_cast<std::ptrdiff_t>(index));
}

// ---------------------------------------------------------------- the SQL of edits

std::vector<size_t> DataSet::changedColumns(const Row& before, const Row& after) const
{
    std::vector<size_t> changed;
    for (size_t i = 0; i < after.size(); ++i) {
        if (!m_schema.columns[i].readOnly && !sameValue(i, after[i], before[i]))
            changed.push_back(i);
    }
    return changed;
}

// The changed columns only, each guarded by its old value: a row changed or deleted elsewhere
// matches nothing.
DataSet::BoundSql DataSet::recordUpdate(const QString& key, const Row& before, const Row& after) const
{
    QStringList assignments;
    QStringList guards;
    QVariantList newValues;
    QVariantList oldValues;
    for (const size_t i : changedColumns(before, after)) {
        const QString column = quoteIdentifier(m_schema.columns[i].name);
        assignments.append(column + QStringLiteral(" = ?"));
        guards.append(QStringLiteral("%1 %2 ?").arg(column, m_connection->nullSafeEquals()));
        newValues.append(after[i]);
        oldValues.append(before[i]);
    }
    BoundSql update;
    update.sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? AND %4 RETURNING %5")
                     .arg(m_quotedTable, assignments.join(QStringLiteral(", ")), quoteIdentifier(keyField()->fieldName()),
                          guards.join(QStringLiteral(" AND ")), m_selectList);
    update.values = std::move(newValues);
    update.values.append(boundKey(key));
    update.values.append(oldValues);
    update.key = key;
    return update;
}

// One UPDATE for many records, each writing only its own changed columns under its own old-value
// guards: a column is set to the record's new value where that record changed it and to its
// current value otherwise, so differing column sets share one statement and nobody else's change
// to an untouched column is overwritten. Rows are padded to a power of two with rows that match
// no key, so that few statement shapes are prepared. Each returned row ends with the key its
// record was addressed by: a trigger may have given the row another. PostgreSQL only (UPDATE ...
// FROM VALUES, typed by casts in the first row).
DataSet::BoundSql DataSet::chunkUpdate(const std::vector<const EditQueue::Edit*>& edits) const
{
    std::vector<std::vector<size_t>> changed;
    changed.reserve(edits.size());
    std::vector<bool> used(m_schema.columns.size(), false);
    for (const EditQueue::Edit* edit : edits) {
        changed.push_back(changedColumns(edit->before, edit->after));
        for (const size_t column : changed.back())
            used[column] = true;
    }
    std::vector<size_t> columns;
    for (size_t i = 0; i < used.size(); ++i) {
        if (used[i])
            columns.push_back(i);
    }
    size_t rows = 1;
    while (rows < edits.size())
        rows *= 2;

    const auto typed = [this](size_t column) {
        const QString& type = m_schema.columns[column].sqlType;
        return type.isEmpty() ? QStringLiteral("?") : QStringLiteral("CAST(? AS %1)").arg(type);
    };
    QString firstRow = QLatin1Char('(') + typed(static_cast<size_t>(m_keyColumn));
    QString otherRow = QStringLiteral("(?");
    QStringList names{QStringLiteral("k")};
    QStringList assignments;
    QStringList guards;
    for (size_t n = 0; n < columns.size(); ++n) {
        const QString column = quoteIdentifier(m_schema.columns[columns[n]].name);
        firstRow += QStringLiteral(", CAST(? AS boolean), %1, %1").arg(typed(columns[n]));
        otherRow += QStringLiteral(", ?, ?, ?");
        names << QStringLiteral("f%1").arg(n) << QStringLiteral("n%1").arg(n) << QStringLiteral("o%1").arg(n);
        const QString number = QString::number(n); // one-pass arg: a column name may hold "%2"
        assignments.append(QStringLiteral("%1 = CASE WHEN v.f%2 THEN v.n%2 ELSE t.%1 END").arg(column, number));
        guards.append(QStringLiteral("(NOT v.f%2 OR t.%1 IS NOT DISTINCT FROM v.o%2)").arg(column, number));
    }
    firstRow += QLatin1Char(')');
    otherRow += QLatin1Char(')');
    QStringList valueRows{firstRow};
    for (size_t r = 1; r < rows; ++r)
        valueRows.append(otherRow);

    ColumnInfo addressedKey = m_schema.columns[static_cast<size_t>(m_keyColumn)];
    addressedKey.name = QStringLiteral("k");
    BoundSql chunk;
    chunk.sql = QStringLiteral("UPDATE %1 AS t SET %2 FROM (VALUES %3) AS v(%4) WHERE t.%5 = v.k AND %6 RETURNING %7, %8")
                    .arg(m_quotedTable, assignments.join(QStringLiteral(", ")), valueRows.join(QStringLiteral(", ")),
                         names.join(QStringLiteral(", ")), quoteIdentifier(keyField()->fieldName()),
                         guards.join(QStringLiteral(" AND ")), m_returningList,
                         m_connection->selectExpression(addressedKey, QStringLiteral("v")));
    chunk.values.reserve(static_cast<qsizetype>(rows * (1 + 3 * columns.size())));
    for (size_t e = 0; e < edits.size(); ++e) {
        chunk.values.append(boundKey(edits[e]->key));
        for (const size_t column : columns) {
            const bool writes = std::binary_search(changed[e].begin(), changed[e].end(), column);
            chunk.values << writes << (writes ? edits[e]->after[column] : QVariant())
                         << (writes ? edits[e]->before[column] : QVariant());
        }
    }
    for (size_t r = edits.size(); r < rows; ++r) {
        for (size_t v = 0; v < 1 + 3 * columns.size(); ++v)
            chunk.values.append(QVariant());
    }
    return chunk;
}

// A power of two within the limit on bound values, whatever columns a chunk writes.
size_t DataSet::chunkCapacity() const
{
    const auto writable = static_cast<size_t>(std::count_if(m_schema.columns.begin(), m_schema.columns.end(),
                                                            [](const ColumnInfo& column) { return !column.readOnly; }));
    size_t rows = maxChunkRows;
    while (rows > 1 && rows * (1 + 3 * writable) > maxBoundValues)
        rows /= 2;
    return rows;
}
