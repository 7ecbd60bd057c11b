#pragma once
// Edits of records that a batch has posted but not yet written, in posting order, one entry per
// record: a second edit of a record merges into its entry and keeps the old values of the first,
// so the write is still guarded by what the database held when the batch first saw the record.
#include <QHash>
#include <QString>
#include <QVariant>
#include <vector>

class EditQueue
{
public:
    using Row = std::vector<QVariant>;

    struct Edit
    {
        QString key;
        Row before; // the record as last read from the database
        Row after;  // the record as posted
    };

    void add(const QString& key, const Row& before, const Row& after);
    bool contains(const QString& key) const { return m_indexByKey.contains(key); }
    size_t size() const { return m_edits.size(); }
    bool isEmpty() const { return m_edits.empty(); }
    // Hands over every pending edit and leaves the queue empty.
    std::vector<Edit> take();
    void clear();

private:
    std::vector<Edit> m_edits;
    QHash<QString, size_t> m_indexByKey;
};
