// Damaged and hostile task CSV input: an unclosed quote, a hierarchy deeper than a plan can
// hold. The reader keeps what can be read and never loses what the user had without a word.
#include "chart/fileerror.h"
#include "chart/gantttaskcsv.h"
#include "model/ganttproject.h"

#include <gtest/gtest.h>

namespace {

const QString Header = QStringLiteral("WBS;Name;Description;Start;Duration;Dependency;Progress;State\r\n");

QStringList Names(const TKyrVexGanttProject& project)
{
    QStringList names;
    for (const TKyrVexGanttTask* task : project.TasksInDisplayOrder())
        names << task->Name();
    return names;
}

// A chain of rows, each one level below the one before.
QString DeepRows(int depth)
{
    QString text = Header;
    QString wbs;
    for (int level = 1; level <= depth; ++level) {
        wbs += wbs.isEmpty() ? QStringLiteral("1") : QStringLiteral(".1");
        text += wbs + QStringLiteral(";L%1;;;1h;;0;\r\n").arg(level);
    }
    return text;
}

} // namespace

TEST(TaskCSVInput, AnUnclosedQuoteTakesOnlyItsOwnLine)
{
    struct Case
    {
        const char* Name;
        QString Rows;
        QStringList Expected;
    };
    const Case cases[] = {
        {"in the name", "1;\"A unterminated;;;1d;;0;\r\n2;B;;;1d;;0;\r\n3;C;;;1d;;0;\r\n",
         {"\"A unterminated", "B", "C"}},
        {"in the last row", "1;A;;;1d;;0;\r\n2;\"B;;;1d;;0;", {"A", "\"B"}},
        {"after a closed one", "1;\"A;x\";;;1d;;0;\r\n2;\"B;;;1d;;0;\n3;C;;;;;;\r\n", {"A;x", "\"B", "C"}},
    };
    for (const Case& c : cases) {
        TKyrVexGanttProject project;
        TKyrVexGanttTaskCSV::LoadCSVFromText(project, Header + c.Rows, QChar());
        EXPECT_EQ(Names(project), c.Expected) << c.Name;
    }
}

TEST(TaskCSVInput, RowsDeeperThanAPlanCanHoldRefuseTheFileAndKeepThePlan)
{
    const int limit = TKyrVexGanttProject::MaxWBSDepth;
    TKyrVexGanttProject project;
    project.AddTask(QStringLiteral("Mine"), {}, 0, 1, TKyrVexGanttDurationType::gdtWorkDays, 0, nullptr);

    TKyrVexGanttTaskCSV::LoadCSVFromText(project, DeepRows(limit), QChar());
    EXPECT_EQ(project.GetTasksCount(), limit);
    EXPECT_EQ(project.Tasks().Count(), 1);

    project.ClearTasks();
    project.AddTask(QStringLiteral("Mine"), {}, 0, 1, TKyrVexGanttDurationType::gdtWorkDays, 0, nullptr);
    try {
        TKyrVexGanttTaskCSV::LoadCSVFromText(project, DeepRows(limit + 5), QChar());
        ADD_FAILURE() << "a file deeper than the limit was loaded";
    } catch (const EKyrVexFileError& error) {
        // The header is line 1, so the first row too deep is on line limit + 2.
        EXPECT_TRUE(error.Message().contains(QStringLiteral("line %1").arg(limit + 2))) << error.what();
    }
    EXPECT_EQ(Names(project), QStringList{"Mine"});
}
