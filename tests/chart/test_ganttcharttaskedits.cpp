// The chart's outline and clipboard edits: insert, indent, outdent, moves, a row dragged in
// the list, an inline cell edit, copy, cut and paste; each one entry of the undo history
// that puts the plan back exactly and forward again.
#include "charttesting.h"

#include "chart/ganttcharttaskactions.h"
#include "chart/ganttundohistory.h"
#include "list/ganttlistinplaceeditor.h"
#include "model/gantttaskdependency.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using enum TKyrVexGanttDurationType;
using enum TKyrVexGanttTaskDependencyType;

namespace {

// "WBS Name" in display order.
QStringList Outline(TKyrVexGanttProject& project)
{
    // One entry per task, WBS and name separated by a space, e.g. "4.1 D.1".
    QStringList names;
    for (const TKyrVexGanttTask* task : project.TasksInDisplayOrder())
        names << task->WBS() + ' ' + task->Name();
    return names;
}

TKyrVexGanttTask* Named(TKyrVexGanttProject& project, const char* name)
{
    // Returns null once the task is gone, which the delete checks below rely on.
    return project.GetTaskByTaskName(QString::fromUtf8(name));
}

// A (2 days) -> B, C; D with D.1 and D.2; E depends on D.1.
class GanttChartTaskEdits : public ::testing::Test
{
protected:
    // Builds the plan named above, then clears the history so that no setup step is an undoable
    // entry.
    GanttChartTaskEdits()
    {
        TKyrVexGanttProject& project = *Chart->Project();
        project.SetNowFunction(&ChartTestNow);
        // The work-day durations and lags below are counted against this working time.
        project.WorkTime().SetSampleData();
        TKyrVexGanttTask* a = project.AddTask("A", {}, MarchAt(4, 8), 2, gdtWorkDays, 40, nullptr);
        // B follows A finish-to-start with a one-work-day lag and sits beside A at the top level,
        // as the outlines show.
        a->AddDependentTask("B", {}, gtdFinishToStart, 1, gdtWorkDays, 0, gdtSeconds, 0, nullptr);
        project.AddTask("C", {}, MarchAt(5, 8), 1, gdtWorkDays, 0, nullptr);
        TKyrVexGanttTask* d = AddTaskWithTwoSubTasks(project, "D");
        // E's only link is to D.1, the first sub-task of D, a link that crosses from E into D's
        // group.
        project.AddTask("E", {}, MarchAt(4, 8), 1, gdtWorkDays, 0, nullptr)
            ->TaskDependencies()
            .AddDependency(d->SubTasks().Items(0), gtdFinishToStart, 0, gdtSeconds);
        // The views are built before the history is cleared, so each test starts with list and
        // timeline matching the plan.
        Chart->UpdateGanttChart();
        History().Clear();
        // Refusal messages are collected for the checks instead of being shown.
        History().OnRefused = [this](const QString& message) { Refusals << message; };
    }

    TKyrVexGanttProject& Project() { return *Chart->Project(); }
    TKyrVexGanttTask* Task(const char* name) { return Named(Project(), name); }
    TKyrVexGanttUndoHistory& History() { return Chart->UndoHistory(); }
    // Text of the newest entry not undone: the entry just below the stack's current index.
    QString LastEntry() { return History().Stack().text(History().Stack().index() - 1); }

    // The edit is one entry; undo gives back the plan and the views before it, redo the ones
    // after it.
    void ExpectOneEntryBackAndForth(const QString& text)
    {
        // Called after Remember() and exactly one edit; the plan after the edit is kept for the
        // redo check.
        const QStringList after = PlanLines(Project());
        // Exactly one entry more than when Remember() was called.
        ASSERT_EQ(History().Stack().index(), Entries + 1);
        EXPECT_EQ(LastEntry(), text);
        EXPECT_EQ(ColumnTexts(*Chart, 1), ListNames()) << "the list follows the plan";
        EXPECT_EQ(TimelineNames(*Chart), ListNames()) << "the timeline follows the list";
        // Undo must restore the plan recorded by Remember() and bring list and timeline back into
        // line with it.
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(PlanLines(Project()), Start);
        EXPECT_EQ(ColumnTexts(*Chart, 1), ListNames());
        EXPECT_EQ(TimelineNames(*Chart), ListNames());
        // Leaves the edit applied, so the caller continues from the state after the edit.
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(PlanLines(Project()), after);
        EXPECT_EQ(TimelineNames(*Chart), ListNames());
    }

