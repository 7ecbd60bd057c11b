// The project tree: structure, WBS, lookups, adding, copying and the change reports.
#include "core/datetimeformat.h"
#include "model/ganttproject.h"
#include "projecttesting.h"

#include <gtest/gtest.h>


#include <vector>

using enum TKyrVexGanttDurationType;
using enum TKyrVexGanttTaskDependencyType;

namespace {

// Records what the project tells the chart.
struct Recorder
{
    // Each handler captures this, so a Recorder must stay at one address while the project can
    // still raise events. It is never copied or moved after construction, and Reset assigns into
    // the same object rather than replacing it.
    explicit Recorder(TKyrVexGanttProject& project)
    {
        // The name is read while the task is being announced. The AddedTasks test uses this to
        // check that the fields are already set when OnTaskAdded fires, not filled in afterwards.
        project.OnTaskAdded = [this](TKyrVexGanttProject*, TKyrVexGanttTask* task) {
            added.push_back(task);
            addedNames.push_back(task->Name());
        };
        project.OnTaskChanged = [this](TKyrVexGanttProject*, TKyrVexGanttTask* task) { changed.push_back(task); };
        // Only the name is kept for deletions, not the pointer, so the list can still be read and
        // compared after the report has returned.
        project.OnTaskDelete = [this](TKyrVexGanttProject*, TKyrVexGanttTask* task) {
            deleted.push_back(task->Name());
        };
        project.OnInternalUpdate = [this](TKyrVexGanttProject*) { ++internalUpdates; };
        project.OnChanged = [this](TKyrVexGanttProject*) { ++changes; };
    }
    // Assigning a freshly built, unhooked Recorder clears every vector and counter. The object
    // keeps its address, so the lambdas registered by the public constructor still write into it.
    void Reset() { *this = Recorder(); }

    std::vector<TKyrVexGanttTask*> added;
    std::vector<QString> addedNames;
    std::vector<TKyrVexGanttTask*> changed;
    std::vector<QString> deleted;
    int internalUpdates = 0;
    int changes = 0;

private:
    // Builds a Recorder that hooks nothing. Being private, it is reached only through Reset.
    Recorder() = default;
};

// The helpers create tasks with no start (0), one work day of duration, progress 0 and no state.
// Add puts a task at the top level; Sub appends it under the given parent.
class GanttProjectTest : public ::testing::Test
{
protected:
    TKyrVexGanttTask* Add(const QString& name) { return project.AddTask(name, {}, 0, 1, gdtWorkDays, 0, nullptr); }
    static TKyrVexGanttTask* Sub(TKyrVexGanttTask* parent, const QString& name)
    {
        return parent->AddSubTask(name, {}, 0, 1, gdtWorkDays, 0, nullptr);
    }
    // Gives the whole tree in display order, one "WBS name" string per task, as the expected lists
    // below show.
    QStringList Names() const { return DisplayOutline(project); }

    TKyrVexGanttProject project;
};

} // namespace

// Builds A at 1 and B at 2; under B sit B1 (2.1) and B2 (2.2), and under B2 sits B21 (2.2.1). WBS
// numbers come from the position at each level, joined with dots.
TEST_F(GanttProjectTest, WBSFollowsPositions)
{
    TKyrVexGanttTask* a = Add("A");
    TKyrVexGanttTask* b = Add("B");
    TKyrVexGanttTask* b1 = Sub(b, "B1");
    TKyrVexGanttTask* b2 = Sub(b, "B2");
    TKyrVexGanttTask* b21 = Sub(b2, "B21");
    EXPECT_EQ(a->WBS(), "1");
    EXPECT_EQ(b1->WBS(), "2.1");
    EXPECT_EQ(b21->WBS(), "2.2.1");
    EXPECT_EQ(b21->ParentTask(), b2);
    EXPECT_EQ(b21->OwnerProject(), &project);
    // GetTasksCount counts every level (A, B, B1, B2, B21 = 5). CountSubTasks on B counts all
    // descendants (B1, B2 and B21 = 3), not just direct children.
    EXPECT_EQ(project.GetTasksCount(), 5);
    EXPECT_EQ(b->CountSubTasks(), 3);

    // Inserting at position 1 renumbers later siblings and their sub-trees, and a
    // dependency's text follows its target.
    TKyrVexGanttTaskDependency* dependency = a->TaskDependencies().AddDependency(b, gtdFinishToStart, 0, gdtSeconds);
    // The link is made to B, so its text is B's current WBS.
    EXPECT_EQ(dependency->DependsOnWBS(), "2");
    // New takes position 1, pushing A to 2 and B to 3. B's sub-tree renumbers with it (2.2.1
    // becomes 3.2.1), and the dependency's text becomes "3" without being touched.
    project.InsertTask("1", "New", {}, 0, 1, gdtWorkDays, 0, nullptr);
    EXPECT_EQ(b21->WBS(), "3.2.1");
    EXPECT_EQ(dependency->DependsOnWBS(), "3");

    // Moving B to index 0 gives B=1, New=2 and A=3. B21 follows its parent to 1.2.1.
    b->SetIndex(0);
    EXPECT_EQ(b21->WBS(), "1.2.1");
    EXPECT_EQ(Names(), (QStringList{"1 B", "1.1 B1", "1.2 B2", "1.2.1 B21", "2 New", "3 A"}));
}

