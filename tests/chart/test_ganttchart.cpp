// The chart's rows, bars, selection and update protocol.
#include "charttesting.h"

#include <gtest/gtest.h>

using enum TKyrVexGanttDurationType;
using enum TKyrVexGanttTaskDependencyType;

namespace {

class GanttChart : public ::testing::Test
{
protected:
    // Every test starts from one parent with two sub-tasks, all expanded, so rows 0, 1 and 2 hold
    // "Task 1", "Task 1.1" and "Task 1.2".
    void SetUp() override
    {
        chart = MakeChart();
        project = chart->Project();
        parent = FillWithTaskAndTwoSubTasks(*chart);
    }

    // Indexes the timeline's items directly, so the row must exist; once the parent is collapsed
    // only row 0 is left.
    TKyrVexGanttTimelineItem& Item(int row) { return *chart->Timeline()->Items()[row]; }
    // The first list node belongs to "Task 1", the first top-level task; collapsing it hides both
    // sub-tasks.
    TKyrVexGanttListNode* RootNode() { return chart->TaskList()->Nodes().Items(0); }

    std::unique_ptr<TKyrVexGanttChart> chart;
    TKyrVexGanttProject* project = nullptr;
    TKyrVexGanttTask* parent = nullptr;
};

} // namespace

TEST_F(GanttChart, OneRowPerVisibleTaskAndCollapsingHidesTheSubTasksInBothViews)
{
    ASSERT_EQ(chart->TaskList()->GetTotalNodeCount(), 3);
    ASSERT_EQ(chart->GetRowCount(), 3);
    ASSERT_EQ(chart->Timeline()->Items().Count(), 3);
    // Each timeline item's resource is its row number, which ties the bar to the list row beside
    // it.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(Item(row).Resource(), row);
    EXPECT_EQ(TimelineNames(*chart), QStringList({"Task 1", "Task 1.1", "Task 1.2"}));
    EXPECT_FALSE(Item(0).DataBoolean);

    // Collapsing the list node alone is enough: the chart's rows, the timeline's items and its
    // positions all shrink to the one parent row.
    RootNode()->SetExpanded(false);
    EXPECT_EQ(chart->GetRowCount(), 1);
    ASSERT_EQ(chart->Timeline()->Items().Count(), 1);
    EXPECT_TRUE(Item(0).DataBoolean) << "collapsed-parent mark";
    EXPECT_EQ(chart->Timeline()->Positions().Count(), 1);

    // Expanding again brings the sub-task rows back and clears the collapsed mark on the parent's
    // item.
    RootNode()->SetExpanded(true);
    EXPECT_EQ(chart->GetRowCount(), 3);
    EXPECT_FALSE(Item(0).DataBoolean);
}

TEST_F(GanttChart, RowsAndTasksLookUpEachOtherAndHiddenTasksHaveNoRow)
{
    TKyrVexGanttTask* second = parent->SubTasks().Items(1);
    EXPECT_EQ(chart->GetTaskByRow(2), second);
    EXPECT_EQ(chart->GetRowByTask(second), 2);
    RootNode()->SetExpanded(false);
    // Once collapsed, the sub-task still exists but has no row, so both lookups report nothing
    // instead of the row it had.
    EXPECT_EQ(chart->GetRowByTask(second), -1);
    EXPECT_EQ(chart->GetTaskByRow(2), nullptr) << "a hidden task is no row's task";
    // A negative row is no row either.
    EXPECT_EQ(chart->GetTaskByRow(-1), nullptr);
}

TEST_F(GanttChart, BarsSpanTheScheduleAndUnscheduledOrShortTasksStillGetOne)
{
    const TKyrVexGanttTask* first = parent->SubTasks().Items(0);
    EXPECT_DOUBLE_EQ(Item(1).StartTime(), first->ScheduledStart());
    EXPECT_DOUBLE_EQ(Item(1).EndTime(), first->ScheduledEnd());

    // A start of 0 counts as no date; the assertion below checks that the project leaves the task
    // unscheduled.
    TKyrVexGanttTask* unscheduled = project->AddTask("No date", {}, 0, 1, gdtHours, 0, nullptr);
    TKyrVexGanttTask* zero = project->AddTask("Zero", {}, first->ScheduledStart(), 0, gdtSeconds, 0, nullptr);
    ASSERT_LE(unscheduled->ScheduledStart(), 0);
    const int unscheduledRow = chart->GetRowByTask(unscheduled);
    // The unscheduled bar is placed at the project's now and keeps its one-hour length, which is
    // 1/24 of a day.
    EXPECT_DOUBLE_EQ(Item(unscheduledRow).StartTime(), ChartTestNow());
    EXPECT_NEAR(Item(unscheduledRow).EndTime(), ChartTestNow() + 1.0 / 24, 1e-9);
    const int zeroRow = chart->GetRowByTask(zero);
    // The zero-second task still gets a bar 1200 seconds, twenty minutes, long: 1200 / 86400 of a
    // day.
    EXPECT_NEAR(Item(zeroRow).EndTime() - Item(zeroRow).StartTime(), 1200.0 / 86400, 1e-9);
}

