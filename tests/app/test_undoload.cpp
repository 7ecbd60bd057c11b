// Loading a plan into the chart and the undo history: a load that replaces the plan on screen
// is one entry whose undo gives the old plan back byte for byte, a load into an empty chart
// starts the history, a failed load changes nothing, and a file saved marks the clean state.
#include "undotesting.h"

#include "app/mainform.h"
#include "app/mainwindow.h"
#include "chart/ganttchart.h"
#include "chart/ganttchartadapter.h"
#include "chart/ganttcharttaskmover.h"
#include "chart/gantttaskcsv.h"
#include "chart/ganttundohistory.h"
#include "model/ganttproject.h"
#include "model/gantttaskdependency.h"
#include "persistence/projectjsonformat.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QUndoStack>

#include <gtest/gtest.h>

using enum TKyrVexGanttDurationType;
using enum TKyrVexGanttTaskDependencyType;

namespace {

// Names the chart's rows top to bottom; a row with no task reads "-", so a stray empty row shows
// up in the comparison.
QStringList RowNames(TKyrVexGanttChart& chart)
{
    QStringList names;
    for (int row = 0; row < chart.GetRowCount(); ++row)
        names << (chart.GetTaskByRow(row) ? chart.GetTaskByRow(row)->Name() : QStringLiteral("-"));
    return names;
}

// Hears every protocol call; a load, its undo and its redo reach it alike.
class ListeningAdapter : public TKyrVexGanttChartAdapter
{
public:
    // Every call the chart makes, in order; the tests compare whole lists, so order and repeats
    // both count.
    QStringList Calls;

    void GetTasks() override {}
    // Accepts each deletion, so the chart goes on as though the store agreed.
    bool DeleteTask(TKyrVexGanttTask* task) override
    {
        Calls << "DeleteTask " + task->Name();
        return true;
    }
    void InsertTask(TKyrVexGanttTask* task) override { Calls << "InsertTask " + task->Name(); }
    void UpdateTask(TKyrVexGanttTask* task) override { Calls << "UpdateTask " + task->Name(); }
    void AfterUpdateTask(TKyrVexGanttTask*) override {}
    void SelectTask(TKyrVexGanttTask*) override {}
    // Recorded like the task calls, so a difference in when the chart asks for a save also shows
    // in the comparison.
    void SaveTasks() override { Calls << "SaveTasks"; }
};

// Where a load reads from: each format either through its file-name entry point or through an
// in-memory device holding the same file's bytes.
enum class TSource { CSVFile, CSVStream, JSONFile, JSONStream };

// One parameter row: the test name suffix, the source, and the text the load's history entry must
// show.
struct TLoadCase {
    const char* Name;
    TSource Source;
    const char* Text;
};

// The sample plan on screen, with one edit in the history, and another plan in both files:
// a different name, calendar and states (with tags), and tasks linked across top-level tasks.
class UndoLoad : public ::testing::TestWithParam<TLoadCase>
{
protected:
    // Each test starts from the sample plan drawn at a fixed size with the fixed clock, and with
    // the other plan already written to both files.
    UndoLoad()
    {
        // The JSON format is registered before any JSON save or load below.
        KyrVexRegisterProjectJsonFormat();
        Chart.resize(1200, 400);
        Chart.Project()->SetNowFunction(&UndoTestNow);
        Chart.SetSampleData();
        WriteOtherPlan();
    }

