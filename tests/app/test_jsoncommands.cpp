// The command line's JSON options: write a project file, list one.
#include "commandlinerun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Saving the default project prints nothing, and listing the saved file prints the same table as
// the default project.
TEST(JsonCommands, SavedDefaultProjectListsLikeTheDefaultProject)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("default.json"));
    const CommandRun save = RunWith({"--save-json", path});
    ASSERT_EQ(save.code, 0) << save.err.toStdString();
    EXPECT_TRUE(save.out.isEmpty());

    const CommandRun list = RunWith({"--list", "--json", path});
    EXPECT_EQ(list.code, 0) << list.err.toStdString();
    EXPECT_EQ(list.out, RunWith({"--list"}).out);
}

TEST(JsonCommands, SampleProjectIsWrittenAndReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sample.json"));
    ASSERT_EQ(RunWith({"--sample", "--save-json", path}).code, 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file begins with the project's $type tag.
    EXPECT_TRUE(file.readAll().startsWith(R"({"$type":"TKyrVexGanttProject",)"));

    const CommandRun list = RunWith({"--list", "--json", path});
    EXPECT_EQ(list.code, 0);
    // A task name of the sample must appear in the listing read from the file.
    EXPECT_TRUE(list.out.contains(QStringLiteral("Slice and Code")));
}

TEST(JsonCommands, FileErrorsExitWithOneAndNameTheFile)
{
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.json"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The JSON is cut off just after the Tasks array opens; the parser's message has to follow the
    // file name.
    file.write(R"({"$type":"TKyrVexGanttProject","Tasks":[)");
    file.close();

    const CommandRun truncated = RunWith({"--list", "--json", broken});
    EXPECT_EQ(truncated.code, KyrVexFileErrorExitCode);
    EXPECT_TRUE(truncated.out.isEmpty());
    EXPECT_TRUE(truncated.err.contains(QStringLiteral("broken.json: Unterminated array"))) << truncated.err.toStdString();

    const CommandRun missing = RunWith({"--list", "--json", dir.filePath(QStringLiteral("none.json"))});
    EXPECT_EQ(missing.code, KyrVexFileErrorExitCode);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("none.json")));

    // Missing parent folders make the save a file error.
    const CommandRun unwritable = RunWith({"--save-json", dir.filePath(QStringLiteral("no/dir/x.json"))});
    EXPECT_EQ(unwritable.code, KyrVexFileErrorExitCode);

    // Each message names the file once.
    const QString folder = dir.filePath(QStringLiteral("isdir.json"));
    ASSERT_TRUE(QDir().mkdir(folder));
    for (const CommandRun& run : {truncated, missing, unwritable, RunWith({"--list", "--json", folder}),
                                  RunWith({"--save-json", folder})}) {
        EXPECT_EQ(run.code, KyrVexFileErrorExitCode);
        // ".json" appears exactly once in each message, so no layer of the error repeats the path.
        EXPECT_EQ(run.err.count(QStringLiteral(".json")), 1) << run.err.toStdString();
    }
}

TEST(JsonCommands, WrongCombinationsAreUsageErrors)
{
    // --json without --list, --sample together with a file to list, and --json with no value; each
    // message points to --help.
    const QStringList wrong[] = {{"--json", "x.json"}, {"--list", "--sample", "--json", "x.json"}, {"--list", "--json"}};
    for (const QStringList& arguments : wrong) {
        const CommandRun run = RunWith(arguments);
        EXPECT_EQ(run.code, KyrVexUsageExitCode) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains("--help"));
    }
    const CommandRun help = RunWith({"--help"});
    // The help text names both JSON options.
    EXPECT_TRUE(help.out.contains("--save-json"));
    EXPECT_TRUE(help.out.contains("--json"));
}

} // namespace
