// Scheduling: scheduled dates from planned values, dependencies, sub-tasks and locks; the
// recalculation that never nests, its reports, cycles and hostile calendars.
#include "core/datetimeformat.h"
#include "model/ganttproject.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QRandomGenerator>

#include <cmath>
#include <vector>

using enum TKyrVexGanttDurationType;
using enum TKyrVexGanttTaskDependencyType;

namespace {

// 03/06/2024 is a Monday.
TDateTime At(int day, int hour, int minute = 0, int month = 6, int year = 2024)
{
    // Adds a time of day to the date's serial value. Month and year default to June 2024.
    return TKyrVexDateTime::FromQDate(QDate(year, month, day)) + TKyrVexDateTime::EncodeTime(hour, minute, 0, 0);
}

// Formats as "dd/mm/yyyy hh:mm", the form of every expected string in this file.
QString Text(TDateTime t)
{
    return TKyrVexDateTimeFormat::Fixed(t);
}

class GanttSchedulerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every task change report is collected in reported, in the order raised.
        project.WorkTime().SetSampleData(); // Monday to Friday, 08:00-17:00
        project.OnTaskChanged = [this](TKyrVexGanttProject*, TKyrVexGanttTask* task) { reported.push_back(task); };
    }

    // Tasks here use durations in working days, so "days" counts nine-hour working days.
    TKyrVexGanttTask* Add(const QString& name, TDateTime start, double days = 1)
    {
        return project.AddTask(name, {}, start, days, gdtWorkDays, 0, nullptr);
    }

    TKyrVexGanttProject project;
    std::vector<TKyrVexGanttTask*> reported;
};

TEST_F(GanttSchedulerTest, StartMovesToWorkingTimeAndTheEndUsesWorkingHours)
{
    // The start falls on a Saturday, so it moves to Monday 08:00. One working day (nine hours)
    // then ends at 17:00 the same day.
    const TKyrVexGanttTask* task = Add("A", At(8, 10)); // Saturday 10:00
    EXPECT_EQ(Text(task->ScheduledStart()), "10/06/2024 08:00");
    EXPECT_EQ(Text(task->ScheduledEnd()), "10/06/2024 17:00");
    EXPECT_EQ(Text(task->PlannedEnd()), "10/06/2024 17:00");
}

// One row per dependency rule: the type, the delay in working days, the dependant's length, and
// the planned and scheduled starts expected for it.
struct DependencyCase
{
    const char* name;
    TKyrVexGanttTaskDependencyType type;
    double delay;
    double dependantDays;
    const char* plannedStart; // of the dependant
    const char* scheduledStart;
};

class GanttDependencyTypes : public GanttSchedulerTest, public ::testing::WithParamInterface<DependencyCase>
{
};

TEST_P(GanttDependencyTypes, DependantStartsWhereTheRuleSays)
{
    const DependencyCase& c = GetParam();
    // A: Monday 03/06 08:00, 3 work days, ends Wednesday 17:00.
    TKyrVexGanttTask* a = Add("A", At(3, 8), 3);
    // B's own start of 20/06 is overridden by the dependency in every case.
    TKyrVexGanttTask* b = Add("B", At(20, 8), c.dependantDays);
    b->TaskDependencies().AddDependency(a, c.type, c.delay, gdtWorkDays);
    // The planned start follows the rule exactly. Scheduling may then push it into working time,
    // as the finish-to-start rows show with 17:00 becoming 08:00 the next day.
    EXPECT_EQ(Text(b->PlannedStart()), c.plannedStart);
    EXPECT_EQ(Text(b->ScheduledStart()), c.scheduledStart);
    EXPECT_TRUE(b->TaskDependencies().First()->Active());
}

// The cases are traced from A, which runs Monday 03/06 08:00 to Wednesday 05/06 17:00.
// Finish-to-start puts B at Wednesday 17:00, scheduled Thursday 08:00, and a delay of one working
// day makes that Thursday 17:00, scheduled Friday 08:00. Start-to-start minus one working day
// gives Friday 31/05 08:00. Finish-to-finish ends a two-day B at Wednesday 17:00, so B starts
// Tuesday 08:00. Start-to-finish ends a one-day B at Monday 08:00, so B starts Friday 31/05 08:00.
INSTANTIATE_TEST_SUITE_P(
    AllFour, GanttDependencyTypes,
    ::testing::Values(DependencyCase{"FinishToStart", gtdFinishToStart, 0, 1, "05/06/2024 17:00", "06/06/2024 08:00"},
                      DependencyCase{"FinishToStartDelayed", gtdFinishToStart, 1, 1, "06/06/2024 17:00",
                                     "07/06/2024 08:00"},
                      DependencyCase{"StartToStartEarlier", gtdStartToStart, -1, 1, "31/05/2024 08:00",
                                     "31/05/2024 08:00"},
                      DependencyCase{"FinishToFinish", gtdFinishToFinish, 0, 2, "04/06/2024 08:00",
                                     "04/06/2024 08:00"},
                      DependencyCase{"StartToFinish", gtdStartToFinish, 0, 1, "31/05/2024 08:00",
                                     "31/05/2024 08:00"}),
    [](const auto& info) { return std::string(info.param.name); });

