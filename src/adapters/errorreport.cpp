/*
 * Holds one process-wide handler behind a mutex. report copies it under the lock and calls it
 * after unlocking, so a handler that calls setHandler does not block on that mutex.
 */
#include "adapters/errorreport.h"

#include <QLoggingCategory>
#include <QMutex>

Q_LOGGING_CATEGORY(lcErrorReport, "kyrvex.errors")

namespace {

QMutex handlerMutex;
ErrorReport::Handler installedHandler;

} // namespace

ErrorReport::Handler ErrorReport::setHandler(Handler handler)
{
    const QMutexLocker lock(&handlerMutex);
    return std::exchange(installedHandler, std::move(handler));
}

void ErrorReport::report(const QString& message)
{
    Handler handler;
    {
        const QMutexLocker lock(&handlerMutex);
        handler = installedHandler; // a copy: the handler may install another
    }
    if (handler)
        handler(message);
    else
        qCWarning(lcErrorReport).noquote() << message;
}