TEST_F(GanttChart, OnlyFreeUnlockedTasksMoveAndOnlyFreeUnlockedLeavesSize)
{
    TKyrVexGanttTask* first = parent->SubTasks().Items(0);
    TKyrVexGanttTask* second = parent->SubTasks().Items(1);
    // The finish-to-start link ties the second sub-task's start to the first one's end.
    second->TaskDependencies().AddDependency(first, gtdFinishToStart, 0, gdtSeconds);
    EXPECT_FALSE(Item(0).Sizeable()) << "a parent";
    EXPECT_TRUE(Item(1).Movable());
    EXPECT_TRUE(Item(1).Sizeable());
    EXPECT_FALSE(Item(2).Movable()) << "a task with a dependency";

    // Locking changes only the task; UpdateRows is what carries its new state to the item.
    first->SetLocked(true);
    chart->UpdateRows();
    EXPECT_FALSE(Item(1).Movable());
    EXPECT_FALSE(Item(1).Sizeable());

    first->SetLocked(false);
    // The chart-wide switch takes effect without a call to UpdateRows, for every row, the parent
    // and both leaves alike.
    chart->Interaction().SetEnableMoveTasks(false);
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(Item(row).Movable()) << row;
}

TEST_F(GanttChart, AVetoedTaskLeavesBothViewsWithItsSubTreeAndEveryRebuildAsksAgain)
{
    AddTaskWithTwoSubTasks(*project, "Task 2");
    int asked = 0;
    bool veto = true;
    // The handler is asked once per task; vetoing "Task 1" keeps its whole subtree out, its
    // sub-tasks included, as the sub-task's missing row shows.
    chart->OnAddGanttTaskListTask = [&](TKyrVexCustomGanttChart*, TKyrVexGanttTask* task, bool& add) {
        ++asked;
        if (task == parent)
            add = !veto;
    };
    // The veto is only applied when the rows are rebuilt, so the chart is rebuilt after the
    // handler is set.
    chart->UpdateGanttChart();
    EXPECT_EQ(TimelineNames(*chart), QStringList({"Task 2", "Task 2.1", "Task 2.2"}));
    EXPECT_EQ(ColumnTexts(*chart, 1), QStringList({"Task 2", "Task 2.1", "Task 2.2"}));
    EXPECT_EQ(chart->GetRowByTask(parent->SubTasks().Items(0)), -1);

    veto = false;
    asked = 0;
    chart->UpdateRows();
    // With the veto lifted, each of the six tasks of both trees is asked again on a plain
    // UpdateRows, and all six get rows.
    EXPECT_EQ(asked, 6);
    EXPECT_EQ(chart->GetRowCount(), 6);
}

TEST_F(GanttChart, SelectingATaskUnderACollapsedParentExpandsItAndSelectsOnce)
{
    std::vector<TKyrVexGanttTask*> selected;
    chart->OnGanttTaskSelected = [&](TKyrVexCustomGanttChart*, TKyrVexGanttTask* task) { selected.push_back(task); };
    // Row 2 exists only while the parent is expanded, so selecting its sub-task has to expand the
    // parent first.
    RootNode()->SetExpanded(false);
    TKyrVexGanttTask* second = parent->SubTasks().Items(1);

    chart->SelectTask(second);
    // The event fires once, not once for each of the two views.
    EXPECT_EQ(selected, std::vector<TKyrVexGanttTask*>{second});
    EXPECT_EQ(chart->GetSelectedRow(), 2);
    EXPECT_EQ(chart->SelectedTask(), second);
    ASSERT_EQ(chart->TaskList()->SelectedVirtualNodes().size(), 1u);
    EXPECT_EQ(chart->TaskList()->SelectedVirtualNodes()[0], chart->TaskList()->GetVisibleVirtualNodeAt(2));
    ASSERT_EQ(chart->Timeline()->SelectedItems().size(), 1u);
    EXPECT_EQ(chart->Timeline()->SelectedItems()[0], &Item(2));

    // Clearing the selection is reported as well, with nullptr.
    chart->SelectTask(nullptr);
    EXPECT_EQ(selected.back(), nullptr);
    EXPECT_EQ(chart->GetSelectedRow(), -1);
    EXPECT_TRUE(chart->TaskList()->SelectedVirtualNodes().empty());
}