    void WriteOtherPlan()
    {
        TKyrVexGanttProject other;
        other.SetNowFunction(&UndoTestNow);
        other.SetProjectName("Harbour");
        other.SetDescription("The other plan");
        other.SetDefaultPriorityLevel(4);
        other.States().AddState("Tendered", 255, 7, 128)->SetTag(7);
        other.WorkTime().SetSampleData();
        // Tags on the state and on the holiday give the byte comparisons data beyond the tasks
        // themselves.
        other.WorkTime().Holidays().AddHoliday(UndoTestNow() + 3, UndoTestNow() + 4, false)->SetTag(9);
        // Every dated task of the other plan starts at 04/03/2024 08:00.
        const TDateTime start = TKyrVexDateTime::EncodeDate(2024, 3, 4) + TKyrVexDateTime::EncodeTime(8, 0);
        // Quay has no start or duration of its own; Piles and Deck hang under it while Crane is
        // top level, so the links below cross between top-level tasks.
        TKyrVexGanttTask* quay = other.AddTask("Quay", {}, 0, 0, gdtSeconds, 0, nullptr);
        TKyrVexGanttTask* piles = quay->AddSubTask("Piles", "driven", start, 4, gdtWorkDays, 30, nullptr);
        TKyrVexGanttTask* crane = other.AddTask("Crane", {}, start, 2, gdtWorkDays, 0, nullptr);
        // Crane starts after Piles finishes, with one work day of lag.
        crane->TaskDependencies().AddDependency(piles, gtdFinishToStart, 1, gdtWorkDays);
        // Deck starts with Crane, a link from inside Quay to the other top-level task.
        quay->AddSubTask("Deck", {}, start, 3, gdtWorkDays, 0, nullptr)
            ->TaskDependencies()
            .AddDependency(crane, gtdStartToStart, 0, gdtWorkDays);
        // An ASSERT in a void helper only returns from the helper, so when the JSON save fails the
        // CSV save below is skipped.
        ASSERT_TRUE(KyrVexSaveProjectToJSONFile(other, JsonFile).Ok);
        TKyrVexGanttTaskCSV::SaveCSVToFile(other, CsvFile, {}, TKyrVexGanttTaskCSV::DefaultDelimiter);
    }

    // JSON loads report their own result; the CSV loads return nothing and show failure by
    // throwing, as the failed-load test expects, so they count as true here.
    bool Load(TSource source)
    {
        // File and stream cases read the same saved file, so the stream cases load exactly the
        // bytes the file cases do.
        QFile file(source == TSource::CSVFile || source == TSource::CSVStream ? CsvFile : JsonFile);
        QBuffer buffer;
        // For streams the whole file is copied into an in-memory buffer opened for reading; file
        // sources leave the buffer unused and closed.
        if (source == TSource::CSVStream || source == TSource::JSONStream) {
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            buffer.setData(file.readAll());
            buffer.open(QIODevice::ReadOnly);
        }
        switch (source) {
        case TSource::CSVFile:
            Chart.LoadTasksFromCSVFile(CsvFile);
            return true;
        case TSource::CSVStream:
            Chart.LoadTasksFromCSVStream(buffer);
            return true;
        case TSource::JSONFile:
            return Chart.LoadTasksFromJSONFile(JsonFile);
        case TSource::JSONStream:
            return Chart.LoadTasksFromJSONStream(buffer);
        }
        // Reached only for a value outside the enum.
        return false;
    }

    // The timeline item drawn in the task's row, for the mover calls that work on items; the task
    // must have a row.
    TKyrVexGanttTimelineItem& ItemOf(const TKyrVexGanttTask* task)
    {
        return *Chart.Timeline()->Items()[Chart.GetRowByTask(task)];
    }

    TKyrVexGanttUndoHistory& History() { return Chart.UndoHistory(); }
    QUndoStack& Stack() { return History().Stack(); }

    QTemporaryDir Dir;
    // The space stays in the history entry, which names the file without its folder: "Load
    // 'harbour plan.csv'".
    const QString CsvFile = Dir.filePath("harbour plan.csv");
    const QString JsonFile = Dir.filePath("harbour.json");
    // Members are built in order, so Dir exists before the paths taken from it, and the chart is
    // ready before the constructor body runs.
    TKyrVexGanttChart Chart{nullptr, &UndoTestNow};
};

} // namespace

