// The error raised when a file or stream cannot be read or written.
//
// Raised by the file and stream operations of the chart's exchange formats; callers that
// run from the event loop catch it there and tell the user.
#pragma once

#include <QString>

#include <stdexcept>

class EKyrVexFileError : public std::runtime_error
{
public:
    explicit EKyrVexFileError(const QString& message)
        : std::runtime_error(message.toStdString())
        , FMessage(message)
    {
    }

    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};
