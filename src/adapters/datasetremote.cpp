// Changes committed by other clients: refreshing the changed rows, or reloading the table.
#include "adapters/dataset.h"

#include "adapters/databaseconnection.h"
#include "adapters/databaseerror.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

// ---------------------------------------------------------------- changes from other clients

void DataSet::onRemoteChange(const QString& channel, const QString& payload)
{
    // Payloads are only collected here; the cache changes later, in applyRemoteChanges, so a
    // notice that arrives during an edit does no work, and one from another channel is ignored.
    if (isActive() && channel == m_changeChannel)
        m_remoteChanges.add(payload);
}

// The pending changes take one of three paths, checked in order: a full reload, a comparison with
// the whole table when the changed rows are unknown, or a fetch of the notified keys. Any failure
// is logged and swallowed, so the caller never sees an exception.
void DataSet::applyRemoteChanges()
{
    if (!isActive())
        return;
    // Never under an edit, a batch, a multi-record operation or a hold.
    if (m_state != State::Browse || m_batchDepth > 0 || m_disableCount > 0 || m_remoteHoldCount > 0) {
        m_remoteChanges.retryLater();
        return;
    }
    const RemoteChanges::Pending pending = m_remoteChanges.take();
    try {
        if (pending.reload) {
            reload();
        } else if (pending.unknownRows) {
            compareWithTable();
        } else {
            // A set, so a key notified twice is fetched once; on an integer key, "07" and "7" both
            // normalize to "7".
            QSet<QString> normalized;
            for (const QString& notified : pending.updatedKeys) {
                const std::optional<QString> key = normalizedKey(notified);
                // A key that does not parse in the key column's type cannot be fetched, so the
                // whole table is read again.
                if (!key) {
                    reload();
                    return;
                }
                normalized.insert(*key);
            }
            const QStringList keys(normalized.cbegin(), normalized.cend());
            Rows fresh = fetchRows(keys);
            // fetchRows returns only rows the table still holds, so with 3 keys and 2 rows back, a
            // notified record was deleted and the table is reloaded rather than searched for it.
            if (fresh.size() != static_cast<size_t>(keys.size())) { // a row is gone
                reload();
                return;
            }
            applyChangedRows(std::move(fresh));
        }
    } catch (const std::exception& error) {
        qCWarning(lcDataSet) << "Applying changes from another client failed:" << error.what();
    } catch (...) {
        qCWarning(lcDataSet) << "Applying changes from another client failed";
    }
}

// The bookmark is taken before close and applied only if it is still valid after the fresh open.
void DataSet::reload()
{
    const Bookmark bookmark = getBookmark();
    close();
    open();
    if (bookmarkValid(bookmark))
        gotoBookmark(bookmark);
}

// Reads every row without ordering and reloads in three cases: a key the cache lacks (an insert
// elsewhere), more changed rows than burstLimit, or a row count that differs from the cache's.
// Only when none of these applies are the changed rows applied in place.
void DataSet::compareWithTable()
{
    QSqlQuery query(m_connection->database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT %1 FROM %2").arg(m_selectList, m_quotedTable))) {
        m_connection->raiseIfLost(query.lastError());
        throw DatabaseError(query.lastError().text());
    }
    Rows changed;
    qsizetype count = 0;
    while (query.next()) {
        ++count;
        std::unique_ptr<Row> row = readRow(query);
        const Row* cached = rowByKey(keyOf(*row));
        if (!cached) { // inserted elsewhere
            query.finish();
            reload();
            return;
        }
        for (size_t i = 0; i < row->size(); ++i) {
            if (!sameValue(i, (*row)[i], (*cached)[i])) {
                changed.push_back(std::move(row));
                break;
            }
        }
        if (static_cast<int>(changed.size()) > m_remoteChanges.burstLimit()) {
            query.finish();
            reload();
            return;
        }
    }
    // All rows read were cached, so a smaller count means deletes: a cache of 10 against 9 rows
    // read is one row gone.
    if (count != recordCount()) { // deleted elsewhere
        reload();
        return;
    }
    applyChangedRows(std::move(changed));
}

void DataSet::applyChangedRows(Rows fresh)
{
    for (std::unique_ptr<Row>& row : fresh) {
        if (!isActive() || m_state != State::Browse) // a listener closed or started editing
            return;
        const QString key = keyOf(*row);
        const Row* cached = rowByKey(key);
        if (!cached) {
            reload();
            return;
        }
        bool same = true;
        for (size_t i = 0; i < row->size() && same; ++i)
            same = sameValue(i, (*row)[i], (*cached)[i]);
        if (same)
            continue;
        // A differing value in any of these fields forces a reload instead of a replacement in
        // place.
        for (const QString& name : m_structuralFieldNames) {
            const int column = m_schema.findColumn(name);
            if (column >= 0 && !sameValue(static_cast<size_t>(column),
                                            (*row)[static_cast<size_t>(column)], (*cached)[static_cast<size_t>(column)])) {
                reload();
                return;
            }
        }
        // The record is made current while RecordChanged is raised; afterwards the cursor returns
        // to the bookmark, unless a listener closed the set or started editing.
        const Bookmark bookmark = getBookmark();
        const qsizetype position = positionOf(cached);
        replaceRow(position, std::move(row));
        moveTo(position);
        raise(DataSource::Event::RecordChanged);
        if (isActive() && m_state == State::Browse && bookmarkValid(bookmark))
            gotoBookmark(bookmark);
    }
}
