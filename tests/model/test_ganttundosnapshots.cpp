// Task and sub-tree snapshots: what an undo puts back, and the serial that finds a task
// again after it was deleted and restored.
#include "model/ganttproject.h"
#include "model/ganttsubtreesnapshot.h"
#include "model/gantttasksnapshot.h"
#include "projecttesting.h"

#include <gtest/gtest.h>

#include <set>

using enum TKyrVexGanttDurationType;
using enum TKyrVexGanttTaskDependencyType;

namespace {

// The fixture has top-level tasks A to D, with A holding A1 and A2. It uses finish-to-start and
// start-to-start dependencies, and two of them reach into A's sub-tree from outside: B waits for
// A2 and C for A1.
class GanttUndoSnapshotTest : public ::testing::Test
{
protected:
    // 1 A {1.1 A1, 1.2 A2 (FS on 1.1)}, 2 B (FS on 1.2), 3 C (SS on 1.1, FS on 2), 4 D (FS on 3)
    void SetUp() override
    {
        project.SetDefaultStates();
        // Every task is given the same planned start, eight hours into a day; the dependencies
        // then push the later tasks.
        const TDateTime monday = TKyrVexDateTime::EncodeDate(2024, 3, 25) + 8.0 / 24;
        a = project.AddTask("A", {}, monday, 1, gdtWorkDays, 0, nullptr);
        a1 = a->AddSubTask("A1", "first", monday, 2, gdtWorkDays, 10, nullptr);
        a2 = a->AddSubTask("A2", {}, monday, 1, gdtWorkDays, 0, nullptr);
        a2->TaskDependencies().AddDependency(a1, gtdFinishToStart, 0, gdtSeconds);
        b = project.AddTask("B", {}, monday, 3, gdtWorkDays, 0, nullptr);
        b->TaskDependencies().AddDependency(a2, gtdFinishToStart, 1, gdtWorkDays);
        c = project.AddTask("C", {}, monday, 1, gdtWorkDays, 0, nullptr);
        c->TaskDependencies().AddDependency(a1, gtdStartToStart, 2, gdtHours);
        c->TaskDependencies().AddDependency(b, gtdFinishToStart, 0, gdtSeconds);
        d = project.AddTask("D", {}, monday, 1, gdtWorkDays, 0, nullptr);
        d->TaskDependencies().AddDependency(c, gtdFinishToStart, 0, gdtSeconds);
        // Only A1 gets a database key, so key lookups can check that restores and moves keep it.
        a1->SetDBKey("K-A1");
    }

