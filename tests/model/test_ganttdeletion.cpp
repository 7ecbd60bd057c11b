// Deleting and clearing tasks: announcements, links, brackets, and handlers that
// delete from inside the announcements.
#include "model/ganttproject.h"
#include "projecttesting.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <stdexcept>

using enum TKyrVexGanttDurationType;
using enum TKyrVexGanttTaskDependencyType;

namespace {

// Each fixture starts with the same tree. Handlers record deleted names in announcement order and
// count OnChanged and OnInternalUpdate calls. onDelete lets a test act from inside an
// announcement.
class GanttDeletionTest : public ::testing::Test
{
protected:
    // 1 A {1.1 A1 {1.1.1 A11 {1.1.1.1 A111}}, 1.2 A2}, 2 B, 3 C
    void SetUp() override
    {
        a = project.AddTask("A", {}, 0, 1, gdtWorkDays, 0, nullptr);
        a1 = a->AddSubTask("A1", {}, 0, 1, gdtWorkDays, 0, nullptr);
        a11 = a1->AddSubTask("A11", {}, 0, 1, gdtWorkDays, 0, nullptr);
        a111 = a11->AddSubTask("A111", {}, 0, 1, gdtWorkDays, 0, nullptr);
        a2 = a->AddSubTask("A2", {}, 0, 1, gdtWorkDays, 0, nullptr);
        b = project.AddTask("B", {}, 0, 1, gdtWorkDays, 0, nullptr);
        c = project.AddTask("C", {}, 0, 1, gdtWorkDays, 0, nullptr);
        // The name is recorded before onDelete runs, so a deletion appears in the list even when
        // onDelete then throws.
        project.OnTaskDelete = [this](TKyrVexGanttProject*, TKyrVexGanttTask* task) {
            deleted << task->Name();
            if (onDelete)
                onDelete(task);
        };
        project.OnChanged = [this](TKyrVexGanttProject*) { ++changes; };
        project.OnInternalUpdate = [this](TKyrVexGanttProject*) { ++internalUpdates; };
    }

    // Lines such as "1.2 A2" make a wrong outline readable in the failure message.
    QStringList Names() const { return DisplayOutline(project); }

    TKyrVexGanttProject project;
    TKyrVexGanttTask* a = nullptr;
    TKyrVexGanttTask* a1 = nullptr;
    TKyrVexGanttTask* a11 = nullptr;
    TKyrVexGanttTask* a111 = nullptr;
    TKyrVexGanttTask* a2 = nullptr;
    TKyrVexGanttTask* b = nullptr;
    TKyrVexGanttTask* c = nullptr;
    QStringList deleted;
    std::function<void(TKyrVexGanttTask*)> onDelete;
    int changes = 0;
    int internalUpdates = 0;
};

} // namespace

TEST_F(GanttDeletionTest, EveryTaskOfTheSubTreeIsAnnouncedChildrenFirstInOneBracket)
{
    EXPECT_TRUE(project.DeleteTask(a1));
    // The whole subtree is announced leaves first, with one change and one internal update for all
    // three tasks.
    EXPECT_EQ(deleted, (QStringList{"A111", "A11", "A1"}));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(internalUpdates, 1);
    // A2 moves up to WBS 1.1 once A1 is gone.
    EXPECT_EQ(Names(), (QStringList{"1 A", "1.1 A2", "2 B", "3 C"}));
    EXPECT_EQ(project.GetTaskByTaskName("A11"), nullptr);
    // A null task deletes nothing and returns false.
    EXPECT_FALSE(project.DeleteTask(nullptr));
}