TEST_P(UndoLoad, ALoadOverAPlanIsOneEntryWhoseUndoGivesThePlanBackByteForByte)
{
    const TLoadCase& c = GetParam();
    const QByteArray start = ProjectJson(*Chart.Project());
    // Sample data put into an empty chart is the history's start, so the deletion below is the
    // first entry.
    ASSERT_EQ(Stack().count(), 0) << "the sample plan in an empty chart starts the history";
    ASSERT_TRUE(Chart.DeleteTask(Chart.Project()->GetTaskByTaskName("Map Site")));
    const QByteArray before = ProjectJson(*Chart.Project());
    const QStringList rowsBefore = RowNames(Chart);

    ASSERT_TRUE(Load(c.Source));
    // The deletion and the load make two entries; text(1) is the load's.
    ASSERT_EQ(Stack().count(), 2);
    EXPECT_EQ(Stack().text(1), c.Text);
    const QByteArray loaded = ProjectJson(*Chart.Project());
    ASSERT_NE(loaded, before);
    ASSERT_NE(Chart.Project()->GetTaskByTaskName("Crane"), nullptr);
    // The rows follow the loaded plan: Quay's sub-tasks under it in the order they were added,
    // then Crane.
    EXPECT_EQ(RowNames(Chart), (QStringList{"Quay", "Piles", "Deck", "Crane"}));

    // An edit after the load is undoable, and stops at the loaded plan.
    Chart.TaskMover().SizeTaskEndLater(ItemOf(Chart.Project()->GetTaskByTaskName("Crane")));
    // The resize adds a third entry above the load.
    ASSERT_EQ(Stack().count(), 3);
    const QByteArray end = ProjectJson(*Chart.Project());
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(ProjectJson(*Chart.Project()), loaded);

    // Undoing the load gives back the plan with Map Site deleted, byte for byte, not the sample
    // start.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(ProjectJson(*Chart.Project()), before);
    EXPECT_EQ(RowNames(Chart), rowsBefore) << "the views follow";
    // The tasks came back as they were: the entry below the load finds its task again.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(ProjectJson(*Chart.Project()), start);

    // Redoing all three entries must reach the resized loaded plan, and undoing them all must
    // reach the start again, so the load's undo and redo can be repeated.
    while (Stack().canRedo())
        ASSERT_TRUE(History().Redo());
    EXPECT_EQ(ProjectJson(*Chart.Project()), end);
    while (Stack().canUndo())
        ASSERT_TRUE(History().Undo());
    EXPECT_EQ(ProjectJson(*Chart.Project()), start) << "and the same again";
}

// The last argument gives each instantiation the case's Name as its suffix.
INSTANTIATE_TEST_SUITE_P(
    Sources, UndoLoad,
    ::testing::Values(TLoadCase{"CSVFile", TSource::CSVFile, "Load 'harbour plan.csv'"},
                      TLoadCase{"CSVStream", TSource::CSVStream, "Load CSV tasks"},
                      TLoadCase{"JSONFile", TSource::JSONFile, "Load 'harbour.json'"},
                      TLoadCase{"JSONStream", TSource::JSONStream, "Load a JSON project"}),
    [](const ::testing::TestParamInfo<TLoadCase>& info) { return std::string(info.param.Name); });

// A fresh chart with nothing before the load, so the opened plan is the history's start and not an
// entry.
TEST_F(UndoLoad, OpeningAPlanInAnEmptyChartStartsTheHistoryThereAndAResizeAfterItIsUndoable)
{
    TKyrVexGanttChart chart(nullptr, &UndoTestNow);
    chart.resize(1200, 400);
    chart.Project()->SetNowFunction(&UndoTestNow);
    ASSERT_TRUE(chart.LoadTasksFromJSONFile(JsonFile));
    QUndoStack& stack = chart.UndoHistory().Stack();
    EXPECT_EQ(stack.count(), 0);
    EXPECT_TRUE(stack.isClean());
    EXPECT_FALSE(chart.UndoHistory().Undo()) << "nothing before the opened plan";
    const QByteArray opened = ProjectJson(*chart.Project());

    // The resize is the only entry; its undo gives the opened plan back, and a second undo is
    // refused.
    TKyrVexGanttTask* crane = chart.Project()->GetTaskByTaskName("Crane");
    chart.TaskMover().SizeTaskEndLater(*chart.Timeline()->Items()[chart.GetRowByTask(crane)]);
    ASSERT_EQ(stack.count(), 1);
    ASSERT_TRUE(chart.UndoHistory().Undo());
    EXPECT_EQ(ProjectJson(*chart.Project()), opened);
    EXPECT_FALSE(chart.UndoHistory().Undo());
}