    TKyrVexGanttProject project;
    TKyrVexGanttTask* a = nullptr;
    TKyrVexGanttTask* a1 = nullptr;
    TKyrVexGanttTask* a2 = nullptr;
    TKyrVexGanttTask* b = nullptr;
    TKyrVexGanttTask* c = nullptr;
    TKyrVexGanttTask* d = nullptr;
};

TEST_F(GanttUndoSnapshotTest, EveryTaskOfAProjectHasItsOwnSerial)
{
    std::set<quint64> serials;
    for (const TKyrVexGanttTask* task : project.TasksInDisplayOrder())
        serials.insert(task->Serial());
    // Six tasks give six distinct serials, and none of them is 0, which the lookup treats as no
    // task.
    EXPECT_EQ(serials.size(), 6u);
    EXPECT_FALSE(serials.contains(0));
    EXPECT_EQ(project.GetTaskBySerial(b->Serial()), b);
    EXPECT_EQ(project.GetTaskBySerial(0), nullptr);
    const quint64 gone = a1->Serial();
    // Deleting A takes its sub-tasks with it, so A1's serial no longer resolves.
    ASSERT_TRUE(project.DeleteTask(a));
    EXPECT_EQ(project.GetTaskBySerial(gone), nullptr);
    const quint64 kept = b->Serial();
    // Clearing drops every task, and their serials with them.
    project.ClearTasks();
    EXPECT_EQ(project.GetTaskBySerial(kept), nullptr);
    // A new task never takes a serial handed out before.
    EXPECT_FALSE(serials.contains(project.AddTask("N", {}, 0, 1, gdtWorkDays, 0, nullptr)->Serial()));
}

TEST_F(GanttUndoSnapshotTest, RestoreUndoesEveryKindOfEditOfATaskAndItsCone)
{
    const QStringList before = ProjectDump(project);
    // The snapshot is taken before the edits, so Restore must undo every field changed below,
    // including the appearance and all the dependency changes.
    const TKyrVexGanttTaskSnapshot snapshot(*c);
    c->SetName("C2");
    c->SetDescription("changed");
    c->SetPlannedStart(c->PlannedStart() + 3);
    c->PlannedDuration().SetDuration(gdtHours, 5);
    c->SetProgress(70);
    c->SetTaskStateName("Completed");
    c->SetTaskId("ID-7");
    c->SetTag(42);
    c->SetCost(9.5);
    c->SetIsEventMarker(true);
    c->DataString = "data";
    c->TaskAppearance().SetFillColor(0x123456);
    c->TaskAppearance().SetFontHeight(30);
    c->TaskDependencies().Items(0)->SetDependencyType(gtdFinishToFinish);
    c->TaskDependencies().Items(1)->SetDependsOnTask(a2);
    // This adds a third dependency with no target task, only a text reference, which Restore has
    // to remove.
    c->TaskDependencies().AddDependency(nullptr, gtdFinishToStart, 0, gdtSeconds)->SetDependsOnText("9.9");
    EXPECT_FALSE(snapshot.Matches(*c));
    ASSERT_NE(ProjectDump(project), before);

    snapshot.Restore(*c);

    EXPECT_TRUE(snapshot.Matches(*c));
    EXPECT_EQ(ProjectDump(project), before);
    // The retargeted dependency points at B again, and the successor lists follow: B keeps one
    // successor, and A2's only successor is B once more.
    EXPECT_EQ(c->TaskDependencies().Items(1)->DependsOnTask(), b);
    EXPECT_EQ(b->Successors().size(), 1u);
    EXPECT_TRUE(a2->Successors().size() == 1 && a2->Successors().front()->OwnerTask() == b);
}

TEST_F(GanttUndoSnapshotTest, AMoveWithADownstreamConeComesBackFromTheMovedTaskAlone)
{
    const QStringList before = ProjectDump(project);
    // D sits at the end of the chain A1 -> C -> D, so its start shows whether the whole cone
    // moved.
    const TDateTime coneEnd = d->ScheduledStart();
    const TKyrVexGanttTaskSnapshot snapshot(*a1);
    // Moving A1 by 14 days pushes C, which starts relative to A1's start, and D, which waits for C
    // to finish.
    a1->SetPlannedStart(a1->PlannedStart() + 14);
    ASSERT_GT(d->ScheduledStart(), coneEnd + 13); // the whole cone moved
    ASSERT_NE(ProjectDump(project), before);
    // Only A1 is restored; its dependents are rescheduled from it and land back where they were.
    snapshot.Restore(*a1);
    EXPECT_EQ(ProjectDump(project), before);
}

TEST_F(GanttUndoSnapshotTest, ASnapshotTellsATaskThatWasChangedSince)
{
    const TKyrVexGanttTaskSnapshot snapshot(*b);
    EXPECT_TRUE(snapshot.Matches(*b));
    EXPECT_FALSE(snapshot.Matches(*c)); // another task is never the same one
    // Appearance is part of the comparison, so a changed rounding breaks the match.
    b->TaskAppearance().SetRounding(1);
    EXPECT_FALSE(snapshot.Matches(*b));
}

TEST_F(GanttUndoSnapshotTest, ADeletedSubTreeComesBackAtItsPlaceWithEveryLinkAndItsSerials)
{
    const QStringList before = ProjectDump(project);
    std::vector<quint64> serials;
    for (const TKyrVexGanttTask* task : project.TasksInDisplayOrder())
        serials.push_back(task->Serial());
    const quint64 cSerial = c->Serial();
    const TKyrVexGanttSubTreeSnapshot snapshot(*a);
    // The three tasks are A and its sub-tasks A1 and A2.
    EXPECT_EQ(snapshot.Count(), 3);
    // Outside serials are the tasks outside the sub-tree that depend on it: B waits for A2, and C
    // waits for A1.
    const std::vector<quint64> outside = snapshot.OutsideSerials();
    EXPECT_EQ(std::set<quint64>(outside.begin(), outside.end()), (std::set<quint64>{b->Serial(), c->Serial()}));
    ASSERT_TRUE(project.DeleteTask(a));
    ASSERT_NE(ProjectDump(project), before);

    // Restoring puts A back at its old place and relinks B and C to the restored A2 and A1.
    TKyrVexGanttTask* root = snapshot.Restore(project);

    ASSERT_NE(root, nullptr);
    EXPECT_EQ(ProjectDump(project), before);
    std::vector<quint64> restored;
    for (const TKyrVexGanttTask* task : project.TasksInDisplayOrder())
        restored.push_back(task->Serial());
    // The restored tasks carry their old serials, in the same display order as before.
    EXPECT_EQ(restored, serials);
    TKyrVexGanttTask* restoredC = project.GetTaskBySerial(cSerial);
    ASSERT_NE(restoredC, nullptr);
    // C's first dependency, start to start on A1, now targets the restored A1.
    EXPECT_EQ(restoredC->TaskDependencies().Items(0)->DependsOnTask(), root->SubTasks().Items(0));
    EXPECT_EQ(project.GetTaskByDBKey("K-A1"), root->SubTasks().Items(0));
    // A second restore finds its tasks there already and refuses.
    EXPECT_EQ(snapshot.Restore(project), nullptr);
}

TEST_F(GanttUndoSnapshotTest, ASubTreeWhoseParentIsGoneIsNotRestored)
{
    const TKyrVexGanttSubTreeSnapshot snapshot(*a2);
    ASSERT_TRUE(project.DeleteTask(a));
    // A2's snapshot needs A as its parent, which the delete removed.
    EXPECT_FALSE(snapshot.CanRestore(project));
    EXPECT_EQ(snapshot.Restore(project), nullptr);
}

TEST_F(GanttUndoSnapshotTest, AnIndexPastTheEndOfTheListPutsTheSubTreeLast)
{
    const TKyrVexGanttSubTreeSnapshot snapshot(*d);
    // After D and C are gone only A and B remain at the top level, so D's old index 3 lies past
    // the end.
    ASSERT_TRUE(project.DeleteTask(d));
    ASSERT_TRUE(project.DeleteTask(c));
    TKyrVexGanttTask* root = snapshot.Restore(project);
    ASSERT_NE(root, nullptr);
    // D is appended after A and B, so it becomes "3".
    EXPECT_EQ(root->WBS(), "3");
    EXPECT_EQ(root->TaskDependencies().Items(0)->DependsOnTask(), nullptr); // its target is gone
    // The dependency keeps the WBS its target had, which was C's "3".
    EXPECT_EQ(root->TaskDependencies().Items(0)->DependsOnWBS(), "3");
}

} // namespace