// Only the exact canonical text of an existing position matches. This covers no leading zeros, no
// signs or spaces, no empty or trailing parts, and no parts so large they would overflow.
TEST_F(GanttProjectTest, LookupByWBSIsExact)
{
    TKyrVexGanttTask* a = Add("A");
    Sub(a, "A1");
    TKyrVexGanttTask* a2 = Sub(a, "A2");
    Add("B");
    EXPECT_EQ(project.GetTaskByWBS("1.2"), a2);
    EXPECT_EQ(project.GetTaskByWBS("1"), a);
    // "2.1" and "1.9" are well formed but name no task, since B has no children and A has only
    // two. "1.2.1" goes one level below a leaf. The rest are malformed or overflowing.
    const char* misses[] = {"2.1", "1.9", "01.2", "1.2.", "", ".", "1..2", "x", "-1", "1.-2", "0", "+1", " 1",
                            "1.2 ", "99999999999999999999999999999999", "1.99999999999999999999999999999", "1.2.1"};
    for (const char* text : misses)
        EXPECT_EQ(project.GetTaskByWBS(QString::fromLatin1(text)), nullptr) << text;
    // A WBS of a million parts is read once and answers nil.
    QString longText = "1";
    // The text has a million and one parts, far deeper than the two-level tree, so the lookup must
    // fail rather than find a task.
    for (int i = 0; i < 1000000; ++i)
        longText += ".1";
    EXPECT_EQ(project.GetTaskByWBS(longText), nullptr);
}

// On an empty project, asking for "3.2" creates top-level tasks 1, 2 and 3 and then 3.1 and 3.2.
// That is five tasks, each announced through OnTaskAdded.
TEST_F(GanttProjectTest, GetOrCreateBuildsMissingLevelsAndAnnouncesEach)
{
    Recorder recorder(project);
    TKyrVexGanttTask* task = project.GetOrCreateTaskByWBS("3.2");
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->WBS(), "3.2");
    EXPECT_EQ(project.Tasks().Count(), 3);
    EXPECT_EQ(project.Tasks().Items(2)->SubTasks().Count(), 2);
    EXPECT_EQ(recorder.added.size(), 5u);
    // The returned task gets a duration type of seconds. The second call finds the same task and
    // creates nothing more.
    EXPECT_EQ(task->PlannedDuration().DurationType(), gdtSeconds);
    EXPECT_EQ(project.GetOrCreateTaskByWBS("3.2"), task);
}

// Every text here is rejected before anything is built. No task exists afterwards and no
// OnTaskAdded fired.
TEST_F(GanttProjectTest, GetOrCreateRefusesHugeOrMalformedTexts)
{
    Recorder recorder(project);
    const char* refused[] = {"999999999", "1.999999999", "0.1", "", "abc", "10001", "99999999999999999999999"};
    for (const char* text : refused)
        EXPECT_EQ(project.GetOrCreateTaskByWBS(QString::fromLatin1(text)), nullptr) << text;
    EXPECT_EQ(project.GetTasksCount(), 0);
    EXPECT_TRUE(recorder.added.empty());

    QString deep = "1";
    // The loop appends MaxWBSDepth parts after the leading "1", one level beyond the limit, so the
    // request is refused as a whole.
    for (int i = 0; i < TKyrVexGanttProject::MaxWBSDepth; ++i)
        deep += ".1";
    EXPECT_EQ(project.GetOrCreateTaskByWBS(deep), nullptr);
    EXPECT_EQ(project.GetTasksCount(), 0);

    // A text with a leading zero is made valid but fails the final check: nil, duration untouched.
    TKyrVexGanttTask* created = nullptr;
    EXPECT_EQ(project.GetOrCreateTaskByWBS("01"), nullptr);
    created = project.Tasks().First();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->PlannedDuration().DurationType(), gdtWorkDays);
}