TEST_F(GanttChart, SelectingARowBeyondTheLastClearsBothAndReportsNone)
{
    chart->SelectTaskByRow(1);
    // Starting from a non-null value shows that the handler really wrote nullptr.
    TKyrVexGanttTask* reported = parent;
    chart->OnGanttTaskSelected = [&](TKyrVexCustomGanttChart*, TKyrVexGanttTask* task) { reported = task; };
    // Only rows 0 to 2 exist, so row 7 clears the selection in both views.
    chart->SelectTaskByRow(7);
    EXPECT_EQ(reported, nullptr);
    EXPECT_EQ(chart->GetSelectedRow(), -1);
    EXPECT_TRUE(chart->TaskList()->SelectedVirtualNodes().empty());
}

TEST_F(GanttChart, TheSelectionStaysWithItsTaskWhenRowsMoveAboveIt)
{
    TKyrVexGanttTask* second = parent->SubTasks().Items(1);
    chart->SelectTask(second);
    // One task goes in before the first sub-task and one before everything, so the selected task's
    // row number changes under it.
    project->Tasks().Items(0)->SubTasks().Items(0)->AddNextTaskPrevious("Before", {}, 1, gdtHours, 0, nullptr);
    project->InsertTask("1", "First", {}, 0, 1, gdtHours, 0, nullptr);
    chart->UpdateRows();
    // The selection follows the task, not the row number it had.
    EXPECT_EQ(chart->SelectedTask(), second);
    EXPECT_EQ(chart->GetSelectedRow(), chart->GetRowByTask(second));

    RootNode()->SetExpanded(false); // "First" is the root now; the parent keeps its row
    EXPECT_EQ(chart->SelectedTask(), second) << "collapsing elsewhere keeps the selection on its task";
}

TEST_F(GanttChart, NextAndPreviousVisibleTaskStopAtTheEnds)
{
    TKyrVexGanttTask* last = parent->SubTasks().Items(1);
    // At the last row, next hands back the task itself; at the first row, previous does the same.
    EXPECT_EQ(chart->GetNextVisibleTask(last, false), last);
    EXPECT_EQ(chart->GetPreviousVisibleTask(parent, false), parent);
    EXPECT_EQ(chart->GetNextVisibleTask(parent, false), parent->SubTasks().Items(0));
    EXPECT_EQ(chart->GetNextVisibleTask(parent->SubTasks().Items(0), true), last);
    // Passing no task starts from the top.
    EXPECT_EQ(chart->GetNextVisibleTask(nullptr, false), parent) << "no task: the first top-level task";
    RootNode()->SetExpanded(false);
    EXPECT_EQ(chart->GetNextVisibleTask(last, false), nullptr) << "a hidden task has no row";
}

TEST_F(GanttChart, TwoBracketsHoldEverythingBackAndTheLastEndShowsTheTaskWithoutAnnouncingIt)
{
    int added = 0;
    chart->OnGanttTaskAdded = [&](TKyrVexCustomGanttChart*, TKyrVexGanttTask*) { ++added; };
    // Brackets nest: only the outer EndUpdate rebuilds the rows.
    chart->BeginUpdate();
    chart->BeginUpdate();
    project->AddTask("Late", {}, ChartTestNow(), 1, gdtHours, 0, nullptr);
    chart->EndUpdate();
    // After the inner EndUpdate the task added inside is still not shown.
    EXPECT_EQ(chart->GetRowCount(), 3);
    chart->EndUpdate();
    EXPECT_EQ(chart->GetRowCount(), 4);
    // The rebuild shows the task but raises no OnGanttTaskAdded, and the project's own update
    // count is back at 0.
    EXPECT_EQ(added, 0);
    EXPECT_EQ(project->UpdateCount(), 0);
}

TEST_F(GanttChart, RowXYIgnoresTheHorizontalCoordinate)
{
    // Rows are 30 pixels high (the 1.5 scale in the last test makes them 45), so 45 pixels below
    // the content's top is the middle of row 1; any x gives that row.
    const double y = chart->Timeline()->GetContentRect().top() + 30 * 1.5;
    EXPECT_EQ(chart->GetRowByXY(5, y), chart->GetRowByXY(700, y));
    EXPECT_EQ(chart->GetRowByXY(5, y), 1);
}

TEST_F(GanttChart, DeletedAndClearedTasksLeaveTheViewsAtOnceEvenInsideABracket)
{
    TKyrVexGanttTask* first = parent->SubTasks().Items(0);
    chart->SelectTask(first);
    {
        // The update object brackets the chart for this block; leaving the block rebuilds the
        // rows.
        const TKyrVexGanttChartUpdate update(*chart);
        project->DeleteTask(first);
        // Nothing may hand out the freed task while the rebuild waits.
        EXPECT_EQ(chart->GetTaskByRow(1), nullptr);
        EXPECT_EQ(chart->SelectedTask(), nullptr);
        EXPECT_EQ(chart->GetRowByTask(first), -1);
        // Clearing every task empties both views at once as well.
        project->Tasks().Clear();
        EXPECT_EQ(chart->GetRowCount(), 0);
        EXPECT_EQ(chart->Timeline()->Items().Count(), 0);
        // Tasks added inside the bracket only appear once the bracket ends.
        AddTaskWithTwoSubTasks(*project, "Again");
    }
    EXPECT_EQ(TimelineNames(*chart), QStringList({"Again", "Again.1", "Again.2"}));
}