    // Names only, in display order, compared with column 1 of the list and with the timeline's
    // rows.
    QStringList ListNames()
    {
        QStringList names;
        for (const TKyrVexGanttTask* task : Project().TasksInDisplayOrder())
            names << task->Name();
        return names;
    }

    // Records the plan and the stack position that ExpectOneEntryBackAndForth compares against.
    void Remember()
    {
        Start = PlanLines(Project());
        Entries = History().Stack().index();
    }

    // A fresh chart for each test, since gtest constructs the fixture anew for every test.
    std::unique_ptr<TKyrVexGanttChart> Chart = MakeChart();
    QStringList Refusals;
    QStringList Start;
    int Entries = 0;
};

} // namespace

TEST_F(GanttChartTaskEdits, EachOutlineEditIsOneEntryThatUndoesAndRedoes)
{
    struct Case
    {
        const char* text;
        std::function<bool(TKyrVexGanttChart&, TKyrVexGanttProject&)> edit;
        QStringList outline;
    };
    // Each outline is what the edit makes of the setup plan, e.g. indenting C puts it under B, the
    // task above it, as "2.1 C".
    const Case cases[] = {
        {"Indent 'C'", [](auto& chart, auto& p) { return chart.IndentTask(Named(p, "C")); },
         {"1 A", "2 B", "2.1 C", "3 D", "3.1 D.1", "3.2 D.2", "4 E"}},
        {"Outdent 'D.1'", [](auto& chart, auto& p) { return chart.OutdentTask(Named(p, "D.1")); },
         {"1 A", "2 B", "3 C", "4 D", "4.1 D.2", "5 D.1", "6 E"}},
        {"Move 'D' up", [](auto& chart, auto& p) { return chart.MoveTaskUp(Named(p, "D")); },
         {"1 A", "2 B", "3 D", "3.1 D.1", "3.2 D.2", "4 C", "5 E"}},
        {"Move 'D.1' down", [](auto& chart, auto& p) { return chart.MoveTaskDown(Named(p, "D.1")); },
         {"1 A", "2 B", "3 C", "4 D", "4.1 D.2", "4.2 D.1", "5 E"}},
        {"Reorder 'E'", [](auto& chart, auto& p) { return chart.MoveTask(Named(p, "E"), Named(p, "D"), 1); },
         {"1 A", "2 B", "3 C", "4 D", "4.1 D.1", "4.2 E", "4.3 D.2"}},
        {"Insert 'New Task'", [](auto& chart, auto& p) { return chart.InsertTask(Named(p, "D"), 1) != nullptr; },
         {"1 A", "2 B", "3 C", "4 D", "4.1 D.1", "4.2 New Task", "4.3 D.2", "5 E"}},
    };
    // After the back-and-forth check the edit is applied again, so one more undo returns to the
    // setup plan for the next case.
    for (const Case& test : cases) {
        Remember();
        ASSERT_TRUE(test.edit(*Chart, Project())) << test.text;
        EXPECT_EQ(Outline(Project()), test.outline) << test.text;
        ExpectOneEntryBackAndForth(QString::fromUtf8(test.text));
        ASSERT_TRUE(History().Undo());
        // No entry may have been refused along the way.
        EXPECT_TRUE(Refusals.isEmpty()) << Refusals.join('\n').toStdString();
    }
}

TEST_F(GanttChartTaskEdits, ANewTaskStartsWithTheTaskBeforeItAndIsSelected)
{
    // Top level at index 3, right after C, so the new task starts with C.
    TKyrVexGanttTask* task = Chart->InsertTask(nullptr, 3);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->ScheduledStart(), Task("C")->ScheduledStart());
    EXPECT_EQ(Chart->SelectedTask(), task);
    // Under a parent without sub-tasks before it: with the parent.
    TKyrVexGanttTask* first = Chart->InsertTask(Task("D"), 0);
    EXPECT_EQ(first->ScheduledStart(), Task("D")->ScheduledStart());
}

