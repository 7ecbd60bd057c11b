// The command line's CSV options: listing a CSV file and saving the tasks to one.
#include "app/warningsreport.h"
#include "commandlinerun.h"
#include "model/textfile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Returns an empty array when the file cannot be opened, so a save that wrote nothing shows up as
// a failed check on the content instead of stopping the test.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The listing read back from the saved file must equal the listing of the built-in project, so
// whatever the table shows survives a trip through CSV.
TEST(CsvCommands, ASavedProjectListsLikeTheProjectItself)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("default.csv");
    const CommandRun save = RunWith({"--save-csv", path});
    ASSERT_EQ(save.code, 0) << save.err.toStdString();
    // A save on its own prints nothing to stdout; only the file carries the result.
    EXPECT_TRUE(save.out.isEmpty());
    // The file starts with the semicolon-separated header and CRLF line ends, then the first task
    // row; its duration of one second is written as "1s".
    EXPECT_TRUE(ReadFile(path).startsWith("WBS;Name;Description;Start;Duration;Dependency;Progress;State\r\n"
                                          "1;Task 1;;;1s;;0;"));

    const CommandRun listed = RunWith({"--list", "--csv", path});
    EXPECT_EQ(listed.code, 0) << listed.err.toStdString();
    EXPECT_EQ(listed.out, RunWith({"--list"}).out);
}

TEST(CsvCommands, TheSampleProjectIsSavedWithItsDependencies)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("sample.csv");
    // One run both saves and lists; --now fixes the moment the sample is laid out around, so the
    // listing read back from the file can be compared with this one character for character.
    const CommandRun save = RunWith({"--sample", "--now", "2024-06-05 18:00", "--save-csv", path, "--list"});
    ASSERT_EQ(save.code, 0) << save.err.toStdString();
    const QString file = QString::fromUtf8(ReadFile(path));
    EXPECT_EQ(file.count(QStringLiteral("\r\n")), save.out.count(u'\n')); // header and table heading, then one line per task
    // "FS" appears only if at least one of the sample's links was written with its type.
    EXPECT_TRUE(file.contains(QStringLiteral("FS"))) << file.toStdString();
    const CommandRun listed = RunWith({"--list", "--csv", path, "--now", "2024-06-05 18:00"});
    EXPECT_EQ(listed.out, save.out);
    EXPECT_TRUE(save.out.contains("27/05/2024 08:00")) << save.out.toStdString(); // laid out around the given now
}

TEST(CsvCommands, FailuresAreReportedNeverPassedOffAsSuccess)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Saving onto an existing folder must fail with the file error code, and the folder must still
    // be a folder afterwards, so nothing replaced it.
    const CommandRun onFolder = RunWith({"--save-csv", dir.path()});
    EXPECT_EQ(onFolder.code, KyrVexFileErrorExitCode);
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());

    // A path whose parent folders do not exist is refused, the message names the file, and stdout
    // stays empty.
    const CommandRun noFolder = RunWith({"--save-csv", dir.filePath("no/such/folder/x.csv")});
    EXPECT_EQ(noFolder.code, KyrVexFileErrorExitCode);
    EXPECT_TRUE(noFolder.err.contains("x.csv")) << noFolder.err.toStdString();
    EXPECT_TRUE(noFolder.out.isEmpty());

    // Listing a missing CSV fails the same way, with no partial table on stdout.
    const CommandRun missing = RunWith({"--list", "--csv", dir.filePath("missing.csv")});
    EXPECT_EQ(missing.code, KyrVexFileErrorExitCode);
    EXPECT_TRUE(missing.err.contains("missing.csv"));
    EXPECT_TRUE(missing.out.isEmpty());
}