// B depends on both tasks. The later required start (after Late, Wednesday 17:00) wins, and only
// that dependency is marked active.
TEST_F(GanttSchedulerTest, LatestAskedStartWinsAndOnlyItsDependencyIsActive)
{
    TKyrVexGanttTask* early = Add("Early", At(3, 8)); // ends Monday 17:00
    TKyrVexGanttTask* late = Add("Late", At(5, 8)); // ends Wednesday 17:00
    TKyrVexGanttTask* b = Add("B", At(3, 8));
    b->TaskDependencies().AddDependency(early, gtdFinishToStart, 0, gdtSeconds);
    b->TaskDependencies().AddDependency(late, gtdFinishToStart, 0, gdtSeconds);
    EXPECT_EQ(Text(b->ScheduledStart()), "06/06/2024 08:00");
    EXPECT_FALSE(b->TaskDependencies().Items(0)->Active());
    EXPECT_TRUE(b->TaskDependencies().Items(1)->Active());

    // Dependencies are equalities: a predecessor that moves earlier pulls the dependant along.
    late->SetPlannedStart(At(4, 8));
    EXPECT_EQ(Text(b->ScheduledStart()), "05/06/2024 08:00");
}

// The parent's own start (20/06) and nine days are ignored. It spans from S1's Monday start to
// S2's end, Thursday 06 plus two days, Friday 17:00.
TEST_F(GanttSchedulerTest, ParentSpansItsSubTasksWhateverItsOwnValues)
{
    TKyrVexGanttTask* parent = Add("P", At(20, 8), 9);
    parent->AddSubTask("S1", {}, At(3, 8), 2, gdtWorkDays, 0, nullptr);
    parent->AddSubTask("S2", {}, At(6, 8), 2, gdtWorkDays, 0, nullptr);
    EXPECT_EQ(Text(parent->ScheduledStart()), "03/06/2024 08:00");
    EXPECT_EQ(Text(parent->ScheduledEnd()), "07/06/2024 17:00");
}

TEST_F(GanttSchedulerTest, UndatedSubTasksDoNotPullTheParentsEndBefore1900)
{
    // Mended: the end came from undated sub-tasks (31/12/1899) and lay before the start.
    TKyrVexGanttTask* parent = Add("P", At(3, 8), 1);
    // A sub-task with start 0 gets no scheduled dates at all, both 0.
    TKyrVexGanttTask* undated = parent->AddSubTask("U", {}, 0, 1, gdtWorkDays, 0, nullptr);
    EXPECT_EQ(undated->ScheduledStart(), 0);
    EXPECT_EQ(undated->ScheduledEnd(), 0);
    // With only an undated sub-task, the parent keeps the dates from its own planned values.
    EXPECT_EQ(Text(parent->ScheduledStart()), "03/06/2024 08:00");
    EXPECT_EQ(Text(parent->ScheduledEnd()), "03/06/2024 17:00");
    // A dated sub-task alongside: only it counts, for the start and the end.
    parent->AddSubTask("D", {}, At(10, 8), 1, gdtWorkDays, 0, nullptr);
    EXPECT_EQ(Text(parent->ScheduledStart()), "10/06/2024 08:00");
    EXPECT_EQ(Text(parent->ScheduledEnd()), "10/06/2024 17:00");
}

TEST_F(GanttSchedulerTest, LockedTaskKeepsItsDatesUntilUnlocked)
{
    TKyrVexGanttTask* a = Add("A", At(3, 8));
    TKyrVexGanttTask* b = Add("B", At(3, 8));
    b->TaskDependencies().AddDependency(a, gtdFinishToStart, 0, gdtSeconds);
    ASSERT_EQ(Text(b->ScheduledStart()), "04/06/2024 08:00");
    b->SetLocked(true);
    // A moved to Wednesday ends at 17:00. B's planned start follows, but its locked scheduled
    // dates stay at Tuesday.
    a->SetPlannedStart(At(5, 8));
    EXPECT_EQ(Text(b->ScheduledStart()), "04/06/2024 08:00");
    EXPECT_EQ(Text(b->PlannedStart()), "05/06/2024 17:00"); // evaluated, not shown
    b->SetLocked(false);
    // After unlocking, the next recalculation applies the pending planned start, Wednesday 17:00,
    // scheduled Thursday 08:00.
    project.CalculateTasks(false);
    EXPECT_EQ(Text(b->ScheduledStart()), "06/06/2024 08:00");
}

TEST_F(GanttSchedulerTest, ParentOfLockedSubTasksIsFrozenToo)
{
    TKyrVexGanttTask* a = Add("A", At(3, 8));
    TKyrVexGanttTask* parent = Add("P", 0);
    TKyrVexGanttTask* sub = parent->AddSubTask("S", {}, At(4, 8), 1, gdtWorkDays, 0, nullptr);
    sub->TaskDependencies().AddDependency(a, gtdFinishToStart, 0, gdtSeconds);
    // Locking the parent locks its only sub-task, and the parent reads as locked because all its
    // sub-tasks are.
    parent->SetLocked(true);
    EXPECT_TRUE(sub->Locked());
    EXPECT_TRUE(parent->Locked());
    a->SetPlannedStart(At(10, 8));
    EXPECT_EQ(Text(parent->ScheduledStart()), "04/06/2024 08:00");
    EXPECT_EQ(Text(sub->ScheduledEnd()), "04/06/2024 17:00");
    parent->SetLocked(false);
    project.CalculateTasks(false);
    // A now ends Monday 10/06 17:00, so the sub-task moves to Tuesday 11/06 08:00 and the parent's
    // span follows it.
    EXPECT_EQ(Text(parent->ScheduledStart()), "11/06/2024 08:00");
}