TEST_F(GanttChartTaskEdits, AMoveThatWouldLinkATaskToItsParentIsRefusedWithItsReasonAndRecordsNothing)
{
    // The refused calls below must leave both the plan and the history exactly as they were.
    Remember();
    QString why;
    // B depends on A: B cannot go below A.
    EXPECT_FALSE(Chart->IndentTask(Task("B"), &why));
    EXPECT_EQ(why, "'B' cannot go below 'A': a dependency links them.");
    EXPECT_FALSE(Chart->IndentTask(Task("A"), &why)) << "nothing before the first task";
    EXPECT_FALSE(Chart->OutdentTask(Task("C"), &why)) << "already at the top";
    EXPECT_EQ(PlanLines(Project()), Start);
    // No entry at all, not even an empty one.
    EXPECT_EQ(History().Stack().count(), 0);
}

// Another planner's undo, after a drag of an indented group, undid the earlier indent.
TEST_F(GanttChartTaskEdits, UndoAfterDraggingAnIndentedGroupUndoesTheDragNotTheIndent)
{
    // E goes under D as its third sub-task.
    ASSERT_TRUE(Chart->IndentTask(Task("E")));
    const QStringList indented = Outline(Project());
    ASSERT_EQ(indented.last(), "4.3 E");
    TKyrVexGanttChartTaskList& list = *Chart->TaskList();
    // The list carries a reorder handler; the test calls it directly in place of a mouse drag.
    ASSERT_TRUE(list.OnCustomReorder);
    // D, with E below it now, dragged onto A's row.
    TKyrVexGanttListVirtualNode* d = list.GetVisibleVirtualNodeAt(Chart->GetRowByTask(Task("D")));
    TKyrVexGanttListVirtualNode* a = list.GetVisibleVirtualNodeAt(Chart->GetRowByTask(Task("A")));
    // D dropped on A's row moves D with all three of its sub-tasks to before A.
    list.OnCustomReorder(list, d, a);
    EXPECT_EQ(Outline(Project()), (QStringList{"1 D", "1.1 D.1", "1.2 D.2", "1.3 E", "2 A", "3 B", "4 C"}));
    EXPECT_EQ(LastEntry(), "Reorder 'D'");
    // The first undo reverts only the drag; the second then reverts the indent, putting E back at
    // the top level.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Outline(Project()), indented) << "the drag is undone, the indent stays";
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Outline(Project()).last(), "5 E");
}

// Another planner's undo of a name typed into a list cell deleted the task.
TEST_F(GanttChartTaskEdits, ANameTypedIntoTheListIsTheTasksNameAndUndoPutsTheOldNameBack)
{
    TKyrVexGanttChartTaskList& list = *Chart->TaskList();
    // Column 1 is the name column; it is given a line editor so the cell can be edited in place.
    list.Columns().Items(1)->SetEditorType(TKyrVexGanttListColumnEditorType::tcetEdit);
    TKyrVexGanttTask* c = Task("C");
    TKyrVexGanttListVirtualNode* node = list.GetVisibleVirtualNodeAt(Chart->GetRowByTask(c));
    Remember();
    // Opens the editor on C's name cell; StopEditing then commits the typed text.
    list.EditVirtualNode(*node, 1);
    ASSERT_NE(list.GetInplaceEditor(), nullptr);
    list.GetInplaceEditor()->SetText("Build");
    list.StopEditing();
    EXPECT_EQ(c->Name(), "Build");
    EXPECT_EQ(list.GetVisibleVirtualNodeAt(Chart->GetRowByTask(c))->GetText(1), "Build");
    ExpectOneEntryBackAndForth("Rename 'C' to 'Build'");
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(c->Name(), "C");
    // Still seven tasks, A, B, C, D, D.1, D.2 and E: undoing the rename removed none.
    EXPECT_EQ(Project().TasksInDisplayOrder().size(), 7u);
    EXPECT_EQ(ColumnTexts(*Chart, 1), ListNames());
}

