// The chart's undo history: one entry per edit made through the chart, undo and redo that
// put the plan back exactly, merged key nudges, dialogs, deletions, loads and conflicts.
#include "charttesting.h"

#include "chart/ganttcharttaskmover.h"
#include "chart/gantttaskeditordialog.h"
#include "chart/ganttundohistory.h"
#include "core/datetimeformat.h"
#include "model/gantttaskdependency.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

using enum TKyrVexGanttDurationType;
using enum TKyrVexGanttTaskDependencyType;

namespace {

// A (2 days) -> B -> C, and D with D.1, E (depending on D.1) and D.2.
class GanttChartUndo : public ::testing::Test
{
protected:
    // Builds the plan described above; E, added as a dependant of D.1, ends up inside D as the
    // last test checks.
    GanttChartUndo()
    {
        TKyrVexGanttProject& project = *Chart->Project();
        project.SetNowFunction(&ChartTestNow);
        project.WorkTime().SetSampleData();
        // Two work days with 40 percent progress.
        A = project.AddTask("A", {}, MarchAt(4, 8), 2, gdtWorkDays, 40, nullptr);
        B = A->AddDependentTask("B", {}, gtdFinishToStart, 1, gdtWorkDays, 0, gdtSeconds, 0, nullptr);
        C = B->AddDependentTask("C", {}, gtdFinishToStart, 1, gdtWorkDays, 0, gdtSeconds, 0, nullptr);
        D = AddTaskWithTwoSubTasks(project, "D");
        E = D->SubTasks().Items(0)->AddDependentTask("E", {}, gtdFinishToStart, 1, gdtWorkDays, 0, gdtSeconds, 0,
                                                      nullptr);
        // Views are built before the refusal handler is set, and the history starts empty.
        Chart->UpdateGanttChart();
        Chart->UndoHistory().OnRefused = [this](const QString& message) { Refusals << message; };
    }

    TKyrVexGanttTimelineItem& ItemOf(const TKyrVexGanttTask* task)
    {
        // Looked up through the task's current row each time, since moves and undos can change
        // rows.
        return *Chart->Timeline()->Items()[Chart->GetRowByTask(task)];
    }

    // Selects the bar, then drags it to the right by the given pixels.
    void Drag(const TKyrVexGanttTask* task, int pixels)
    {
        TKyrVexGanttTimeline& timeline = *Chart->Timeline();
        (void)Chart->grab();
        // A click selects the bar; it is painted again before the grip is read.
        QTest::mouseClick(&timeline, Qt::LeftButton, {}, ItemOf(task).GetFirstRect().center().toPoint());
        (void)Chart->grab();
        const QPoint grip = ItemOf(task).GetFirstRect().center().toPoint();
        QTest::mousePress(&timeline, Qt::LeftButton, {}, grip);
        // Four equal steps, e.g. 120 pixels gives moves of 30, 60, 90 and 120 pixels, then the
        // release at the full distance.
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(&timeline, grip + QPoint(step * pixels / 4, 0));
        QTest::mouseRelease(&timeline, Qt::LeftButton, {}, grip + QPoint(pixels, 0));
    }

    QUndoStack& Stack() { return *Chart->UndoStack(); }

    // 1400 by 300 pixels, wide enough for the drags below.
    std::unique_ptr<TKyrVexGanttChart> Chart = MakeChart(1400, 300);
    TKyrVexGanttTask* A = nullptr;
    TKyrVexGanttTask* B = nullptr;
    TKyrVexGanttTask* C = nullptr;
    TKyrVexGanttTask* D = nullptr;
    TKyrVexGanttTask* E = nullptr;
    QStringList Refusals;
};

} // namespace

TEST_F(GanttChartUndo, ABarDraggedIsOneEntryWhoseUndoAndRedoMoveTheWholeConeBackAndForth)
{
    // Shown so the mouse events go to a visible widget.
    Chart->show();
    const QStringList before = PlanLines(*Chart->Project());
    // Moving A also moves B and C, which depend on it.
    Drag(A, 120);
    const QStringList after = PlanLines(*Chart->Project());
    ASSERT_NE(after, before);
    ASSERT_EQ(Stack().count(), 1);
    // The entry names A's new planned start, formatted as dd/mm/yyyy.
    EXPECT_EQ(Stack().text(0),
              "Move 'A' to " + TKyrVexDateTimeFormat::Format("dd/mm/yyyy", A->PlannedStart(), QLocale()));

    EXPECT_TRUE(Chart->UndoHistory().Undo());
    EXPECT_EQ(PlanLines(*Chart->Project()), before);
    // The timeline item of C follows the undo as well.
    EXPECT_EQ(ItemOf(C).StartTime(), C->ScheduledStart()) << "the views follow";
    EXPECT_TRUE(Chart->UndoHistory().Redo());
    EXPECT_EQ(PlanLines(*Chart->Project()), after);
    // Redo reports false when nothing is left to redo.
    EXPECT_FALSE(Chart->UndoHistory().Redo()) << "nothing left to redo";
}

