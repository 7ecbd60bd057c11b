#pragma once
// The one error kind of the dataset layer: a fixed English message, optionally followed by the
// driver's own text. Raised by operations that the caller asked for explicitly; never thrown
// out of slots that the event loop calls.
#include <QString>
#include <stdexcept>

class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }

    const QString& message() const { return m_message; }

private:
    QString m_message;
};
