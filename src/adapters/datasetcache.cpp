// The client-side cache of the table: reading rows, the key index, key order and the places of
// records in it, and re-reading records by key.
#include "adapters/dataset.h"

#include "adapters/databaseconnection.h"
#include "adapters/databaseerror.h"
#include "adapters/datetimetext.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

constexpr qsizetype maxReReadKeys = 512; // keys per re-reading SELECT, below old SQLite's 999 parameters

// Compares keys in their column's type, the order the database sorts them in.
bool keyLess(FieldKind kind, const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && !b.isNull();
    switch (kind) {
    case FieldKind::Integer:
        return a.toLongLong() < b.toLongLong();
    case FieldKind::Float:
        return a.toDouble() < b.toDouble();
    default:
        return a.toString() < b.toString();
    }
}

} // namespace

// NULL and "" are the same text to the layer above (both read as ""), so they count as equal;
// date-times compare by their millisecond instant, whatever text form the database returned.
bool DataSet::sameValue(size_t column, const QVariant& a, const QVariant& b) const
{
    const FieldKind kind = m_schema.columns[column].kind;
    if (a.isNull() == b.isNull() && a == b)
        return true;
    const auto nullish = [kind](const QVariant& v) {
        return v.isNull() || (kind == FieldKind::Text && v.toString().isEmpty());
    };
    const bool aNull = nullish(a);
    const bool bNull = nullish(b);
    if (aNull || bNull)
        return aNull == bNull;
    if (kind == FieldKind::DateTime) {
        const double da = DateTimeText::toDays(a);
        const double db = DateTimeText::toDays(b);
        if (da > 0 && db > 0)
            return std::llround(da * 86'400'000.0) == std::llround(db * 86'400'000.0);
    }
    return a == b;
}

QString DataSet::buildSelectList(const QString& alias) const
{
    QStringList expressions;
    for (const ColumnInfo& column : m_schema.columns)
        expressions.append(m_connection->selectExpression(column, alias));
    return expressions.join(QStringLiteral(", "));
}

void DataSet::loadRows()
{
    m_connection->checkConnected();
    const qsizetype expected = countRows(); // before the SELECT: PostgreSQL streams its rows
    QSqlQuery query(m_connection->database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                        .arg(m_selectList, m_quotedTable, quoteIdentifier(m_schema.columns[static_cast<size_t>(m_keyColumn)].name)))) {
        m_connection->raiseIfLost(query.lastError());
        throw DatabaseError(QStringLiteral("Could not open table '%1': %2").arg(m_schema.name, query.lastError().text()));
    }
    m_rows.clear();
    clearIndex();
    m_rows.reserve(static_cast<size_t>(expected));
    m_numericKey ? m_rowsByNumber.reserve(expected) : m_rowsByText.reserve(expected);
    while (query.next()) {
        std::unique_ptr<Row> row = readRow(query);
        indexRow(row.get());
        m_rows.push_back(std::move(row));
    }
    if (query.lastError().isValid()) {
        m_connection->raiseIfLost(query.lastError());
        throw DatabaseError(QStringLiteral("Could not read table '%1': %2").arg(m_schema.name, query.lastError().text()));
    }
}

void DataSet::rereadRows()
{
    const Bookmark bookmark = getBookmark();
    try {
        loadRows();
    } catch (...) {
        m_current = std::min(m_current, recordCount() - 1); // a read that broke off leaves fewer rows
        throw;
    }
    const Row* kept = bookmark.key.isNull() ? nullptr : rowByKey(bookmark.key);
    m_current = kept ? positionOf(kept) : std::min(m_current, recordCount() - 1);
    m_bof = m_eof = m_current < 0;
    raise(DataSource::Event::DataSetChanged);
}

std::unique_ptr<DataSet::Row> DataSet::readRow(const QSqlQuery& query, size_t extraColumns) const
{
    auto row = std::make_unique<Row>(m_schema.columns.size() + extraColumns);
    for (size_t i = 0; i < row->size(); ++i) {
        QVariant value = query.value(static_cast<int>(i));
        // One type per kind, whatever the column's width or the driver's choice, so that
        // comparing with the edit buffer finds real changes only.
        if (!value.isNull()) {
            if (value.typeId() == QMetaType::Int)
                value = QVariant(value.toLongLong());
            else if (value.typeId() == QMetaType::QString && i < m_schema.columns.size()
                     && m_schema.columns[i].kind == FieldKind::Float) {
                bool ok = false;
                const double number = value.toString().toDouble(&ok);
                if (ok)
                    value = QVariant(number);
            }
        }
        (*row)[i] = std::move(value);
    }
    return row;
}

