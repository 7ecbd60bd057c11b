/*
 * Runs the main window and decides from the arguments whether a window is wanted at all.
 * KyrVexRunMainWindow installs the error display for the whole run and builds the window. A
 * database failure during construction becomes a message and exit code 1.
 */
#include "app/windowcommand.h"

#include "adapters/databaseerror.h"
#include "adapters/errorreport.h"
#include "app/mainwindow.h"
#include "app/tasksdatabase.h"

#include <QApplication>
#include <QMessageBox>

#include <cstring>
#include <memory>

void KyrVexShowErrorBox(const QString& message)
{
    QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("KyrVex Gantt"), message);
}

int KyrVexRunMainWindow(const TKyrVexMainForm& form, const KyrVexErrorDisplay& showError)
{
    // The handler stays installed until the event loop returns, so database errors met while the
    // window runs also reach showError.
    const ErrorReport::ScopedHandler errors(showError);
    std::unique_ptr<TKyrVexMainWindow> window;
    try {
        window = std::make_unique<TKyrVexMainWindow>(form);
    } catch (const DatabaseError& error) {
        // Never fall back to the sample project: edits to it would go nowhere.
        showError(QStringLiteral("The tasks database %1 could not be opened:\n%2")
                      .arg(KyrVexConnectionText(form.Connection.Database), error.message()));
        return 1;
    }
    window->show();
    return QApplication::exec();
}

bool KyrVexCommandLineOpensWindow(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        for (const char* option : {"--list", "--save-csv", "--save-json", "--render", "--save-form", "--help", "-h"}) {
            const std::size_t length = std::strlen(option);
            // An option matches only as a whole word or when followed by "=", so
            // "--render=out.png" counts and "--renderer" does not.
            if (std::strncmp(argv[i], option, length) == 0 && (argv[i][length] == '\0' || argv[i][length] == '='))
                return false;
        }
    }
    return true;
}