TEST_F(GanttSchedulerTest, RestoredDatesStayOnALockedTaskOnly)
{
    // Saturday dates, which this calendar never gives.
    TKyrVexGanttTask* locked = Add("L", At(3, 8));
    TKyrVexGanttTask* free = Add("F", At(3, 8));
    locked->SetLocked(true);
    // Both tasks get the same restored Saturday dates. Only the locked one may keep them.
    for (TKyrVexGanttTask* task : {locked, free}) {
        task->RestoreScheduledStart(At(8, 10));
        task->RestoreScheduledEnd(At(8, 15));
    }
    project.CalculateTasks(true);
    EXPECT_EQ(locked->ScheduledStart(), At(8, 10));
    EXPECT_EQ(locked->ScheduledEnd(), At(8, 15));
    EXPECT_EQ(Text(free->ScheduledStart()), "03/06/2024 08:00");
    EXPECT_EQ(Text(free->ScheduledEnd()), "03/06/2024 17:00");

    // The next recalculation of any kind replaces a restore on an unlocked task.
    free->RestoreScheduledStart(At(8, 10));
    free->RestoreScheduledEnd(At(8, 15));
    // The rename of the locked task triggers a partial recalculation. Even that replaces the free
    // task's restored dates.
    locked->SetName("L2"); // its report recalculates only the marked tasks
    EXPECT_EQ(Text(free->ScheduledStart()), "03/06/2024 08:00");

    locked->SetLocked(false);
    // Once unlocked, the locked task's restored dates are replaced by the dates computed from its
    // planned values.
    project.CalculateTasks(false);
    EXPECT_EQ(Text(locked->ScheduledStart()), "03/06/2024 08:00");
}

// Restored dates are kept on a locked task only when both are finite, not negative, and start ≤
// end, or when both are 0. Anything else is replaced by the computed Monday schedule.
TEST_F(GanttSchedulerTest, ALockKeepsRestoredDatesOnlyWhenTheyFormASchedule)
{
    const struct {
        const char* name;
        TDateTime start;
        TDateTime end;
        bool kept;
    } cases[] = {
        {"start and end", At(8, 10), At(8, 15), true},
        {"one moment", At(8, 10), At(8, 10), true},
        {"no dates at all", 0, 0, true},
        {"end before start", At(8, 15), At(8, 10), false},
        {"end without start", 0, At(8, 15), false},
        {"start only", At(8, 10), -1, false},
        {"negative start", -3, At(8, 15), false},
        {"not a number", std::nan(""), At(8, 15), false},
        {"infinite end", At(8, 10), HUGE_VAL, false},
    };
    for (const auto& c : cases) {
        // Each case gets its own project, so one case's dates or lock cannot leak into the next.
        TKyrVexGanttProject own;
        own.WorkTime().SetSampleData();
        TKyrVexGanttTask* task = own.AddTask("T", {}, At(3, 8), 1, gdtWorkDays, 0, nullptr);
        task->SetLocked(true);
        task->RestoreScheduledStart(c.start);
        task->RestoreScheduledEnd(c.end);
        own.CalculateTasks(true);
        if (c.kept) {
            EXPECT_EQ(task->ScheduledStart(), c.start) << c.name;
            EXPECT_EQ(task->ScheduledEnd(), c.end) << c.name;
        } else {
            EXPECT_EQ(Text(task->ScheduledStart()), "03/06/2024 08:00") << c.name;
            EXPECT_EQ(Text(task->ScheduledEnd()), "03/06/2024 17:00") << c.name;
        }
    }
}

TEST_F(GanttSchedulerTest, AStartSetOnADependantWaitsForTheNextRecalculation)
{
    TKyrVexGanttTask* a = Add("A", At(3, 8));
    TKyrVexGanttTask* b = Add("B", At(3, 8));
    b->TaskDependencies().AddDependency(a, gtdFinishToStart, 0, gdtSeconds);
    reported.clear();
    // B has a dependency, so the new start is stored but not applied. Nothing is reported and the
    // scheduled start stays at Tuesday.
    b->SetPlannedStart(At(12, 8));
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(Text(b->PlannedStart()), "12/06/2024 08:00");
    EXPECT_EQ(Text(b->ScheduledStart()), "04/06/2024 08:00");
    project.CalculateTasks(false);
    // The recalculation replaces the stored value with A's end, Monday 17:00, and reports B once.
    EXPECT_EQ(Text(b->PlannedStart()), "03/06/2024 17:00"); // the dependency is an equality
    EXPECT_EQ(reported, std::vector<TKyrVexGanttTask*>{b});
}

TEST_F(GanttSchedulerTest, PlannedEndSetsTheDurationOrTheStart)
{
    TKyrVexGanttTask* task = Add("A", At(3, 8), 1);
    // Monday 08:00 to 17:00 is nine working hours and Tuesday 08:00 to 12:30 is 4.5 more. 13.5 ÷ 9
    // = 1.5 working days, kept in working-day units.
    task->SetPlannedEnd(At(4, 12, 30)); // 13.5 working hours later
    EXPECT_EQ(task->PlannedDuration().DurationType(), gdtWorkDays);
    EXPECT_DOUBLE_EQ(task->PlannedDuration().Value(), 1.5);
    // An end before the start is ignored. Duration and end stay as they were.
    task->SetPlannedEnd(At(1, 8)); // before the start: nothing
    EXPECT_DOUBLE_EQ(task->PlannedDuration().Value(), 1.5);
    EXPECT_EQ(Text(task->ScheduledEnd()), "04/06/2024 12:30");

    TKyrVexGanttTask* undated = Add("U", 0, 3);
    // With no start, the end fixes the start instead: three working days back from Wednesday 17:00
    // is Monday 08:00.
    undated->SetPlannedEnd(At(5, 17));
    EXPECT_EQ(Text(undated->PlannedStart()), "03/06/2024 08:00");
    EXPECT_EQ(Text(undated->ScheduledEnd()), "05/06/2024 17:00");
}

