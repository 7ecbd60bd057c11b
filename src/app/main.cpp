// kyrvex-gantt: the program's entry point.
#include "app/application.h"
#include "app/commandline.h"
#include "app/rendercommand.h"
#include "app/windowcommand.h"
#include "persistence/projectjsonformat.h"

#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

// True when any of the three variables is non-empty; a set QT_QPA_PLATFORM counts, since Qt then
// uses that platform instead of X or Wayland.
bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char** argv)
{
    const bool opensWindow = KyrVexCommandLineOpensWindow(argc, argv);
    // A command that opens the window fails here with status 1, before any Qt application exists,
    // when nothing says where to draw.
    if (opensWindow && !HasDisplay()) {
        std::fputs("kyrvex-gantt: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are empty).\n"
                   "Without a display, list the tasks with --list or draw the chart into a PNG with --render FILE;\n"
                   "see kyrvex-gantt --help. Under X without a screen: xvfb-run kyrvex-gantt.\n",
                   stderr);
        return 1;
    }
    // Drawing needs the widget side of Qt; without a display --render draws offscreen.
    std::unique_ptr<QCoreApplication> app;
    if (opensWindow || KyrVexCommandLineNeedsWidgets(argc, argv)) {
        // Set before the application is constructed, which is when Qt reads the platform name.
        if (!HasDisplay())
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<TKyrVexApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    KyrVexRegisterProjectJsonFormat();
    QCoreApplication::setApplicationName(QStringLiteral("kyrvex-gantt"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1.0"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The window is created through the callback, so only a command that asks for it opens one.
    return KyrVexRunCommandLine(QCoreApplication::arguments(), out, err,
                                [](const TKyrVexMainForm& form) { return KyrVexRunMainWindow(form); });
}