// ---------------------------------------------------------------- keys and cache positions

QString DataSet::keyOf(const Row& row) const
{
    return keyText(row[static_cast<size_t>(m_keyColumn)]);
}

QString DataSet::keyText(const QVariant& key) const
{
    if (key.isNull())
        return {};
    switch (m_schema.columns[static_cast<size_t>(m_keyColumn)].kind) {
    case FieldKind::Integer:
        return QString::number(key.toLongLong());
    case FieldKind::Float:
        return QString::number(key.toDouble(), 'g', 17);
    default:
        return key.toString();
    }
}

DataSet::Row* DataSet::rowByKey(const QString& key) const
{
    if (!m_numericKey)
        return m_rowsByText.value(key, nullptr);
    bool ok = false;
    const qint64 number = key.toLongLong(&ok);
    return ok ? m_rowsByNumber.value(number, nullptr) : nullptr;
}

void DataSet::indexRow(Row* row)
{
    const QVariant& key = (*row)[static_cast<size_t>(m_keyColumn)];
    if (key.isNull())
        return;
    if (m_numericKey)
        m_rowsByNumber.insert(key.toLongLong(), row);
    else
        m_rowsByText.insert(keyOf(*row), row);
}

void DataSet::unindexRow(const Row* row)
{
    const QVariant& key = (*row)[static_cast<size_t>(m_keyColumn)];
    if (key.isNull())
        return;
    if (m_numericKey) {
        const auto it = m_rowsByNumber.constFind(key.toLongLong());
        if (it != m_rowsByNumber.cend() && it.value() == row)
            m_rowsByNumber.erase(it);
    } else {
        const auto it = m_rowsByText.constFind(keyOf(*row));
        if (it != m_rowsByText.cend() && it.value() == row)
            m_rowsByText.erase(it);
    }
}

void DataSet::clearIndex()
{
    m_rowsByNumber.clear();
    m_rowsByText.clear();
}

qsizetype DataSet::countRows() const
{
    QSqlQuery query(m_connection->database());
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(m_quotedTable)) || !query.next())
        return 0;
    return query.value(0).toLongLong();
}

std::optional<QString> DataSet::normalizedKey(const QString& text) const
{
    bool ok = false;
    switch (m_schema.columns[static_cast<size_t>(m_keyColumn)].kind) {
    case FieldKind::Integer: {
        const qint64 number = text.toLongLong(&ok);
        return ok ? std::optional<QString>(QString::number(number)) : std::nullopt;
    }
    case FieldKind::Float: {
        const double number = text.toDouble(&ok);
        return ok ? std::optional<QString>(QString::number(number, 'g', 17)) : std::nullopt;
    }
    default:
        return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    }
}

QVariant DataSet::boundKey(const QString& normalizedKey) const
{
    switch (m_schema.columns[static_cast<size_t>(m_keyColumn)].kind) {
    case FieldKind::Integer:
        return normalizedKey.toLongLong();
    case FieldKind::Float:
        return normalizedKey.toDouble();
    default:
        return normalizedKey;
    }
}

qsizetype DataSet::positionOf(const Row* row) const
{
    if (!row)
        return -1;
    // Saves and loads walk the table in order: the row is usually at or next to the cursor.
    for (const qsizetype guess : {m_current, m_current + 1, m_current - 1}) {
        if (guess >= 0 && guess < recordCount() && m_rows[static_cast<size_t>(guess)].get() == row)
            return guess;
    }
    const FieldKind kind = m_schema.columns[static_cast<size_t>(m_keyColumn)].kind;
    const auto column = static_cast<size_t>(m_keyColumn);
    auto it = std::lower_bound(m_rows.begin(), m_rows.end(), row, [&](const std::unique_ptr<Row>& a, const Row* b) {
        return keyLess(kind, (*a)[column], (*b)[column]);
    });
    for (; it != m_rows.end() && !keyLess(kind, (*row)[column], (**it)[column]); ++it) {
        if (it->get() == row)
            return it - m_rows.begin();
    }
    // The database's collation may order text keys differently from ours.
    const auto found = std::find_if(m_rows.begin(), m_rows.end(), [row](const auto& r) { return r.get() == row; });
    return found == m_rows.end() ? -1 : found - m_rows.begin();
}

