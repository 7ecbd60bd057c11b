// Undo and redo as a property: from a plan, a random sequence of the edits the chart
// records, undone to the last one, gives back the plan byte for byte (its JSON save, or the
// table under the database adapter), and redone gives back the edited plan.
#include "../adapters/databasefixture.h"
#include "undotesting.h"
#include "adapters/databaseconnection.h"
#include "adapters/ganttchartdatabaseadapter.h"
#include "app/mainform.h"
#include "app/mainwindow.h"
#include "chart/ganttchart.h"
#include "chart/ganttcharttasklist.h"
#include "chart/ganttcharttaskmover.h"
#include "chart/ganttundohistory.h"
#include "list/ganttlistinplaceeditor.h"
#include "model/ganttproject.h"
#include "model/gantttaskdependency.h"

#include <QApplication>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using enum TKyrVexGanttDurationType;
using enum TKyrVexGanttTaskDependencyType;

namespace {

// Applies random edits of every kind the chart records, through the chart.
class TRandomEditor
{
public:
    // The seed fixes the whole edit sequence, so a failing seed replays the same edits; the chart
    // is held by reference and must outlive the editor.
    TRandomEditor(TKyrVexCustomGanttChart& chart, unsigned seed) : FChart(chart), FRandom(seed) {}

    // Returns what kind of edit was tried.
    QString Edit()
    {
        // Tasks are read again on each call because earlier edits insert, delete and reorder them;
        // an empty plan makes no edit and returns an empty string.
        std::vector<TKyrVexGanttTask*> tasks = FChart.Project()->TasksInDisplayOrder();
        if (tasks.empty())
            return {};
        TKyrVexGanttTask* task = tasks[Pick(int(tasks.size()))];
        TKyrVexGanttChartTaskMover& mover = FChart.TaskMover();
        // Pick(15) gives 0 to 14, and 14 falls to the delete branch; with 20 tasks or fewer
        // Pick(14) gives 0 to 13, so delete is never chosen and the plan cannot shrink below that
        // size through deletes.
        switch (Pick(tasks.size() > 20 ? 15 : 14)) {
        case 0:
            // Only what a drag may move: the chart refuses a locked task or a held start.
            if (!task->Locked() && !TKyrVexGanttChartTaskMover::StartFixed(*task))
                mover.MoveTask(*task, task->ScheduledStart() + Pick(11) - 5);
            return QStringLiteral("move");
        case 1:
            // Between one and three single steps, each one forward or back; the loop stops early
            // once the task is locked or its start is held.
            for (int i = Pick(3) + 1; i > 0 && !task->Locked() && !TKyrVexGanttChartTaskMover::StartFixed(*task); --i)
                mover.MoveTask(*task, task->ScheduledStart() + (Pick(2) ? 1 : -1), true);
            return QStringLiteral("nudge");
        case 2:
            // A task for which GetRowByTask finds no row is skipped, because the sizing calls need
            // its timeline item.
            if (const int row = FChart.GetRowByTask(task); row >= 0) {
                TKyrVexGanttTimelineItem& item = *FChart.Timeline()->Items()[row];
                if (Pick(2))
                    mover.SizeTaskEndLater(item);
                else
                    mover.SizeTaskStartEarlier(item);
            }
            return QStringLiteral("size");
        case 3:
        // Two case labels give chart-dialog edits twice the weight of the other kinds; the lambda
        // copies kind, value and target, so it still works after this call returns.
        case 4: {
            TKyrVexGanttTask* target = tasks[Pick(int(tasks.size()))];
            const int kind = Pick(5);
            const int value = Pick(9) + 1;
            FChart.DefaultTaskEditor = [=](TKyrVexCustomGanttChart&, TKyrVexGanttTask& edited, bool) {
                switch (kind) {
                case 0:
                    edited.SetName(edited.Name() + QStringLiteral("'"));
                    break;
                case 1:
                    // With value 4, for example, the planned end moves by 4 and the duration
                    // becomes 12 hours; in the next branch progress becomes 40 and the description
                    // "note 4".
                    edited.SetPlannedEnd(edited.PlannedEnd() + value);
                    edited.PlannedDuration().SetDuration(gdtHours, value * 3);
                    break;
                case 2:
                    edited.SetProgress(value * 10);
                    edited.SetDescription(QStringLiteral("note %1").arg(value));
                    break;
                case 3:
                    edited.TaskDependencies().AddDependency(target, gtdStartToStart, value, gdtHours);
                    break;
                default:
                    if (edited.TaskDependencies().Count() > 0)
                        edited.TaskDependencies().Delete(0);
                    // Changed() is called even when there was no dependency to delete.
                    edited.Changed();
                    break;
                }
            };
            // ShowTaskEditor runs the DefaultTaskEditor set above, so the change goes through the
            // chart's editor path rather than straight into the model.
            FChart.ShowTaskEditor(task);
            return QStringLiteral("edit");
        }
        case 5:
            // Two times in three the new task goes under the task's parent at the task's index;
            // otherwise it goes under the task itself at that same index.
            FChart.InsertTask(Pick(3) ? task->ParentTask() : task, task->Index());
            return QStringLiteral("insert");
        case 6:
            FChart.IndentTask(task);
            return QStringLiteral("indent");
        case 7:
            FChart.OutdentTask(task);
            return QStringLiteral("outdent");
        case 8:
            if (Pick(2))
                FChart.MoveTaskUp(task);
            else
                FChart.MoveTaskDown(task);
            return QStringLiteral("up or down");
        case 9: {
            // A row dragged onto another one takes its place.
            TKyrVexGanttTask* target = tasks[Pick(int(tasks.size()))];
            FChart.MoveTask(task, target->ParentTask(), target->Index());
            return QStringLiteral("reorder");
        }
        case 10:
            FChart.CopyTasks({task});
            // The paste target is any task, including the one just copied.
            FChart.PasteTasks(tasks[Pick(int(tasks.size()))]);
            return QStringLiteral("paste");
        case 11:
            // Like delete, cut only runs above 20 tasks, but it still reports "cut" when skipped.
            if (tasks.size() > 20)
                FChart.CutTasks({task});
            return QStringLiteral("cut");
        case 12:
            // An empty string means the name cell could not be edited.
            return TypeName(*task) ? QStringLiteral("rename") : QString();
        case 13:
            // The end of a progress drag.
            mover.SetTaskProgress(*task, Pick(101));
            return QStringLiteral("progress");
        default:
            FChart.DeleteTask(task);
            return QStringLiteral("delete");
        }
    }

private:
    // Uniform over 0 to count - 1; count must be at least 1.
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(FRandom); }

