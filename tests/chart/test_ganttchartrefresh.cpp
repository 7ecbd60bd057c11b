// The partial refreshes after a change must leave the views exactly as a rebuild from
// scratch would.
#include "charttesting.h"

#include <gtest/gtest.h>

#include <functional>

using enum TKyrVexGanttDurationType;
using enum TKyrVexGanttTaskDependencyType;

namespace {

// Everything a person sees of each row: the cell texts and the bar.
QStringList Snapshot(TKyrVexGanttChart& chart)
{
    // Each row becomes one string, so two snapshots are equal only when the row count, the row
    // order and every field of every row match, and a failing comparison shows the differing rows.
    QStringList rows;
    // The column count is read once; every row contributes that many cell texts before its bar
    // fields.
    const int columns = chart.TaskList()->Columns().Count();
    // The same index is used for the list row and for the timeline item, so the snapshot also
    // depends on row r of the list and item r of the timeline describing the same task.
    for (int row = 0; row < chart.GetRowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < columns; ++column)
            cells << chart.TaskList()->GetVisibleVirtualNodeAt(row)->GetText(column);
        const TKyrVexGanttTimelineItem& item = *chart.Timeline()->Items()[row];
        // Times are printed in fixed notation with eight decimals, so a difference too small for
        // default number formatting still changes the text, e.g. 45000.5 becomes "45000.50000000".
        cells << QString::number(item.StartTime(), 'f', 8) << QString::number(item.EndTime(), 'f', 8)
              << QString::number(item.Resource()) << item.DataString << item.Text()
              << QString::number(item.Movable()) << QString::number(item.Sizeable());
        // Cells are joined with " | " into one line per row.
        rows << cells.join(" | ");
    }
    return rows;
}

// The same views built from nothing: a list-task handler forces the whole list to be rebuilt.
QStringList Rebuilt(TKyrVexGanttChart& chart)
{
    // The handler ignores its arguments and leaves the flag untouched, so tasks are listed as
    // usual; only its presence matters.
    chart.OnAddGanttTaskListTask = [](auto*, TKyrVexGanttTask*, bool&) {};
    chart.UpdateRows();
    // Cleared again so that any later refresh of this chart goes back to the partial path.
    chart.OnAddGanttTaskListTask = nullptr;
    // Taken in the same format as the incremental snapshot, so the two lists compare field by
    // field.
    return Snapshot(chart);
}

// One named edit made to the project after the chart is built; Name also becomes the suffix of the
// test instance.
struct Change {
    const char* Name;
    std::function<void(TKyrVexGanttProject&)> Apply;
};

// No state of its own: each parameter value builds a fresh chart inside the test body.
class GanttChartRefresh : public ::testing::TestWithParam<Change>
{
};

TKyrVexGanttTask* Task(TKyrVexGanttProject& project, const char* wbs)
{
    // The result is dereferenced directly by the edits, so every WBS code they name, such as "2"
    // or "2.2", must exist after the setup.
    return project.GetTaskByWBS(QString::fromLatin1(wbs));
}

} // namespace

// Every edit starts from the same plan: four groups of a task with two sub-tasks, plus links
// across groups, so one change can reach rows far from the edited one.
TEST_P(GanttChartRefresh, LeavesTheViewsAsARebuildWould)
{
    auto chart = MakeChart();
    TKyrVexGanttProject& project = *chart->Project();
    project.SetNowFunction(&ChartTestNow);
    {
        // The setup edits are made while this object lives; it is destroyed at the closing brace,
        // before any edit under test.
        const TKyrVexGanttChartUpdate update(*chart);
        for (int i = 1; i <= 4; ++i)
            AddTaskWithTwoSubTasks(project, QStringLiteral("T%1").arg(i));
        // 3.1 is linked finish-to-start to 2.2 with a one-hour lag, and 4.2 start-to-start to 3.1,
        // giving the chain 2.2, 3.1, 4.2 that a change to 2.2 can reach.
        Task(project, "3.1")->TaskDependencies().AddDependency(Task(project, "2.2"), gtdFinishToStart, 1, gdtHours);
        Task(project, "4.2")->TaskDependencies().AddDependency(Task(project, "3.1"), gtdStartToStart, 0, gdtSeconds);
        // A separate link from group 1 into group 4, which the chain above does not touch.
        Task(project, "4.1")->TaskDependencies().AddDependency(Task(project, "1.2"), gtdFinishToStart, 0, gdtSeconds);
    }
    // The edit goes to the project, not through the chart's edit methods; what reaches the views
    // is the chart's partial refresh.
    GetParam().Apply(project);
    const QStringList incremental = Snapshot(*chart);
    // Order matters: Rebuilt refreshes this same chart, so the incremental snapshot must already
    // be taken.
    EXPECT_EQ(incremental, Rebuilt(*chart));
}

