// The conversation between the chart and an adapter, recorded call by call.
#include "charttesting.h"

#include "chart/ganttprojectformat.h"
#include "chart/gantttaskcsv.h"

#include <QBuffer>

#include <gtest/gtest.h>

using enum TKyrVexGanttDurationType;
using enum TKyrVexGanttTaskDependencyType;

namespace {

// Records every protocol call, with the task's name, and the chart's events in between.
class RecordingAdapter : public TKyrVexGanttChartAdapter
{
public:
    // Adapter calls and chart events, in the order they happened; tests clear it before the part
    // they check.
    QStringList Calls;
    // When set, GetTasks fills the chart's project through it.
    std::function<void(TKyrVexGanttProject&)> Fill;

    void GetTasks() override
    {
        // GetTasks needs the adapter bound to a chart, since it writes into that chart's project.
        Calls << "GetTasks";
        if (Fill)
            Fill(*GanttChart()->Project());
    }
    bool DeleteTask(TKyrVexGanttTask* task) override
    {
        Calls << "DeleteTask " + task->Name();
        return true;
    }
    void InsertTask(TKyrVexGanttTask* task) override { Calls << "InsertTask " + task->Name(); }
    void UpdateTask(TKyrVexGanttTask* task) override { Calls << "UpdateTask " + task->Name(); }
    void AfterUpdateTask(TKyrVexGanttTask*) override { Calls << "AfterUpdateTask"; }
    void SelectTask(TKyrVexGanttTask* task) override { Calls << "SelectTask " + (task ? task->Name() : "none"); }
    void SaveTasks() override { Calls << "SaveTasks"; }
};

// A stand-in for the project file format of the layer above: the task file text, so that
// the chart's JSON entry points can be followed here without that layer.
class TaskTextFormat : public TKyrVexGanttProjectFormat
{
public:
    // Every file load fails with a message naming the file, so the error path can be followed
    // without touching the disk.
    bool LoadFromFile(TKyrVexGanttProject&, const QString& fileName, QString& error) override
    {
        error = fileName + ": cannot be read";
        return false;
    }
    // Stream loads and saves go through the task CSV format with the default delimiter, so a JSON
    // round trip reads back what it wrote.
    bool LoadFromStream(TKyrVexGanttProject& project, QIODevice& stream, QString&) override
    {
        TKyrVexGanttTaskCSV::LoadCSVFromStream(project, stream, {}, TKyrVexGanttTaskCSV::DefaultDelimiter);
        return true;
    }
    // File saves always fail.
    bool SaveToFile(TKyrVexGanttProject&, const QString&, QString&) override { return false; }
    bool SaveToStream(TKyrVexGanttProject& project, QIODevice& stream, QString&) override
    {
        TKyrVexGanttTaskCSV::SaveCSVToStream(project, stream, {}, TKyrVexGanttTaskCSV::DefaultDelimiter);
        return true;
    }
};

// Registered for the scope of one test.
struct RegisteredTaskTextFormat {
    TaskTextFormat Format;
    // Registration is global, so the destructor removes it again before the next test runs.
    RegisteredTaskTextFormat() { KyrVexSetProjectJsonFormat(&Format); }
    ~RegisteredTaskTextFormat() { KyrVexSetProjectJsonFormat(nullptr); }
};

class GanttChartAdapter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fixture's tasks are added before the adapter is bound, so none of them reaches the
        // adapter.
        chart = MakeChart();
        project = chart->Project();
        parent = FillWithTaskAndTwoSubTasks(*chart);
        chart->SetAdapter(&adapter);
        // Chart events go into the same list as adapter calls, so a test sees both in the order
        // they happened.
        chart->OnGanttTaskAdded = [this](auto*, TKyrVexGanttTask* t) { adapter.Calls << "OnAdded " + t->Name(); };
        chart->OnGanttTaskChanged = [this](auto*, TKyrVexGanttTask* t) { adapter.Calls << "OnChanged " + t->Name(); };
        chart->OnGanttTaskDelete = [this](auto*, TKyrVexGanttTask* t) { adapter.Calls << "OnDelete " + t->Name(); };
        chart->OnGanttTaskSelected = [this](auto*, TKyrVexGanttTask* t) {
            adapter.Calls << "OnSelected " + (t ? t->Name() : "none");
        };
        chart->OnGanttProjectChanged = [this](auto*) { adapter.Calls << "OnProjectChanged"; };
    }

    // The adapter is declared before the chart, so the chart is destroyed first: members are
    // destroyed in reverse order of declaration.
    RecordingAdapter adapter;
    std::unique_ptr<TKyrVexGanttChart> chart;
    TKyrVexGanttProject* project = nullptr;
    TKyrVexGanttTask* parent = nullptr;
};

} // namespace

