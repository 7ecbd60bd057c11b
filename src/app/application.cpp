/*
 * Every event delivery runs inside ReportingErrors, which turns a raised DatabaseError or standard
 * exception into an ErrorReport message.
 */
#include "app/application.h"

#include "adapters/databaseerror.h"
#include "adapters/errorreport.h"

#include <exception>

bool TKyrVexApplication::notify(QObject* receiver, QEvent* event)
{
    return ReportingErrors([&] { return QApplication::notify(receiver, event); });
}

bool TKyrVexApplication::ReportingErrors(const std::function<bool()>& deliver)
{
    try {
        return deliver();
    } catch (const DatabaseError& error) {
        ErrorReport::report(error.message());
    } catch (const std::exception& error) {
        ErrorReport::report(QString::fromLocal8Bit(error.what()));
    }
    // Only reached after a caught error: reporting it counts as handling the event.
    return true;
}
