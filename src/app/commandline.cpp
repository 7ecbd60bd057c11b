/*
 * Turns the program's arguments into one run: the options are declared, then checked in a fixed
 * order so the first misuse found is told on err with exit code 2. Without a terminal action the
 * run prints the help, or builds the window's form from the built-in one or a form file and then
 * opens or saves it. With an action, one project is built from the sample, the default tasks, a
 * CSV or a JSON file, then saved, listed and drawn in that order, and a failing file ends the run
 * with exit code 1.
 */
#include "app/commandline.h"

#include "app/csvcommands.h"
#include "app/defaultproject.h"
#include "app/jsoncommands.h"
#include "app/mainform.h"
#include "app/rendercommand.h"
#include "app/tasktable.h"
#include "app/warningsreport.h"
#include "core/datetimeformat.h"
#include "model/loadwarnings.h"
#include "model/ganttproject.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDateTime>
#include <QTextStream>

#include <new>
#include <optional>

namespace {

// "yyyy-mm-dd hh:nn" as a local moment in the years that have dates; nothing for any other text.
std::optional<TDateTime> ParseNow(const QString& text)
{
    // Leading and trailing spaces are dropped; text that does not match the format exactly, or
    // names a date that does not exist, gives an invalid moment.
    const QDateTime moment = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm"));
    // Years before 1900 are refused: "1899-12-31 23:59" gives nothing while "2024-03-20 08:00"
    // passes on.
    if (!moment.isValid() || moment.date().year() < 1900)
        return std::nullopt;
    const TDateTime now = TKyrVexDateTime::FromQDateTime(moment);
    // The upper bound is checked on the converted value, so a moment after the last one the dates
    // can hold is refused too.
    if (now > TKyrVexDateTime::LastMoment)
        return std::nullopt;
    return now;
}

// Scheduled dates stop at the last moment of the date range; a task whose work does not fit
// is told, not silently cut short.
void ReportTasksPastTheLastMoment(const TKyrVexGanttProject& project, QTextStream& err)
{
    TKyrVexLoadWarnings warnings;
    for (const TKyrVexGanttTask* task : project.TasksInDisplayOrder()) {
        // Only tasks with no sub-tasks are named, each by its WBS and name; the list is printed in
        // one go after the loop.
        if (task->PastTheLastMoment() && task->SubTasks().Count() == 0)
            warnings.Add(QStringLiteral("task %1 \"%2\"").arg(task->WBS(), task->Name()),
                         QStringLiteral("its work does not fit before %1; its dates stop there")
                             .arg(TKyrVexDateTimeFormat::Fixed(TKyrVexDateTime::LastMoment)));
    }
    KyrVexPrintLoadWarnings(warnings, err);
}

QCommandLineOption FileOption(const QString& name, const QString& description)
{
    // Every file option shows FILE as its value name, which also fills the empty-value message:
    // "--csv wants a FILE, not an empty text."
    return QCommandLineOption(name, description, QStringLiteral("FILE"));
}

} // namespace

int KyrVexRunCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err,
                         const KyrVexWindowRunner& runWindow)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("KyrVex Gantt: project planning with a Gantt chart.\n"
                       "Without options the main window opens on the tasks table of a database (--database). "
                       "From the terminal, one project (the default one, --sample, --csv or --json) is listed "
                       "with --list, written with --save-csv or --save-json and drawn with --render."));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show this help and exit."));
    const QCommandLineOption listOption(
        QStringLiteral("list"),
        QStringLiteral("Print the tasks as a table: WBS, name, planned start, duration, scheduled start and "
                       "end, and dependencies, one row per task in display order."));
    const QCommandLineOption sampleOption(QStringLiteral("sample"),
                                          QStringLiteral("Use the sample project instead of the default one."));
    const QCommandLineOption csvOption = FileOption(
        QStringLiteral("csv"),
        QStringLiteral("Use the tasks of the CSV file FILE (delimiter and encoding detected) in the default "
                       "project's calendar."));
    const QCommandLineOption jsonOption =
        FileOption(QStringLiteral("json"), QStringLiteral("Use the project stored in the JSON file FILE."));
    const QCommandLineOption saveCsvOption = FileOption(
        QStringLiteral("save-csv"),
        QStringLiteral("Write the tasks to the CSV file FILE (\";\" delimited, UTF-8). The file is replaced only "
                       "when the whole text has been written."));
    const QCommandLineOption saveJsonOption = FileOption(
        QStringLiteral("save-json"),
        QStringLiteral("Write the whole project to the JSON file FILE. The file is replaced only when the "
                       "whole text has been written."));
    const QCommandLineOption nowOption(QStringLiteral("now"),
                                       QStringLiteral("Take this moment as now (the sample project is laid out "
                                                      "around today)."),
                                       QStringLiteral("yyyy-mm-dd hh:nn"));
    parser.addOptions({helpOption, listOption, sampleOption, csvOption, jsonOption, saveCsvOption, saveJsonOption,
                       nowOption});
    // Drawing the chart.
    const QCommandLineOption renderOption = FileOption(
        QStringLiteral("render"), QStringLiteral("Draw the project's Gantt chart (task list and timeline) into the PNG "
                                                 "file FILE, without a window."));
    const QCommandLineOption sizeOption(QStringLiteral("size"),
                                        QStringLiteral("The size of the --render drawing in pixels (default 1400x500)."),
                                        QStringLiteral("WxH"));
    parser.addOptions({renderOption, sizeOption});
    // The main window.
    const QCommandLineOption databaseOption(
        QStringLiteral("database"),
        QStringLiteral("Open the window on this database: a SQLite file path or postgresql://user@host:port/db "
                       "(the password comes from PGPASSWORD or ~/.pgpass). Default: tasks.sqlite in the user's "
                       "data folder, created with the default tasks on first start."),
        QStringLiteral("DATABASE"));
    const QCommandLineOption formOption =
        FileOption(QStringLiteral("form"), QStringLiteral("Build the window from the form file FILE (JSON) instead of "
                                                          "the built-in form."));
    const QCommandLineOption saveFormOption = FileOption(
        QStringLiteral("save-form"), QStringLiteral("Write the window's form (the built-in one, or --form's) to the "
                                                    "JSON file FILE, listing what differs from the defaults, and exit."));
    parser.addOptions({databaseOption, formOption, saveFormOption});

    // Every misuse goes through here: the message, a hint to try --help, a flush so it appears
    // before the exit, and exit code 2.
    auto usageError = [&err](const QString& message) {
        err << "kyrvex-gantt: " << message << "\nTry 'kyrvex-gantt --help'.\n";
        err.flush();
        return KyrVexUsageExitCode;
    };
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    // No positional arguments are taken; only the first extra one is named.
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first()));

    // Each option that takes a value may be given once and not empty: "--csv a.csv --csv b.csv"
    // gives "--csv was given 2 times; give it once." Each of these options has one name, so the
    // name shown is its long one.
    for (const QCommandLineOption* option :
         {&csvOption, &jsonOption, &saveCsvOption, &saveJsonOption, &nowOption, &renderOption, &sizeOption,
          &databaseOption, &formOption, &saveFormOption}) {
        const QStringList values = parser.values(*option);
        const QString name = QStringLiteral("--") + option->names().constFirst();
        if (values.size() > 1)
            return usageError(QStringLiteral("%1 was given %2 times; give it once.").arg(name).arg(values.size()));
        if (!values.isEmpty() && values.constFirst().isEmpty())
            return usageError(QStringLiteral("%1 wants a %2, not an empty text.").arg(name, option->valueName()));
    }

    // The terminal actions; any one of them makes this a headless run on a single project.
    const bool acting = parser.isSet(listOption) || parser.isSet(saveCsvOption) || parser.isSet(saveJsonOption) ||
                        parser.isSet(renderOption);
    // Counting the project sources: "--sample --json p.json" gives 2 and is refused.
    const int sources = int(parser.isSet(sampleOption)) + int(parser.isSet(csvOption)) + int(parser.isSet(jsonOption));
    if (sources > 1)
        return usageError(QStringLiteral("--sample, --csv and --json each name the project; give one."));
    // A source or --now without an action would have no effect, so it is refused, even when a
    // window could open.
    if ((sources > 0 || parser.isSet(nowOption)) && !acting)
        return usageError(QStringLiteral("--sample, --csv, --json and --now go with --list, --save-csv, --save-json or --render."));
    // The size is checked only once --render is known to be present; without --size the default
    // size is drawn.
    QSize renderSize = KyrVexDefaultRenderSize;
    if (parser.isSet(sizeOption)) {
        if (!parser.isSet(renderOption))
            return usageError(QStringLiteral("--size goes with --render."));
        const std::optional<QSize> size = KyrVexParseRenderSize(parser.value(sizeOption));
        if (!size)
            return usageError(QStringLiteral("--size wants WxH, each from 100 to 10000, not '%1'.")
                                  .arg(parser.value(sizeOption)));
        renderSize = *size;
    }
    std::optional<TDateTime> now;
    if (parser.isSet(nowOption)) {
        now = ParseNow(parser.value(nowOption));
        if (!now)
            return usageError(QStringLiteral("--now wants \"yyyy-mm-dd hh:nn\" from 1900 to 9999, not '%1'.")
                                  .arg(parser.value(nowOption)));
    }

    const bool windowOptions =
        parser.isSet(databaseOption) || parser.isSet(formOption) || parser.isSet(saveFormOption);
    // Window options and terminal actions exclude each other; this check comes after the value
    // checks, so a bad --size is reported first.
    if (acting && windowOptions)
        return usageError(QStringLiteral("--database, --form and --save-form are about the window; they do not go "
                                         "with --list, --save-csv, --save-json or --render."));
    // --help wins over everything but the usage errors above. The help is also printed when there
    // is nothing to do: no action, no window runner and no --save-form.
    if (parser.isSet(helpOption) || (!acting && !runWindow && !parser.isSet(saveFormOption))) {
        out << parser.helpText();
        out.flush();
        return 0;
    }
    // From here on the run is about the window's form; runWindow is known to be set wherever it is
    // called, since an unset runner without --save-form already printed the help.
    if (!acting) {
        TKyrVexMainForm form = TKyrVexMainForm::BuiltIn();
        QString error;
        // A form file that does not load ends the run with exit code 1 and the loader's message.
        if (parser.isSet(formOption) && !TKyrVexMainForm::LoadFromFile(parser.value(formOption), form, error)) {
            err << "kyrvex-gantt: " << error << '\n';
            err.flush();
            return KyrVexFileErrorExitCode;
        }
        // --database is laid over the form after the file is loaded, so it wins over the file's
        // connection and is part of a form written by --save-form.
        if (parser.isSet(databaseOption))
            form.Connection.Database = parser.value(databaseOption);
        if (!parser.isSet(saveFormOption))
            return runWindow(form);
        if (!form.SaveToFile(parser.value(saveFormOption), error)) {
            err << "kyrvex-gantt: " << error << '\n';
            err.flush();
            return KyrVexFileErrorExitCode;
        }
        return 0;
    }

    TKyrVexGanttProject project;
    // The fixed clock is set before the project is filled, so anything the filling reads from the
    // clock sees the given moment.
    if (now)
        project.SetNowFunction([moment = *now] { return moment; });
    // One file step; running out of memory on a huge input is a failure with the file's name.
    const auto fileStep = [&err](const QCommandLineOption& option, const QString& fileName, auto step) {
        // Only running out of memory is caught, told as "kyrvex-gantt: FILE: not enough memory for
        // --csv"; any other exception passes on to the caller.
        try {
            return step(fileName);
        } catch (const std::bad_alloc&) {
            err << "kyrvex-gantt: " << fileName << ": not enough memory for --" << option.names().constFirst() << '\n';
            err.flush();
            return false;
        }
    };
    const auto runStep = [&](const QCommandLineOption& option, auto step) {
        return !parser.isSet(option) || fileStep(option, parser.value(option), step);
    };
    // Without --sample the default project is filled unless --json is given, so a CSV file's tasks
    // come in the default project's calendar.
    if (parser.isSet(sampleOption))
        project.SetSampleData();
    else if (!parser.isSet(jsonOption))
        KyrVexFillDefaultProject(project);
    // The steps short-circuit in this order: load JSON, load CSV, save CSV, save JSON. At most one
    // load runs, since only one source is allowed, and the first failure skips the rest and gives
    // exit code 1.
    if (!runStep(jsonOption, [&](const QString& name) { return KyrVexLoadProjectFromJSON(project, name, err); }) ||
        !runStep(csvOption, [&](const QString& name) { return KyrVexLoadTasksFromCSV(project, name, err); }) ||
        !runStep(saveCsvOption, [&](const QString& name) { return KyrVexSaveTasksToCSV(project, name, err); }) ||
        !runStep(saveJsonOption, [&](const QString& name) { return KyrVexSaveProjectToJSON(project, name, err); }))
        return KyrVexFileErrorExitCode;
    // Told after the saves, so it also appears on a run that only writes files.
    ReportTasksPastTheLastMoment(project, err);
    if (parser.isSet(listOption))
        KyrVexWriteTaskTable(project, out);
    // The drawing comes last: when it fails, the listing has already been written to out.
    if (parser.isSet(renderOption) && !KyrVexRenderChartToPNG(project, parser.value(renderOption), renderSize, err))
        return KyrVexFileErrorExitCode;
    return 0;
}