// Each Change becomes one instance named after its Name, e.g.
// Changes/GanttChartRefresh.LeavesTheViewsAsARebuildWould/Renamed.
INSTANTIATE_TEST_SUITE_P(
    Changes, GanttChartRefresh,
    ::testing::Values(
        Change{"StartMovedWithItsCone", [](TKyrVexGanttProject& p) { Task(p, "2.2")->SetPlannedStart(Task(p, "2.2")->PlannedStart() + 3); }},
        Change{"DurationLonger", [](TKyrVexGanttProject& p) { Task(p, "2.2")->PlannedDuration().SetDuration(gdtWorkDays, 4); }},
        Change{"Renamed", [](TKyrVexGanttProject& p) { Task(p, "1.1")->SetName("Renamed"); }},
        Change{"InsertedBeforeSiblings", [](TKyrVexGanttProject& p) {
                   // A new two-hour row shifts every row below it down by one, so each later row
                   // must still match at its new position.
                   Task(p, "1.1")->AddNextTaskPrevious("New", {}, 2, gdtHours, 0, nullptr); }},
        Change{"SubTaskAdded", [](TKyrVexGanttProject& p) {
                   // 1.1 gains a one-hour child starting where 1.1 starts, turning a leaf row into
                   // a parent row.
                   Task(p, "1.1")->AddSubTask("Child", {}, Task(p, "1.1")->PlannedStart(), 1, gdtHours, 0, nullptr); }},
        Change{"TopLevelAdded", [](TKyrVexGanttProject& p) { p.AddTask("Last", {}, 45000, 1, gdtHours, 0, nullptr); }},
        Change{"DeletedWithDependants", [](TKyrVexGanttProject& p) { p.DeleteTask(Task(p, "2.2")); }},
        Change{"DeletedSubTree", [](TKyrVexGanttProject& p) { p.DeleteTask(Task(p, "2")); }},
        Change{"Moved", [](TKyrVexGanttProject& p) { Task(p, "3")->SetIndex(0); }},
        Change{"ProgressChanged", [](TKyrVexGanttProject& p) { Task(p, "3.2")->SetProgress(70); }},
        Change{"DependencyAdded", [](TKyrVexGanttProject& p) {
                   // A finish-to-finish link with a negative lag of two hours, between groups that
                   // were not linked before.
                   Task(p, "3.2")->TaskDependencies().AddDependency(Task(p, "1.1"), gtdFinishToFinish, -2, gdtHours); }},
        Change{"SizedInsideAnUpdate", [](TKyrVexGanttProject& p) {
                   // Both date edits below are grouped under one project update that ends when the
                   // lambda returns, before the snapshot is taken.
                   const TKyrVexGanttProjectUpdate update(&p);
                   TKyrVexGanttTask* task = Task(p, "2.2");
                   task->SetPlannedStart(task->PlannedStart() + 1);
                   // Reads the start already moved on the line above, so both edges of 2.2's bar
                   // change.
                   task->SetPlannedEnd(task->PlannedStart() + 3); }},
        Change{"LockedAndDatedInsideAnUpdate", [](TKyrVexGanttProject& p) {
                   // Two different tasks are edited under one update: 1.1 is locked and 1.2 is set
                   // to three work days.
                   const TKyrVexGanttProjectUpdate update(&p);
                   Task(p, "1.1")->SetLocked(true);
                   Task(p, "1.2")->PlannedDuration().SetDuration(gdtWorkDays, 3); }},
        Change{"Cleared", [](TKyrVexGanttProject& p) { p.Tasks().Clear(); }}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.Name); });

// Counts the column texts the list asks for to see how many rows a refresh touched.
TEST(GanttChartRefreshAfterAnUpdate, OnlyDatesChangedRefreshesTheRowsTheyReachNotEveryRow)
{
    auto chart = MakeChart();
    TKyrVexGanttProject& project = *chart->Project();
    project.SetNowFunction(&ChartTestNow);
    {
        const TKyrVexGanttChartUpdate update(*chart);
        // Six groups of three tasks: eighteen rows before the second change adds one more.
        for (int i = 1; i <= 6; ++i)
            AddTaskWithTwoSubTasks(project, QStringLiteral("T%1").arg(i));
        // 3.1 depends on 2.2 with no lag, so a later end of 2.2 reaches 3.1.
        Task(project, "3.1")->TaskDependencies().AddDependency(Task(project, "2.2"), gtdFinishToStart, 0, gdtSeconds);
    }
    // Each row refreshed produces one text per column, so the count divided by perRow is the
    // number of rows touched.
    int texts = 0;
    // The handler only counts and leaves the text as it is.
    chart->OnSetGanttListTaskColumnText = [&texts](TKyrVexGanttTaskListColumn*, QString&) { ++texts; };
    const int perRow = chart->TaskList()->Columns().Count();
    // With no columns every count would be zero and both expectations below would pass without
    // testing anything.
    ASSERT_GT(perRow, 0);

    // Resets the counter, runs the change and returns what it produced, including anything done
    // when an update object inside the change is destroyed at the end of its lambda.
    const auto countTexts = [&](const std::function<void()>& change) {
        texts = 0;
        change();
        return texts;
    };
    TKyrVexGanttTask* task = Task(project, "2.2");
    const int datesOnly = countTexts([&] {
        const TKyrVexGanttProjectUpdate update(&project);
        // Only 2.2's end changes, the dates-only case.
        task->SetPlannedEnd(task->PlannedStart() + 2);
    });
    // The task, its parent, its dependant and that one's parent; no other row.
    EXPECT_EQ(datesOnly, 4 * perRow);
    // A date change together with a task added in the same update.
    const int withATaskAdded = countTexts([&] {
        const TKyrVexGanttProjectUpdate update(&project);
        task->SetPlannedEnd(task->PlannedStart() + 1);
        project.AddTask("Last", {}, 0, 1, gdtHours, 0, nullptr);
    });
    // At least every row once: with the added task that is 19 rows times perRow texts.
    EXPECT_GE(withATaskAdded, chart->GetRowCount() * perRow) << "anything else: every row again";
    // Removed before Rebuilt so the rebuild's own texts are not counted into a finished test.
    chart->OnSetGanttListTaskColumnText = nullptr;
    // The narrow refresh must still leave the same views as a rebuild.
    EXPECT_EQ(Snapshot(*chart), Rebuilt(*chart));
}
