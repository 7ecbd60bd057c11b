// The program's terminal face: options and the task tables.
#include "commandlinerun.h"
#include "app/defaultproject.h"
#include "app/tasktable.h"
#include "model/ganttproject.h"

#include <gtest/gtest.h>

#include <QTextStream>

TEST(TaskTable, ListsTheDefaultProject)
{
    const CommandRun run = RunWith({"--list"});
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.err.isEmpty());
    // The parent spans its sub-tasks: Wed 08:00 + 3 work days ends Fri 17:00; Tue 12:00 +
    // 2 work days ends Thu 12:00.
    EXPECT_EQ(run.out, "WBS  Name      Planned start     Duration  Scheduled start   Scheduled end     Dependencies\n"
                       "1    Task 1                      1s        20/03/2024 08:00  28/03/2024 12:00\n"
                       "1.1  SubTask1  20/03/2024 08:00  3d        20/03/2024 08:00  22/03/2024 17:00\n"
                       "1.2  SubTask2  26/03/2024 12:00  2d        26/03/2024 12:00  28/03/2024 12:00\n");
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
    EXPECT_EQ(lines[1], "1    Assessment                                  27/05/2024 08:00  31/05/2024 17:00");
    EXPECT_EQ(lines[2], "1.1  Files Review    27/05/2024 08:00  2d        27/05/2024 08:00  28/05/2024 17:00");
    // Finish-to-start: the planned start is the predecessor's end, the work starts next morning.
    EXPECT_EQ(lines[3], "1.2  Map Site        28/05/2024 17:00  3d        29/05/2024 08:00  31/05/2024 17:00  1.1");
    // Its own start (01/06) gives way to the dependency with one work day of delay.
    EXPECT_EQ(lines[5], "2.1  Mockups         03/06/2024 17:00  3d        04/06/2024 08:00  06/06/2024 17:00  1.2");
    // Finish-to-finish: ends with Page Templates.
    EXPECT_EQ(lines[9], "3.2  Scripts         11/06/2024 08:00  4d        11/06/2024 08:00  14/06/2024 17:00  3.1");

    // --now gives the same table on any day.
    const CommandRun run = RunWith({"--list", "--sample", "--now", "2024-06-05 18:00"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out.split('\n', Qt::SkipEmptyParts), lines);
}

TEST(TaskTable, WrongCommandLinesExitWithTwo)
{
    const QStringList wrong[] = {{"--bogus"},   {"--list", "extra"}, {"--sample"}, {"-x"}, {"--now", "2024-06-05 18:00"},
                                 {"--list", "--now", "05/06/2024 18:00"}, {"--list", "--now", "2024-13-01 08:00"}};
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
    for (const char* option : {"--list", "--sample", "--now", "--help"})
        EXPECT_TRUE(run.out.contains(QString::fromLatin1(option))) << option;
}