    // Types a new name into the task's name cell through the list's own editor.
    bool TypeName(TKyrVexGanttTask& task)
    {
        TKyrVexGanttChartTaskList& list = *FChart.TaskList();
        const int row = FChart.GetRowByTask(&task);
        if (row < 0)
            return false;
        // Column 1 is given a text editor so that EditVirtualNode opens an in-place editor;
        // StopEditing then commits the typed name.
        list.Columns().Items(1)->SetEditorType(TKyrVexGanttListColumnEditorType::tcetEdit);
        list.EditVirtualNode(*list.GetVisibleVirtualNodeAt(row), 1);
        if (!list.GetInplaceEditor())
            return false;
        list.GetInplaceEditor()->SetText(task.Name() + QStringLiteral(" %1").arg(Pick(100)));
        list.StopEditing();
        return true;
    }

    TKyrVexCustomGanttChart& FChart;
    std::mt19937 FRandom;
};

// Where two states part, for a reader of a failure.
std::string FirstDifference(const QByteArray& a, const QByteArray& b)
{
    // at ends at the first differing byte, or at the end of the shorter array.
    qsizetype at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    // Shows up to 160 bytes of each side, starting 80 before the difference; for at = 30 the
    // window starts at 0.
    return (a.mid(std::max<qsizetype>(0, at - 80), 160) + "\n---\n" + b.mid(std::max<qsizetype>(0, at - 80), 160))
        .toStdString();
}

std::string FirstDifference(const QStringList& a, const QStringList& b)
{
    // Lines are compared pairwise over the shorter list; if they all match, only the lengths can
    // differ.
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return (a[i] + "\n---\n" + b[i]).toStdString();
    return "one has more lines";
}