// A missing CSV file throws and a truncated JSON returns false with an error text; neither may
// touch the plan, the rows or the history.
TEST_F(UndoLoad, AFailedLoadChangesNothingAndAddsNothing)
{
    ASSERT_TRUE(Chart.DeleteTask(Chart.Project()->GetTaskByTaskName("Map Site")));
    const QByteArray before = ProjectJson(*Chart.Project());
    const QStringList rowsBefore = RowNames(Chart);

    EXPECT_ANY_THROW(Chart.LoadTasksFromCSVFile(Dir.filePath("missing.csv")));
    EXPECT_EQ(ProjectJson(*Chart.Project()), before);
    QFile broken(Dir.filePath("broken.json"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // A JSON text cut off inside the Tasks array.
    broken.write(R"({"$type": "TKyrVexGanttProject", "ProjectName": "half", "Tasks": [)");
    broken.close();
    QString error;
    EXPECT_FALSE(Chart.LoadTasksFromJSONFile(broken.fileName(), &error));
    EXPECT_FALSE(error.isEmpty());

    EXPECT_EQ(ProjectJson(*Chart.Project()), before);
    EXPECT_EQ(RowNames(Chart), rowsBefore);
    // Only the deletion's entry remains; the failed loads added none.
    EXPECT_EQ(Stack().count(), 1);
    ASSERT_TRUE(History().Undo()) << "the entry before still finds its tasks";
    EXPECT_NE(Chart.Project()->GetTaskByTaskName("Map Site"), nullptr);
}

// The undo of a load checks the tasks against what the load left; any change since makes it
// refuse, report through OnRefused, keep the stack index and change nothing.
TEST_F(UndoLoad, ALoadedPlanChangedElsewhereIsNotOverwrittenByTheUndo)
{
    QStringList refusals;
    History().OnRefused = [&refusals](const QString& message) { refusals << message; };
    ASSERT_TRUE(Chart.LoadTasksFromJSONFile(JsonFile));
    ASSERT_EQ(Stack().index(), 1);

    // What another client's changes do to the tasks, past the chart.
    TKyrVexGanttTask* crane = Chart.Project()->GetTaskByTaskName("Crane");
    // Changed on the task directly, past the chart, so no history entry records it.
    crane->SetProgress(60);
    EXPECT_FALSE(History().Undo());
    EXPECT_EQ(Stack().index(), 1);
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_EQ(refusals.back(),
              "Cannot undo \"Load 'harbour.json'\": 'Crane' was changed elsewhere since. Nothing was changed.");
    crane->SetProgress(0);
    // With the progress put back, the added sub-task is what the next refusal must mention.
    Chart.Project()->GetTaskByTaskName("Deck")->AddSubTask("Rails", {}, UndoTestNow(), 1, gdtWorkDays, 0, nullptr);
    EXPECT_FALSE(History().Undo());
    EXPECT_TRUE(refusals.back().contains("Tasks were added to the plan or moved elsewhere since."))
        << refusals.back().toStdString();
    EXPECT_EQ(Chart.Project()->GetTaskByTaskName("Harbour"), nullptr);
    // The project name is still the loaded one, so the refused undo restored nothing.
    EXPECT_EQ(Chart.Project()->ProjectName(), "Harbour");
}

// The adapter must hear the same calls, in the same order, for the undo and for the redo as it
// heard for the load.
TEST_F(UndoLoad, TheUndoAndRedoOfALoadReachTheAdapterAsTheLoadDid)
{
    ListeningAdapter adapter;
    Chart.SetAdapter(&adapter);
    ASSERT_TRUE(Chart.LoadTasksFromJSONFile(JsonFile));
    // std::exchange takes the recorded calls and empties the list, so each step's calls are
    // compared on their own.
    const QStringList ofLoad = std::exchange(adapter.Calls, {});
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(std::exchange(adapter.Calls, {}), ofLoad);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(adapter.Calls, ofLoad);
    // The adapter is a local, so it is unhooked before it goes out of scope.
    Chart.SetAdapter(nullptr);
}

// The clean state follows the last successful save, JSON or CSV; an undo moves away from it and a
// redo comes back to it.
TEST_F(UndoLoad, AFileSavedMarksTheCleanStateAndAFailedSaveDoesNot)
{
    ASSERT_TRUE(Chart.DeleteTask(Chart.Project()->GetTaskByTaskName("Map Site")));
    EXPECT_FALSE(Stack().isClean());
    ASSERT_TRUE(Chart.SaveTasksToJSONFile(Dir.filePath("saved.json")));
    EXPECT_TRUE(Stack().isClean());
    ASSERT_TRUE(History().Undo());
    EXPECT_FALSE(Stack().isClean());
    ASSERT_TRUE(History().Redo());
    EXPECT_TRUE(Stack().isClean()) << "back at the saved plan";

    ASSERT_TRUE(History().Undo());
    // A failed JSON save returns false and a failed CSV save throws; neither marks the current
    // state clean.
    EXPECT_FALSE(Chart.SaveTasksToJSONFile(Dir.filePath("no folder/saved.json")));
    EXPECT_ANY_THROW(Chart.SaveTasksToCSVFile(Dir.filePath("no folder/saved.csv")));
    EXPECT_FALSE(Stack().isClean());
    // A successful CSV save marks the state after the undo clean.
    Chart.SaveTasksToCSVFile(Dir.filePath("saved.csv"));
    EXPECT_TRUE(Stack().isClean());
}

// The window marks every step clean, since the adapter writes each one to the table at once;
// a load reaches the chart alone, so the table still holds the plan from before it.
TEST(UndoLoadInTheWindow, ALoadLeavesTheCleanStateAtThePlanTheTableHolds)
{
    QTemporaryDir dir;
    TKyrVexMainForm form = TKyrVexMainForm::BuiltIn();
    form.Connection.Database = dir.filePath("tasks.sqlite");
    TKyrVexMainWindow window(form);
    QApplication::processEvents();
    TKyrVexGanttChart& chart = window.Chart();
    QUndoStack& stack = chart.UndoHistory().Stack();
    ASSERT_TRUE(stack.isClean());

    QBuffer file;
    // A one-task CSV read from memory: only a name and a duration of 2d.
    file.setData("WBS;Name;Description;Start;Duration;Dependency;Progress;State\n1;Roof;;;2d;;0;\n");
    file.open(QIODevice::ReadOnly);
    chart.LoadTasksFromCSVStream(file);
    ASSERT_EQ(stack.count(), 1);
    // The load is an entry the table does not hold, so the stack is not clean after it.
    EXPECT_FALSE(stack.isClean());
    EXPECT_EQ(window.UndoAction().text(), "Undo Load CSV tasks");
    window.ContextMenu().adjustSize();
    // A picture of the context menu to look at; only that it saves is checked.
    EXPECT_TRUE(window.ContextMenu().grab().save(QStringLiteral(KYRVEX_TEST_OUTPUT_DIR "/undo_load_menu.png")));
    ASSERT_TRUE(chart.UndoHistory().Undo());
    // Undoing the load returns to the plan the table holds, which is clean; the redo leaves it
    // again.
    EXPECT_TRUE(stack.isClean());
    ASSERT_TRUE(chart.UndoHistory().Redo());
    EXPECT_FALSE(stack.isClean());
}

// Every group's first sub-task waits for the group before: each top-level task taken away
// has links into it from the others, which must all come back.
TEST_F(UndoLoad, AThousandTasksLinkedAcrossTheirGroupsComeBackByteForByte)
{
    {
        // The update object brackets clearing and refilling the plan, and ends at the closing
        // brace.
        const TKyrVexGanttChartUpdate update(Chart);
        Chart.Project()->ClearTasks();
        FillPlan(*Chart.Project(), 100);
    }
    // Clearing the history makes the refilled plan the base, so the resize is the only entry
    // before the load.
    History().Clear();
    Chart.TaskMover().SizeTaskEndLater(ItemOf(Chart.Project()->GetTaskByTaskName("Work 0.0")));
    const QByteArray before = ProjectJson(*Chart.Project());

    // The load replaces every top-level task at once; its undo and redo must give each plan back
    // byte for byte.
    ASSERT_TRUE(Chart.LoadTasksFromJSONFile(JsonFile));
    const QByteArray loaded = ProjectJson(*Chart.Project());
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(ProjectJson(*Chart.Project()), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(ProjectJson(*Chart.Project()), loaded);
    ASSERT_TRUE(History().Undo());
    // Two undos reach index 0: first the load, then the resize of Work 0.0.
    ASSERT_TRUE(History().Undo()) << "the resize before the load finds its task again";
    EXPECT_EQ(Chart.UndoHistory().Stack().index(), 0);
}
