// The error an editor raises when it is executed without what it edits.
#pragma once

#include <QString>

#include <stdexcept>

class EKyrVexEditorError : public std::runtime_error
{
public:
    explicit EKyrVexEditorError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};