TEST_F(GanttDeletionTest, DependenciesOnTheSubTreeGoAndOutgoingLinksAreUndone)
{
    TKyrVexGanttTaskDependency* intoSubTree = b->TaskDependencies().AddDependency(a11, gtdFinishToStart, 0, gdtSeconds);
    c->TaskDependencies().AddDependency(b, gtdFinishToStart, 0, gdtSeconds);
    // (A111 on C would close the cycle A111 -> C -> B -> A11 -> A111; A2 lies outside it.)
    a111->TaskDependencies().AddDependency(a2, gtdStartToStart, 0, gdtSeconds);
    ASSERT_EQ(a11->Successors().size(), 1u);
    ASSERT_EQ(a2->Successors().size(), 1u);
    (void)intoSubTree;
    EXPECT_TRUE(project.DeleteTask(a1));
    // B's link pointed into the subtree and is removed. C's link to B lies outside it and stays.
    EXPECT_EQ(b->TaskDependencies().Count(), 0);
    EXPECT_EQ(c->TaskDependencies().Count(), 1);
    // A111 is deleted with the subtree, so its link on A2 leaves A2 with no successors. B keeps C
    // as its successor.
    EXPECT_TRUE(a2->Successors().empty());
    EXPECT_EQ(b->Successors().size(), 1u);
}

TEST_F(GanttDeletionTest, SubTaskListDeleteAndClearGoThroughTheSameRules)
{
    b->TaskDependencies().AddDependency(a2, gtdFinishToStart, 0, gdtSeconds);
    // Index 1 among A's children is A2. Deleting it announces it and removes B's link to it.
    EXPECT_TRUE(a->SubTasks().Delete(1));
    EXPECT_EQ(deleted, (QStringList{"A2"}));
    EXPECT_EQ(b->TaskDependencies().Count(), 0);
    // An index past the end deletes nothing and returns false.
    EXPECT_FALSE(a->SubTasks().Delete(5));
    b->TaskDependencies().AddDependency(a111, gtdFinishToStart, 0, gdtSeconds);
    a->SubTasks().Clear();
    EXPECT_EQ(deleted, (QStringList{"A2"})); // clearing announces nothing
    // Clear announces nothing, but it still removes B's link into the deep subtree.
    EXPECT_EQ(b->TaskDependencies().Count(), 0);
    EXPECT_EQ(Names(), (QStringList{"1 A", "2 B", "3 C"}));
}

TEST_F(GanttDeletionTest, ClearTasksEmptiesTheProjectInOneBracket)
{
    b->TaskDependencies().AddDependency(a11, gtdFinishToStart, 0, gdtSeconds);
    a111->TaskDependencies().AddDependency(c, gtdFinishToStart, 0, gdtSeconds);
    // Removes every task with no deletion announcements and a single change notification.
    project.ClearTasks();
    EXPECT_EQ(project.GetTasksCount(), 0);
    EXPECT_TRUE(deleted.isEmpty());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(project.GetTaskByTaskName("A"), nullptr);
    EXPECT_EQ(project.GetTaskByWBS("1"), nullptr);
    // Name and WBS lookups find nothing afterwards, yet WBS lookup can create tasks again,
    // including a parent level.
    EXPECT_NE(project.GetOrCreateTaskByWBS("1.1"), nullptr);
}

TEST_F(GanttDeletionTest, DeletingFromInsideADeletionAnnouncementIsSafe)
{
    // Each handler deletes something else while a deletion is being announced.
    onDelete = [this](TKyrVexGanttTask* task) {
        if (task->Name() == "A11") {
            // Both A1 and A111, which lies inside its subtree, are already being deleted, so the
            // calls return false.
            EXPECT_FALSE(project.DeleteTask(a1));   // already going
            EXPECT_FALSE(project.DeleteTask(a111)); // inside the sub-tree: already going too
            // A and C are queued and deleted after the running deletion. A's remaining child A2 is
            // announced before A, then C, as the expected list below shows.
            EXPECT_TRUE(project.DeleteTask(a));     // an ancestor: runs afterwards
            EXPECT_TRUE(project.DeleteTask(c));
        }
    };
    EXPECT_TRUE(project.DeleteTask(a1));
    EXPECT_EQ(Names(), (QStringList{"1 B"}));
    EXPECT_EQ(deleted, (QStringList{"A111", "A11", "A1", "A2", "A", "C"}));
    // The nested deletions share the outer bracket's single change notification.
    EXPECT_EQ(changes, 1);
}