// The Recorder is attached only after the setup tasks exist, so only the insertion itself is
// recorded.
TEST_F(GanttProjectTest, InsertTaskAtAnExistingPositionIsAnnounced)
{
    TKyrVexGanttTask* a = Add("A");
    Sub(a, "A1");
    Recorder recorder(project);
    // Inserting at an occupied "1.1" puts the new task there and pushes A1 to 1.2.
    TKyrVexGanttTask* inserted = project.InsertTask("1.1", "Inserted", {}, 0, 1, gdtWorkDays, 0, nullptr);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->WBS(), "1.1");
    ASSERT_EQ(recorder.added.size(), 1u);
    EXPECT_EQ(recorder.added.front(), inserted);
    EXPECT_EQ(recorder.addedNames.front(), "Inserted");

    // Beyond the list: appended below the walked-to parent; first part beyond: a new top-level task.
    EXPECT_EQ(project.InsertTask("1.7", "Tail", {}, 0, 1, gdtWorkDays, 0, nullptr)->WBS(), "1.3");
    EXPECT_EQ(project.InsertTask("5", "Top", {}, 0, 1, gdtWorkDays, 0, nullptr)->WBS(), "2");
    EXPECT_EQ(project.InsertTask("junk", "Junk", {}, 0, 1, gdtWorkDays, 0, nullptr)->WBS(), "3");
    EXPECT_EQ(recorder.added.size(), 4u);
}

// Names, task ids and database keys may repeat, and each lookup returns the earliest match in
// display order (parents before their sub-tasks, then later siblings).
TEST_F(GanttProjectTest, KeyLookupsReturnTheFirstInDisplayOrder)
{
    TKyrVexGanttTask* a = Add("Same");
    TKyrVexGanttTask* a1 = Sub(a, "Child");
    TKyrVexGanttTask* b = Add("Same");
    EXPECT_EQ(project.GetTaskByTaskName("Same"), a);
    EXPECT_EQ(project.GetTaskByTaskName("same"), nullptr); // case-sensitive
    // Unset task ids compare equal to an empty id, so the first task in the tree, A, matches "".
    EXPECT_EQ(project.GetTaskByTaskId(""), a);

    a1->SetTaskId("X");
    b->SetTaskId("X");
    b->SetDBKey("17");
    // Both a1 (1.1) and b (2) carry "X". a1 comes first in display order.
    EXPECT_EQ(project.GetTaskByTaskId("X"), a1);
    EXPECT_EQ(project.GetTaskByDBKey("17"), b);
    // Only b has a database key, so an empty key matches A, the first task.
    EXPECT_EQ(project.GetTaskByDBKey(""), a);

    // Key changes, moves, insertions and deletions keep the answers right.
    a->SetName("Renamed");
    EXPECT_EQ(project.GetTaskByTaskName("Same"), b);
    // The inserted task takes position 1 and is now the first "Same" in display order.
    TKyrVexGanttTask* early = project.InsertTask("1", "Same", {}, 0, 1, gdtWorkDays, 0, nullptr);
    EXPECT_EQ(project.GetTaskByTaskName("Same"), early);
    // Moving b to the front puts it ahead of early and of a1, so b answers both the name and "X".
    b->SetIndex(0);
    EXPECT_EQ(project.GetTaskByTaskName("Same"), b);
    EXPECT_EQ(project.GetTaskByTaskId("X"), b);
    // After b is deleted, "X" falls back to a1 and the key "17" no longer matches anything.
    EXPECT_TRUE(project.DeleteTask(b));
    EXPECT_EQ(project.GetTaskByTaskId("X"), a1);
    EXPECT_EQ(project.GetTaskByDBKey("17"), nullptr);
    // Deleting by id removes a1, the only holder of "X" left. The second attempt finds nothing and
    // returns false.
    EXPECT_TRUE(project.DeleteTaskByTaskId("X"));
    EXPECT_EQ(project.GetTaskByTaskId("X"), nullptr);
    EXPECT_FALSE(project.DeleteTaskByTaskId("X"));
}

// The second argument skips sub-trees: with true, only siblings at the same level are visited.
TEST_F(GanttProjectTest, NeighboursInDisplayOrder)
{
    EXPECT_EQ(project.GetNextTask(nullptr, false), nullptr);
    EXPECT_EQ(project.GetPreviousTask(nullptr, false), nullptr);
    TKyrVexGanttTask* a = Add("A");
    TKyrVexGanttTask* a1 = Sub(a, "A1");
    TKyrVexGanttTask* a2 = Sub(a, "A2");
    TKyrVexGanttTask* b = Add("B");
    // With nullptr as the start, the next task is the first one in display order.
    EXPECT_EQ(project.GetNextTask(nullptr, false), a);
    EXPECT_EQ(project.GetNextTask(a, false), a1);
    EXPECT_EQ(project.GetNextTask(a, true), b);
    // From the last child A2, the next task in display order leaves the sub-tree and reaches B.
    // Among siblings only, A2 has no next one and gives nullptr.
    EXPECT_EQ(project.GetNextTask(a2, false), b);
    EXPECT_EQ(project.GetNextTask(a2, true), nullptr);
    // At the end of the tree the last task returns itself, with or without skipping sub-trees.
    EXPECT_EQ(project.GetNextTask(b, false), b);
    EXPECT_EQ(project.GetNextTask(b, true), b);
    // With nullptr as the start, the previous task is the last one in display order, B.
    EXPECT_EQ(project.GetPreviousTask(nullptr, false), b);
    // Without skipping, B's predecessor is the deepest last task of A's sub-tree, A2. Among
    // siblings only, it is A.
    EXPECT_EQ(project.GetPreviousTask(b, false), a2);
    EXPECT_EQ(project.GetPreviousTask(b, true), a);
    // A1's predecessor in display order is its parent. As the first sibling it has none at its own
    // level.
    EXPECT_EQ(project.GetPreviousTask(a1, false), a);
    EXPECT_EQ(project.GetPreviousTask(a1, true), nullptr);
    // At the start of the tree the first task returns itself.
    EXPECT_EQ(project.GetPreviousTask(a, false), a);
    // A task held by a list with no project is not in this tree. Both directions then answer the
    // first task, A.
    TKyrVexGanttTasks foreign(static_cast<TKyrVexGanttProject*>(nullptr));
    TKyrVexGanttTask* stranger = foreign.Insert(0);
    EXPECT_EQ(project.GetPreviousTask(stranger, false), a);
    EXPECT_EQ(project.GetNextTask(stranger, false), a);
}