// ---------------------------------------------------------------- moves in the outline

namespace {

// "owner->target" for every linked dependency, sorted: the links, wherever their tasks are.
QStringList SortedLinks(const TKyrVexGanttProject& project)
{
    // Sorting makes the list compare equal whatever order the tasks are displayed in, so a move
    // that only reorders tasks leaves it unchanged.
    QStringList links;
    for (const TKyrVexGanttTask* task : project.TasksInDisplayOrder())
        for (const TKyrVexGanttTaskDependency* dependency : task->TaskDependencies())
            links << task->Name() + "->" + dependency->DependsOnTask()->Name();
    links.sort();
    return links;
}

} // namespace

TEST_F(GanttUndoSnapshotTest, AMovedTaskTakesItsSubTreeKeyAndLinksToItsNewPlace)
{
    struct Case
    {
        const char* task;
        const char* parent; // empty: the top level
        int index;
        QStringList outline;
    };
    // Each case gives the task to move, its new parent, the index among that parent's sub-tasks
    // and the expected outline. Index 99 lies past the end and places A last, while moving A1 to
    // index 1 inside A swaps it with A2.
    const Case cases[] = {
        {"D", "", 0, {"1 D", "2 A", "2.1 A1", "2.2 A2", "3 B", "4 C"}},
        {"A2", "", 1, {"1 A", "1.1 A1", "2 A2", "3 B", "4 C", "5 D"}},
        {"C", "A", 2, {"1 A", "1.1 A1", "1.2 A2", "1.3 C", "2 B", "3 D"}},
        {"A", "", 99, {"1 B", "2 C", "3 D", "4 A", "4.1 A1", "4.2 A2"}},
        {"A1", "A", 1, {"1 A", "1.1 A2", "1.2 A1", "2 B", "3 C", "4 D"}},
        {"B", "D", 0, {"1 A", "1.1 A1", "1.2 A2", "2 C", "3 D", "3.1 B"}},
    };
    for (const Case& test : cases) {
        // Each case starts from a fresh fixture. SetUp also resets a through d, so a1 below names
        // the newly built A1.
        project.ClearTasks();
        SetUp();
        TKyrVexGanttTask* task = project.GetTaskByTaskName(test.task);
        // An empty parent name means the top level.
        TKyrVexGanttTask* parent = *test.parent ? project.GetTaskByTaskName(test.parent) : nullptr;
        const quint64 serial = task->Serial();
        const QStringList links = SortedLinks(project);
        EXPECT_TRUE(task->MoveTo(parent, test.index)) << test.task;
        EXPECT_EQ(DisplayOutline(project), test.outline) << test.task;
        // The task object survives the move, so its serial, A1's key and its new WBS all still
        // find it.
        EXPECT_EQ(project.GetTaskBySerial(serial), task);
        EXPECT_EQ(project.GetTaskByDBKey("K-A1"), a1);
        EXPECT_EQ(project.GetTaskByWBS(task->WBS()), task) << "the WBS lookup follows the move";
        // Moves never add or drop dependencies, wherever the linked tasks end up.
        EXPECT_EQ(SortedLinks(project), links) << test.task;
        // The new parent's span takes in its new sub-task.
        if (parent) {
            EXPECT_LE(parent->ScheduledStart(), task->ScheduledStart()) << test.task;
            EXPECT_GE(parent->ScheduledEnd(), task->ScheduledEnd()) << test.task;
        }
    }
}

