/*
 * Implements DataSet's lifecycle, field access, cursor, bookmarks and listener notifications.
 * open() resolves the table and key against the connection's schema, builds the fields and select
 * lists, loads the rows, and only then subscribes to remote changes and enters Browse. close()
 * writes the queued edits, commits, tears everything down and rethrows a write or commit failure
 * once the dataset is inactive. Every navigation first goes through checkBrowseMode, which posts
 * or drops a pending edit. All notices pass through raise(), which only flags them while controls
 * are disabled; the last enableControls sends them on as one event.
 */
#include "adapters/dataset.h"

#include "adapters/datasource.h"
#include "adapters/databaseconnection.h"
#include "adapters/databaseerror.h"
#include "adapters/errorreport.h"

#include <algorithm>

Q_LOGGING_CATEGORY(lcDataSet, "kyrvex.dataset")

DataSet::DataSet(QObject* parent)
    : QObject(parent)
{
    connect(&m_remoteChanges, &RemoteChanges::ready, this, &DataSet::applyRemoteChanges);
}

DataSet::~DataSet()
{
    // Closing comes first and reports instead of throwing. The sources are moved out before
    // forgetDataSet runs, so a source that detaches itself meanwhile edits an empty m_sources, not
    // the vector being walked.
    closeAndReport();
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
    // Queued edits and the open batch are written and committed on the old connection before it is
    // replaced.
    close();
    // Drops every signal link from the old connection, so its aboutToClose and remoteChange no
    // longer reach this dataset.
    if (m_connection)
        disconnect(m_connection, nullptr, this, nullptr);
    m_connection = connection;
    if (!m_connection)
        return;
    // The dataset closes while the driver connection still exists. closeAndReport is used because
    // an error cannot be thrown out of a slot.
    connect(m_connection, &DatabaseConnection::aboutToClose, this, &DataSet::closeAndReport);
    connect(m_connection, &DatabaseConnection::remoteChange, this, &DataSet::onRemoteChange);
}

void DataSet::setTableName(const QString& name)
{
    // Setting the same name keeps the dataset open. If close() throws, the name is not changed.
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
    // On a sound connection this does nothing; after a loss it reconnects before any statement is
    // run.
    m_connection->reconnect(); // after a lost connection
    TableSchema schema = m_connection->tableSchema(m_tableName);
    // Either lookup yields a negative index when no usable key exists. The next check turns that
    // into an error saying whether the table lacks a primary key or the named field is missing.
    const int key = m_keyFieldName.isEmpty() ? schema.primaryKey : schema.findColumn(m_keyFieldName);
    if (key < 0)
        throw DatabaseError(m_keyFieldName.isEmpty()
                                ? QStringLiteral("Table '%1' has no single-column primary key").arg(schema.name)
                                : QStringLiteral("Field '%1' not found").arg(m_keyFieldName));

    // No member has changed before this point, so a missing table or key throws with the dataset
    // untouched and still closed.
    m_schema = std::move(schema);
    m_keyColumn = key;
    // An integer key selects the numeric hash (m_rowsByNumber) instead of per-row key text.
    m_numericKey = m_schema.columns[static_cast<size_t>(key)].kind == FieldKind::Integer;
    m_quotedTable = quoteIdentifier(m_schema.name);
    m_selectList = buildSelectList();
    m_returningList = buildSelectList(QStringLiteral("t"));
    m_fields.clear();
    for (int i = 0; i < static_cast<int>(m_schema.columns.size()); ++i) {
        m_fields.push_back(std::unique_ptr<Field>(new Field(*this, i, m_schema.columns[static_cast<size_t>(i)])));
    }
    // A failed load drops the partial cache and prepared statements. m_state is still Inactive, so
    // the dataset stays closed.
    try {
        loadRows();
    } catch (...) {
        clearStatements();
        m_rows.clear();
        clearIndex();
        throw;
    }

    // Subscribing only after a successful load keeps a failed open from leaving a subscription
    // behind.
    m_changeChannel = m_connection->changeChannel(m_schema);
    m_connection->subscribeChanges(m_changeChannel);
    // The cursor starts on the first record with bof set; eof is set only when the table is empty.
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    m_state = State::Browse;
    raise(DataSource::Event::ActiveChanged);
}