// The Recorder starts after the setup, so only the edits below are recorded.
TEST_F(GanttProjectTest, SetterReportsFollowTheProtocol)
{
    TKyrVexGanttTask* a = Add("A");
    TKyrVexGanttTask* a1 = Sub(a, "A1");
    Recorder recorder(project);

    // A name change is reported once through OnTaskChanged for the edited sub-task.
    a1->SetName("Renamed");
    ASSERT_EQ(recorder.changed.size(), 1u);
    EXPECT_EQ(recorder.changed.front(), a1);

    // Progress is clamped and only repaints.
    recorder.Reset();
    // 150 is stored as 100 and -5 as 0. Each call raises only OnChanged, so two changes and no
    // task change report.
    a1->SetProgress(150);
    EXPECT_EQ(a1->Progress(), 100);
    a1->SetProgress(-5);
    EXPECT_EQ(a1->Progress(), 0);
    EXPECT_TRUE(recorder.changed.empty());
    EXPECT_EQ(recorder.changes, 2);

    // Equal values report nothing.
    recorder.Reset();
    // Each value equals the stored one: the name was just set, the start was 0 from creation and
    // the description was empty. Nothing is raised.
    a1->SetName("Renamed");
    a1->SetPlannedStart(0);
    a1->SetDescription({});
    EXPECT_TRUE(recorder.changed.empty());
    EXPECT_EQ(recorder.changes, 0);
}

// Inside BeginUpdate/EndUpdate, planned-start changes are held back and settled once at the end.
TEST_F(GanttProjectTest, UpdateBracketCollapsesTimeChanges)
{
    TKyrVexGanttTask* a = Add("A");
    Recorder recorder(project);
    project.BeginUpdate();
    // Ten start changes inside the bracket produce no OnTaskChanged.
    for (int i = 1; i <= 10; ++i)
        a->SetPlannedStart(45000 + i);
    EXPECT_TRUE(recorder.changed.empty());
    // A name change is still reported at once, even inside the bracket.
    a->SetName("Still reported");
    EXPECT_EQ(recorder.changed.size(), 1u);
    EXPECT_EQ(recorder.internalUpdates, 0);
    // Closing the bracket raises one internal update and one change, however many edits it held.
    project.EndUpdate();
    EXPECT_EQ(recorder.internalUpdates, 1);
    EXPECT_EQ(recorder.changes, 1);
    // An unbalanced EndUpdate is harmless.
    project.EndUpdate();
    // The extra EndUpdate does not drive the counter below zero.
    EXPECT_EQ(project.UpdateCount(), 0);
}

// A11 sits two levels below the top. Its start change still reaches the project's OnTaskChanged,
// once.
TEST_F(GanttProjectTest, SubTaskEditsReachAProjectWithoutOwner)
{
    TKyrVexGanttTask* a = Add("A");
    TKyrVexGanttTask* a1 = Sub(a, "A1");
    TKyrVexGanttTask* a11 = Sub(a1, "A11");
    Recorder recorder(project);
    a11->SetPlannedStart(45400);
    ASSERT_EQ(recorder.changed.size(), 1u);
    EXPECT_EQ(recorder.changed.front(), a11);
    // While the project is being read, nothing climbs and nothing is recalculated.
    recorder.Reset();
    // Between BeginLoad and EndLoad, edits raise no task report. EndLoad then raises a single
    // OnChanged.
    project.BeginLoad();
    a11->SetName("Loaded");
    EXPECT_TRUE(recorder.changed.empty());
    project.EndLoad();
    EXPECT_EQ(recorder.changes, 1);
}