TEST(CsvCommands, OptionsThatDoNotFitAreUsageErrors)
{
    // Each case is a combination the parser refuses (--csv without --list, --sample with a file to
    // list, --save-csv with no value), an empty file name, a repeated option, or a --now outside
    // the years that have dates; each must give the usage code, a message on stderr and nothing on
    // stdout.
    const QStringList cases[] = {
        {"--csv", "x.csv"}, {"--sample"}, {"--list", "--sample", "--csv", "x.csv"}, {"--save-csv"},
        // An empty file name, for every file option.
        {"--save-csv", ""}, {"--save-json", ""}, {"--list", "--csv", ""}, {"--list", "--json", ""},
        // An option given twice.
        {"--save-csv", "a.csv", "--save-csv", "b.csv"}, {"--save-json", "a.json", "--save-json", "b.json"},
        {"--list", "--csv", "a.csv", "--csv", "b.csv"}, {"--list", "--now", "2024-01-01 08:00", "--now", "2024-01-02 08:00"},
        // A moment outside the years that have dates.
        {"--list", "--now", "-0001-01-01 08:00"}, {"--list", "--now", "1899-12-31 08:00"},
        {"--list", "--now", "0100-06-01 08:00"}};
    for (const QStringList& arguments : cases) {
        const CommandRun run = RunWith(arguments);
        EXPECT_EQ(run.code, KyrVexUsageExitCode) << arguments.join(' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty());
        EXPECT_TRUE(run.out.isEmpty());
    }
    // The boundaries that pass: 1900-01-01 is accepted where 1899-12-31 is not, and a moment in
    // December 9999 works even with the sample laid out around it.
    EXPECT_EQ(RunWith({"--list", "--now", "1900-01-01 08:00"}).code, 0);
    EXPECT_EQ(RunWith({"--list", "--sample", "--now", "9999-12-01 08:00"}).code, 0);
}

TEST(CsvCommands, WarningsGoToStderrAScreenfulAtMostAndKeepTheExitCode)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("typos.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("WBS;Name;Description;Start;Duration;Dependency;Progress;State\r\n");
    // Thirty rows with the same malformed duration give thirty warnings, more than are shown.
    constexpr int Rows = 30;
    for (int row = 1; row <= Rows; ++row)
        file.write(QByteArray::number(row) + ";T;;;1.5.3h;;0;\r\n");
    file.close();

    const CommandRun run = RunWith({"--list", "--csv", path});
    EXPECT_EQ(run.code, 0);
    // Empty parts are skipped so the final newline does not count as a line.
    const QStringList lines = run.err.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), KyrVexWarningLinesShown);
    EXPECT_EQ(lines.first(), "kyrvex-gantt: warning: " + path +
                                 ": line 2: duration \"1.5.3h\" is not a duration like 2.5h; 1 work day used");
    // The last shown line stands in for the rest: with ten lines shown, nine would be warnings and
    // the tenth would read "... and 21 more warnings", since 30 - 10 + 1 = 21.
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("... and %1 more warnings").arg(Rows - KyrVexWarningLinesShown + 1)))
        << lines.last().toStdString();
    // Warnings do not stop the load: all thirty tasks are printed after the heading line, and the
    // exit code stays 0.
    EXPECT_EQ(run.out.count(u'\n'), Rows + 1);
}

TEST(CsvCommands, AJsonFileGivenAsCsvIsNotTakenSilently)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("plan.json");
    ASSERT_EQ(RunWith({"--save-json", path}).code, 0);
    const CommandRun run = RunWith({"--list", "--csv", path});
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.err.contains(path + ": line 1: no task header")) << run.err.toStdString();
}

TEST(CsvCommands, AnInputPastTheSizeLimitIsRefusedByName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("huge");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte past TKyrVexTextFile::MaxSize is enough to be refused.
    ASSERT_TRUE(file.resize(TKyrVexTextFile::MaxSize + 1)); // sparse: no disk space, nothing read
    file.close();
    // Both readers check the size before parsing; the message is an error, not a warning, and
    // starts with the program name and the path.
    for (const char* option : {"--csv", "--json"}) {
        const CommandRun run = RunWith({"--list", option, path});
        EXPECT_EQ(run.code, KyrVexFileErrorExitCode) << option;
        EXPECT_TRUE(run.err.startsWith("kyrvex-gantt: " + path + ": larger than")) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}
