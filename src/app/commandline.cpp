#include "app/commandline.h"

#include "app/csvcommands.h"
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
    const QCommandLineOption sampleOption(
        QStringLiteral("sample"), QStringLiteral("With --list or --save-csv: use the sample project instead."));
    const QCommandLineOption csvOption(
        QStringLiteral("csv"),
        QStringLiteral("With --list or --save-csv: use the tasks of the CSV file FILE (delimiter and encoding "
                       "detected)."),
        QStringLiteral("FILE"));
    const QCommandLineOption saveCsvOption(
        QStringLiteral("save-csv"),
        QStringLiteral("Write the tasks to the CSV file FILE (\";\" delimited, UTF-8). The file is replaced only "
                       "when the whole text has been written."),
        QStringLiteral("FILE"));
    parser.addOption(helpOption);
    parser.addOption(listOption);
    const QCommandLineOption nowOption(QStringLiteral("now"),
                                       QStringLiteral("With --list: take this moment as now (the sample project "
                                                      "is laid out around today)."),
                                       QStringLiteral("yyyy-mm-dd hh:nn"));
    parser.addOption(sampleOption);
    parser.addOption(nowOption);
    parser.addOption(csvOption);
    parser.addOption(saveCsvOption);

    auto usageError = [&err](const QString& message) {
        err << "kyrvex-gantt: " << message << "\nTry 'kyrvex-gantt --help'.\n";
        err.flush();
        return KyrVexUsageExitCode;
    };
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first()));
    const bool acting = parser.isSet(listOption) || parser.isSet(saveCsvOption);
    if (parser.isSet(sampleOption) && !acting)
        return usageError(QStringLiteral("--sample goes with --list or --save-csv."));
    if (parser.isSet(csvOption) && !acting)
        return usageError(QStringLiteral("--csv goes with --list or --save-csv."));
    if (parser.isSet(csvOption) && parser.isSet(sampleOption))
        return usageError(QStringLiteral("--csv and --sample both name the tasks; give one."));
    if (parser.isSet(nowOption) && !acting)
        return usageError(QStringLiteral("--now goes with --list or --save-csv."));
    std::optional<TDateTime> now;
    if (parser.isSet(nowOption)) {
        now = ParseNow(parser.value(nowOption));
        if (!now)
            return usageError(QStringLiteral("--now wants \"yyyy-mm-dd hh:nn\", not '%1'.").arg(parser.value(nowOption)));
    }

    if (parser.isSet(helpOption) || !acting) {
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
    if (parser.isSet(csvOption) && !KyrVexLoadTasksFromCSV(project, parser.value(csvOption), err))
        return KyrVexFileErrorExitCode;
    if (parser.isSet(saveCsvOption) && !KyrVexSaveTasksToCSV(project, parser.value(saveCsvOption), err))
        return KyrVexFileErrorExitCode;
    if (parser.isSet(listOption)) {
        out << KyrVexFormatTaskTable(project);
        out.flush();
    }
    return 0;
}