TEST_F(GanttUndoSnapshotTest, AMoveThatWouldLinkATaskToItsAncestorIsRefusedAndChangesNothing)
{
    struct Case
    {
        const char* task;
        const char* parent;
        const char* refusal;
    };
    // C depends on A1 (start to start), D on C, C on B.
    const Case cases[] = {
        {"A", "A2", "'A' cannot go below itself."},
        {"A", "A", "'A' cannot go below itself."},
        {"A1", "C", "'A1' cannot go below 'C': a dependency links them."},
        {"D", "C", "'D' cannot go below 'C': a dependency links them."},
        {"A", "C", "'A1' cannot go below 'C': a dependency links them."},
        {"C", "D", "'C' cannot go below 'D': a dependency links them."},
        // D waits for C, which waits for B: below B, D would wait for itself.
        {"D", "B", "'D' cannot go below 'B': its dates depend on it through dependencies."},
    };
    const QStringList before = ProjectDump(project);
    for (const Case& test : cases) {
        TKyrVexGanttTask* task = project.GetTaskByTaskName(test.task);
        TKyrVexGanttTask* parent = project.GetTaskByTaskName(test.parent);
        // MoveRefusal gives the reason as text, MoveTo then refuses, and the project dump stays as
        // it was after every case.
        EXPECT_EQ(task->MoveRefusal(parent), QString::fromUtf8(test.refusal));
        EXPECT_FALSE(task->MoveTo(parent, 0));
        EXPECT_EQ(ProjectDump(project), before);
    }
    // B is already the second top-level task, so a move to that same place is reported as no move.
    EXPECT_FALSE(b->MoveTo(nullptr, 1)) << "already there";
}