TEST_F(GanttChartTaskEdits, ACopiedGroupIsPastedWithItsInnerLinksAndCutTakesTheTaskAway)
{
    // Copying D copies its two sub-tasks too: three clipboard lines, tab-separated, starting with
    // WBS and name.
    Chart->CopyTasks({Task("D")});
    EXPECT_TRUE(Chart->CanPaste());
    const QStringList clipboard = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(clipboard.size(), 3);
    EXPECT_TRUE(clipboard[1].startsWith("4.1\tD.1\t")) << clipboard[1].toStdString();

    Remember();
    // Pasted after A; only the group's top task is returned, and the group takes position 2.
    const std::vector<TKyrVexGanttTask*> pasted = Chart->PasteTasks(Task("A"));
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(Outline(Project()).mid(1, 3), (QStringList{"2 D", "2.1 D.1", "2.2 D.2"}));
    EXPECT_EQ(Chart->SelectedTask(), pasted.front());
    ExpectOneEntryBackAndForth("Paste 3 tasks");

    // E's link on the original D.1 stays there; the copy links nothing outside it.
    Chart->CopyTasks({Task("E")});
    Remember();
    TKyrVexGanttTask* copy = Chart->PasteTasks(nullptr).front();
    // E's only link points at D.1 outside the copy, so the copy is pasted without links.
    EXPECT_EQ(copy->TaskDependencies().Count(), 0);
    ExpectOneEntryBackAndForth("Paste 'E'");

    Remember();
    // Cutting A removes B's link to A together with A; undoing the cut restores that link.
    EXPECT_EQ(Chart->CutTasks({Task("A")}), 1);
    EXPECT_EQ(Task("B")->TaskDependencies().Count(), 0);
    ExpectOneEntryBackAndForth("Cut 'A'");
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Task("B")->TaskDependencies().Items(0)->DependsOnTask(), Task("A"));
    // What was cut can be pasted (the pasted group is still after A).
    Chart->CutTasks({Task("C")});
    Chart->PasteTasks(Task("A"));
    EXPECT_EQ(Outline(Project()).mid(0, 3), (QStringList{"1 A", "2 C", "3 D"}));
}

TEST_F(GanttChartTaskEdits, TheActionsActOnTheSelectedTaskAndSayWhyAMoveWasRefused)
{
    // The actions work on the chart's selected task and report refused moves through OnRefused.
    TKyrVexGanttChartTaskActions actions(*Chart);
    QStringList refused;
    actions.OnRefused = [&refused](const QString& message) { refused << message; };
    // Finds an action by its visible text; on a miss it records a failure and returns the first
    // action so the test can go on.
    auto action = [&actions](const char* text) {
        for (QAction* a : actions.Actions())
            if (a->text() == QString::fromUtf8(text))
                return a;
        ADD_FAILURE() << text;
        return actions.Actions().front();
    };
    EXPECT_EQ(action("Indent")->shortcut(), QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Right));
    Chart->SelectTask(Task("C"));
    // C is indented under B, the task above it.
    action("Indent")->trigger();
    EXPECT_EQ(Task("C")->ParentTask(), Task("B"));
    Chart->SelectTask(Task("B"));
    // B stays selected; the indent is refused because of its link with A, adding a message and no
    // entry.
    action("Indent")->trigger();
    EXPECT_EQ(refused, QStringList{"'B' cannot go below 'A': a dependency links them."});
    // Inserted under B, which already holds C: two sub-tasks.
    action("Insert Sub-task")->trigger();
    EXPECT_EQ(Task("B")->SubTasks().Count(), 2);
    Chart->SelectTask(Task("E"));
    action("Delete Task")->trigger();
    EXPECT_EQ(Task("E"), nullptr);
    // Three entries: the indent, the inserted sub-task and the deletion; the refused indent
    // recorded none.
    EXPECT_EQ(History().Stack().count(), 3);
}

