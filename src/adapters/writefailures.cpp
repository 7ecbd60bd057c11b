/*
 * Collects the records refused in one batch write, each key once with its first reason, plus
 * further keys that must be read again. It builds one message naming at most five of them and
 * raises DatabaseError carrying every refused key.
 */
#include "adapters/writefailures.h"

#include "adapters/databaseerror.h"

namespace {

constexpr qsizetype reportedFailures = 5;

} // namespace

QString WriteFailures::changedElsewhere()
{
    return QStringLiteral("The record was changed or deleted by another user");
}

void WriteFailures::add(const QString& key, const QString& reason)
{
    // Set even for a key already named, since every refusal means a record must be read again.
    m_cacheChanged = true; // a refused record is re-read
    // A repeated key keeps its first reason and position.
    if (m_named.contains(key))
        return;
    m_named.insert(key);
    m_keys.append(key);
    m_reasons.append(reason);
}

void WriteFailures::reReadAlso(const QString& key)
{
    // A null key is ignored, and a refused key is not added because it is read again anyway.
    if (!key.isNull() && !m_named.contains(key) && !m_alsoReRead.contains(key))
        m_alsoReRead.append(key);
}

QStringList WriteFailures::keysToReRead() const
{
    QStringList keys = m_keys;
    for (const QString& key : m_alsoReRead) {
        // A key may be added here before it is refused, so refused keys are filtered out again
        // when the list is built.
        if (!m_named.contains(key))
            keys.append(key);
    }
    return keys;
}

void WriteFailures::merge(const WriteFailures& other)
{
    for (qsizetype i = 0; i < other.m_keys.size(); ++i)
        add(other.m_keys[i], other.m_reasons[i]);
    for (const QString& key : other.m_alsoReRead)
        reReadAlso(key);
    m_cacheChanged = m_cacheChanged || other.m_cacheChanged;
}

QString WriteFailures::message() const
{
    QStringList details;
    // Seven refusals give "Could not write 7 records; record k1: …" with five entries, then "; and
    // 2 more".
    for (qsizetype i = 0; i < m_keys.size() && i < reportedFailures; ++i)
        details.append(QStringLiteral("record %1: %2").arg(m_keys[i], m_reasons[i]));
    QString message = m_keys.size() == 1 ? QStringLiteral("Could not write ") + details.front()
                                         : QStringLiteral("Could not write %1 records; ").arg(m_keys.size())
                                               + details.join(QStringLiteral("; "));
    if (m_keys.size() > reportedFailures)
        message += QStringLiteral("; and %1 more").arg(m_keys.size() - reportedFailures);
    return message;
}

void WriteFailures::raiseIfAny() const
{
    // Nothing is raised when no record was refused, even if extra keys were queued for re-reading.
    if (!m_keys.isEmpty())
        throw DatabaseError(message(), m_keys);
}