TEST_F(GanttChartUndo, ConsecutiveKeyNudgesOfOneBarAreOneEntryAndASizeIsAnother)
{
    Chart->show();
    const QStringList before = PlanLines(*Chart->Project());
    TKyrVexGanttTimeline& timeline = *Chart->Timeline();
    (void)Chart->grab();
    QTest::mouseClick(&timeline, Qt::LeftButton, {}, ItemOf(A).GetFirstRect().center().toPoint());
    // Focus so the key clicks reach the timeline.
    timeline.setFocus();
    // Three nudges of the same bar, merged into one entry.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&timeline, Qt::Key_Right);
    ASSERT_GT(A->PlannedStart(), MarchAt(4, 8)) << "the keys moved the bar";
    EXPECT_EQ(Stack().count(), 1);
    const QStringList moved = PlanLines(*Chart->Project());
    // Two size steps make a second entry, separate from the nudges.
    Chart->TaskMover().SizeTaskEndLater(ItemOf(A));
    Chart->TaskMover().SizeTaskEndLater(ItemOf(A));
    EXPECT_EQ(Stack().count(), 2) << "the sizes merge with each other, not with the moves";
    EXPECT_TRUE(Stack().text(1).startsWith("Resize 'A' to "));

    Chart->UndoHistory().Undo();
    EXPECT_EQ(PlanLines(*Chart->Project()), moved);
    // Undo goes newest first: the sizes, then the nudges.
    Chart->UndoHistory().Undo();
    EXPECT_EQ(PlanLines(*Chart->Project()), before);
}

TEST_F(GanttChartUndo, ADialogIsOneEntryThatRestoresTheOriginalAndACancelAddsNothing)
{
    const QStringList before = PlanLines(*Chart->Project());
    // Dates first (the duration follows them), then the duration: both are one entry.
    Chart->DefaultTaskEditor = [](TKyrVexCustomGanttChart&, TKyrVexGanttTask& task, bool) {
        task.SetPlannedStart(MarchAt(5, 8));
        task.SetPlannedEnd(MarchAt(8, 17));
        // Set after the dates, so undo must restore the original duration, not one the new dates
        // would give.
        task.PlannedDuration().SetDuration(gdtWorkDays, 5);
        task.SetName("A2");
    };
    Chart->ShowTaskEditor(A);
    ASSERT_EQ(Stack().count(), 1);
    EXPECT_EQ(Stack().text(0), "Edit 'A2'");
    const QStringList edited = PlanLines(*Chart->Project());

    // A dialog left with Cancel has put everything back: the history keeps what it had.
    Chart->DefaultTaskEditor = [](TKyrVexCustomGanttChart&, TKyrVexGanttTask& task, bool) {
        const QString name = task.Name();
        task.SetName("typed");
        task.SetName(name);
    };
    Chart->ShowTaskEditor(B);
    EXPECT_EQ(Stack().count(), 1);
    EXPECT_TRUE(Stack().canUndo());

    Chart->UndoHistory().Undo();
    EXPECT_EQ(PlanLines(*Chart->Project()), before) << "the original duration, not the one the dates made";
    Chart->UndoHistory().Redo();
    EXPECT_EQ(PlanLines(*Chart->Project()), edited);
}

TEST_F(GanttChartUndo, TheTaskEditorsOkIsOneEntryAndItsCancelNone)
{
    const QStringList before = PlanLines(*Chart->Project());
    bool accept = true;
    // The real dialog, driven through its widgets; accept chooses between OK and Cancel.
    Chart->DefaultTaskEditor = [&accept](TKyrVexCustomGanttChart&, TKyrVexGanttTask& task, bool) {
        TKyrVexGanttTaskEditorDialog dialog(task, {});
        auto* name = dialog.findChild<QLineEdit*>("NameEdit");
        name->setText("Renamed");
        QTest::keyClick(name, Qt::Key_Return);
        auto* end = dialog.findChild<QDateEdit*>("EndDateEdit");
        // The end moves seven days later, then the duration is set to four, the value that holds
        // afterwards.
        end->setDate(end->date().addDays(7));
        auto* duration = dialog.findChild<QLineEdit*>("DurationValEdit");
        duration->setText("4");
        QTest::keyClick(duration, Qt::Key_Return);
        if (accept)
            dialog.accept();
        else
            dialog.reject();
    };
    Chart->ShowTaskEditor(A);
    ASSERT_EQ(A->Name(), "Renamed");
    ASSERT_EQ(A->PlannedDuration().Value(), 4);
    ASSERT_EQ(Stack().count(), 1);
    EXPECT_EQ(Stack().text(0), "Edit 'Renamed'");
    // The second run cancels: C keeps its name and no entry is added.
    accept = false;
    Chart->ShowTaskEditor(C);
    EXPECT_EQ(C->Name(), "C");
    EXPECT_EQ(Stack().count(), 1);
    // Undoing the one entry restores the plan from before the dialog.
    Chart->UndoHistory().Undo();
    EXPECT_EQ(PlanLines(*Chart->Project()), before);
}

