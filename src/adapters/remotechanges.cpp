/*
 * Sorts each notice into the pending set and starts a 100 ms single-shot timer, so notices within
 * that window are handed over together when ready fires.
 */
#include "adapters/remotechanges.h"

#include <utility>

RemoteChanges::RemoteChanges(QObject* parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &RemoteChanges::ready);
}

void RemoteChanges::add(const QString& payload)
{
    static const QString update = QStringLiteral("UPDATE:");
    // Empty payload means unknown rows; INSERT, DELETE and a bare "UPDATE:" all force a reload.
    if (payload.isEmpty())
        m_pending.unknownRows = true;
    else if (payload.startsWith(update) && payload.size() > update.size())
        m_pending.updatedKeys.insert(payload.mid(update.size()));
    else
        m_pending.reload = true;
    // With the default limit of 100, the 101st distinct key forces a reload.
    if (m_pending.updatedKeys.size() > m_burstLimit)
        m_pending.reload = true;
    // Later notices do not restart the timer, so the window counts from the first.
    if (!m_timer.isActive())
        m_timer.start();
}

RemoteChanges::Pending RemoteChanges::take()
{
    return std::exchange(m_pending, {});
}

void RemoteChanges::clear()
{
    m_timer.stop();
    m_pending = {};
}