// B depends on A, so its start is decided by the dependency. The value set is kept as given, but
// no change is reported until the next recalculation.
TEST_F(GanttProjectTest, PlannedStartOfATaskWithDependenciesIsOnlyStored)
{
    TKyrVexGanttTask* a = Add("A");
    TKyrVexGanttTask* b = Add("B");
    b->TaskDependencies().AddDependency(a, gtdFinishToStart, 0, gdtSeconds);
    Recorder recorder(project);
    b->SetPlannedStart(45500);
    EXPECT_EQ(b->PlannedStart(), 45500);
    EXPECT_TRUE(recorder.changed.empty());
}

// The three helper calls each announce exactly one task, in call order, and with its name already
// set.
TEST_F(GanttProjectTest, AddedTasksAreAnnouncedOnceWithTheirFields)
{
    TKyrVexGanttTask* a = Add("A");
    Recorder recorder(project);
    TKyrVexGanttTask* same = a->AddNextTaskSameStartDate("Same start", {}, 2, gdtHours, 0, nullptr);
    TKyrVexGanttTask* dependent = a->AddDependentTask("Dependent", {}, gtdStartToStart, 1, gdtWorkDays, 2, gdtHours,
                                                      0, nullptr);
    TKyrVexGanttTask* marker = a->AddNextEventMarker("Marker", {}, nullptr);
    ASSERT_EQ(recorder.added.size(), 3u);
    EXPECT_EQ(recorder.added, (std::vector<TKyrVexGanttTask*>{same, dependent, marker}));
    EXPECT_EQ(recorder.addedNames, (std::vector<QString>{"Same start", "Dependent", "Marker"}));
    // No change of a task is reported before the task itself.
    EXPECT_TRUE(recorder.changed.empty());

    // AddDependentTask links the new task back to A with the given type, a delay of 2 and the
    // delay unit of hours.
    ASSERT_EQ(dependent->TaskDependencies().Count(), 1);
    const TKyrVexGanttTaskDependency* dependency = dependent->TaskDependencies().First();
    EXPECT_EQ(dependency->DependsOnTask(), a);
    EXPECT_EQ(dependency->DependsOnWBS(), "1");
    EXPECT_EQ(dependency->DependencyType(), gtdStartToStart);
    EXPECT_EQ(dependency->Delay().Value(), 2);
    EXPECT_EQ(dependency->Delay().DurationType(), gdtHours);
    // An event marker is made with a one-second duration whatever the caller passes.
    EXPECT_TRUE(marker->IsEventMarker());
    EXPECT_EQ(marker->PlannedDuration().DurationType(), gdtSeconds);
    EXPECT_EQ(marker->PlannedDuration().Value(), 1);

    // A task with neither parent nor project creates nothing.
    TKyrVexGanttTasks loose(static_cast<TKyrVexGanttProject*>(nullptr));
    EXPECT_EQ(loose.Insert(0)->AddNextTask("X", {}, 1, gdtWorkDays, 0, nullptr), nullptr);
    EXPECT_EQ(loose.Count(), 1);
}

// A parent's cost is the sum over its sub-tasks: 10 + 5.5 = 15.5. The 100 set on A itself is
// ignored.
TEST_F(GanttProjectTest, ParentLockAndCostComeFromTheSubTasks)
{
    TKyrVexGanttTask* a = Add("A");
    TKyrVexGanttTask* a1 = Sub(a, "A1");
    TKyrVexGanttTask* a2 = Sub(a, "A2");
    a1->SetCost(10);
    a2->SetCost(5.5);
    a->SetCost(100);
    EXPECT_DOUBLE_EQ(a->Cost(), 15.5);
    // Locking a parent locks its sub-tasks. The parent then reads as locked because all of them
    // are.
    a->SetLocked(true);
    EXPECT_TRUE(a1->Locked());
    EXPECT_TRUE(a->Locked());
    // Unlocking one sub-task is enough to make the parent read as unlocked.
    a2->SetLocked(false);
    EXPECT_FALSE(a->Locked());
    // Once the last sub-task is gone the parent answers its own flag again.
    a->SetLocked(true);
    project.DeleteTask(a1);
    project.DeleteTask(a2);
    EXPECT_FALSE(a->Locked());
}