void DataSet::close()
{
    // Closing an inactive dataset does nothing, so the destructor's close after an earlier close
    // writes nothing twice.
    if (!isActive())
        return;
    // Posts inside the batch succeeded as far as the caller knows: write and keep them.
    std::exception_ptr unwritten;
    if (m_connection) {
        try {
            writeQueuedEdits().raiseIfAny();
        } catch (const DatabaseError&) {
            unwritten = std::current_exception();
        }
        // The commit is tried even after a failed write. If both fail, the commit's error replaces
        // the write error and is the one rethrown.
        try {
            commitTransaction();
        } catch (const DatabaseError&) {
            unwritten = std::current_exception(); // nothing of the batch was kept
        }
    }
    // Batch state is reset whatever the outcome, so a reopened dataset starts with no batch and no
    // queue.
    m_editQueue.clear();
    m_lostOnReplay = {};
    m_transactionOpen = false;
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
    // The error is rethrown only after the state is Inactive and ActiveChanged was raised, so the
    // caller catches it with the dataset already closed.
    if (unwritten)
        std::rethrow_exception(unwritten);
}

void DataSet::closeAfterLostConnection()
{
    // Only the loss is swallowed; any other DatabaseError from close still reaches the caller.
    try {
        close();
    } catch (const ConnectionLostError&) {
        // the loss that the caller raises
    }
}

void DataSet::closeAndReport() noexcept
{
    try {
        close();
    } catch (const DatabaseError& error) {
        // close() leaves m_schema in place, so the table name is still there for the message.
        ErrorReport::report(QStringLiteral("Closing table '%1': %2").arg(m_schema.name, error.message()));
    } catch (const std::exception& error) {
        ErrorReport::report(QStringLiteral("Closing table '%1': %2").arg(m_schema.name, QString::fromUtf8(error.what())));
    }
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
    // A static null is kept because the result is a reference that must outlive the call.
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
    // Assignment is tracked only for inserts, where it tells which columns the user gave a value.
    if (m_state == State::Insert)
        m_assigned[static_cast<size_t>(column)] = true;
    raise(DataSource::Event::RecordChanged, 0, target);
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
    // An appended record with nothing assigned is dropped instead of posted, so leaving a blank
    // insert writes no empty row.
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
    // Listeners get a signed offset: moving from 3 to 1 sends -2. Moving to -1 leaves bof and eof
    // as they were, and callers set them.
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
    // Set after moveTo, which clears both flags for a real position.
    m_bof = true;
    m_eof = m_rows.empty();
}

void DataSet::last()
{
    checkBrowseMode();
    // On an empty table recordCount() - 1 is -1, so the cursor stays at -1 with bof and eof both
    // true.
    moveTo(recordCount() - 1);
    m_eof = true;
    m_bof = m_rows.empty();
}

void DataSet::next()
{
    checkBrowseMode();
    // At the last record only eof is set; the cursor does not move and no scroll notice is sent.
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
        // Integer keys are looked up with the text as given. Other keys go through normalizedKey,
        // and text it rejects is simply not found.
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

// ---------------------------------------------------------------- bookmarks

DataSet::Bookmark DataSet::getBookmark() const
{
    if (m_state == State::Insert || m_state == State::Inactive || m_current < 0)
        return {};
    // While editing, the bookmark holds the key recorded when the edit began, not whatever the
    // buffer's key field now shows.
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
    // checkBrowseMode may post a pending edit before the lookup, and that post can itself throw.
    const Row* row = bookmark.key.isNull() ? nullptr : rowByKey(bookmark.key);
    if (!row)
        throw DatabaseError(QStringLiteral("Record not found"));
    moveTo(positionOf(row));
}

// ---------------------------------------------------------------- controls and notifications

void DataSet::disableControls()
{
    // Only the outermost disable records whether the dataset was open and clears the held flag.
    if (m_disableCount++ == 0) {
        m_activeWhenDisabled = isActive();
        m_eventsHeld = false;
    }
}

void DataSet::enableControls()
{
    // An enable without a matching disable is ignored, so the count never goes below zero.
    if (m_disableCount == 0 || --m_disableCount > 0)
        return;
    // The held flag is cleared before notifying. ActiveChanged goes first, then one DataSetChanged
    // that stands for whatever was held.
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
        // Held notices collapse into one flag. Their kind, distance and field are not kept.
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
