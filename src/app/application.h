// The application object with the program's general error handling: an error raised while an
// event is handled (a refused write to the table during a drag, say) is reported to the user
// through ErrorReport and the event counts as handled, so it never unwinds the event loop.
#pragma once

#include <QApplication>

#include <functional>

class TKyrVexApplication : public QApplication
{
    Q_OBJECT
public:
    TKyrVexApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override;

    // Runs `deliver` and returns its result; an error it raises is reported and gives true.
    static bool ReportingErrors(const std::function<bool()>& deliver);
};
