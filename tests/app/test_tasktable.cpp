// The program's terminal face: options and the task tables.
#include "app/commandline.h"
#include "app/defaultproject.h"
#include "app/tasktable.h"
#include "model/ganttproject.h"

#include <gtest/gtest.h>

#include <QTextStream>

namespace {

struct CommandRun
{
    int code;
    QString out;
    QString err;
};

CommandRun RunWith(QStringList arguments)
{
    arguments.prepend(QStringLiteral("kyrvex-gantt"));
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const int code = KyrVexRunCommandLine(arguments, outStream, errStream);
    return {code, out, err};
}

} // namespace

TEST(TaskTable, ListsTheDefaultProject)
{
    const CommandRun run = RunWith({"--list"});
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.err.isEmpty());
    EXPECT_EQ(run.out, "WBS  Name      Planned start     Duration  Dependencies\n"
                       "1    Task 1                      1s\n"
                       "1.1  SubTask1  20/03/2024 08:00  3d\n"
                       "1.2  SubTask2  26/03/2024 12:00  2d\n");
}

TEST(TaskTable, DefaultProjectCarriesTheWindowsSettings)
{
    TKyrVexGanttProject project;
    KyrVexFillDefaultProject(project);
    EXPECT_EQ(project.States().Count(), 5);
    EXPECT_EQ(project.WorkTime().WorkingDays().Bits(), 0b0111110);
    EXPECT_EQ(project.WorkTime().WorkingHours().GetDaySpan(), 32400);
    EXPECT_EQ(project.GetTasksCount(), 3);
}

TEST(TaskTable, ListsTheSampleProjectWithDependencies)
{
    TKyrVexGanttProject project;
    project.SetNowFunction([] { return 45448.75; }); // Wednesday 05/06/2024 18:00
    project.SetSampleData();
    const QStringList lines = KyrVexFormatTaskTable(project).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[2], "1.1  Files Review    27/05/2024 08:00  2d");
    EXPECT_EQ(lines[3], "1.2  Map Site                          3d        1.1");
    EXPECT_EQ(lines[5], "2.1  Mockups         01/06/2024 08:00  3d        1.2");
    EXPECT_EQ(lines[1], "1    Assessment");

    const CommandRun run = RunWith({"--list", "--sample"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out.count('\n'), 11);
    EXPECT_TRUE(run.out.contains("Slice and Code"));
}

TEST(TaskTable, WrongCommandLinesExitWithTwo)
{
    const QStringList wrong[] = {{"--bogus"}, {"--list", "extra"}, {"--sample"}, {"-x"}};
    for (const QStringList& arguments : wrong) {
        const CommandRun run = RunWith(arguments);
        EXPECT_EQ(run.code, KyrVexUsageExitCode) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains("--help"));
    }
}

TEST(TaskTable, HelpExplainsTheOptions)
{
    const CommandRun run = RunWith({"--help"});
    EXPECT_EQ(run.code, 0);
    for (const char* option : {"--list", "--sample", "--help"})
        EXPECT_TRUE(run.out.contains(QString::fromLatin1(option))) << option;
}