TEST_F(GanttSchedulerTest, PlannedEndOutsideWorkingTimeCountsFromTheLastStretch)
{
    // Mended: an end stored as a date only (Friday 00:00) gave Tuesday 15:00 for 3 work days.
    TKyrVexGanttTask* task = Add("A", 0, 3);
    // Friday 00:00 lies outside working time, so counting back starts from Thursday 17:00.
    // Thursday, Wednesday and Tuesday give a start of Tuesday 04/06 08:00.
    task->SetPlannedEnd(At(7, 0));
    EXPECT_EQ(Text(task->PlannedStart()), "04/06/2024 08:00");
    EXPECT_EQ(Text(task->ScheduledEnd()), "06/06/2024 17:00");
}

TEST_F(GanttSchedulerTest, ElapsedAndRemainingUseTheInjectedClock)
{
    // Now is Tuesday 12:00. Elapsed from Monday 08:00 is 9 + 4 = 13 working hours. Remaining to
    // Wednesday 17:00 is 5 + 9 = 14.
    project.SetNowFunction([] { return At(4, 12); });
    TKyrVexGanttTask* task = Add("A", At(3, 8), 3); // Monday 08:00 to Wednesday 17:00
    // Comparing milliseconds avoids exact floating-point comparison of time fractions.
    EXPECT_EQ(TKyrVexDateTime::ToMs(task->ElapsedTime()), TKyrVexDateTime::ToMs(TKyrVexDateTime::EncodeTime(13, 0, 0, 0)));
    EXPECT_EQ(TKyrVexDateTime::ToMs(task->RemainingTime()), TKyrVexDateTime::ToMs(TKyrVexDateTime::EncodeTime(14, 0, 0, 0)));
    // A second moment of 0 means now.
    EXPECT_EQ(TKyrVexDateTime::ToMs(project.WorkTime().GetWorkTimeDifference(At(3, 8), 0)), TKyrVexDateTime::ToMs(TKyrVexDateTime::EncodeTime(13, 0, 0, 0)));

    // Mended: a task without a start hung the working-time walk from 30/12/1899.
    const TKyrVexGanttTask* undated = Add("U", 0);
    EXPECT_EQ(undated->ElapsedTime(), 0);
    EXPECT_EQ(undated->RemainingTime(), 0);
    EXPECT_EQ(project.WorkTime().GetWorkTimeDifference(0, At(4, 12)), 0);
}

TEST_F(GanttSchedulerTest, ReversedChainIsOnePassAndEachMoveIsReportedOnce)
{
    // Mended: each moved start nested a full recalculation; a reversed chain of a few
    // hundred tasks overflowed the stack. Here 3,000 tasks, each on the one after it.
    constexpr int count = 3000;
    std::vector<TKyrVexGanttTask*> tasks;
    {
        // The scoped update object brackets all 3,000 additions and links, so scheduling runs once
        // when it is destroyed.
        TKyrVexGanttProjectUpdate update(&project);
        for (int i = 0; i < count; ++i)
            tasks.push_back(Add(QString::number(i), At(3, 8)));
        for (int i = 0; i + 1 < count; ++i)
            tasks[std::size_t(i)]->TaskDependencies().AddDependency(tasks[std::size_t(i) + 1], gtdFinishToStart, 0,
                                                                   gdtSeconds);
    }
    // The last task starts Monday; each one before it starts a working day later.
    EXPECT_EQ(Text(tasks.back()->ScheduledStart()), "03/06/2024 08:00");
    EXPECT_EQ(Text(tasks[count - 2]->ScheduledStart()), "04/06/2024 08:00");
    // Each step back adds one working day. count-6 is five steps from the last: Tuesday,
    // Wednesday, Thursday, Friday, then Monday 10/06 over the weekend.
    EXPECT_EQ(Text(tasks[count - 6]->ScheduledStart()), "10/06/2024 08:00");
    // Every task except the last moved from its Monday start, each reported once, first task
    // first.
    EXPECT_EQ(reported.size(), std::size_t(count - 1));
    EXPECT_EQ(reported.front(), tasks.front()); // display order

    reported.clear();
    // Moving the last task one day later shifts all the others, count - 1 reports, plus one for
    // the edited task itself: count in all.
    tasks.back()->SetPlannedStart(At(4, 8));
    // Every task moved once, then the edited task itself.
    ASSERT_EQ(reported.size(), std::size_t(count));
    EXPECT_EQ(reported.front(), tasks.front());
    EXPECT_EQ(reported.back(), tasks.back());
    EXPECT_EQ(Text(tasks[count - 2]->ScheduledStart()), "05/06/2024 08:00");
}

