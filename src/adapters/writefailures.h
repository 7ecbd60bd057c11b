#pragma once
// The records a batch could not write, each with its reason, raised together as one
// DatabaseError: its text names the first few, its keys all of them. A record is named once,
// with its first reason. Also tells whether the cached rows moved away from what listeners
// were last shown while the batch's writes were taken in.
#include <QSet>
#include <QString>
#include <QStringList>

class WriteFailures
{
public:
    // The reason for a guarded write that matched no row.
    static QString changedElsewhere();

    void add(const QString& key, const QString& reason);
    // Takes over the records of `other` that are not named yet.
    void merge(const WriteFailures& other);
    bool isEmpty() const { return m_keys.isEmpty(); }
    const QStringList& keys() const { return m_keys; }
    // A key whose cached row must be read anew too, without naming it (where an undone write
    // had moved a record to).
    void reReadAlso(const QString& key);
    // The named keys and those.
    QStringList keysToReRead() const;
    // "Could not write record K: reason" or "Could not write N records; record K: reason; ...".
    QString message() const;
    void raiseIfAny() const;

    void markCacheChanged() { m_cacheChanged = true; }
    bool cacheChanged() const { return m_cacheChanged; }

private:
    QStringList m_keys;
    QStringList m_reasons;
    QSet<QString> m_named;
    QStringList m_alsoReRead;
    bool m_cacheChanged = false;
};
