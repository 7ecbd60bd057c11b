#include "app/commandline.h"

#include "app/defaultproject.h"
#include "app/jsoncommands.h"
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
    const QCommandLineOption sampleOption(
        QStringLiteral("sample"), QStringLiteral("With --list or --save-json: use the sample project instead."));
    const TKyrVexJsonCommands json;
    parser.addOption(helpOption);
    parser.addOption(listOption);
    parser.addOption(sampleOption);
    json.AddTo(parser);

    auto usageError = [&err](const QString& message) {
        err << "kyrvex-gantt: " << message << "\nTry 'kyrvex-gantt --help'.\n";
        err.flush();
        return KyrVexUsageExitCode;
    };
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first()));
    const bool list = parser.isSet(listOption);
    if (parser.isSet(sampleOption) && !list && !json.SavesProject(parser))
        return usageError(QStringLiteral("--sample goes with --list or --save-json."));
    if (const QString error = json.UsageError(parser, list, parser.isSet(sampleOption)); !error.isEmpty())
        return usageError(error);

    if (parser.isSet(helpOption) || (!list && !json.SavesProject(parser))) {
        out << parser.helpText();
        out.flush();
        return 0;
    }
    TKyrVexGanttProject project;
    if (json.LoadsProject(parser)) {
        if (!json.Load(parser, project, err))
            return KyrVexFileErrorExitCode;
    } else if (parser.isSet(sampleOption)) {
        project.SetSampleData();
    } else {
        KyrVexFillDefaultProject(project);
    }
    if (json.SavesProject(parser) && !json.Save(parser, project, err))
        return KyrVexFileErrorExitCode;
    if (list) {
        out << KyrVexFormatTaskTable(project);
        out.flush();
    }
    return 0;
}