// Every way of adding a link is checked for a cycle: WBS text, direct target and AddDependency. A
// refused link keeps its text and has no target.
TEST_F(GanttSchedulerTest, SelfReferencesAndCyclesAreRefusedOnEveryPath)
{
    TKyrVexGanttTask* a = Add("A", At(3, 8));
    TKyrVexGanttTask* b = Add("B", At(3, 8));
    TKyrVexGanttTask* parent = Add("P", At(3, 8));
    TKyrVexGanttTask* child = parent->AddSubTask("C", {}, At(3, 8), 1, gdtWorkDays, 0, nullptr);
    // B depends on A, so any link from A back to B closes a cycle.
    b->TaskDependencies().AddDependency(a, gtdFinishToStart, 0, gdtSeconds);

    // Mended: naming one's own WBS linked the task to itself and the recalculation never ended.
    TKyrVexGanttTaskDependency* own = a->TaskDependencies().Add();
    own->SetDependsOnWBS("1");
    EXPECT_EQ(own->DependsOnTask(), nullptr);
    EXPECT_EQ(own->DependsOnWBS(), "1");
    // Closing A -> B -> A: through the WBS text, the target and AddDependency alike.
    own->SetDependsOnWBS("2");
    EXPECT_EQ(own->DependsOnTask(), nullptr);
    EXPECT_EQ(own->DependsOnWBS(), "2");
    own->SetDependsOnTask(b);
    EXPECT_EQ(own->DependsOnTask(), nullptr);
    TKyrVexGanttTaskDependency* added = a->TaskDependencies().AddDependency(b, gtdStartToStart, 0, gdtSeconds);
    EXPECT_EQ(added->DependsOnTask(), nullptr);
    EXPECT_EQ(added->DependsOnWBS(), "2");
    // Ancestor and descendant count as cycles.
    EXPECT_EQ(child->TaskDependencies().AddDependency(parent, gtdFinishToStart, 0, gdtSeconds)->DependsOnTask(),
              nullptr);
    EXPECT_EQ(parent->TaskDependencies().AddDependency(child, gtdFinishToStart, 0, gdtSeconds)->DependsOnTask(),
              nullptr);
    // A sub-task on a task that depends on its parent closes a cycle through the parent's span.
    TKyrVexGanttTask* d = Add("D", At(3, 8));
    // D depends on P, which spans C. Linking C to D would make C wait for D, which waits for P,
    // which waits for C.
    EXPECT_EQ(d->TaskDependencies().AddDependency(parent, gtdFinishToStart, 0, gdtSeconds)->DependsOnTask(), parent);
    EXPECT_EQ(child->TaskDependencies().AddDependency(d, gtdFinishToStart, 0, gdtSeconds)->DependsOnTask(), nullptr);
    // Links that close nothing still work.
    EXPECT_EQ(d->TaskDependencies().AddDependency(a, gtdFinishToStart, 0, gdtSeconds)->DependsOnTask(), a);
    EXPECT_EQ(Text(b->ScheduledStart()), "04/06/2024 08:00");
}

// Inside an update, cycle checks are deferred. A link that closes a loop is kept until the update
// ends.
TEST_F(GanttSchedulerTest, CyclesMadeInsideAnUpdateAreCutInDisplayOrderAtItsEnd)
{
    TKyrVexGanttTask* a = Add("A", At(3, 8));
    TKyrVexGanttTask* b = Add("B", At(3, 8));
    TKyrVexGanttTask* c = Add("C", At(3, 8));
    TKyrVexGanttTask* parent = Add("P", At(3, 8));
    TKyrVexGanttTask* child = parent->AddSubTask("S", {}, At(3, 8), 1, gdtWorkDays, 0, nullptr);
    TKyrVexGanttTaskDependency* aOnC = nullptr;
    TKyrVexGanttTaskDependency* childOnParent = nullptr;
    {
        TKyrVexGanttProjectUpdate update(&project);
        b->TaskDependencies().AddDependency(a, gtdFinishToStart, 0, gdtSeconds);
        c->TaskDependencies().AddDependency(b, gtdFinishToStart, 0, gdtSeconds);
        aOnC = a->TaskDependencies().AddDependency(c, gtdFinishToStart, 0, gdtSeconds);
        // The A → B → C → A loop is complete at this point, yet the link still holds its target.
        EXPECT_EQ(aOnC->DependsOnTask(), c); // checked at the end
        childOnParent = child->TaskDependencies().AddDependency(parent, gtdFinishToStart, 0, gdtSeconds);
    }
    // A comes first in display order: its dependency goes, the chain A -> B -> C stays.
    EXPECT_EQ(aOnC->DependsOnTask(), nullptr);
    EXPECT_EQ(aOnC->DependsOnWBS(), "3");
    EXPECT_EQ(b->TaskDependencies().First()->DependsOnTask(), a);
    EXPECT_EQ(c->TaskDependencies().First()->DependsOnTask(), b);
    // The child's link to its own parent is cut the same way and keeps P's WBS "4" as text.
    EXPECT_EQ(childOnParent->DependsOnTask(), nullptr);
    EXPECT_EQ(childOnParent->DependsOnWBS(), "4");
    // With the loop cut, A is Monday, B Tuesday and C Wednesday.
    EXPECT_EQ(Text(c->ScheduledStart()), "05/06/2024 08:00");
}

TEST_F(GanttSchedulerTest, AddingNextToATaskUsesItsScheduledDates)
{
    TKyrVexGanttTask* a = Add("A", At(4, 8), 2); // Tuesday 08:00 to Wednesday 17:00
    const TKyrVexGanttTask* after = a->AddNextTask("N", {}, 1, gdtWorkDays, 0, nullptr);
    // A ends Wednesday 17:00, so the next task starts at the next working moment, Thursday 08:00.
    EXPECT_EQ(Text(after->ScheduledStart()), "06/06/2024 08:00");
    const TKyrVexGanttTask* before = a->AddNextTaskPrevious("P", {}, 1, gdtWorkDays, 0, nullptr);
    // The previous task must end when A starts, Tuesday 08:00. That counts as the end of Monday's
    // stretch, so one day runs Monday 08:00–17:00.
    EXPECT_EQ(Text(before->PlannedStart()), "03/06/2024 08:00");
    EXPECT_EQ(Text(before->ScheduledEnd()), "03/06/2024 17:00");
    const TKyrVexGanttTask* sameEnd = a->AddNextTaskSameEndDate("E", {}, 3, gdtHours, 0, nullptr);
    // Three hours ending at A's Wednesday 17:00 end start at 14:00.
    EXPECT_EQ(Text(sameEnd->ScheduledStart()), "05/06/2024 14:00");
    EXPECT_EQ(Text(sameEnd->ScheduledEnd()), "05/06/2024 17:00");
    const TKyrVexGanttTask* marker = a->AddNextEventMarkerSameEndDate("M", {}, nullptr);
    EXPECT_EQ(Text(marker->ScheduledEnd()), "05/06/2024 17:00");
    // With nothing to end at, the new task has no start.
    TKyrVexGanttTask* undated = Add("U", 0);
    // A has no scheduled end, so the task placed before it gets no start.
    EXPECT_EQ(undated->AddNextTaskPrevious("X", {}, 1, gdtWorkDays, 0, nullptr)->PlannedStart(), 0);
}