TEST_F(GanttChartUndo, ADeletedSubTreeComesBackWithItsLinksAndGoesAgainOnRedo)
{
    const QStringList before = PlanLines(*Chart->Project());
    const QStringList rowsBefore = TimelineNames(*Chart);
    // D with D.1, E and D.2 is four tasks, and B a fifth: five deletions in one entry.
    ASSERT_EQ(Chart->DeleteTasks({D, B}), 5);
    const QStringList after = PlanLines(*Chart->Project());
    ASSERT_EQ(Stack().count(), 1);
    EXPECT_EQ(Stack().text(0), "Delete 5 tasks");

    // Undo brings back the tasks, their links and the timeline rows in their old order.
    Chart->UndoHistory().Undo();
    EXPECT_EQ(PlanLines(*Chart->Project()), before);
    EXPECT_EQ(TimelineNames(*Chart), rowsBefore);
    Chart->UndoHistory().Redo();
    EXPECT_EQ(PlanLines(*Chart->Project()), after);
    Chart->UndoHistory().Undo();
    EXPECT_EQ(PlanLines(*Chart->Project()), before);

    // A single task's deletion entry names the task.
    ASSERT_TRUE(Chart->DeleteTask(Chart->Project()->GetTaskByTaskName("C")));
    EXPECT_EQ(Stack().text(Stack().index() - 1), "Delete 'C'");
}

TEST_F(GanttChartUndo, ATaskChangedElsewhereSinceIsNotOverwrittenAndTheStackStays)
{
    Chart->show();
    Drag(A, 120);
    ASSERT_EQ(Stack().index(), 1);
    // What another client's change does to the task, past the chart.
    A->SetDescription("written by someone else");
    // The undo is refused because A was changed after the drag; the entry stays where it is.
    EXPECT_FALSE(Chart->UndoHistory().Undo());
    EXPECT_EQ(Stack().index(), 1);
    EXPECT_EQ(A->Description(), "written by someone else");
    ASSERT_EQ(Refusals.size(), 1);
    EXPECT_TRUE(Refusals.front().startsWith("Cannot undo \"Move 'A' to ")) << Refusals.front().toStdString();
    EXPECT_TRUE(Refusals.front().contains("'A' was changed elsewhere since.")) << Refusals.front().toStdString();

    // A deletion undone while a task depending on it was changed elsewhere is refused too.
    ASSERT_TRUE(Chart->DeleteTask(B));
    C->SetName("C2");
    EXPECT_FALSE(Chart->UndoHistory().Undo());
    EXPECT_EQ(Chart->Project()->GetTaskByTaskName("B"), nullptr);
    EXPECT_TRUE(Refusals.back().contains("'C2' was changed elsewhere since.")) << Refusals.back().toStdString();
}

TEST_F(GanttChartUndo, AnotherProjectStartsAnEmptyHistory)
{
    ASSERT_TRUE(Chart->DeleteTask(C));
    ASSERT_EQ(Stack().count(), 1);
    // A project local to the test; the chart is detached from it before it is destroyed at the end
    // of scope.
    TKyrVexGanttProject other;
    Chart->SetProject(&other);
    EXPECT_EQ(Stack().count(), 0);
    Chart->SetProject(nullptr);
}
TEST_F(GanttChartUndo, ASubTreeWhoseTasksDependOnEachOtherIsDeletedWithoutTouchingAFreedTask)
{
    // E sits below D and depends on its sibling D.1: E may be announced before D.1.
    ASSERT_EQ(E->ParentTask(), D);
    // Deleted straight on the project, not through the chart; the views must lose D, D.1, E and
    // D.2.
    ASSERT_TRUE(Chart->Project()->DeleteTask(D));
    // Only the chain A, B, C is left.
    EXPECT_EQ(TimelineNames(*Chart), (QStringList{"A", "B", "C"}));
}
