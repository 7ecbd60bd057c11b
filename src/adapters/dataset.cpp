#include "adapters/dataset.h"

#include "adapters/datasource.h"
#include "adapters/databaseconnection.h"
#include "adapters/databaseerror.h"
#include "adapters/datetimetext.h"

#include <QLoggingCategory>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <unordered_map>

Q_LOGGING_CATEGORY(lcDataSet, "kyrvex.dataset")

namespace {

const QString savepointName = QStringLiteral("kyrvex_post");
constexpr size_t savepointInterval = 64; // writes replayed at most after a failed one
constexpr size_t maxChunkRows = 512;     // queued edits written by one statement
constexpr size_t maxBoundValues = 65535; // the wire protocol's limit per statement
constexpr qsizetype maxReReadKeys = 512;  // keys per re-reading SELECT, below old SQLite's 999 parameters
constexpr qsizetype reportedFailures = 5;

QString conflictMessage()
{
    return QStringLiteral("The record was changed or deleted by another user");
}

// NULL and "" are the same text to the layer above (both read as ""), so they count as equal;
// date-times compare by their millisecond instant, whatever text form the database returned.
bool valuesEqual(FieldKind kind, const QVariant& a, const QVariant& b)
{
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

DataSet::DataSet(QObject* parent)
    : QObject(parent)
{
    connect(&m_remoteChanges, &RemoteChanges::ready, this, &DataSet::applyRemoteChanges);
}

DataSet::~DataSet()
{
    try {
        close();
    } catch (const std::exception& error) {
        qCWarning(lcDataSet) << "Closing the dataset failed:" << error.what();
    }
    const std::vector<DataSource*> sources = std::move(m_sources);
    m_sources.clear();
    for (DataSource* source : sources)
        source->forgetDataSet();
}

// ---------------------------------------------------------------- configuration

void DataSet::setConnection(DatabaseConnection* connection)
{
    if (connection == m_connection)
        return;
    close();
    if (m_connection)
        disconnect(m_connection, nullptr, this, nullptr);
    m_connection = connection;
    if (!m_connection)
        return;
    connect(m_connection, &DatabaseConnection::aboutToClose, this, [this] {
        try {
            close();
        } catch (const std::exception& error) {
            qCWarning(lcDataSet) << "Closing the dataset failed:" << error.what();
        }
    });
    connect(m_connection, &DatabaseConnection::remoteChange, this, &DataSet::onRemoteChange);
}

void DataSet::setTableName(const QString& name)
{
    if (name != m_tableName)
        close();
    m_tableName = name;
}

void DataSet::setKeyFieldName(const QString& name)
{
    if (name != m_keyFieldName)
        close();
    m_keyFieldName = name;
}

// ---------------------------------------------------------------- open and close

void DataSet::open()
{
    if (isActive())
        return;
    if (!m_connection)
        throw DatabaseError(QStringLiteral("No database connection"));
    TableSchema schema = m_connection->tableSchema(m_tableName);
    const int key = m_keyFieldName.isEmpty() ? schema.primaryKey : schema.findColumn(m_keyFieldName);
    if (key < 0)
        throw DatabaseError(m_keyFieldName.isEmpty()
                                ? QStringLiteral("Table '%1' has no single-column primary key").arg(schema.name)
                                : QStringLiteral("Field '%1' not found").arg(m_keyFieldName));

    m_schema = std::move(schema);
    m_keyColumn = key;
    m_numericKey = m_schema.columns[static_cast<size_t>(key)].kind == FieldKind::Integer;
    m_quotedTable = quoteIdentifier(m_schema.name);
    m_selectList = buildSelectList();
    m_returningList = buildSelectList(QStringLiteral("t"));
    m_fields.clear();
    for (int i = 0; i < static_cast<int>(m_schema.columns.size()); ++i) {
        m_fields.push_back(std::unique_ptr<Field>(new Field(*this, i, m_schema.columns[static_cast<size_t>(i)])));
    }
    try {
        loadRows();
    } catch (...) {
        clearStatements();
        m_rows.clear();
        clearIndex();
        throw;
    }

    m_changeChannel = m_connection->changeChannel(m_schema);
    m_connection->subscribeChanges(m_changeChannel);
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    m_state = State::Browse;
    raise(DataSource::Event::ActiveChanged);
}

void DataSet::close()
{
    if (!isActive())
        return;
    if (!m_editQueue.isEmpty() && m_connection) {
        try {
            flushEdits();
        } catch (const DatabaseError& error) {
            qCWarning(lcDataSet) << "Writing the queued edits on close failed:" << error.message();
        }
    }
    m_editQueue.clear();
    if (m_transactionOpen && m_connection) {
        // Posts inside the batch succeeded as far as the caller knows: keep them.
        m_transactionOpen = false;
        try {
            m_connection->execute(commitStatement());
        } catch (const DatabaseError& error) {
            qCWarning(lcDataSet) << "Commit on close failed:" << error.message();
        }
    }
    m_batchDepth = 0;
    if (m_connection)
        m_connection->unsubscribeChanges(m_changeChannel);
    m_remoteChanges.clear();
    clearStatements();
    m_rows.clear();
    clearIndex();
    m_buffer.clear();
    m_assigned.clear();
    m_editKey.clear();
    m_current = -1;
    m_bof = m_eof = true;
    m_state = State::Inactive;
    raise(DataSource::Event::ActiveChanged);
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
    const qsizetype expected = countRows(); // before the SELECT: PostgreSQL streams its rows
    QSqlQuery query(m_connection->database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                        .arg(m_selectList, m_quotedTable, quoteIdentifier(m_schema.columns[static_cast<size_t>(m_keyColumn)].name))))
        throw DatabaseError(QStringLiteral("Could not open table '%1': %2").arg(m_schema.name, query.lastError().text()));
    m_rows.clear();
    clearIndex();
    m_rows.reserve(static_cast<size_t>(expected));
    m_numericKey ? m_rowsByNumber.reserve(expected) : m_rowsByText.reserve(expected);
    while (query.next()) {
        std::unique_ptr<Row> row = readRow(query);
        indexRow(row.get());
        m_rows.push_back(std::move(row));
    }
    if (query.lastError().isValid())
        throw DatabaseError(QStringLiteral("Could not read table '%1': %2").arg(m_schema.name, query.lastError().text()));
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

// ---------------------------------------------------------------- fields

Field* DataSet::field(int index) const
{
    return index >= 0 && index < fieldCount() ? m_fields[static_cast<size_t>(index)].get() : nullptr;
}

QList<Field*> DataSet::fields() const
{
    QList<Field*> all;
    all.reserve(fieldCount());
    for (const std::unique_ptr<Field>& field : m_fields)
        all.append(field.get());
    return all;
}

Field* DataSet::findField(QStringView name) const
{
    // A scan beats a hash here: a handful of columns, and no lower-cased copy per lookup.
    Field* folded = nullptr;
    for (const std::unique_ptr<Field>& field : m_fields) {
        if (field->fieldName() == name)
            return field.get();
        if (!folded && field->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            folded = field.get();
    }
    return folded;
}

Field* DataSet::fieldByName(QStringView name) const
{
    Field* found = findField(name);
    if (!found)
        throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    return found;
}

Field* DataSet::keyField() const
{
    return field(m_keyColumn);
}

const QVariant& DataSet::currentValue(int column) const
{
    static const QVariant null;
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer[static_cast<size_t>(column)];
    if (m_current < 0 || m_current >= recordCount())
        return null;
    return (*m_rows[static_cast<size_t>(m_current)])[static_cast<size_t>(column)];
}

void DataSet::setCurrentValue(int column, QVariant value)
{
    if (m_state != State::Edit && m_state != State::Insert)
        throw DatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    Field* target = field(column);
    if (target->isReadOnly())
        throw DatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(target->fieldName()));
    m_buffer[static_cast<size_t>(column)] = std::move(value);
    if (m_state == State::Insert)
        m_assigned[static_cast<size_t>(column)] = true;
    raise(DataSource::Event::RecordChanged, 0, target);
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

// ---------------------------------------------------------------- SQL execution

QSqlQuery& DataSet::statement(const QString& sql)
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        auto query = std::make_shared<QSqlQuery>(m_connection->database());
        query->setForwardOnly(true);
        if (!query->prepare(sql))
            throw DatabaseError(query->lastError().text());
        it = m_statements.insert(sql, std::move(query));
    }
    return *it.value();
}

void DataSet::execute(QSqlQuery& query, const QVariantList& values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(static_cast<int>(i), values[i]);
    if (!query.exec()) {
        const QString message = query.lastError().text();
        query.finish();
        throw DatabaseError(message);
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
            m_sinceSavepoint.push_back({write, returned.size()});
    }
    return returned;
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
    const std::vector<ReplayedWrite> writes = std::exchange(m_sinceSavepoint, {});
    try {
        m_connection->execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepointName);
        for (const ReplayedWrite& replayed : writes) {
            if (executeWrite(replayed.write.sql, replayed.write.values, 0).size() != replayed.returnedRows)
                throw DatabaseError(QStringLiteral("a record changed while earlier writes were restored"));
        }
        m_sinceSavepoint = writes;
    } catch (const DatabaseError& error) {
        // Earlier posts of this batch are lost: say so and let the cache show what the table holds.
        qCWarning(lcDataSet) << "Could not restore the batch after a failed write:" << error.message();
        try {
            m_connection->execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepointName);
            reload();
        } catch (const DatabaseError& reloadError) {
            qCWarning(lcDataSet) << "Reloading after the failed restore failed:" << reloadError.message();
        }
    }
}