TEST_F(GanttChartAdapter, BindingSetsBothSidesAndUnbindsThePreviousPartners)
{
    EXPECT_EQ(adapter.GanttChart(), chart.get());
    EXPECT_EQ(chart->Adapter(), &adapter);
    // Binding the adapter to a second chart unbinds it from the first.
    auto other = MakeChart();
    other->SetAdapter(&adapter);
    EXPECT_EQ(chart->Adapter(), nullptr) << "one adapter serves one chart";
    EXPECT_EQ(adapter.GanttChart(), other.get());
    // Destroying the second chart clears the adapter's link to it.
    other.reset();
    EXPECT_EQ(adapter.GanttChart(), nullptr) << "a destroyed chart is forgotten";
}

TEST_F(GanttChartAdapter, ADestroyedAdapterIsForgotten)
{
    {
        // This adapter dies at the end of the block while the chart lives on.
        RecordingAdapter shortLived;
        chart->SetAdapter(&shortLived);
    }
    EXPECT_EQ(chart->Adapter(), nullptr);
    // A rename would be reported to an adapter; the chart must no longer reach the freed one.
    parent->SetName("Still safe");
}

TEST_F(GanttChartAdapter, AnEditIsPassedOnBeforeItsEventAndMovedDependantsFollow)
{
    TKyrVexGanttTask* first = parent->SubTasks().Items(0);
    TKyrVexGanttTask* second = parent->SubTasks().Items(1);
    // The second sub-task follows the first, so lengthening the first to three work days moves the
    // second as well.
    second->TaskDependencies().AddDependency(first, gtdFinishToStart, 0, gdtSeconds);
    adapter.Calls.clear();

    first->PlannedDuration().SetDuration(gdtWorkDays, 3);
    // Each task reaches the adapter before its changed event, and the moved dependant is reported
    // before the edited task.
    EXPECT_EQ(adapter.Calls, QStringList({"UpdateTask Task 1.2", "OnChanged Task 1.2", "UpdateTask Task 1.1",
                                          "OnChanged Task 1.1"}));
    // The views show the new schedule without a rebuild.
    EXPECT_DOUBLE_EQ(chart->Timeline()->Items()[2]->StartTime(), second->ScheduledStart());
    EXPECT_DOUBLE_EQ(chart->Timeline()->Items()[0]->EndTime(), parent->ScheduledEnd());
}

TEST_F(GanttChartAdapter, InsideARefreshBatchTheAdapterHearsEachTaskAndTheViewsFollowAtItsEnd)
{
    TKyrVexGanttTask* first = parent->SubTasks().Items(0);
    TKyrVexGanttTask* second = parent->SubTasks().Items(1);
    second->TaskDependencies().AddDependency(first, gtdFinishToStart, 0, gdtSeconds);
    // The dependant's start as shown before the edit, to show that the batch holds the views back.
    const TDateTime shownBefore = chart->Timeline()->Items()[2]->StartTime();
    adapter.Calls.clear();
    {
        // Inside the batch the adapter and the events hear each task at once, but the views stay
        // as they were until the batch ends.
        const TKyrVexGanttChartRefreshBatch batch(*chart);
        first->PlannedDuration().SetDuration(gdtWorkDays, 3);
        EXPECT_EQ(adapter.Calls, QStringList({"UpdateTask Task 1.2", "OnChanged Task 1.2", "UpdateTask Task 1.1",
                                              "OnChanged Task 1.1"}));
        EXPECT_DOUBLE_EQ(chart->Timeline()->Items()[2]->StartTime(), shownBefore) << "refreshed at the end";
        // A reported task deleted before the end is not refreshed after it is gone.
        project->DeleteTask(second);
    }
    // After the batch, the first sub-task's bar shows its new end, the parent's bar its own new
    // end, and the deleted dependant's row is gone.
    EXPECT_DOUBLE_EQ(chart->Timeline()->Items()[1]->EndTime(), first->ScheduledEnd());
    EXPECT_DOUBLE_EQ(chart->Timeline()->Items()[0]->EndTime(), parent->ScheduledEnd());
    EXPECT_EQ(TimelineNames(*chart), QStringList({"Task 1", "Task 1.1"}));
}

TEST_F(GanttChartAdapter, AnInsertIsPassedOnAndShownInPlace)
{
    adapter.Calls.clear();
    // The new sub-task reaches the adapter before the added event and takes row 3, after its
    // siblings.
    TKyrVexGanttTask* added = parent->AddSubTask("Task 1.3", {}, ChartTestNow(), 1, gdtHours, 0, nullptr);
    EXPECT_EQ(adapter.Calls.filter("Task 1.3"), QStringList({"InsertTask Task 1.3", "OnAdded Task 1.3"}));
    EXPECT_EQ(chart->GetRowByTask(added), 3);
    EXPECT_EQ(TimelineNames(*chart).last(), "Task 1.3");
}

