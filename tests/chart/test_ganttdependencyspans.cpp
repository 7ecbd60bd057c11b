// The painter's index of dependency lines by the rows they span, kept up through the
// chart's refreshes: after every kind of edit it must equal an index built from scratch,
// entry for entry and in the order a paint visits them.
#include "charttesting.h"

#include "chart/ganttchartpainter.h"
#include "model/gantttaskdependency.h"

#include <functional>
#include <ostream>

#include <gtest/gtest.h>

using enum TKyrVexGanttDurationType;
using enum TKyrVexGanttTaskDependencyType;
using TSpan = TKyrVexGanttDependencySpans::TSpan;

// Gives googletest a readable form for a span, so a failed listing comparison shows each entry's
// row range, owner row and index instead of raw bytes.
void PrintTo(const TSpan& span, std::ostream* out)
{
    *out << "{rows " << span.Low << "-" << span.High << ", owner row " << span.OwnerRow << " #" << span.Index << "}";
}

namespace {

// Every span, in the order a paint over all rows visits them.
std::vector<TSpan> Listing(const TKyrVexGanttDependencySpans& spans, const TKyrVexGanttChart& chart)
{
    // The order of this vector is the order of the visit, so comparing two listings checks the
    // order as well as the contents.
    std::vector<TSpan> listed;
    // Asking for rows 0 up to the row count covers every row, so every span in the index is
    // visited.
    spans.ForEachOverlapping(0, chart.GetRowCount(), [&listed](const TSpan& span) { listed.push_back(span); });
    return listed;
}

// The reference index: a new one given a single Update from the chart's current state, with no
// earlier state to carry along.
std::vector<TSpan> FromScratch(const TKyrVexGanttChart& chart)
{
    TKyrVexGanttDependencySpans fresh;
    fresh.Update(chart);
    return Listing(fresh, chart);
}

// Three parents of eight leaves each and six loose leaves: within a parent each leaf waits
// for the one before it, and a few links run across the plan, short and long, both ways.
class DependencySpans : public ::testing::Test
{
protected:
    void SetUp() override
    {
        chart = MakeChart(1200, 300);
        project = chart->Project();
        // Pins the project's "now" to ChartTestNow, so any date the scheduling works out does not
        // depend on when the test runs.
        project->SetNowFunction(&ChartTestNow);
        project->WorkTime().SetSampleData();
        {
            // The scoped update brackets the whole build and is closed at the end of the block,
            // before the index is built below.
            const TKyrVexGanttChartUpdate update(*chart);
            for (int p = 0; p < 3; ++p) {
                TKyrVexGanttTask* parent =
                    project->AddTask(QStringLiteral("P%1").arg(p), {}, 0, 0, gdtSeconds, 0, nullptr);
                for (int l = 0; l < 8; ++l) {
                    // Leaves start on March days 4, 5, 6, 4, … (4 + l % 3) at hour 8 and last one
                    // work day; for example, l = 4 gives day 5.
                    TKyrVexGanttTask* leaf = parent->AddSubTask(QStringLiteral("P%1.%2").arg(p).arg(l), {},
                                                                MarchAt(4 + l % 3, 8), 1, gdtWorkDays, 0, nullptr);
                    // Only leaves after the first get a link, to the leaf just before them, so
                    // each parent holds 7 links and the three hold 21.
                    if (l > 0)
                        leaf->TaskDependencies().AddDependency(parent->SubTasks().Items(l - 1), gtdFinishToStart, 0,
                                                               gdtSeconds);
                }
            }
            for (int i = 0; i < 6; ++i)
                project->AddTask(QStringLiteral("L%1").arg(i), {}, MarchAt(11, 8), 2, gdtWorkDays, 0, nullptr);
            // Four cross links, added to the 21 chain links, give the 25 the test relies on; each
            // one starts at the named task and ends at the task it depends on.
            Task("L0")->TaskDependencies().AddDependency(Task("P0.2"), gtdStartToStart, 0, gdtSeconds);
            Task("L3")->TaskDependencies().AddDependency(Task("P1.7"), gtdFinishToFinish, 0, gdtSeconds);
            Task("P2.5")->TaskDependencies().AddDependency(Task("P0.0"), gtdFinishToStart, 0, gdtSeconds);
            Task("P0.4")->TaskDependencies().AddDependency(Task("L5"), gtdStartToFinish, 0, gdtSeconds);
        }
        // The index is built once here, so each step of the test checks the incremental upkeep
        // rather than a first build.
        Index().Update(*chart);
    }

