#pragma once
// A database table cached on the client, with a cursor and write-through SQL.
//
// open() reads the whole table in key order into memory; navigation, Locate on the key (a hash
// lookup) and bookmarks never touch the database. Edits go to an edit buffer; post() writes only
// the columns that differ from the cached row (an unchanged record issues no SQL) and guards the
// UPDATE with the old values, so a row changed or deleted by someone else is a conflict, never a
// silent overwrite. Inserts return the generated key and defaults (INSERT ... RETURNING), which
// reach the cache and the current record.
//
// Batches (beginBatch/endBatch, nestable) run in one transaction, opened lazily at the first
// write; on PostgreSQL each write in it is under a savepoint, so a failed one leaves the earlier
// ones in place (an earlier write whose row another client changed once the rollback had freed
// it is a conflict, named in the raised error with the failed one). On PostgreSQL a batch also
// queues its edits: the cache shows them at once, and they reach the database a chunk per
// statement when the queue is full, before any other write, at the end of the batch and on
// close. A conflict or failure of a queued edit is raised there, naming the records, after
// their rows were re-read (together, a few statements for any number). A record that a write
// returns under another key (a trigger gave it one) moves to that key's place in the cache.
// Changes committed by other clients arrive through the connection: one changed row raises
// recordChanged(nullptr) on that row, inserts, deletes and bursts reload the table.
//
// A lost server connection is raised once, as ConnectionLostError; a batch that meets it closes
// the dataset (its transaction went with the connection) and open() reconnects.
//
// Errors are DatabaseError. Table and field names are matched against the real schema and quoted;
// values are always bound.
#include "adapters/datasource.h"
#include "adapters/databaseconnection.h"
#include "adapters/editqueue.h"
#include "adapters/field.h"
#include "adapters/remotechanges.h"
#include "adapters/tableschema.h"
#include "adapters/writefailures.h"

#include <QHash>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

class QSqlQuery;

// Where the dataset tells what it cannot raise (from slots and the destructor).
Q_DECLARE_LOGGING_CATEGORY(lcDataSet)

class DataSet : public QObject
{
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Edit, Insert };

    // Holds the key of a record. Taken in insert state (or with no current record) it is invalid.
    struct Bookmark
    {
        QString key;
    };

    explicit DataSet(QObject* parent = nullptr);
    ~DataSet() override;

    // --- configuration (while closed) ---
    void setConnection(DatabaseConnection* connection);
    DatabaseConnection* connection() const { return m_connection; }
    void setTableName(const QString& name);
    const QString& tableName() const { return m_tableName; }
    // The field that identifies and orders records; empty means the table's primary key.
    void setKeyFieldName(const QString& name);
    // How many rows changed by another client are refreshed one by one before a full reload.
    void setRemoteBurstLimit(int rows) { m_remoteChanges.setBurstLimit(rows); }
    // Fields that place a record (e.g. "WBS"): a change of one of them by another client reloads
    // the table instead of refreshing the one record. Matched case-insensitively; unknown names
    // are ignored.
    void setStructuralFieldNames(const QStringList& names) { m_structuralFieldNames = names; }

    // --- open state ---
    void open();
    // Cancels a pending edit, writes the queued edits and commits an open batch. What could not
    // be written (refused records, a failed commit) is raised once the dataset is closed.
    void close();
    void setActive(bool active) { active ? open() : close(); }
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    // The table resolved by the last open (real name and columns).
    const TableSchema& schema() const { return m_schema; }

    // --- fields ---
    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    Field* field(int index) const;
    // Every field, in table order: the current record as handed to listeners.
    QList<Field*> fields() const;
    // Case-insensitive. fieldByName throws "Field 'X' not found"; findField returns null.
    Field* fieldByName(QStringView name) const;
    Field* findField(QStringView name) const;
    Field* keyField() const;

    // --- cursor (navigating in edit or insert state posts first) ---
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return m_rows.empty(); }
    qsizetype recordCount() const { return static_cast<qsizetype>(m_rows.size()); }
    // Index of the current record, -1 when there is none.
    qsizetype recordIndex() const { return m_current; }
    // Exact match. On the key field: a hash lookup after converting the text to the key's type
    // (text that does not convert is not found, without SQL). Other fields: a scan comparing text.
    bool locate(QStringView fieldName, const QString& value);

    // --- editing ---
    void append();
    void edit();
    // Writes the record, or queues the edit inside a batch on PostgreSQL. Any write first writes
    // the queued edits; when some of them are refused, that is raised (DatabaseError naming their
    // keys) and this write is not done: the state stays as it was, and posting again proceeds.
    void post();
    void cancel();
    // Deletes the current record (after the queued edits are written, as for post); the cursor
    // moves to the next one. A row already deleted elsewhere counts as deleted.
    void deleteRecord();
    // Some field differs from the cached record (edit) or was assigned (insert).
    bool isModified() const;

    // --- bookmarks ---
    Bookmark getBookmark() const;
    bool bookmarkValid(const Bookmark& bookmark) const;
    void gotoBookmark(const Bookmark& bookmark); // throws when not valid
    void freeBookmark(Bookmark& bookmark) { bookmark.key.clear(); }

    // --- controls: while disabled, notifications are held; the last enable sends one
    // dataSetChanged, and activeChanged first when the open state changed meanwhile ---
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // --- changes from other clients wait while held (a person is editing what they would
    // change); the notices are kept and applied shortly after the last release ---
    void holdRemoteChanges() { ++m_remoteHoldCount; }
    void releaseRemoteChanges() { m_remoteHoldCount = qMax(0, m_remoteHoldCount - 1); }
    bool remoteChangesHeld() const { return m_remoteHoldCount > 0; }

    // --- batches: one transaction from the outermost begin to its end ---
    void beginBatch();
    // Writes the queued edits and commits. Edits that could not be written are raised after the
    // commit of the others. When the commit fails the transaction is rolled back, the cache
    // reloaded and the error raised.
    void endBatch();
    bool inBatch() const { return m_batchDepth > 0; }

