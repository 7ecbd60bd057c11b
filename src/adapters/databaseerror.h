#pragma once
// The one error kind of the dataset layer: a fixed English message, optionally followed by the
// driver's own text. Raised by operations that the caller asked for explicitly; never thrown
// out of slots that the event loop calls. An error about edits written later than their post
// (queued in a batch) names the keys of the records that were not written. A broken server
// connection is a ConnectionLostError: nothing more is tried on it until it is reopened.
#include <QString>
#include <QStringList>
#include <stdexcept>

class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const QString& message, QStringList recordKeys = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_recordKeys(std::move(recordKeys))
    {
    }

    const QString& message() const { return m_message; }
    const QStringList& recordKeys() const { return m_recordKeys; }

private:
    QString m_message;
    QStringList m_recordKeys;
};

class ConnectionLostError : public DatabaseError
{
public:
    using DatabaseError::DatabaseError;
};
