// Editing: posting inserts and edits, deleting, the edits a batch queues and their writing, and
// the batch brackets.
#include "adapters/dataset.h"

#include "adapters/databaseconnection.h"
#include "adapters/databaseerror.h"

#include <QSet>
#include <algorithm>

// ---------------------------------------------------------------- editing

void DataSet::append()
{
    checkBrowseMode();
    m_buffer.assign(m_schema.columns.size(), QVariant());
    m_assigned.assign(m_schema.columns.size(), false);
    setState(State::Insert);
    raise(DataSource::Event::DataSetChanged);
}

void DataSet::edit()
{
    checkActive();
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    if (m_current < 0)
        throw DatabaseError(QStringLiteral("Cannot edit: there is no current record"));
    const Row& row = *m_rows[static_cast<size_t>(m_current)];
    m_buffer = row;
    m_editKey = keyOf(row);
    setState(State::Edit);
}

bool DataSet::isModified() const
{
    if (m_state == State::Insert)
        return std::find(m_assigned.begin(), m_assigned.end(), true) != m_assigned.end();
    if (m_state != State::Edit)
        return false;
    const Row* cached = rowByKey(m_editKey);
    if (!cached)
        return true;
    for (size_t i = 0; i < m_buffer.size(); ++i) {
        if (!sameValue(i, m_buffer[i], (*cached)[i]))
            return true;
    }
    return false;
}

void DataSet::post()
{
    checkActive();
    if (m_state == State::Insert)
        postInsert();
    else if (m_state == State::Edit)
        postEdit();
}

void DataSet::postInsert()
{
    flushEdits(); // the insert may depend on them (a unique value given up, say)
    QStringList columns;
    QStringList placeholders;
    QVariantList values;
    for (size_t i = 0; i < m_buffer.size(); ++i) {
        if (!m_assigned[i] || m_schema.columns[i].readOnly)
            continue;
        columns.append(quoteIdentifier(m_schema.columns[i].name));
        placeholders.append(QStringLiteral("?"));
        values.append(m_buffer[i]);
    }
    const QString sql = columns.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING %2").arg(m_quotedTable, m_selectList)
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
              .arg(m_quotedTable, columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")), m_selectList);

    Rows inserted = writeRecord({sql, values, {}}, WriteKind::Insert);
    if (inserted.empty())
        throw DatabaseError(QStringLiteral("The database returned no inserted record"));
    const Row* row = insertRow(std::move(inserted.front()));
    setState(State::Browse);
    moveTo(positionOf(row));
    raise(DataSource::Event::DataSetChanged);
}

void DataSet::postEdit()
{
    const Row* cached = rowByKey(m_editKey);
    if (!cached)
        throw DatabaseError(QStringLiteral("The record was deleted by another user"));
    const std::vector<size_t> changed = changedColumns(*cached, m_buffer);
    if (changed.empty()) { // unchanged: no SQL at all
        setState(State::Browse);
        return;
    }
    // A new key would move the record under the queue's feet: such an edit is written at once.
    const bool keyChanged = std::find(changed.begin(), changed.end(), static_cast<size_t>(m_keyColumn)) != changed.end();
    if (m_batchDepth > 0 && m_connection->queuesBatchEdits() && !keyChanged) {
        queueEdit();
        return;
    }

    flushEdits(); // what was posted before goes first
    const QString key = m_editKey;
    cached = rowByKey(key);
    if (!cached)
        throw DatabaseError(QStringLiteral("The record was deleted by another user"));
    Rows updated = writeRecord(recordUpdate(key, *cached, m_buffer), WriteKind::Update);
    if (updated.empty()) {
        refreshRows({key});
        throw DatabaseError(WriteFailures::changedElsewhere());
    }

    setState(State::Browse);
    const Row* row = placeRow(key, std::move(updated.front()));
    moveTo(positionOf(row));
    raise(DataSource::Event::DataSetChanged);
}

// ---------------------------------------------------------------- queued edits

// The edit joins the queue and the cache shows it at once; the record keeps its key and place.
void DataSet::queueEdit()
{
    if (!m_editQueue.contains(m_editKey) && m_editQueue.size() >= chunkCapacity())
        flushEdits(); // a failure there leaves this edit unposted, in edit state
    Row* cached = rowByKey(m_editKey);
    if (!cached)
        throw DatabaseError(QStringLiteral("The record was deleted by another user"));
    m_editQueue.add(m_editKey, *cached, m_buffer);
    *cached = std::move(m_buffer);
    setState(State::Browse);
    moveTo(positionOf(cached));
    raise(DataSource::Event::DataSetChanged);
}

void DataSet::flushEdits()
{
    WriteFailures failures;
    try {
        failures = writeQueuedEdits();
    } catch (const ConnectionLostError&) {
        closeAfterLostConnection();
        throw;
    } catch (...) {
        // Not a refused record: which edits reached the table is unknown, so the cache must
        // show what it holds. Read in place: closing would commit half the batch. When even
        // that fails the transaction is broken, and its commit will fail and reload.
        try {
            rereadRows();
        } catch (const DatabaseError& error) {
            qCWarning(lcDataSet) << "Reading the table after failed queued edits failed:" << error.message();
        }
        throw;
    }
    failures.raiseIfAny();
}

// A chunk per statement. Every record is either written (the cache takes the returned row) or
// refused: a conflict or a failing write. The refused rows are re-read together once
// everything else was written.
WriteFailures DataSet::writeQueuedEdits()
{
    WriteFailures failures;
    if (m_editQueue.isEmpty())
        return failures;
    const std::vector<EditQueue::Edit> edits = m_editQueue.take();
    const size_t capacity = chunkCapacity();
    std::vector<const EditQueue::Edit*> chunk;
    chunk.reserve(std::min(capacity, edits.size()));
    for (const EditQueue::Edit& edit : edits) {
        if (changedColumns(edit.before, edit.after).empty()) // edited back to what it was
            continue;
        chunk.push_back(&edit);
        if (chunk.size() == capacity) {
            writeChunk(chunk, failures);
            chunk.clear();
        }
    }
    if (!chunk.empty())
        writeChunk(chunk, failures);
    failures.merge(std::exchange(m_lostOnReplay, {}));
    refreshRows(failures.keysToReRead());
    if (failures.cacheChanged())
        raise(DataSource::Event::DataSetChanged);
    return failures;
}

void DataSet::writeChunk(const std::vector<const EditQueue::Edit*>& edits, WriteFailures& failures)
{
    Rows written;
    try {
        written = runWrite(chunkUpdate(edits), WriteKind::Chunk);
    } catch (const ConnectionLostError&) {
        throw; // nothing more is tried on it
    } catch (const DatabaseError&) {
        // Some record broke the statement (a constraint, say); the savepoint undid it all.
        // Record by record, only that one fails.
        writeEachEdit(edits, failures);
        return;
    }
    const bool allWritten = written.size() == edits.size();
    QSet<QString> writtenKeys;
    for (std::unique_ptr<Row>& row : written) {
        const QString key = keyText(row->back());
        row->pop_back();
        if (!allWritten)
            writtenKeys.insert(key);
        acceptWritten(key, std::move(row), failures);
    }
    if (allWritten)
        return;
    for (const EditQueue::Edit* edit : edits) {
        if (!writtenKeys.contains(edit->key))
            failures.add(edit->key, WriteFailures::changedElsewhere());
    }
}

void DataSet::writeEachEdit(const std::vector<const EditQueue::Edit*>& edits, WriteFailures& failures)
{
    for (const EditQueue::Edit* edit : edits) {
        Rows written;
        try {
            written = runWrite(recordUpdate(edit->key, edit->before, edit->after), WriteKind::Update);
        } catch (const ConnectionLostError&) {
            throw;
        } catch (const DatabaseError& error) {
            failures.add(edit->key, error.message());
            continue;
        }
        if (written.empty())
            failures.add(edit->key, WriteFailures::changedElsewhere());
        else
            acceptWritten(edit->key, std::move(written.front()), failures);
    }
}

// The row as written to the record queued under `key`.
void DataSet::acceptWritten(const QString& key, std::unique_ptr<Row> written, WriteFailures& failures)
{
    Row* cached = rowByKey(key);
    if (!cached || keyOf(*written) != key) { // a trigger gave it another key
        placeRow(key, std::move(written));
        failures.markCacheChanged();
        return;
    }
    for (size_t i = 0; i < written->size() && !failures.cacheChanged(); ++i) {
        if (!sameValue(i, (*written)[i], (*cached)[i]))
            failures.markCacheChanged();
    }
    *cached = std::move(*written);
}

void DataSet::cancel()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    setState(State::Browse);
    if (m_current >= recordCount())
        m_current = recordCount() - 1;
    raise(DataSource::Event::DataSetChanged);
}

