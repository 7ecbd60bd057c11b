// The one error type of the JSON layer and the object reader. It never leaves the
// persistence library: the public entry points turn it into a result.
#pragma once

#include "model/loadwarnings.h"

#include <QString>

#include <exception>
#include <utility>

class EKyrVexJsonError : public std::exception
{
public:
    explicit EKyrVexJsonError(QString AMessage) : FMessage(std::move(AMessage)) {}
    const QString& Message() const { return FMessage; }
    const char* what() const noexcept override { return "KyrVex JSON error"; }

private:
    QString FMessage;
};

// Outcome of a save or load: Ok, or the message of the error that stopped it; a load that
// succeeded also tells what it skipped or replaced.
struct [[nodiscard]] TKyrVexPersistenceResult {
    bool Ok = true;
    QString Error;
    TKyrVexLoadWarnings Warnings;

    static TKyrVexPersistenceResult Failure(QString AError) { return {false, std::move(AError), {}}; }
    explicit operator bool() const { return Ok; }
};