// ---------------------------------------------------------------- state and cursor

void DataSet::checkActive() const
{
    if (!isActive())
        throw DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void DataSet::checkBrowseMode()
{
    checkActive();
    if (m_state == State::Insert && !isModified())
        cancel();
    else if (m_state == State::Edit || m_state == State::Insert)
        post();
}

void DataSet::setState(State state)
{
    m_state = state;
    if (state == State::Browse || state == State::Inactive) {
        m_buffer.clear();
        m_assigned.clear();
        m_editKey.clear();
    }
}

void DataSet::moveTo(qsizetype position)
{
    const qsizetype distance = position - m_current;
    m_current = position;
    if (position >= 0)
        m_eof = m_bof = false;
    if (distance != 0)
        raise(DataSource::Event::DataSetScrolled, static_cast<int>(distance));
}

void DataSet::first()
{
    checkBrowseMode();
    moveTo(m_rows.empty() ? -1 : 0);
    m_bof = true;
    m_eof = m_rows.empty();
}

void DataSet::last()
{
    checkBrowseMode();
    moveTo(recordCount() - 1);
    m_eof = true;
    m_bof = m_rows.empty();
}

void DataSet::next()
{
    checkBrowseMode();
    if (m_current + 1 < recordCount())
        moveTo(m_current + 1);
    else
        m_eof = true;
}

void DataSet::prior()
{
    checkBrowseMode();
    if (m_current > 0)
        moveTo(m_current - 1);
    else
        m_bof = true;
}

bool DataSet::locate(QStringView fieldName, const QString& value)
{
    checkBrowseMode();
    const Field* target = fieldByName(fieldName);
    qsizetype position = -1;
    if (target->index() == m_keyColumn) {
        const std::optional<QString> key = m_numericKey ? std::optional<QString>(value) : normalizedKey(value);
        if (!key)
            return false;
        const Row* row = rowByKey(*key);
        position = row ? positionOf(row) : -1;
    } else {
        const auto column = static_cast<size_t>(target->index());
        const auto it = std::find_if(m_rows.begin(), m_rows.end(),
                                     [&](const auto& row) { return Field::textOf((*row)[column]) == value; });
        position = it == m_rows.end() ? -1 : it - m_rows.begin();
    }
    if (position < 0)
        return false;
    moveTo(position);
    return true;
}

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
        if (!valuesEqual(m_schema.columns[i].kind, m_buffer[i], (*cached)[i]))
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

    Rows inserted = runWrite({sql, values}, WriteKind::Insert);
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
    Rows updated = runWrite(recordUpdate(key, *cached, m_buffer), WriteKind::Update);
    if (updated.empty()) {
        refreshRows({key});
        throw DatabaseError(conflictMessage());
    }

    setState(State::Browse);
    const Row* row = placeRow(key, std::move(updated.front()));
    moveTo(positionOf(row));
    raise(DataSource::Event::DataSetChanged);
}

