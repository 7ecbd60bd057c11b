#include "app/commandline.h"

#include "app/defaultproject.h"
#include "app/tasktable.h"
#include "model/ganttproject.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDateTime>
#include <QTextStream>

#include <optional>

namespace {

// "yyyy-mm-dd hh:nn" as a local moment; nothing for any other text.
std::optional<TDateTime> ParseNow(const QString& text)
{
    const QDateTime moment = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!moment.isValid())
        return std::nullopt;
    return KyrVexDateTime::FromQDateTime(moment);
}

} // namespace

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
                       "duration, scheduled start and end, and dependencies, one row per task in display "
                       "order."));
    const QCommandLineOption sampleOption(QStringLiteral("sample"),
                                          QStringLiteral("With --list: print the sample project instead."));
    parser.addOption(helpOption);
    parser.addOption(listOption);
    const QCommandLineOption nowOption(QStringLiteral("now"),
                                       QStringLiteral("With --list: take this moment as now (the sample project "
                                                      "is laid out around today)."),
                                       QStringLiteral("yyyy-mm-dd hh:nn"));
    parser.addOption(sampleOption);
    parser.addOption(nowOption);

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
    if (parser.isSet(nowOption) && !parser.isSet(listOption))
        return usageError(QStringLiteral("--now goes with --list."));
    std::optional<TDateTime> now;
    if (parser.isSet(nowOption)) {
        now = ParseNow(parser.value(nowOption));
        if (!now)
            return usageError(QStringLiteral("--now wants \"yyyy-mm-dd hh:nn\", not '%1'.").arg(parser.value(nowOption)));
    }

    if (parser.isSet(helpOption) || !parser.isSet(listOption)) {
        out << parser.helpText();
        out.flush();
        return 0;
    }
    TKyrVexGanttProject project;
    if (now)
        project.SetNowFunction([moment = *now] { return moment; });
    if (parser.isSet(sampleOption))
        project.SetSampleData();
    else
        KyrVexFillDefaultProject(project);
    out << KyrVexFormatTaskTable(project);
    out.flush();
    return 0;
}