// A task can never end up linked to itself, whether through AddDependency, a WBS text, a target
// change or a copy.
TEST_F(GanttProjectTest, SelfReferencesAreRefusedOnEveryPath)
{
    TKyrVexGanttTask* a = Add("A");
    TKyrVexGanttTask* b = Add("B");
    // The link to A itself is refused. The dependency keeps A's WBS "1" as text but has no target.
    TKyrVexGanttTaskDependency* viaAdd = a->TaskDependencies().AddDependency(a, gtdFinishToStart, 0, gdtSeconds);
    EXPECT_EQ(viaAdd->DependsOnTask(), nullptr);
    EXPECT_EQ(viaAdd->DependsOnWBS(), "1");

    TKyrVexGanttTaskDependency* viaText = a->TaskDependencies().AddDependency(b, gtdFinishToStart, 0, gdtSeconds);
    // Retargeting by text to A's own WBS drops the link to B, so B loses A as a successor, and
    // keeps "1" as text only.
    viaText->SetDependsOnWBS("1");
    EXPECT_EQ(viaText->DependsOnTask(), nullptr);
    EXPECT_EQ(viaText->DependsOnWBS(), "1");
    EXPECT_TRUE(b->Successors().empty());

    // Linking to B works. The later attempt to link to A itself is ignored and leaves B as the
    // target.
    viaText->SetDependsOnTask(b);
    viaText->SetDependsOnTask(a);
    EXPECT_EQ(viaText->DependsOnTask(), b);

    // Copying dependencies onto their own target does not make a self-reference either.
    b->SetTaskDependencies(a->TaskDependencies());
    for (const TKyrVexGanttTaskDependency* dependency : b->TaskDependencies())
        EXPECT_NE(dependency->DependsOnTask(), b);
}

// A linked dependency holds no text of its own: it reads its target's WBS. Unlinking it
// keeps the text that was asked for.
TEST_F(GanttProjectTest, DependencyTextFollowsItsTargetAndOutlivesTheLink)
{
    TKyrVexGanttTask* a = Add("A");
    TKyrVexGanttTask* b = Add("B");
    TKyrVexGanttTask* c = Add("C");
    // The linked dependency reads B's current WBS. After B moves to index 0, the text changes from
    // "2" to "1" without being set.
    TKyrVexGanttTaskDependency* onB = c->TaskDependencies().AddDependency(b, gtdFinishToStart, 0, gdtSeconds);
    EXPECT_EQ(onB->DependsOnWBS(), "2");
    b->SetIndex(0); // B moves to the front
    EXPECT_EQ(onB->DependsOnWBS(), "1");

    // Copying an unlinked dependency over a linked one takes the copied text.
    TKyrVexGanttTaskDependencies unlinked;
    unlinked.Add()->SetDependsOnText("9.9");
    TKyrVexGanttTaskDependency* copy = c->TaskDependencies().AddDependency(a, gtdFinishToStart, 0, gdtSeconds);
    // Assign drops the link to A, takes the source's text and removes C from A's successors.
    copy->Assign(*unlinked.Items(0));
    EXPECT_EQ(copy->DependsOnTask(), nullptr);
    EXPECT_EQ(copy->DependsOnWBS(), "9.9");
    EXPECT_TRUE(a->Successors().empty());

    // Unlinking on purpose empties the text; keeping a text unlinks and keeps that text.
    TKyrVexGanttTaskDependency* cleared = c->TaskDependencies().AddDependency(a, gtdFinishToStart, 0, gdtSeconds);
    // Clearing the target on purpose leaves no text at all.
    cleared->SetDependsOnTask(nullptr);
    EXPECT_EQ(cleared->DependsOnWBS(), "");
    // Setting a text on a linked dependency unlinks it and stores the given text. B then has no
    // successors left.
    onB->SetDependsOnText("7");
    EXPECT_EQ(onB->DependsOnWBS(), "7");
    EXPECT_TRUE(b->Successors().empty());
}