TEST_F(GanttChartAdapter, ADeleteIsPassedOnWhileTheTaskExistsThenTheProjectIsSaved)
{
    TKyrVexGanttTask* first = parent->SubTasks().Items(0);
    adapter.Calls.clear();
    // The task reaches the adapter and the delete event while it still exists; the save request
    // and the project event come last.
    project->DeleteTask(first);
    EXPECT_EQ(adapter.Calls.mid(0, 2), QStringList({"DeleteTask Task 1.1", "OnDelete Task 1.1"}));
    EXPECT_EQ(adapter.Calls.mid(adapter.Calls.size() - 2), QStringList({"SaveTasks", "OnProjectChanged"}));
    EXPECT_EQ(TimelineNames(*chart), QStringList({"Task 1", "Task 1.2"}));
    // Deleting "Task 1.1" makes "Task 1.2" the parent's first sub-task, so its number becomes
    // "1.1".
    EXPECT_EQ(ColumnTexts(*chart, 0), QStringList({"1", "1.1"})) << "the later sibling is renumbered";
}

TEST_F(GanttChartAdapter, ManualSavingAsksForNoSaveButStillPassesEveryTask)
{
    // With manual saving the delete still reaches the adapter; only the save request is left out.
    adapter.SetManualSaveToDataBase(true);
    adapter.Calls.clear();
    project->DeleteTask(parent->SubTasks().Items(0));
    EXPECT_FALSE(adapter.Calls.contains("SaveTasks"));
    EXPECT_TRUE(adapter.Calls.contains("DeleteTask Task 1.1"));
}

TEST_F(GanttChartAdapter, ALoadByTheAdapterRunsInsideTheChartsBracketAndEchoesNothing)
{
    adapter.Fill = [](TKyrVexGanttProject& p) { AddTaskWithTwoSubTasks(p, "Loaded"); };
    adapter.Calls.clear();
    // Activating twice loads once, and the tasks the fill adds come back as no InsertTask or added
    // event; afterwards only the loaded tasks are shown.
    adapter.SetActive(true);
    adapter.SetActive(true);
    EXPECT_EQ(adapter.Calls, QStringList({"GetTasks"})) << "loaded once, and nothing came back";
    EXPECT_EQ(TimelineNames(*chart), QStringList({"Loaded", "Loaded.1", "Loaded.2"}));

    // Deactivating keeps the loaded rows.
    adapter.SetActive(false);
    EXPECT_EQ(chart->GetRowCount(), 3) << "deactivating keeps the tasks";
    // UpdateTasks activates the adapter again and loads a second time.
    adapter.UpdateTasks();
    EXPECT_TRUE(adapter.Active());
    EXPECT_EQ(adapter.Calls.count("GetTasks"), 2);
}

TEST_F(GanttChartAdapter, SelectionGoesToTheAdapterBeforeTheEventAlsoWhenCleared)
{
    adapter.Calls.clear();
    // The adapter hears each selection before OnGanttTaskSelected does, clearing included.
    chart->SelectTask(parent);
    chart->SelectTask(nullptr);
    EXPECT_EQ(adapter.Calls,
              QStringList({"SelectTask Task 1", "OnSelected Task 1", "SelectTask none", "OnSelected none"}));
}

TEST_F(GanttChartAdapter, CSVAndJSONLoadsReachTheAdapterAsNothingButOneRebuild)
{
    QBuffer csv;
    csv.open(QIODevice::ReadWrite);
    // The CSV save needs no registered format; the JSON save below only works because the
    // task-text format is registered first.
    chart->SaveTasksToCSVStream(csv);
    const RegisteredTaskTextFormat format;
    QBuffer json;
    json.open(QIODevice::ReadWrite);
    ASSERT_TRUE(chart->SaveTasksToJSONStream(json));
    // The rename makes each load visible: both must bring the saved name back.
    parent->SetName("Renamed");
    adapter.Calls.clear();

    csv.seek(0);
    chart->LoadTasksFromCSVStream(csv);
    EXPECT_EQ(ColumnTexts(*chart, 1), QStringList({"Task 1", "Task 1.1", "Task 1.2"}));
    json.seek(0);
    QString error;
    EXPECT_TRUE(chart->LoadTasksFromJSONStream(json, &error)) << error.toStdString();
    EXPECT_EQ(ColumnTexts(*chart, 1), QStringList({"Task 1", "Task 1.1", "Task 1.2"}));
    // Neither load sends an insert or an update to the adapter.
    EXPECT_TRUE(adapter.Calls.filter("Insert").isEmpty()) << adapter.Calls.join(", ").toStdString();
    EXPECT_TRUE(adapter.Calls.filter("Update").isEmpty()) << adapter.Calls.join(", ").toStdString();
}

TEST_F(GanttChartAdapter, AnUnreadableJSONFileChangesNothingAndSaysWhy)
{
    QString error;
    // With no format registered, the load fails with a fixed message and the rows stay as they
    // were.
    EXPECT_FALSE(chart->LoadTasksFromJSONFile(QStringLiteral("/nonexistent/plan.json"), &error));
    EXPECT_EQ(error, "No JSON project format is registered.");
    EXPECT_EQ(chart->GetRowCount(), 3);

    const RegisteredTaskTextFormat format;
    // With the format registered, its own file load fails with its own message, and the rows still
    // stay.
    EXPECT_FALSE(chart->LoadTasksFromJSONFile(QStringLiteral("/nonexistent/plan.json"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(chart->GetRowCount(), 3);
}