void DataSet::deleteRecord()
{
    checkActive();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    if (m_current < 0)
        throw DatabaseError(QStringLiteral("Cannot delete: there is no current record"));
    const QString key = keyOf(*m_rows[static_cast<size_t>(m_current)]);
    flushEdits(); // a queued edit of this record would otherwise find it gone
    // No row affected means it was deleted elsewhere already, which is what we wanted.
    writeRecord({QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_quotedTable, quoteIdentifier(keyField()->fieldName())),
                 {boundKey(key)},
                 key},
                WriteKind::Delete);
    const Row* deleted = rowByKey(key);
    if (deleted)
        removeRowAt(positionOf(deleted));
    raise(DataSource::Event::DataSetChanged);
}

// ---------------------------------------------------------------- batches

void DataSet::beginBatch()
{
    ++m_batchDepth;
}

void DataSet::endBatch()
{
    if (m_batchDepth == 0)
        return;
    if (m_batchDepth > 1) {
        --m_batchDepth;
        return;
    }
    std::exception_ptr unwritten;
    try {
        flushEdits(); // still inside the batch: under its savepoints
    } catch (const DatabaseError&) {
        unwritten = std::current_exception();
    }
    m_batchDepth = 0;
    try {
        commitTransaction();
    } catch (const ConnectionLostError&) {
        closeAfterLostConnection();
        throw;
    } catch (const DatabaseError&) {
        try {
            reload(); // the cache holds writes that never reached the database
        } catch (const DatabaseError& reloadError) {
            qCWarning(lcDataSet) << "Reloading after a failed commit failed:" << reloadError.message();
        }
        throw;
    }
    if (unwritten) // the others are committed
        std::rethrow_exception(unwritten);
}

void DataSet::commitTransaction()
{
    if (!m_transactionOpen)
        return;
    m_transactionOpen = false;
    try {
        m_connection->execute(commitStatement());
    } catch (const ConnectionLostError&) {
        throw; // the server ended the transaction
    } catch (const DatabaseError& error) {
        try {
            m_connection->execute(QStringLiteral("ROLLBACK"));
        } catch (const DatabaseError&) {
            // the failed commit may have ended the transaction already
        }
        throw DatabaseError(QStringLiteral("Could not commit the changes: %1").arg(error.message()));
    }
}
