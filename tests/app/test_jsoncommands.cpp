// The command line's JSON options: write a project file, list one.
#include "app/commandline.h"
#include "app/jsoncommands.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

struct JsonRun {
    int Code;
    QString Out;
    QString Err;
};

JsonRun RunCommand(QStringList AArguments)
{
    AArguments.prepend(QStringLiteral("kyrvex-gantt"));
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const int code = KyrVexRunCommandLine(AArguments, outStream, errStream);
    return {code, out, err};
}

TEST(JsonCommands, SavedDefaultProjectListsLikeTheDefaultProject)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("default.json"));
    const JsonRun save = RunCommand({"--save-json", path});
    ASSERT_EQ(save.Code, 0) << save.Err.toStdString();
    EXPECT_TRUE(save.Out.isEmpty());

    const JsonRun list = RunCommand({"--list", "--json", path});
    EXPECT_EQ(list.Code, 0) << list.Err.toStdString();
    EXPECT_EQ(list.Out, RunCommand({"--list"}).Out);
}

TEST(JsonCommands, SampleProjectIsWrittenAndReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sample.json"));
    ASSERT_EQ(RunCommand({"--sample", "--save-json", path}).Code, 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith(R"({"$type":"TKyrVexGanttProject",)"));

    const JsonRun list = RunCommand({"--list", "--json", path});
    EXPECT_EQ(list.Code, 0);
    EXPECT_TRUE(list.Out.contains(QStringLiteral("Slice and Code")));
}

TEST(JsonCommands, FileErrorsExitWithOneAndNameTheFile)
{
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.json"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"$type":"TKyrVexGanttProject","Tasks":[)");
    file.close();

    const JsonRun truncated = RunCommand({"--list", "--json", broken});
    EXPECT_EQ(truncated.Code, KyrVexFileErrorExitCode);
    EXPECT_TRUE(truncated.Out.isEmpty());
    EXPECT_TRUE(truncated.Err.contains(QStringLiteral("broken.json: Unterminated array"))) << truncated.Err.toStdString();

    const JsonRun missing = RunCommand({"--list", "--json", dir.filePath(QStringLiteral("none.json"))});
    EXPECT_EQ(missing.Code, KyrVexFileErrorExitCode);
    EXPECT_TRUE(missing.Err.contains(QStringLiteral("none.json")));

    const JsonRun unwritable = RunCommand({"--save-json", dir.filePath(QStringLiteral("no/dir/x.json"))});
    EXPECT_EQ(unwritable.Code, KyrVexFileErrorExitCode);
}

TEST(JsonCommands, WrongCombinationsAreUsageErrors)
{
    const QStringList wrong[] = {{"--json", "x.json"}, {"--list", "--sample", "--json", "x.json"}, {"--list", "--json"}};
    for (const QStringList& arguments : wrong) {
        const JsonRun run = RunCommand(arguments);
        EXPECT_EQ(run.Code, KyrVexUsageExitCode) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.Err.contains("--help"));
    }
    const JsonRun help = RunCommand({"--help"});
    EXPECT_TRUE(help.Out.contains("--save-json"));
    EXPECT_TRUE(help.Out.contains("--json"));
}

} // namespace
