// The task list's columns and the texts of their cells.
#include "charttesting.h"

#include <gtest/gtest.h>

using enum TKyrVexGanttDurationType;
using enum TKyrVexGanttTaskDependencyType;

namespace {

class GanttListColumns : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The UK locale makes dates read day first ("04/03/2024"), and the fixed now function
        // keeps the dates the same from run to run. The parent and its two sub-tasks are added
        // while the update object is in scope.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        chart = MakeChart();
        project = chart->Project();
        project->SetNowFunction(&ChartTestNow);
        const TKyrVexGanttChartUpdate update(*chart);
        parent = AddTaskWithTwoSubTasks(*project);
    }
    // Resets to the C locale, not to the system locale.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Finds the column by name and reads the visible row: 0 is the parent, and 1 and 2 are its
    // sub-tasks. "<no column>" tells a missing column apart from an empty cell.
    QString Cell(const QString& columnName, int row)
    {
        const int column = chart->TaskList()->FindColumnIndexByName(columnName);
        return column < 0 ? QStringLiteral("<no column>")
                          : chart->TaskList()->GetVisibleVirtualNodeAt(row)->GetText(column);
    }

    std::unique_ptr<TKyrVexGanttChart> chart;
    TKyrVexGanttProject* project = nullptr;
    TKyrVexGanttTask* parent = nullptr;
};

} // namespace

TEST_F(GanttListColumns, TheSixDefaultColumnsBecomeTheListsColumns)
{
    const TKyrVexGanttListColumns& columns = chart->TaskList()->Columns();
    ASSERT_EQ(columns.Count(), 6);
    const QStringList captions{"WBS", "Name", "Start Date", "End Date", "Duration", "Dependencies"};
    const QList<int> widths{100, 140, 80, 80, 70, 80};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(columns.Items(i)->Text(), captions[i]);
        EXPECT_EQ(columns.Items(i)->Width(), widths[i]);
    }
}

TEST_F(GanttListColumns, EachCellShowsTheValueItsColumnNames)
{
    TKyrVexGanttTask* first = parent->SubTasks().Items(0);
    TKyrVexGanttTask* second = parent->SubTasks().Items(1);
    second->TaskDependencies().AddDependency(first, gtdFinishToStart, -1, gdtHours);
    first->SetDescription("About it");
    first->SetCost(1234.5);
    first->DataBoolean = true;
    {
        // The guard is alive across Clear and all six AddColumn calls.
        const TKyrVexUpdateGuard update(chart->TaskListOptions().Columns());
        chart->TaskListOptions().Columns().Clear();
        for (const char* name : {"WBS", "TaskName", "taskdescription", "progress", "databoolean", "cost"})
            chart->TaskListOptions().Columns().AddColumn(QString::fromLatin1(name), QString::fromLatin1(name), 50, 0);
    }
    // The expectations show the rules: "WBS" is found in any case, while "TaskName" is compared
    // exactly and so is empty. A true boolean shows as "-1", and the parent's cost equals its
    // sub-tasks' cost because only the first one has a cost.
    EXPECT_EQ(Cell("WBS", 1), "1.1") << "wbs is found in any case";
    EXPECT_EQ(Cell("TaskName", 1), "") << "other names are compared exactly";
    EXPECT_EQ(Cell("taskdescription", 1), "About it");
    EXPECT_EQ(Cell("progress", 1), "50");
    EXPECT_EQ(Cell("databoolean", 1), "-1");
    EXPECT_EQ(Cell("cost", 1), "1234.5");
    EXPECT_EQ(Cell("cost", 0), "1234.5") << "a parent's cost is its sub-tasks'";
}

TEST_F(GanttListColumns, DatesDurationsAndDependenciesFollowTheirRules)
{
    TKyrVexGanttTask* first = parent->SubTasks().Items(0);
    TKyrVexGanttTask* second = parent->SubTasks().Items(1);
    second->TaskDependencies().AddDependency(first, gtdFinishToStart, -1, gdtHours);
    // Added without a start date, this task becomes visible row 3.
    const TKyrVexGanttTask* unscheduled = project->AddTask("Unscheduled", {}, 0, 3, gdtWorkDays, 0, nullptr);

    EXPECT_EQ(Cell("startdate", 1), "04/03/2024");
    EXPECT_EQ(Cell("duration", 0), "") << "a parent shows no duration";
    EXPECT_FALSE(unscheduled->PlannedDuration().ToString().isEmpty());
    EXPECT_EQ(Cell("duration", 3), unscheduled->PlannedDuration().ToString());
    // The dependency text is the target's WBS, the type's letters and the signed delay with a unit
    // letter, as in "1.1FS-1h".
    EXPECT_EQ(Cell("dependencies", 2), "1.1FS-1h");
    EXPECT_EQ(Cell("dependencies", 1), "") << "no separator is left over";
    EXPECT_EQ(Cell("startdate", 3), "") << "no date is shown as empty, not as 1899";

    TKyrVexGanttListNode* node = chart->TaskList()->Nodes().Items(0);
    // A new date format re-texts the nodes in place; node 0 stays the same object.
    chart->TaskListOptions().SetDateFormat("yyyy-mm-dd");
    EXPECT_EQ(Cell("startdate", 1), "2024-03-04");
    EXPECT_EQ(chart->TaskList()->Nodes().Items(0), node) << "re-texted in place, not rebuilt";
}

TEST_F(GanttListColumns, ATextHandlerMayReplaceTheTextOfItsColumn)
{
    // The handler changes only the taskname column and leaves the WBS text as it was.
    chart->OnSetGanttListTaskColumnText = [](TKyrVexGanttTaskListColumn* column, QString& text) {
        if (column->Name() == "taskname")
            text = text.toUpper();
    };
    chart->UpdateGanttList();
    EXPECT_EQ(Cell("taskname", 1), "TASK 1.1");
    EXPECT_EQ(Cell("wbs", 1), "1.1");
}

TEST_F(GanttListColumns, ARefusedColumnIsLeftOutAndEventsStillFindTheirColumnByName)
{
    // Refusing "wbs" leaves 5 columns, and the after-add handler is called only for the columns
    // that were added, in order.
    chart->OnBeforeAddGanttTaskListColumn = [](auto*, const TKyrVexGanttTaskListColumnParams& params, bool& add) {
        add = params.Name != "wbs";
    };
    QStringList added;
    chart->OnAfterAddGanttTaskListColumn = [&](auto*, const TKyrVexGanttTaskListColumnParams& params) {
        added << params.Name;
    };
    QStringList headerColumns;
    chart->OnBeforeDrawGanttListColumnHeaderText = [&](auto*, TKyrVexGraphics&, TKyrVexGanttTaskListColumn* column,
                                                       TKyrVexGanttListColumnHeaderTextDrawingParams& params,
                                                       bool& allow) {
        headerColumns << (column ? column->Name() : "none") + "=" + params.Text;
        allow = column && column->Name() != "duration";
    };
    chart->UpdateGanttList();
    EXPECT_EQ(chart->TaskList()->Columns().Count(), 5);
    EXPECT_EQ(added, QStringList({"taskname", "startdate", "enddate", "duration", "dependencies"}));
    EXPECT_EQ(Cell("taskname", 0), "Task 1");

    // grab() paints the widget, which is what makes the header drawing handler run; the first
    // header it reports is the taskname column with the caption "Name".
    chart->grab();
    ASSERT_FALSE(headerColumns.isEmpty());
    EXPECT_EQ(headerColumns.first(), "taskname=Name") << "the first list column is the chart's taskname";
}