// The source lives on the heap so it can be freed midway. Pointers left in the copies that still
// lead into the source would then be caught.
TEST_F(GanttProjectTest, AssignMapsDependenciesOntoTheCopies)
{
    auto source = std::make_unique<TKyrVexGanttProject>();
    // SetDefaultStates gives the source the "Review" state (among others) that the first sub-task
    // is created with.
    source->SetDefaultStates();
    source->SetProjectName("Source");
    TKyrVexGanttTask* outside = source->AddTask("Outside", {}, 0, 1, gdtWorkDays, 0, nullptr);
    TKyrVexGanttTask* parent = source->AddTask("Parent", {}, 0, 1, gdtWorkDays, 0, nullptr);
    TKyrVexGanttTask* first = parent->AddSubTask("First", {}, 45000, 2, gdtHours, 30,
                                                 source->States().GetStateByName("Review"));
    TKyrVexGanttTask* second = parent->AddSubTask("Second", {}, 0, 1, gdtWorkDays, 0, nullptr);
    // Second gets one link inside Parent's sub-tree (to First) and one outside it (to Outside).
    second->TaskDependencies().AddDependency(first, gtdFinishToStart, 1, gdtHours);
    second->TaskDependencies().AddDependency(outside, gtdStartToStart, 0, gdtSeconds);

    // A task copy: the dependency inside the copied sub-tree follows the copy; the one
    // outside keeps its text and no target.
    TKyrVexGanttTask* copy = project.AddTask("Copy", {}, 0, 1, gdtWorkDays, 0, nullptr);
    // Copying Parent brings its name, its sub-tasks and their fields into the task "Copy".
    copy->Assign(*parent);
    ASSERT_EQ(copy->SubTasks().Count(), 2);
    TKyrVexGanttTask* copiedFirst = copy->SubTasks().Items(0);
    TKyrVexGanttTask* copiedSecond = copy->SubTasks().Items(1);
    EXPECT_EQ(copy->Name(), "Parent");
    EXPECT_EQ(copiedFirst->Progress(), 30);
    EXPECT_EQ(copiedFirst->TaskStateName(), "Review");
    // The link inside the copied sub-tree is remapped to the copy of First.
    EXPECT_EQ(copiedSecond->TaskDependencies().Items(0)->DependsOnTask(), copiedFirst);
    // The link to Outside points outside the copy, so it keeps only Outside's source WBS "1" as
    // text.
    EXPECT_EQ(copiedSecond->TaskDependencies().Items(1)->DependsOnTask(), nullptr);
    EXPECT_EQ(copiedSecond->TaskDependencies().Items(1)->DependsOnWBS(), "1");
    // Name lookups in this project already see the copied sub-tasks.
    EXPECT_EQ(project.GetTaskByTaskName("First"), copiedFirst);

    // A project copy maps across the whole tree.
    TKyrVexGanttProject whole;
    // A whole-project copy takes the name, the five default states and the tree. Links are
    // remapped to the copies at the same WBS.
    whole.Assign(*source);
    source.reset(); // nothing may point into the freed source any more
    EXPECT_EQ(whole.ProjectName(), "Source");
    EXPECT_EQ(whole.States().Count(), 5);
    TKyrVexGanttTask* wholeSecond = whole.GetTaskByWBS("2.2");
    ASSERT_NE(wholeSecond, nullptr);
    EXPECT_EQ(wholeSecond->TaskDependencies().Items(0)->DependsOnTask(), whole.GetTaskByWBS("2.1"));
    EXPECT_EQ(wholeSecond->TaskDependencies().Items(1)->DependsOnTask(), whole.GetTaskByWBS("1"));
    // The copied task's state is this project's own "Review" object, not the one in the source.
    EXPECT_EQ(whole.GetTaskByWBS("2.1")->TaskState(), whole.States().GetStateByName("Review"));
    // The project has no states, so no state object resolves. TaskStateName still reads "Review",
    // as checked above.
    EXPECT_EQ(copiedFirst->TaskState(), nullptr); // this project has no states
    EXPECT_EQ(copiedSecond->TaskDependencies().Items(0)->DependsOnTask(), copiedFirst);
}

// Source and target overlap in these copies. The expected trees show that the source is read in
// full before the target is rebuilt.
TEST_F(GanttProjectTest, AssigningOverlappingTreesCopiesASnapshot)
{
    TKyrVexGanttTask* a = Add("A");
    TKyrVexGanttTask* a1 = Sub(a, "A1");
    Sub(a1, "A11");
    // Copy a parent into its own child, and a child over its own parent.
    a1->Assign(*a);
    EXPECT_EQ(Names(), (QStringList{"1 A", "1.1 A", "1.1.1 A1", "1.1.1.1 A11"}));
    // A takes the copy at 1.1: its name (A) and its sub-tree, A1 with A11.
    a->Assign(*a->SubTasks().First());
    EXPECT_EQ(Names(), (QStringList{"1 A", "1.1 A1", "1.1.1 A11"}));
    // A's sub-tasks are replaced by its grandchildren, leaving only A11 directly under A.
    a->SetSubTasks(a->SubTasks().First()->SubTasks());
    EXPECT_EQ(Names(), (QStringList{"1 A", "1.1 A11"}));
}