std::vector<size_t> DataSet::changedColumns(const Row& before, const Row& after) const
{
    std::vector<size_t> changed;
    for (size_t i = 0; i < after.size(); ++i) {
        if (!m_schema.columns[i].readOnly && !valuesEqual(m_schema.columns[i].kind, after[i], before[i]))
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

// ---------------------------------------------------------------- queued edits

// What went wrong with queued edits of one flush: raised together, naming the records, whose
// rows are re-read together.
struct DataSet::WriteFailures
{
    QStringList keys;
    QStringList reasons;
    bool cacheChanged = false; // rows differ from what listeners were shown

    void add(const QString& key, const QString& reason)
    {
        keys.append(key);
        reasons.append(reason);
        cacheChanged = true;
    }

    void raiseIfAny() const
    {
        if (keys.isEmpty())
            return;
        QStringList details;
        for (qsizetype i = 0; i < keys.size() && i < reportedFailures; ++i)
            details.append(QStringLiteral("record %1: %2").arg(keys[i], reasons[i]));
        QString message = keys.size() == 1 ? QStringLiteral("Could not write ") + details.front()
                                           : QStringLiteral("Could not write %1 records; ").arg(keys.size())
                                                 + details.join(QStringLiteral("; "));
        if (keys.size() > reportedFailures)
            message += QStringLiteral("; and %1 more").arg(keys.size() - reportedFailures);
        throw DatabaseError(message, keys);
    }
};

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

// Writes the queued edits a chunk per statement. Every record is either written (the cache takes
// the returned row) or refused: a conflict or a failing write. The refused rows are re-read
// together once everything else was written, and the refusals raised.
void DataSet::flushEdits()
{
    if (m_editQueue.isEmpty())
        return;
    const std::vector<EditQueue::Edit> edits = m_editQueue.take();
    WriteFailures failures;
    try {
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
        refreshRows(failures.keys);
    } catch (...) {
        // Not a refused record but a broken connection or the like: which edits reached the
        // database is unknown, so the cache must show what the table holds.
        try {
            reload();
        } catch (const DatabaseError& error) {
            qCWarning(lcDataSet) << "Reloading after failed queued edits failed:" << error.message();
        }
        throw;
    }
    if (failures.cacheChanged)
        raise(DataSource::Event::DataSetChanged);
    failures.raiseIfAny();
}

void DataSet::writeChunk(const std::vector<const EditQueue::Edit*>& edits, WriteFailures& failures)
{
    Rows written;
    try {
        written = runWrite(chunkUpdate(edits), WriteKind::Chunk);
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
            failures.add(edit->key, conflictMessage());
    }
}

void DataSet::writeEachEdit(const std::vector<const EditQueue::Edit*>& edits, WriteFailures& failures)
{
    for (const EditQueue::Edit* edit : edits) {
        Rows written;
        try {
            written = runWrite(recordUpdate(edit->key, edit->before, edit->after), WriteKind::Update);
        } catch (const DatabaseError& error) {
            failures.add(edit->key, error.message());
            continue;
        }
        if (written.empty())
            failures.add(edit->key, conflictMessage());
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
        failures.cacheChanged = true;
        return;
    }
    for (size_t i = 0; i < written->size() && !failures.cacheChanged; ++i)
        failures.cacheChanged = !valuesEqual(m_schema.columns[i].kind, (*written)[i], (*cached)[i]);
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
    runWrite({QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_quotedTable, quoteIdentifier(keyField()->fieldName())),
              {boundKey(key)}},
             WriteKind::Delete);
    const Row* deleted = rowByKey(key);
    if (deleted)
        removeRowAt(positionOf(deleted));
    raise(DataSource::Event::DataSetChanged);
}

// ---------------------------------------------------------------- bookmarks

DataSet::Bookmark DataSet::getBookmark() const
{
    if (m_state == State::Insert || m_state == State::Inactive || m_current < 0)
        return {};
    if (m_state == State::Edit)
        return {m_editKey};
    return {keyOf(*m_rows[static_cast<size_t>(m_current)])};
}

bool DataSet::bookmarkValid(const Bookmark& bookmark) const
{
    return isActive() && !bookmark.key.isNull() && rowByKey(bookmark.key);
}

void DataSet::gotoBookmark(const Bookmark& bookmark)
{
    checkBrowseMode();
    const Row* row = bookmark.key.isNull() ? nullptr : rowByKey(bookmark.key);
    if (!row)
        throw DatabaseError(QStringLiteral("Record not found"));
    moveTo(positionOf(row));
}

// ---------------------------------------------------------------- controls and notifications

void DataSet::disableControls()
{
    if (m_disableCount++ == 0) {
        m_activeWhenDisabled = isActive();
        m_eventsHeld = false;
    }
}

void DataSet::enableControls()
{
    if (m_disableCount == 0 || --m_disableCount > 0)
        return;
    const bool held = std::exchange(m_eventsHeld, false);
    if (isActive() != m_activeWhenDisabled)
        raise(DataSource::Event::ActiveChanged);
    if (held)
        raise(DataSource::Event::DataSetChanged);
}

void DataSet::attachSource(DataSource* source)
{
    m_sources.push_back(source);
}

void DataSet::detachSource(DataSource* source)
{
    m_sources.erase(std::remove(m_sources.begin(), m_sources.end(), source), m_sources.end());
}

void DataSet::raise(DataSource::Event event, int distance, Field* field)
{
    if (m_disableCount > 0) {
        m_eventsHeld = true;
        return;
    }
    // A listener may detach a source while we notify: work on a snapshot, skip the departed.
    const std::vector<DataSource*> sources = m_sources;
    for (DataSource* source : sources) {
        if (std::find(m_sources.begin(), m_sources.end(), source) != m_sources.end())
            source->notify(event, distance, field);
    }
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
    std::optional<DatabaseError> unwritten;
    try {
        flushEdits(); // still inside the batch: under its savepoints
    } catch (const DatabaseError& error) {
        unwritten = error;
    }
    m_batchDepth = 0;
    if (!m_transactionOpen) {
        if (unwritten)
            throw *unwritten;
        return;
    }
    m_transactionOpen = false;
    try {
        m_connection->execute(commitStatement());
    } catch (const DatabaseError& error) {
        try {
            m_connection->execute(QStringLiteral("ROLLBACK"));
        } catch (const DatabaseError&) {
            // the failed commit may have ended the transaction already
        }
        try {
            reload(); // the cache holds writes that never reached the database
        } catch (const DatabaseError& reloadError) {
            qCWarning(lcDataSet) << "Reloading after a failed commit failed:" << reloadError.message();
        }
        throw DatabaseError(QStringLiteral("Could not commit the changes: %1").arg(error.message()));
    }
    if (unwritten) // the others are committed
        throw *unwritten;
}

// ---------------------------------------------------------------- changes from other clients

void DataSet::onRemoteChange(const QString& channel, const QString& payload)
{
    if (isActive() && channel == m_changeChannel)
        m_remoteChanges.add(payload);
}

void DataSet::applyRemoteChanges()
{
    if (!isActive())
        return;
    // Never under an edit, a batch or a multi-record operation.
    if (m_state != State::Browse || m_batchDepth > 0 || m_disableCount > 0) {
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
            QSet<QString> normalized;
            for (const QString& notified : pending.updatedKeys) {
                const std::optional<QString> key = normalizedKey(notified);
                if (!key) {
                    reload();
                    return;
                }
                normalized.insert(*key);
            }
            const QStringList keys(normalized.cbegin(), normalized.cend());
            Rows fresh = fetchRows(keys);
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

void DataSet::reload()
{
    const Bookmark bookmark = getBookmark();
    close();
    open();
    if (bookmarkValid(bookmark))
        gotoBookmark(bookmark);
}

void DataSet::compareWithTable()
{
    QSqlQuery query(m_connection->database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT %1 FROM %2").arg(m_selectList, m_quotedTable)))
        throw DatabaseError(query.lastError().text());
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
            if (!valuesEqual(m_schema.columns[i].kind, (*row)[i], (*cached)[i])) {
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
            same = valuesEqual(m_schema.columns[i].kind, (*row)[i], (*cached)[i]);
        if (same)
            continue;
        for (const QString& name : m_structuralFieldNames) {
            const int column = m_schema.findColumn(name);
            if (column >= 0 && !valuesEqual(m_schema.columns[static_cast<size_t>(column)].kind,
                                            (*row)[static_cast<size_t>(column)], (*cached)[static_cast<size_t>(column)])) {
                reload();
                return;
            }
        }
        const Bookmark bookmark = getBookmark();
        const qsizetype position = positionOf(cached);
        replaceRow(position, std::move(row));
        moveTo(position);
        raise(DataSource::Event::RecordChanged);
        if (isActive() && m_state == State::Browse && bookmarkValid(bookmark))
            gotoBookmark(bookmark);
    }
}