TEST_F(GanttChartTaskEdits, AProgressDraggedOnABarIsOneEntryAndEscapePutsTheBarBack)
{
    TKyrVexGanttTimeline& timeline = *Chart->Timeline();
    TKyrVexGanttTask* a = Task("A");
    // The bar is looked up each time through A's current row.
    const auto bar = [&] { return timeline.Items()[Chart->GetRowByTask(a)]->GetFirstRect(); };
    (void)Chart->grab();
    const QRectF rect = bar();
    // One pixel above the bar's bottom edge, inside the bottom strip used for dragging progress.
    const int y = int(rect.bottom()) - 1;
    // A point at a share of the bar's width, truncated to whole pixels.
    const auto at = [&](double share) { return QPoint(int(rect.left() + share * rect.width()), y); };
    // Progress as the rounded percentage of the bar's width, e.g. a bar at x 100 and 200 wide with
    // the point at x 270 gives 35.
    const auto progressAt = [&](QPoint point) {
        return int(std::lround((point.x() - rect.left()) / rect.width() * 100));
    };
    Remember();
    // Along the bottom strip, from 20% to 85%: the bar follows, the task only at the release.
    QTest::mousePress(&timeline, Qt::LeftButton, {}, at(0.2));
    QTest::mouseMove(&timeline, at(0.5));
    // While dragging, only the bar item's value follows; the task keeps its 40 until release.
    EXPECT_EQ(timeline.Items()[Chart->GetRowByTask(a)]->DataInteger, progressAt(at(0.5)));
    EXPECT_EQ(a->Progress(), 40);
    QTest::mouseMove(&timeline, at(0.85));
    QTest::mouseRelease(&timeline, Qt::LeftButton, {}, at(0.85));
    EXPECT_EQ(a->Progress(), progressAt(at(0.85)));
    EXPECT_EQ(a->ScheduledStart(), MarchAt(4, 8)) << "the bar did not move";
    // The entry text names the same rounded progress the task received.
    ExpectOneEntryBackAndForth(QStringLiteral("Set 'A' to %1% complete").arg(progressAt(at(0.85))));
    // For a person: the outline after an indent and a paste, with A's new progress.
    ASSERT_TRUE(Chart->IndentTask(Task("C")));
    Chart->CopyTasks({Task("D")});
    ASSERT_FALSE(Chart->PasteTasks(Task("D")).empty());
    EXPECT_TRUE(Chart->grab().save(RenderPath("outline_edits.png")));
    ASSERT_TRUE(History().Undo());
    ASSERT_TRUE(History().Undo());

    // Escape during a drag: nothing changes, the bar shows the task's progress again.
    Remember();
    const int progress = a->Progress();
    QTest::mousePress(&timeline, Qt::LeftButton, {}, at(0.1));
    QTest::mouseMove(&timeline, at(0.3));
    // Escape comes before the release, so the release that follows must not commit anything.
    QTest::keyClick(&timeline, Qt::Key_Escape);
    QTest::mouseRelease(&timeline, Qt::LeftButton, {}, at(0.3));
    EXPECT_EQ(a->Progress(), progress);
    EXPECT_EQ(timeline.Items()[Chart->GetRowByTask(a)]->DataInteger, progress);
    // No entry was added by the cancelled drag.
    EXPECT_EQ(History().Stack().index(), Entries);
}

// Another client's change since (here made on the project directly, as an adapter's re-read
// does) is not overwritten: the entry says why and stays where it is.
TEST_F(GanttChartTaskEdits, AnEntryWhoseTaskWasChangedElsewhereRefusesToUndo)
{
    // One edit, a change made straight on the project afterwards, and a fragment the refusal
    // message must contain.
    struct Case
    {
        const char* text;
        std::function<void(TKyrVexGanttChart&, TKyrVexGanttProject&)> edit;
        std::function<void(TKyrVexGanttProject&)> elsewhere;
        const char* refusal;
    };
    // The cases are not undone between runs: each starts from the plan the previous case left, and
    // the third case's copy of E is the project's last task.
    const Case cases[] = {
        {"Indent 'C'", [](auto& chart, auto& p) { chart.IndentTask(Named(p, "C")); },
         [](auto& p) { Named(p, "C")->MoveTo(nullptr, 0); }, "'C' was moved elsewhere since."},
        {"Insert 'New Task'", [](auto& chart, auto&) { chart.InsertTask(nullptr, 1); },
         [](auto& p) { Named(p, "New Task")->SetName("Kept"); }, "'New Task' was changed elsewhere since."},
        {"Paste 'E'",
         [](auto& chart, auto& p) {
             chart.CopyTasks({Named(p, "E")});
             chart.PasteTasks(Named(p, "E"));
         },
         [](auto& p) { p.Tasks().Last()->SetProgress(90); }, "'E' was changed elsewhere since."},
    };
    for (const Case& test : cases) {
        Refusals.clear();
        test.edit(*Chart, Project());
        ASSERT_EQ(LastEntry(), test.text);
        // Made on the project after the entry, so the entry's task no longer matches what the
        // entry recorded.
        test.elsewhere(Project());
        const QStringList changed = PlanLines(Project());
        const int index = History().Stack().index();
        // Undo fails, leaves the plan and the stack index unchanged, and reports exactly one
        // refusal.
        EXPECT_FALSE(History().Undo()) << test.text;
        EXPECT_EQ(PlanLines(Project()), changed) << test.text;
        EXPECT_EQ(History().Stack().index(), index);
        ASSERT_EQ(Refusals.size(), 1);
        EXPECT_TRUE(Refusals.front().contains(QString::fromUtf8(test.refusal))) << Refusals.front().toStdString();
    }
}