TEST_F(GanttSchedulerTest, MoveTaskTimeShiftsEverySubTask)
{
    TKyrVexGanttTask* parent = Add("P", 0);
    parent->AddSubTask("S1", {}, At(3, 8), 1, gdtWorkDays, 0, nullptr);
    parent->AddSubTask("S2", {}, At(4, 8), 1, gdtWorkDays, 0, nullptr);
    // 7 is in calendar days. Monday 03/06 becomes Monday 10/06 and Tuesday 04/06 becomes Tuesday
    // 11/06, so the undated parent's span shifts by the same amount.
    parent->MoveTaskTime(7);
    EXPECT_EQ(Text(parent->ScheduledStart()), "10/06/2024 08:00");
    EXPECT_EQ(Text(parent->ScheduledEnd()), "11/06/2024 17:00");
}

// Each case builds the tree again, locks the named leaves, moves P by seven days, and checks that
// only the unlocked leaves shift.
TEST_F(GanttSchedulerTest, MovingAParentLeavesItsLockedSubTasksWhereTheyAre)
{
    // P holds S1, S2 and Q, and Q holds Q1 and Q2; the named leaves are locked.
    struct Case {
        const char* name;
        QStringList locked;
    };
    const Case cases[] = {
        {"one leaf locked", {"S2"}},
        {"one leaf of a nested parent locked", {"Q1"}},
        {"a whole nested parent locked", {"Q1", "Q2"}},
        {"every leaf locked", {"S1", "S2", "Q1", "Q2"}},
    };
    const QStringList leaves{"S1", "S2", "Q1", "Q2"};
    for (const Case& c : cases) {
        project.ClearTasks();
        TKyrVexGanttTask* parent = Add("P", 0);
        parent->AddSubTask("S1", {}, At(3, 8), 1, gdtWorkDays, 0, nullptr);
        parent->AddSubTask("S2", {}, At(4, 8), 2, gdtWorkDays, 0, nullptr);
        // Q has no dates and a zero duration of its own, so it acts only as a nested parent whose
        // span comes from Q1 and Q2.
        TKyrVexGanttTask* nested = parent->AddSubTask("Q", {}, 0, 0, gdtSeconds, 0, nullptr);
        nested->AddSubTask("Q1", {}, At(5, 8), 1, gdtWorkDays, 0, nullptr);
        nested->AddSubTask("Q2", {}, At(6, 8), 1, gdtWorkDays, 0, nullptr);
        for (const QString& name : c.locked)
            project.GetTaskByTaskName(name)->SetLocked(true);
        // A full recalculation before the snapshot makes the stored dates the settled ones. Any
        // later difference then comes from the move alone.
        project.CalculateTasks(true);
        struct Dates {
            TDateTime planned, start, end;
        };
        QHash<QString, Dates> before;
        for (const QString& name : leaves) {
            const TKyrVexGanttTask* leaf = project.GetTaskByTaskName(name);
            before.insert(name, {leaf->PlannedStart(), leaf->ScheduledStart(), leaf->ScheduledEnd()});
        }

        parent->MoveTaskTime(7);
        for (const QString& name : leaves) {
            const TKyrVexGanttTask* leaf = project.GetTaskByTaskName(name);
            const Dates was = before.value(name);
            // A week on, the same weekday: a free leaf keeps its working hours.
            const double shift = c.locked.contains(name) ? 0 : 7;
            EXPECT_EQ(Text(leaf->PlannedStart()), Text(was.planned + shift)) << c.name << ": " << name.toStdString();
            EXPECT_EQ(Text(leaf->ScheduledStart()), Text(was.start + shift)) << c.name << ": " << name.toStdString();
            EXPECT_EQ(Text(leaf->ScheduledEnd()), Text(was.end + shift)) << c.name << ": " << name.toStdString();
        }
    }
}