private:
    friend class Field;
    friend class DataSource;
    using Row = std::vector<QVariant>;

    // field access
    const QVariant& currentValue(int column) const;
    void setCurrentValue(int column, QVariant value);

    // cache
    // Equal as the layer above sees them: NULL and "" alike, date-times to the millisecond.
    bool sameValue(size_t column, const QVariant& a, const QVariant& b) const;
    void loadRows();
    // The whole table read anew while open (inside a batch's transaction); the cursor stays on
    // its record when the table still holds it.
    void rereadRows();
    // `extraColumns` values follow the row's columns (a chunk returns the key it addressed).
    std::unique_ptr<Row> readRow(const QSqlQuery& query, size_t extraColumns = 0) const;
    QString keyText(const QVariant& key) const;
    QString keyOf(const Row& row) const;
    Row* rowByKey(const QString& key) const;
    void indexRow(Row* row);
    void unindexRow(const Row* row);
    void clearIndex();
    qsizetype countRows() const;
    std::optional<QString> normalizedKey(const QString& text) const;
    QVariant boundKey(const QString& normalizedKey) const;
    qsizetype positionOf(const Row* row) const;
    qsizetype insertionPosition(const Row& row) const;
    Row* insertRow(std::unique_ptr<Row> row);
    void removeRowAt(qsizetype position);
    Row* replaceRow(qsizetype position, std::unique_ptr<Row> fresh);
    Row* placeRow(const QString& key, std::unique_ptr<Row> fresh);
    using Rows = std::vector<std::unique_ptr<Row>>;
    Rows fetchRows(const QStringList& keys);
    void refreshRows(const QStringList& keys);

    // SQL
    struct BoundSql
    {
        QString sql;
        QVariantList values;
        QString key; // the record that a one-record update or delete addresses
    };
    QString buildSelectList(const QString& alias = {}) const;
    QSqlQuery& statement(const QString& sql);
    void execute(QSqlQuery& query, const QVariantList& values);
    // A write of one record by key (replayable after a rollback), an insert, or a chunk of edits.
    enum class WriteKind { Insert, Update, Delete, Chunk };
    Rows executeWrite(const QString& sql, const QVariantList& values, size_t extraColumns);
    Rows runWrite(const BoundSql& write, WriteKind kind);
    // runWrite for a write that the caller waits for: when its failure undid earlier writes of
    // the batch that could not be restored, those records are re-read and named in the error.
    Rows writeRecord(const BoundSql& write, WriteKind kind);
    void moveSavepoint();
    QString commitStatement() const;
    // Undoes the failed write and restores the writes made since the savepoint; one that meets
    // a changed row or fails now joins m_lostOnReplay, and the others are restored all the same.
    void rollBackToSavepoint();
    struct ReplayedWrite;
    void loseReplayedWrite(std::vector<ReplayedWrite>& writes, size_t index, const QString& reason);
    void postInsert();
    void postEdit();
    void clearStatements();

    // edits: the changed writable columns, the guarded UPDATE of one record, of a chunk
    std::vector<size_t> changedColumns(const Row& before, const Row& after) const;
    BoundSql recordUpdate(const QString& key, const Row& before, const Row& after) const;
    BoundSql chunkUpdate(const std::vector<const EditQueue::Edit*>& edits) const;
    size_t chunkCapacity() const;

    // queued edits (batches on engines with costly round trips)
    void queueEdit();
    // Writes the queued edits and raises the refused ones; on any other failure the cache is
    // read anew, since which edits reached the table is unknown.
    void flushEdits();
    // Writes the queued edits and re-reads the refused records, which it returns.
    WriteFailures writeQueuedEdits();
    // Commits the open transaction; a failed commit is rolled back and raised.
    void commitTransaction();
    void writeChunk(const std::vector<const EditQueue::Edit*>& edits, WriteFailures& failures);
    void writeEachEdit(const std::vector<const EditQueue::Edit*>& edits, WriteFailures& failures);
    void acceptWritten(const QString& key, std::unique_ptr<Row> written, WriteFailures& failures);

    // The batch's transaction went with the connection, so the cache may show writes that the
    // table never got: closes, running no SQL on the lost connection. The caller raises the loss.
    void closeAfterLostConnection();
    // Closes where no caller can hear an error (destructor, slot): ErrorReport hears it.
    void closeAndReport() noexcept;

    // cursor and state
    void checkActive() const;
    void checkBrowseMode();
    void moveTo(qsizetype position);
    void setState(State state);

    // notifications
    void attachSource(DataSource* source);
    void detachSource(DataSource* source);
    void raise(DataSource::Event event, int distance = 0, Field* field = nullptr);

    // changes from other clients
    void onRemoteChange(const QString& channel, const QString& payload);
    void applyRemoteChanges();
    void reload();
    void applyChangedRows(Rows fresh);
    void compareWithTable();

    QPointer<DatabaseConnection> m_connection;
    QString m_tableName;
    QString m_keyFieldName;
    TableSchema m_schema;
    int m_keyColumn = -1;
    QString m_quotedTable;
    QString m_selectList; // every column, in schema order, in the engine's text form
    QString m_returningList; // the same, of the table aliased "t" in a chunk update
    QString m_changeChannel;
    std::vector<std::unique_ptr<Field>> m_fields;

    Rows m_rows; // in key order
    bool m_numericKey = false;            // integer keys are hashed as numbers, no text per row
    QHash<qint64, Row*> m_rowsByNumber;
    QHash<QString, Row*> m_rowsByText;
    qsizetype m_current = -1;
    bool m_eof = true;
    bool m_bof = true;

    State m_state = State::Inactive;
    Row m_buffer;                 // edit or insert buffer
    std::vector<bool> m_assigned; // insert: columns given a value
    QString m_editKey;            // edit: key of the record being edited

    QHash<QString, std::shared_ptr<QSqlQuery>> m_statements;
    int m_batchDepth = 0;
    bool m_transactionOpen = false;
    struct ReplayedWrite
    {
        BoundSql write;
        size_t returnedRows = 0;
        QString returnedKey; // where the write put the record (a key change, or a trigger's)
    };
    std::vector<ReplayedWrite> m_sinceSavepoint; // PostgreSQL batch writes after the savepoint
    WriteFailures m_lostOnReplay;                // batch writes that a rollback undid for good
    bool m_unreplayableSinceSavepoint = false;   // an insert or chunk: move the savepoint first
    EditQueue m_editQueue;

    std::vector<DataSource*> m_sources;
    int m_disableCount = 0;
    int m_remoteHoldCount = 0;
    bool m_eventsHeld = false;
    bool m_activeWhenDisabled = false;

    RemoteChanges m_remoteChanges;
    QStringList m_structuralFieldNames;
};