TEST_F(GanttDeletionTest, ClearingFromInsideADeletionAnnouncementIsSafe)
{
    onDelete = [this](TKyrVexGanttTask*) { project.ClearTasks(); };
    // Clearing from B's announcement still leaves the project empty.
    EXPECT_TRUE(project.DeleteTask(b));
    EXPECT_EQ(project.GetTasksCount(), 0);
}

TEST_F(GanttDeletionTest, DeletingTheChangedTaskFromItsOwnReportIsSafe)
{
    // The setter still runs after the handler returns: the task must outlive it.
    project.OnTaskChanged = [this](TKyrVexGanttProject*, TKyrVexGanttTask* task) { project.DeleteTask(task); };
    a111->SetPlannedStart(45000);
    EXPECT_EQ(project.GetTaskByTaskName("A111"), nullptr);
    EXPECT_EQ(a11->SubTasks().Count(), 0);
    b->SetName("Gone");
    // C moves up to WBS 2 after B's deletion.
    EXPECT_EQ(Names(), (QStringList{"1 A", "1.1 A1", "1.1.1 A11", "1.2 A2", "2 C"}));
    // The parked tasks are freed from the event loop, once no model code runs.
    QCoreApplication::processEvents();
    // The handler is removed first, so renaming C checks that the model still works and does not
    // delete C as well.
    project.OnTaskChanged = nullptr;
    c->SetName("Still fine");
}

TEST_F(GanttDeletionTest, DeletingTheNewTaskFromItsAnnouncementIsSafe)
{
    // Every new task is deleted again from its own announcement.
    project.OnTaskAdded = [this](TKyrVexGanttProject*, TKyrVexGanttTask* task) { project.DeleteTask(task); };
    // Each add call still returns the task pointer, even though the handler has already deleted
    // that task.
    EXPECT_NE(a2->AddNextTask("Next", {}, 1, gdtWorkDays, 0, nullptr), nullptr);
    EXPECT_NE(b->AddDependentTask("Dep", {}, gtdFinishToStart, 1, gdtWorkDays, 0, gdtSeconds, 0, nullptr), nullptr);
    EXPECT_NE(project.AddTask("Added", {}, 0, 1, gdtWorkDays, 0, nullptr), nullptr);
    EXPECT_EQ(project.GetOrCreateTaskByWBS("9"), nullptr); // what it made is gone again
    EXPECT_EQ(Names(), (QStringList{"1 A", "1.1 A1", "1.1.1 A11", "1.1.1.1 A111", "1.2 A2", "2 B", "3 C"}));
    // The dependent task was deleted, so B is left with no successors.
    EXPECT_TRUE(b->Successors().empty());
}

TEST_F(GanttDeletionTest, ClearingFromInsideAChangeReportIsSafe)
{
    // Clearing the whole project while one task's change is being reported.
    project.OnTaskChanged = [this](TKyrVexGanttProject*, TKyrVexGanttTask*) { project.ClearTasks(); };
    a111->SetPlannedStart(45000);
    EXPECT_EQ(project.GetTasksCount(), 0);
    a111->SetName("Detached tasks report nothing");
    // A111 is left without an owning project, so changing it no longer reaches any handler.
    EXPECT_EQ(a111->OwnerProject(), nullptr);
}

TEST_F(GanttDeletionTest, AHandlerThatThrowsStillEndsTheDispatch)
{
    // An adapter's database error leaves through the handler; later deletions must still
    // free their tasks instead of parking them until the project goes.
    project.OnTaskChanged = [this](TKyrVexGanttProject*, TKyrVexGanttTask* task) {
        // The handler runs while a dispatch is in progress, which the check after the throw
        // contrasts with.
        EXPECT_TRUE(project.IsDispatching());
        project.DeleteTask(task);
        throw std::runtime_error("refused by the table");
    };
    EXPECT_THROW(a111->SetPlannedStart(45000), std::runtime_error);
    // The exception ends the dispatch, and the task deleted before the throw is still gone.
    EXPECT_FALSE(project.IsDispatching());
    EXPECT_EQ(project.GetTaskByTaskName("A111"), nullptr);
    QCoreApplication::processEvents(); // the parked task is freed here
    project.OnTaskChanged = nullptr;
    b->SetName("Still fine");
    // With the handler removed, the project keeps working and B's rename shows in the outline.
    EXPECT_EQ(Names(), (QStringList{"1 A", "1.1 A1", "1.1.1 A11", "1.2 A2", "2 Still fine", "3 C"}));
}