TEST_F(GanttSchedulerTest, SizingInsideAnUpdateReplansWhatItReachesOnceAtTheEnd)
{
    // A, B and C in a finish-to-start chain from Monday; F on its own.
    TKyrVexGanttTask* a = Add("A", At(3, 8));
    TKyrVexGanttTask* b = Add("B", At(3, 8));
    TKyrVexGanttTask* c = Add("C", At(3, 8));
    const TKyrVexGanttTask* f = Add("F", At(3, 8));
    b->TaskDependencies().AddDependency(a, gtdFinishToStart, 0, gdtSeconds);
    c->TaskDependencies().AddDependency(b, gtdFinishToStart, 0, gdtSeconds);
    ASSERT_EQ(Text(c->ScheduledStart()), "05/06/2024 08:00");
    int internalUpdates = 0;
    int changes = 0;
    std::vector<TKyrVexGanttTask*> dated;
    // DatedTasksOfUpdate is read inside the handler, because it is available only while the report
    // is being raised.
    project.OnInternalUpdate = [&](TKyrVexGanttProject* sender) {
        ++internalUpdates;
        if (const std::vector<TKyrVexGanttTask*>* tasks = sender->DatedTasksOfUpdate())
            dated = *tasks;
    };
    project.OnChanged = [&changes](TKyrVexGanttProject*) { ++changes; };
    reported.clear();
    {
        const TKyrVexGanttProjectUpdate update(&project);
        // A moves to Tuesday and is resized to end Wednesday 17:00, two working days.
        a->SetPlannedStart(At(4, 8));
        a->SetPlannedEnd(At(5, 17)); // two work days
        EXPECT_TRUE(reported.empty());
        EXPECT_EQ(Text(b->ScheduledStart()), "04/06/2024 08:00") << "nothing is re-planned inside the update";
    }
    EXPECT_EQ(internalUpdates, 1);
    EXPECT_EQ(changes, 1);
    // Only A was re-dated in the update, so the report lists it exactly once.
    EXPECT_EQ(dated, std::vector<TKyrVexGanttTask*>{a}) << "the report names the sized task, once";
    EXPECT_EQ(project.DatedTasksOfUpdate(), nullptr) << "only while the report is raised";
    EXPECT_EQ(Text(a->ScheduledEnd()), "05/06/2024 17:00");
    // A now ends Wednesday, so B starts Thursday 08:00 and C Friday 08:00. F is not reachable from
    // A and stays on Monday.
    EXPECT_EQ(Text(b->ScheduledStart()), "06/06/2024 08:00");
    EXPECT_EQ(Text(c->ScheduledStart()), "07/06/2024 08:00");
    EXPECT_EQ(reported, (std::vector<TKyrVexGanttTask*>{b, c})) << "the dependants moved, each reported once";
    EXPECT_EQ(Text(f->ScheduledStart()), "03/06/2024 08:00");
    // A full recalculation finds nothing left to move.
    reported.clear();
    // A full recalculation agrees with the partial one, so nothing moves and nothing is reported.
    project.CalculateTasks(true);
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(Text(c->ScheduledStart()), "07/06/2024 08:00");

    // An update that also adds a task names none: anything may have changed.
    dated = {a};
    {
        const TKyrVexGanttProjectUpdate update(&project);
        a->SetPlannedEnd(At(6, 17));
        Add("New", At(3, 8));
    }
    EXPECT_EQ(internalUpdates, 2);
    EXPECT_EQ(dated, std::vector<TKyrVexGanttTask*>{a}) << "left as it was: the report named nothing";
    // Even with no list of dated tasks, the whole chain is re-planned. A ends Thursday, so B is
    // Friday and C Monday 10/06.
    EXPECT_EQ(Text(c->ScheduledStart()), "10/06/2024 08:00");
}

TEST_F(GanttSchedulerTest, HostileCalendarsAndDatesNeitherHangNorCrash)
{
    TKyrVexGanttWorkTime& workTime = project.WorkTime();
    // Span times outside a day are refused.
    EXPECT_EQ(workTime.WorkingHours().AddTimeSpan(-0.5, 0.5), nullptr);
    EXPECT_EQ(workTime.WorkingHours().AddTimeSpan(0.5, 1.5), nullptr);
    // Holidays over several years, and a task that starts inside them.
    workTime.Holidays().AddHoliday(At(1, 0, 0, 1, 2024), At(31, 0, 0, 12, 2026), false);
    TKyrVexGanttTask* a = Add("A", At(3, 8), 60);
    EXPECT_EQ(Text(a->ScheduledStart()), "01/01/2027 08:00");
    // Dates at 0 or below are no dates; the dependant of an undated task keeps its start.
    TKyrVexGanttTask* negative = Add("N", -5, 3);
    EXPECT_EQ(negative->ScheduledStart(), 0);
    EXPECT_EQ(negative->ScheduledEnd(), 0);
    TKyrVexGanttTask* dependant = Add("D", At(3, 8));
    // The predecessor has no dates, so the dependency cannot place D, and D keeps its own Monday
    // start.
    dependant->TaskDependencies().AddDependency(negative, gtdFinishToStart, -2, gdtWorkDays);
    EXPECT_EQ(Text(dependant->PlannedStart()), "03/06/2024 08:00");
    // Absurd amounts saturate instead of overflowing.
    TKyrVexGanttTask* huge = Add("H", At(3, 8), 1e15);
    TKyrVexGanttTask* far = Add("F", At(3, 8), -1e15);
    far->TaskDependencies().AddDependency(huge, gtdFinishToFinish, 1e300, gdtWorkDays);
    EXPECT_GE(huge->ScheduledEnd(), huge->ScheduledStart());
    EXPECT_GE(far->ScheduledEnd(), far->ScheduledStart());
    // Zero-length spans: no usable working hours at all.
    workTime.WorkingHours().Clear();
    // 1/3 of a day is 08:00 at both ends, a zero-length span. Recalculation must still finish with
    // no working time at all.
    workTime.WorkingHours().AddTimeSpan(1.0 / 3.0, 1.0 / 3.0);
    project.CalculateTasks(false);
    EXPECT_GE(a->ScheduledEnd(), a->ScheduledStart());
    // A span past midnight on a calendar of one working day a week.
    workTime.WorkingHours().Clear();
    // 22:00 to 06:00 wraps past midnight and counts as 8 hours, 8 × 3600 seconds, on the only
    // working day, Sunday.
    workTime.WorkingHours().AddTimeSpan(22.0 / 24.0, 6.0 / 24.0);
    workTime.SetWorkingDays({TKyrVexGanttDay::gdSunday});
    EXPECT_EQ(workTime.DaySpan(), 8 * 3600);
    EXPECT_GT(a->ScheduledEnd(), a->ScheduledStart());
}

TEST_F(GanttSchedulerTest, HolidayMembershipIsTheCalendarsOneRule)
{
    // B4: a timed holiday's first day counts from its start time.
    project.WorkTime().Holidays().AddHoliday(At(20, 10, 0, 3), At(22, 16, 0, 3), true);
    EXPECT_TRUE(project.WorkTime().IsHoliday(At(20, 12, 0, 3)));
    EXPECT_TRUE(project.WorkTime().IsHoliday(At(21, 18, 0, 3)));
    // 09:00 on 20/03 is before the 10:00 start, and 16:01 on 22/03 is past the 16:00 end.
    EXPECT_FALSE(project.WorkTime().IsHoliday(At(20, 9, 0, 3)));
    EXPECT_FALSE(project.WorkTime().IsHoliday(At(22, 16, 1, 3)));
    // A whole-day holiday covers its last day up to midnight.
    project.WorkTime().Holidays().AddHoliday(At(5, 0), 0, false);
    EXPECT_TRUE(project.WorkTime().IsHoliday(At(5, 0) + TKyrVexDateTime::EncodeTime(23, 59, 59, 400)));
    const TKyrVexGanttTask* task = Add("A", At(4, 8), 2);
    // A two-day task from Tuesday skips the Wednesday holiday and ends Thursday 17:00.
    EXPECT_EQ(Text(task->ScheduledEnd()), "06/06/2024 17:00");
}

