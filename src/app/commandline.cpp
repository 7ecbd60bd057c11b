#include "app/commandline.h"

#include "app/defaultproject.h"
#include "app/tasktable.h"
#include "model/ganttproject.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QTextStream>

int KyrVexRunCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("KyrVex Gantt: project planning with a Gantt chart.\n"
                       "Until the window arrives the program works from the terminal."));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show this help and exit."));
    const QCommandLineOption listOption(
        QStringLiteral("list"),
        QStringLiteral("Print the tasks of the default project as a table: WBS, name, planned start, "
                       "duration and dependencies, one row per task in display order."));
    const QCommandLineOption sampleOption(QStringLiteral("sample"),
                                          QStringLiteral("With --list: print the sample project instead."));
    parser.addOption(helpOption);
    parser.addOption(listOption);
    parser.addOption(sampleOption);

    auto usageError = [&err](const QString& message) {
        err << "kyrvex-gantt: " << message << "\nTry 'kyrvex-gantt --help'.\n";
        err.flush();
        return KyrVexUsageExitCode;
    };
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first()));
    if (parser.isSet(sampleOption) && !parser.isSet(listOption))
        return usageError(QStringLiteral("--sample goes with --list."));

    if (parser.isSet(helpOption) || !parser.isSet(listOption)) {
        out << parser.helpText();
        out.flush();
        return 0;
    }
    TKyrVexGanttProject project;
    if (parser.isSet(sampleOption))
        project.SetSampleData();
    else
        KyrVexFillDefaultProject(project);
    out << KyrVexFormatTaskTable(project);
    out.flush();
    return 0;
}