TEST_F(GanttChart, AProjectDestroyedElsewhereIsForgottenAndTheDefaultProjectReturns)
{
    auto own = std::make_unique<TKyrVexGanttProject>();
    AddTaskWithTwoSubTasks(*own, "Own");
    // The chart shows a project it does not own.
    chart->SetProject(own.get());
    EXPECT_EQ(TimelineNames(*chart), QStringList({"Own", "Own.1", "Own.2"}));
    // Destroying the project outside the chart sends the chart back to its default project, which
    // still holds the fixture's tasks.
    own.reset();
    EXPECT_EQ(chart->Project(), chart->DefaultProject());
    chart->UpdateGanttChart();
    EXPECT_EQ(TimelineNames(*chart), QStringList({"Task 1", "Task 1.1", "Task 1.2"}));
}

TEST_F(GanttChart, ReplacingTheProjectInsideABracketHandsTheBracketOver)
{
    TKyrVexGanttProject other;
    chart->BeginUpdate();
    // Replacing the project moves the chart's open bracket from the old project to the new one.
    chart->SetProject(&other);
    EXPECT_EQ(project->UpdateCount(), 0) << "the old project is not left suspended";
    EXPECT_EQ(other.UpdateCount(), 1);
    chart->EndUpdate();
    EXPECT_EQ(other.UpdateCount(), 0);
    // The chart is detached from the local project before that project goes out of scope.
    chart->SetProject(nullptr);
}

TEST_F(GanttChart, ListAndTimelineScrollTogether)
{
    // Thirty more rows make the content taller than the view, so there is room to scroll by 120
    // pixels.
    for (int i = 0; i < 30; ++i)
        project->AddTask(QStringLiteral("Extra %1").arg(i), {}, ChartTestNow(), 1, gdtHours, 0, nullptr);
    // Scrolling one view moves the other to the same pixel offset, in both directions.
    chart->TaskList()->Scroll(120, 0);
    EXPECT_EQ(chart->Timeline()->VerticalScrollBar()->value(), 120);
    chart->Timeline()->VerticalScrollBar()->setValue(60);
    EXPECT_EQ(chart->TaskList()->GetVerticalScrollPosition(), 60);
}

TEST_F(GanttChart, HidingTheTimelineGivesTheListTheChartAndShowingItPutsTheSplitterBack)
{
    // With the timeline hidden, the list takes the chart's whole rectangle and the splitter is
    // hidden too.
    chart->TimeLineOptions().SetIsVisible(false);
    EXPECT_FALSE(chart->Splitter()->isVisibleTo(chart.get()));
    EXPECT_EQ(chart->TaskList()->geometry(), chart->rect());

    chart->TimeLineOptions().SetIsVisible(true);
    // Shown again, list, splitter and timeline sit side by side from the left, and the timeline
    // ends at the chart's right edge.
    const int width = chart->Appearance().TaskListWidth();
    EXPECT_EQ(chart->TaskList()->geometry(), QRect(0, 0, width, chart->height()));
    EXPECT_TRUE(chart->Splitter()->isVisibleTo(chart.get()));
    EXPECT_EQ(chart->Splitter()->x(), width);
    EXPECT_EQ(chart->Timeline()->x(), width + chart->Splitter()->width());
    EXPECT_EQ(chart->Timeline()->x() + chart->Timeline()->width(), chart->width());

    // A new list width lays the views out again at once.
    chart->Appearance().SetTaskListWidth(420);
    EXPECT_EQ(chart->TaskList()->width(), 420);
    EXPECT_EQ(chart->Timeline()->x(), 420 + chart->Splitter()->width());
}

TEST_F(GanttChart, ADisplayScaleChangeScalesRowsHeaderAndColumnsTogether)
{
    // 144 over 96 scales by 1.5: 30-pixel rows become 45, and the 210-pixel second column came
    // from 140.
    chart->ChangeScale(144, 96);
    EXPECT_EQ(chart->Appearance().ItemHeight(), 45);
    EXPECT_EQ(chart->TaskList()->NodesAppearance().FixedHeight(), 45);
    EXPECT_EQ(chart->Timeline()->PositionsAppearance().Size(), 45) << "timeline rows stay the list's rows";
    EXPECT_EQ(chart->TaskList()->Columns().Items(1)->Width(), 210);
    // Rescaling adds or removes no row.
    EXPECT_EQ(chart->GetRowCount(), 3);
}