    TKyrVexGanttTask* Task(const QString& name) { return project->GetTaskByTaskName(name); }
    TKyrVexGanttDependencySpans& Index() { return chart->Painter().DependencySpans(); }
    // Only visible rows are searched, so a task under a collapsed parent yields nullptr.
    TKyrVexGanttListNode* NodeOf(const QString& name)
    {
        for (int row = 0; row < chart->TaskList()->GetVisibleRowCount(); ++row) {
            TKyrVexGanttListNode* node = chart->TaskList()->GetVisibleVirtualNodeAt(row)->Node;
            if (node->Data.DataObject == Task(name))
                return node;
        }
        return nullptr;
    }
    // Calls the timeline's after-move handler directly, as an interactive drag would. Start and
    // end shift by the same number of days and the resource stays the same; the item is found by
    // the task's chart row.
    void DragBy(const QString& name, TDateTime days)
    {
        TKyrVexGanttTimeline& timeline = *chart->Timeline();
        TKyrVexGanttTimelineItem& item = *timeline.Items()[chart->GetRowByTask(Task(name))];
        timeline.OnAfterMoveItem(&timeline, &item, item.StartTime() + days, item.EndTime() + days, item.Resource());
    }

    std::unique_ptr<TKyrVexGanttChart> chart;
    TKyrVexGanttProject* project = nullptr;
};

} // namespace

TEST_F(DependencySpans, KeptUpThroughEditsItEqualsOneBuiltFromScratch)
{
    struct Step {
        const char* name;
        std::function<void()> edit;
    };
    // The steps run in order on one chart and build on each other; for example, the link inserted
    // at position 0 of P0.6 is the one the next step deletes.
    const Step steps[] = {
        {"a leaf with dependants dragged", [&] { DragBy("P0.0", 2); }},
        {"a leaf moved in the model", [&] { Task("P1.3")->SetPlannedStart(MarchAt(12, 8)); }},
        {"a parent moved", [&] { Task("P2")->MoveTaskTime(1); }},
        {"a leaf resized", [&] { Task("P1.7")->SetPlannedEnd(MarchAt(20, 17)); }},
        {"a duration changed", [&] { Task("L5")->PlannedDuration().SetDuration(gdtWorkDays, 4); }},
        {"a long link added upwards",
         [&] { Task("L4")->TaskDependencies().AddDependency(Task("P0.1"), gtdFinishToStart, 0, gdtSeconds); }},
        {"a link added downwards, before the owner's others",
         [&] {
             TKyrVexGanttTaskDependency* added = Task("P0.6")->TaskDependencies().Insert(0);
             added->SetDependsOnTask(Task("L2"));
         }},
        {"the first of a leaf's links removed, the others move up",
         [&] { Task("P0.6")->TaskDependencies().Delete(0); }},
        {"a link retargeted", [&] { Task("L3")->TaskDependencies().Items(0)->SetDependsOnTask(Task("P2.1")); }},
        {"a link's target cleared", [&] { Task("L0")->TaskDependencies().Items(0)->SetDependsOnTask(nullptr); }},
        {"a parent collapsed", [&] { NodeOf("P1")->SetExpanded(false); }},
        {"a link to a hidden task added",
         [&] { Task("L1")->TaskDependencies().AddDependency(Task("P1.2"), gtdFinishToStart, 0, gdtSeconds); }},
        {"a parent expanded", [&] { NodeOf("P1")->SetExpanded(true); }},
        {"a task inserted",
         [&] { Task("P0.3")->AddNextTaskPrevious("Inserted", {}, 2, gdtHours, 0, nullptr); }},
        {"a link to the inserted task added",
         [&] { Task("L2")->TaskDependencies().AddDependency(Task("Inserted"), gtdStartToStart, 0, gdtSeconds); }},
        {"a target with dependants deleted", [&] { project->DeleteTask(Task("P1.4")); }},
        {"all of a leaf's links cleared", [&] { Task("P2.5")->TaskDependencies().Clear(); }},
        {"a leaf dragged after all that", [&] { DragBy("P2.2", -1); }},
    };
    // Guards against a vacuous pass: setup creates 25 links, so an index with 20 or fewer entries
    // means the fixture did not build what the steps assume.
    ASSERT_GT(Index().Count(), 20);
    for (const Step& step : steps) {
        step.edit();
        // Flushes posted events, so any change handling queued by the edit has run before the
        // index is brought up to date.
        QCoreApplication::sendPostedEvents();
        Index().Update(*chart);
        // The step name goes into the failure message, so a mismatch points at the edit that
        // caused it.
        EXPECT_EQ(Listing(Index(), *chart), FromScratch(*chart)) << step.name;
    }
}