// A task keeps the state name it was given, even when the state list has no such name. The state
// object it resolves to is worked out separately.
TEST_F(GanttProjectTest, StatesResolveWithoutLosingTheStoredName)
{
    project.SetDefaultStates();
    TKyrVexGanttTask* plain = Add("Plain");
    // A task created with no state resolves to "Scheduled" and stores that name.
    EXPECT_EQ(plain->TaskState()->Name(), "Scheduled");
    EXPECT_EQ(plain->TaskStateName(), "Scheduled");

    // An unknown name read from the store resolves by the cached level, and is kept.
    TKyrVexGanttTask* blocked = project.AddTask("B", {}, 0, 1, gdtWorkDays, 0, project.States().GetStateByName("Waiting"));
    // "Blocked" is not in the list. The task still resolves through its cached priority level, 3,
    // to "Waiting", while reporting the name it was given.
    blocked->SetTaskStateName("Blocked");
    EXPECT_EQ(blocked->TaskState()->Name(), "Waiting");
    EXPECT_EQ(blocked->TaskStateName(), "Blocked");
    EXPECT_EQ(blocked->TaskStatePriorityLevel(), 3);

    // Lookup by name ignores case. Priority levels 9 and 4 resolve as the expected names show.
    EXPECT_EQ(project.States().GetStateByName("completed")->Name(), "Completed");
    EXPECT_EQ(project.States().GetStateByPriorityLevel(9)->Name(), "Completed");
    EXPECT_EQ(project.States().GetStateByPriorityLevel(4)->Name(), "Review");

    // A deleted state is dropped by every task and resolved again.
    TKyrVexGanttTask* waiting = project.AddTask("W", {}, 0, 1, gdtWorkDays, 0, project.States().GetStateByName("Waiting"));
    EXPECT_EQ(waiting->TaskState()->Name(), "Waiting");
    // Deleting "Waiting" makes every task that used it resolve again, here to "Scheduled". The
    // stored name "Waiting" stays.
    project.States().Delete(project.States().GetStateByName("Waiting")->Index());
    EXPECT_EQ(waiting->TaskState()->Name(), "Scheduled");
    EXPECT_EQ(waiting->TaskStateName(), "Waiting");

    // An unknown name passed to SetTaskStateByName returns nullptr and leaves the current state in
    // place.
    EXPECT_EQ(waiting->SetTaskStateByName("Nothing"), nullptr);
    EXPECT_NE(waiting->TaskState(), nullptr);
}

TEST_F(GanttProjectTest, SampleProjectHasItsTasksAndLinks)
{
    // The fixed clock makes the sample dates repeatable.
    project.SetNowFunction([] { return 45448.75; }); // Wednesday 05/06/2024 18:00
    Recorder recorder(project);
    // The Recorder is attached first, so building the whole sample must raise only one OnChanged.
    project.SetSampleData();
    EXPECT_EQ(Names(), (QStringList{"1 Assessment", "1.1 Files Review", "1.2 Map Site", "2 Design", "2.1 Mockups",
                                    "2.2 Slice and Code", "3 Development", "3.1 Page Templates", "3.2 Scripts",
                                    "3.3 Testing"}));
    // 32400 seconds is nine working hours a day.
    EXPECT_EQ(project.WorkTime().WorkingHours().GetDaySpan(), 32400);
    EXPECT_EQ(TKyrVexDateTimeFormat::Fixed(project.GetTaskByWBS("1.1")->PlannedStart()), "27/05/2024 08:00");
    // Mockups' own start (01/06) gives way to its dependency: Map Site ends Fri 31/05 17:00,
    // plus one working day.
    EXPECT_EQ(TKyrVexDateTimeFormat::Fixed(project.GetTaskByWBS("2.1")->PlannedStart()), "03/06/2024 17:00");
    // The planned start of Monday 03/06 17:00 is the end of a working day. Scheduling moves it to
    // the next working moment, Tuesday 08:00.
    EXPECT_EQ(TKyrVexDateTimeFormat::Fixed(project.GetTaskByWBS("2.1")->ScheduledStart()), "04/06/2024 08:00");
    // A parent's end is the latest end among its sub-tasks, here Map Site's Friday 17:00.
    EXPECT_EQ(TKyrVexDateTimeFormat::Fixed(project.GetTaskByWBS("1")->ScheduledEnd()), "31/05/2024 17:00");
    EXPECT_EQ(TKyrVexDateTimeFormat::Fixed(project.GetTaskByWBS("3.1")->PlannedStart()), "10/06/2024 08:00");
    const TKyrVexGanttTask* mockups = project.GetTaskByWBS("2.1");
    ASSERT_EQ(mockups->TaskDependencies().Count(), 1);
    EXPECT_EQ(mockups->TaskDependencies().First()->DependsOnTask(), project.GetTaskByWBS("1.2"));
    EXPECT_EQ(mockups->TaskDependencies().First()->Delay().ToString(), "1d");
    // Testing depends on Scripts, so its dependency reads Scripts' WBS.
    EXPECT_EQ(project.GetTaskByWBS("3.3")->TaskDependencies().First()->DependsOnWBS(), "3.2");
    EXPECT_EQ(project.GetTaskByWBS("1.1")->TaskStateName(), "Completed");
    EXPECT_EQ(project.GetTaskByWBS("1.2")->Progress(), 20);
    EXPECT_EQ(recorder.changes, 1); // one update
}

// Changes to working days, holidays, states and the description each reach the project. Every one
// raises both one OnChanged and one internal update, four of each in total.
TEST_F(GanttProjectTest, CalendarAndStateChangesReachTheProject)
{
    Recorder recorder(project);
    project.WorkTime().SetWorkingDays({TKyrVexGanttDay::gdMonday});
    project.WorkTime().Holidays().AddHoliday(45000, 0, false);
    project.SetDefaultStates();
    project.SetDescription("Plan");
    EXPECT_EQ(recorder.changes, 4);
    EXPECT_EQ(recorder.internalUpdates, 4);
}