TEST_F(GanttUndoSnapshotTest, ACopiedSubTreeGetsNewIdentitiesAndKeepsOnlyTheLinksInsideIt)
{
    a1->SetTaskId("T-1");
    const QStringList before = ProjectDump(project);
    // The copy goes to the top level at index 99, past the end, so it becomes task 5.
    TKyrVexGanttTask* copy = TKyrVexGanttSubTreeSnapshot(*a).RestoreCopy(project, nullptr, 99);
    ASSERT_NE(copy, nullptr);
    // The six original rows come first, and the copy follows them.
    EXPECT_EQ(DisplayOutline(project).mid(6), (QStringList{"5 A", "5.1 A1", "5.2 A2"}));
    EXPECT_EQ(ProjectDump(project).mid(0, 6), before) << "the originals are untouched";
    TKyrVexGanttTask* copyA1 = copy->SubTasks().Items(0);
    TKyrVexGanttTask* copyA2 = copy->SubTasks().Items(1);
    EXPECT_NE(copyA1->Serial(), a1->Serial());
    // Key and task id are cleared on the copy, while content such as the description is kept.
    EXPECT_TRUE(copyA1->DBKey().isEmpty());
    EXPECT_TRUE(copyA1->TaskId().isEmpty()) << "task ids stay unique";
    EXPECT_EQ(copyA1->Description(), "first");
    ASSERT_EQ(copyA2->TaskDependencies().Count(), 1);
    // A2's link to A1 lies inside the copied sub-tree, so it is carried over to point at the
    // copied A1.
    EXPECT_EQ(copyA2->TaskDependencies().Items(0)->DependsOnTask(), copyA1);
    // The kept finish-to-start link with no lag schedules the copied A2 to start when the copied
    // A1 ends.
    EXPECT_EQ(copyA2->ScheduledStart(), copyA1->ScheduledEnd());

    // Alone, A2's link goes outside the copy: it is left out.
    TKyrVexGanttTask* lone = TKyrVexGanttSubTreeSnapshot(*a2).RestoreCopy(project, d, 0);
    ASSERT_NE(lone, nullptr);
    EXPECT_EQ(lone->ParentTask(), d);
    EXPECT_EQ(lone->TaskDependencies().Count(), 0);
}

TEST_F(GanttUndoSnapshotTest, ANewTaskIsAnnouncedOnceAndScheduled)
{
    int added = 0;
    project.OnTaskAdded = [&added](TKyrVexGanttProject*, TKyrVexGanttTask*) { ++added; };
    const TDateTime monday = TKyrVexDateTime::EncodeDate(2024, 3, 25) + 8.0 / 24;
    // The new task is inserted at index 1 of A's sub-tasks, between A1 and A2.
    TKyrVexGanttTask* task = a->SubTasks().InsertNewTask(1, "New", monday, 2, gdtWorkDays);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(task->WBS(), "1.2");
    // A2 shifts down one place to make room.
    EXPECT_EQ(a2->WBS(), "1.3");
    // With no dependencies, the new task starts at the requested moment, and its two work days put
    // its end later.
    EXPECT_EQ(task->ScheduledStart(), monday);
    EXPECT_GT(task->ScheduledEnd(), monday);
}