// Applies `count` edits, then checks undo-all and redo-all against the states seen.
template <class State>
void CheckUndoRedo(TKyrVexCustomGanttChart& chart, unsigned seed, int count, State state)
{
    TKyrVexGanttUndoHistory& history = chart.UndoHistory();
    // Clearing first makes undo-all stop at the state read just below, not at whatever earlier
    // setup pushed.
    history.Clear();
    // Any edit the history refuses becomes a test failure, not a silent gap in the undo record.
    history.OnRefused = [](const QString& message) { ADD_FAILURE() << message.toStdString(); };
    const auto start = state();
    TRandomEditor editor(chart, seed);
    for (int i = 0; i < count; ++i)
        editor.Edit();
    const auto end = state();
    ASSERT_NE(end, start) << "the edits changed the plan";
    // Some tries change nothing, so only more than a quarter are required; 200 edits need more
    // than 50 entries.
    ASSERT_GT(history.Stack().count(), count / 4) << "the edits are recorded";
    // Each undo must succeed; an ASSERT inside this void template returns at the first failure.
    while (history.Stack().canUndo())
        ASSERT_TRUE(history.Undo());
    const auto undone = state();
    // EXPECT_TRUE on == rather than EXPECT_EQ, so the message shows only the region around the
    // first difference.
    EXPECT_TRUE(undone == start) << "seed " << seed << ": undo-all gives back the start\n"
                                 << FirstDifference(undone, start);
    while (history.Stack().canRedo())
        ASSERT_TRUE(history.Redo());
    const auto redone = state();
    EXPECT_TRUE(redone == end) << "seed " << seed << ": redo-all gives back the end\n" << FirstDifference(redone, end);
}

// The test parameter is the random seed.
class UndoProperty : public ::testing::TestWithParam<unsigned>
{
};

} // namespace

TEST_P(UndoProperty, TheSampleProjectComesBackByteForByte)
{
    // The fixed clock goes to both the chart and the project, so nothing saved depends on the real
    // time.
    TKyrVexGanttChart chart(nullptr, &UndoTestNow);
    chart.resize(1200, 400);
    chart.Project()->SetNowFunction(&UndoTestNow);
    chart.SetSampleData();
    CheckUndoRedo(chart, GetParam(), 200, [&] { return ProjectJson(*chart.Project()); });
}

TEST_P(UndoProperty, AThousandTaskPlanComesBackByteForByte)
{
    TKyrVexGanttChart chart(nullptr, &UndoTestNow);
    chart.resize(1200, 400);
    chart.Project()->SetNowFunction(&UndoTestNow);
    {
        const TKyrVexGanttChartUpdate update(chart);
        chart.Project()->WorkTime().SetSampleData();
        FillPlan(*chart.Project(), 100);
    }
    ASSERT_EQ(chart.Project()->TasksInDisplayOrder().size(), 1000u);
    CheckUndoRedo(chart, GetParam(), 200, [&] { return ProjectJson(*chart.Project()); });
}

INSTANTIATE_TEST_SUITE_P(Seeds, UndoProperty, ::testing::Values(1u, 2u, 3u, 4u));

namespace {

class UndoPropertyOnEngines : public DatabaseTest
{
protected:
    // Every record but its key, which a table that makes keys gives a restored task anew.
    QStringList Table() const { return TasksTableRows(*connect(), QStringLiteral("Id")); }
};

} // namespace

TEST_P(UndoPropertyOnEngines, AfterUndoAllTheTableIsAsItWasAndAfterRedoAllAsItWasLeft)
{
    TKyrVexMainForm form = TKyrVexMainForm::BuiltIn();
    form.Connection.Database = connectionText();
    TKyrVexMainWindow window(form);
    TKyrVexGanttChart& chart = window.Chart();
    // Added outside the chart's bracket, so that every task gets its record.
    FillPlan(*chart.Project(), 3);
    // Processing events lets the database adapter write its records before the table is read.
    QApplication::processEvents();
    ASSERT_EQ(Table().size(), 33);
    // Both seeds run on the same chart; the second starts from the plan the first left redone,
    // with a freshly cleared history.
    for (unsigned seed : {11u, 12u})
        CheckUndoRedo(chart, seed, 40, [&] {
            // Pending writes are flushed before each read, so the table reflects every undo or
            // redo already done.
            QApplication::processEvents();
            return Table();
        });
}

INSTANTIATE_TEST_SUITE_P(Engines, UndoPropertyOnEngines,
                         ::testing::Values(DatabaseEngine::SQLite, DatabaseEngine::PostgreSQL), engineName);
