// kyrvex-gantt: the program's entry point.
#include "app/commandline.h"
#include "app/rendercommand.h"
#include "persistence/projectjsonformat.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    // Drawing needs the widget side of Qt; without a display it draws offscreen.
    std::unique_ptr<QCoreApplication> app;
    if (KyrVexCommandLineNeedsWidgets(argc, argv)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    KyrVexRegisterProjectJsonFormat();
    QCoreApplication::setApplicationName(QStringLiteral("kyrvex-gantt"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1.0"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return KyrVexRunCommandLine(QCoreApplication::arguments(), out, err);
}