// ---------------------------------------------------------------------------------------
// Incremental recalculation against a full one

struct Snapshot
{
    // Planned start, scheduled start and end of each task in milliseconds, then one 0/1 active
    // flag per dependency, in display order.
    std::vector<qint64> values;
    bool operator==(const Snapshot&) const = default;
};

// Dates become whole milliseconds, so the comparison is exact. Including the active flags also
// catches a different choice of binding dependency.
Snapshot Take(const TKyrVexGanttProject& project)
{
    Snapshot snapshot;
    for (const TKyrVexGanttTask* task : project.TasksInDisplayOrder()) {
        snapshot.values.push_back(TKyrVexDateTime::ToMs(task->PlannedStart()));
        snapshot.values.push_back(TKyrVexDateTime::ToMs(task->ScheduledStart()));
        snapshot.values.push_back(TKyrVexDateTime::ToMs(task->ScheduledEnd()));
        for (const TKyrVexGanttTaskDependency* dependency : task->TaskDependencies())
            snapshot.values.push_back(dependency->Active() ? 1 : 0);
    }
    return snapshot;
}

TEST(GanttSchedulerRandom, IncrementalRecalculationMatchesAFullOne)
{
    // A fixed seed makes every run repeat the same random projects, so a failing round and edit
    // can be reproduced.
    QRandomGenerator random(20240603);
    const TKyrVexGanttDurationType units[] = {gdtSeconds, gdtMinutes, gdtHours, gdtWorkDays};
    const TKyrVexGanttTaskDependencyType types[] = {gtdFinishToStart, gtdFinishToFinish, gtdStartToFinish,
                                                    gtdStartToStart};
    for (int round = 0; round < 20; ++round) {
        TKyrVexGanttProject project;
        project.WorkTime().SetSampleData();
        // One random whole-day holiday between 1 and 27 June, so some schedules have to step over
        // it.
        project.WorkTime().Holidays().AddHoliday(At(int(random.bounded(1, 28)), 0), 0, false);
        std::vector<TKyrVexGanttTask*> tasks;
        {
            TKyrVexGanttProjectUpdate update(&project);
            for (int i = 0; i < 60; ++i) {
                // About one start in five is undated (0). The others fall on a day from 1 to 27
                // June at any hour, often outside working time.
                const TDateTime start = random.bounded(5) == 0 ? 0 : At(int(random.bounded(1, 28)), int(random.bounded(24)));
                // About a third of tasks go to the top level. The rest are placed under a task
                // created earlier, which makes nested trees of any depth.
                TKyrVexGanttTask* parent =
                    tasks.empty() || random.bounded(3) == 0 ? nullptr : tasks[random.bounded(quint32(tasks.size()))];
                // bounded(1, 12) gives 1 to 11, so durations run from 0.5 to 5.5 in the chosen
                // unit.
                const double value = random.bounded(1, 12) / 2.0;
                const TKyrVexGanttDurationType unit = units[random.bounded(4)];
                tasks.push_back(parent ? parent->AddSubTask(QString::number(i), {}, start, value, unit, 0, nullptr)
                                       : project.AddTask(QString::number(i), {}, start, value, unit, 0, nullptr));
            }
        }
        for (int i = 0; i < 70; ++i) {
            TKyrVexGanttTask* owner = tasks[random.bounded(quint32(tasks.size()))];
            TKyrVexGanttTask* target = tasks[random.bounded(quint32(tasks.size()))];
            // Random pairs can name the same task or close loops. Those links are refused and stay
            // as text only. Delays run from -2 to 2.
            owner->TaskDependencies().AddDependency(target, types[random.bounded(4)], int(random.bounded(5)) - 2,
                                                    units[random.bounded(4)]);
        }
        tasks[random.bounded(quint32(tasks.size()))]->SetLocked(true);
        // A full recalculation gives the baseline before the edits begin.
        project.CalculateTasks(true);
        for (int edit = 0; edit < 30; ++edit) {
            TKyrVexGanttTask* task = tasks[random.bounded(quint32(tasks.size()))];
            switch (random.bounded(3)) {
            case 0:
                // A start set on a task with dependencies waits for the next recalculation.
                if (task->TaskDependencies().Count() == 0)
                    task->SetPlannedStart(At(int(random.bounded(1, 28)), int(random.bounded(24))));
                break;
            case 1:
                // Durations change by 0.5 to 9.5 with the unit kept. A change in size must re-plan
                // the task's dependants.
                task->PlannedDuration().SetValue(random.bounded(1, 20) / 2.0);
                break;
            default:
                if (task->TaskDependencies().Count() > 0)
                    task->TaskDependencies().First()->Delay().SetDuration(gdtHours, int(random.bounded(9)) - 4);
                break;
            }
            // The state reached by the automatic partial recalculation after one edit must equal
            // what a full recalculation then produces, so no edit may leave a stale date or active
            // flag.
            const Snapshot incremental = Take(project);
            project.CalculateTasks(true);
            ASSERT_EQ(incremental, Take(project)) << "round " << round << ", edit " << edit;
        }
    }
}

} // namespace