qsizetype DataSet::insertionPosition(const Row& row) const
{
    const FieldKind kind = m_schema.columns[static_cast<size_t>(m_keyColumn)].kind;
    const auto column = static_cast<size_t>(m_keyColumn);
    const auto it = std::upper_bound(m_rows.begin(), m_rows.end(), &row, [&](const Row* a, const std::unique_ptr<Row>& b) {
        return keyLess(kind, (*a)[column], (*b)[column]);
    });
    return it - m_rows.begin();
}

DataSet::Row* DataSet::insertRow(std::unique_ptr<Row> row)
{
    const qsizetype position = insertionPosition(*row);
    Row* inserted = row.get();
    indexRow(inserted);
    m_rows.insert(m_rows.begin() + position, std::move(row));
    if (m_current >= position)
        ++m_current;
    return inserted;
}

void DataSet::removeRowAt(qsizetype position)
{
    const Row* row = m_rows[static_cast<size_t>(position)].get();
    unindexRow(row);
    m_rows.erase(m_rows.begin() + position);
    if (m_current > position || m_current >= recordCount())
        --m_current;
    if (m_rows.empty())
        m_eof = m_bof = true;
}

DataSet::Row* DataSet::replaceRow(qsizetype position, std::unique_ptr<Row> fresh)
{
    Row& cached = *m_rows[static_cast<size_t>(position)];
    if (keyOf(cached) == keyOf(*fresh)) {
        cached = std::move(*fresh);
        return &cached;
    }
    const bool wasCurrent = m_current == position;
    removeRowAt(position);
    Row* moved = insertRow(std::move(fresh));
    if (wasCurrent)
        m_current = positionOf(moved);
    return moved;
}

// The table holds `fresh` where the cache holds the record under `key`; the record may have
// moved to another key (a trigger gave it one). The cache follows: the record leaves its old
// place for its key-order one, and a cached row that the table no longer has under the new key
// goes. A current record stays current.
DataSet::Row* DataSet::placeRow(const QString& key, std::unique_ptr<Row> fresh)
{
    const QString freshKey = keyOf(*fresh);
    if (freshKey != key) {
        if (const Row* stale = rowByKey(freshKey))
            removeRowAt(positionOf(stale));
    }
    Row* cached = rowByKey(key);
    return cached ? replaceRow(positionOf(cached), std::move(fresh)) : insertRow(std::move(fresh));
}

// The rows of the given (normalized) keys that the table holds, in any order. A few statements
// for any number of keys: up to maxReReadKeys per SELECT, padded with NULLs (which match
// nothing) to a power of two, so that few statement shapes are prepared.
DataSet::Rows DataSet::fetchRows(const QStringList& keys)
{
    Rows rows;
    const QString keyColumn = quoteIdentifier(keyField()->fieldName());
    for (qsizetype start = 0; start < keys.size(); start += maxReReadKeys) {
        const qsizetype count = std::min(maxReReadKeys, keys.size() - start);
        qsizetype placeholders = 1;
        while (placeholders < count)
            placeholders *= 2;
        QVariantList values;
        values.reserve(placeholders);
        for (qsizetype i = start; i < start + count; ++i)
            values.append(boundKey(keys[i]));
        while (values.size() < placeholders)
            values.append(QVariant());
        QStringList marks(placeholders, QStringLiteral("?"));
        QSqlQuery& query = statement(QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (%4)")
                                         .arg(m_selectList, m_quotedTable, keyColumn, marks.join(QLatin1Char(','))));
        execute(query, values);
        while (query.next())
            rows.push_back(readRow(query));
        query.finish();
    }
    return rows;
}

// Re-reads records by key: a row found replaces the cached one, a row gone leaves the cache.
void DataSet::refreshRows(const QStringList& keys)
{
    std::unordered_map<QString, std::unique_ptr<Row>> found;
    for (std::unique_ptr<Row>& row : fetchRows(keys)) {
        QString key = keyOf(*row);
        found.emplace(std::move(key), std::move(row));
    }
    for (const QString& key : keys) {
        const auto fresh = found.find(key);
        if (fresh != found.end()) {
            placeRow(key, std::move(fresh->second));
            found.erase(fresh);
        } else if (const Row* cached = rowByKey(key)) {
            removeRowAt(positionOf(cached));
        }
    }
}