TEST_F(GanttDeletionTest, ADeletionWhoseAnnouncementThrowsDoesNotHoldBackLaterDeletions)
{
    // Every deletion announcement throws, starting with C's.
    onDelete = [](TKyrVexGanttTask*) { throw std::runtime_error("refused by the table"); };
    EXPECT_THROW(project.DeleteTask(c), std::runtime_error);
    onDelete = nullptr;
    // B's deletion must complete immediately even though C's announcement failed.
    EXPECT_TRUE(project.DeleteTask(b));
    EXPECT_EQ(project.GetTaskByTaskName("B"), nullptr) << "deleted now, not parked behind the failed one";
}

TEST(GanttLinks, DestroyingAnyPartOfATreeUndoesItsLinks)
{
    // Links in both directions across lists that die in any order.
    auto project = std::make_unique<TKyrVexGanttProject>();
    TKyrVexGanttTask* first = project->AddTask("First", {}, 0, 1, gdtWorkDays, 0, nullptr);
    TKyrVexGanttTask* second = project->AddTask("Second", {}, 0, 1, gdtWorkDays, 0, nullptr);
    TKyrVexGanttTask* child = second->AddSubTask("Child", {}, 0, 1, gdtWorkDays, 0, nullptr);
    first->TaskDependencies().AddDependency(child, gtdFinishToStart, 0, gdtSeconds);
    child->TaskDependencies().AddDependency(first, gtdFinishToStart, 0, gdtSeconds);

    // An editor's copy of a dependency list outlives nothing it points at.
    {
        TKyrVexGanttTaskDependencies copy(first);
        copy.Assign(first->TaskDependencies());
        // The copy registers its own link on Child, so Child counts two successors until the copy
        // is destroyed.
        EXPECT_EQ(child->Successors().size(), 2u);
    }
    EXPECT_EQ(child->Successors().size(), 1u);

    auto standalone = std::make_unique<TKyrVexGanttTaskDependencies>(nullptr);
    standalone->AddDependency(first, gtdFinishToStart, 0, gdtSeconds);
    // Inserting at WBS 1 renumbers First to 2, and the standalone link records that number.
    project->InsertTask("1", "Shifts the numbers", {}, 0, 1, gdtWorkDays, 0, nullptr);
    project.reset(); // the target dies first: the standalone list must not point at it
    // After the project is destroyed, the link loses its task but keeps the WBS it last saw.
    EXPECT_EQ(standalone->First()->DependsOnTask(), nullptr);
    EXPECT_EQ(standalone->First()->DependsOnWBS(), "2");
    standalone.reset();

    // A task list with no project still keeps links consistent.
    TKyrVexGanttTasks loose(static_cast<TKyrVexGanttProject*>(nullptr));
    TKyrVexGanttTask* x = loose.Insert(0);
    TKyrVexGanttTask* y = loose.Insert(1);
    TKyrVexGanttTask* y1 = y->AddSubTask("Y1", {}, 0, 1, gdtWorkDays, 0, nullptr);
    x->TaskDependencies().AddDependency(y1, gtdFinishToStart, 0, gdtSeconds);
    y1->TaskDependencies().AddDependency(x, gtdFinishToStart, 0, gdtSeconds);
    // Deleting Y takes Y1 with it, which removes X's link to Y1 and Y1's registration as X's
    // successor.
    loose.Delete(1);
    EXPECT_EQ(x->TaskDependencies().Count(), 0);
    EXPECT_TRUE(x->Successors().empty());
}
