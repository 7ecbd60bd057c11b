// Task states: default table, lookups and the colours of a new state.
#include "model/ganttproject.h"
#include "model/gantttaskstates.h"

#include <gtest/gtest.h>

#include <vector>

// Loading the default states also resets the project's default priority level, so the 7 set first
// reads back as 2.
TEST(GanttTaskStates, DefaultTableInOrder)
{
    TKyrVexGanttProject project;
    project.SetDefaultPriorityLevel(7);
    project.SetDefaultStates();
    EXPECT_EQ(project.DefaultPriorityLevel(), 2);
    const TKyrVexGanttTaskStates& states = project.States();
    ASSERT_EQ(states.Count(), 5);
    // These are the expected rows in table order. Each state uses one colour for both fill and
    // stroke, and another for both progress fill and progress stroke.
    const struct
    {
        const char* name;
        TColor fill;
        TColor progress;
        int level;
    } expected[] = {{"Scheduled", 15776936, 15043175, 2},
                    {"Waiting", 1296366, 1296366, 3},
                    {"In Progress", 16105559, 15836431, 5},
                    {"Review", 13202347, 12275349, 4},
                    {"Completed", 5820321, 3587721, 1}};
    for (int i = 0; i < 5; ++i) {
        const TKyrVexGanttTaskState* state = states.Items(i);
        EXPECT_EQ(state->Name(), QString::fromLatin1(expected[i].name));
        EXPECT_EQ(state->FillColor(), expected[i].fill);
        EXPECT_EQ(state->StrokeColor(), expected[i].fill);
        EXPECT_EQ(state->ProgressFillColor(), expected[i].progress);
        EXPECT_EQ(state->ProgressStrokeColor(), expected[i].progress);
        EXPECT_EQ(state->PriorityLevel(), expected[i].level);
    }
    // Priority level 5 belongs to "In Progress", the third row, so the lookup returns index 2.
    EXPECT_EQ(states.GetStateIndexByPriorityLevel(5), 2);
    // A table built without defaults has no states, so both lookups report not found: -1 from the
    // index lookup and nullptr from the state lookup.
    TKyrVexGanttTaskStates empty;
    EXPECT_EQ(empty.GetStateIndexByPriorityLevel(1), -1);
    EXPECT_EQ(empty.GetStateByPriorityLevel(1), nullptr);
}

TEST(GanttTaskStates, NewStateGetsARandomColourAndDarkerProgress)
{
    TKyrVexGanttTaskStates states;
    // The source is asked once per channel with bound 255. The index wraps with modulo, so any
    // extra calls reuse the same draws.
    std::vector<quint32> draws{200, 0, 254};
    std::size_t next = 0;
    states.SetRandomSource([&](quint32 bound) {
        EXPECT_EQ(bound, 255u);
        return draws[next++ % draws.size()];
    });
    const TKyrVexGanttTaskState* state = states.Add();
    // The three draws fill the low, middle and high bytes of the colour in the order they were
    // made.
    EXPECT_EQ(state->FillColor(), 200 | (0 << 8) | (254 << 16));
    EXPECT_EQ(state->StrokeColor(), state->FillColor());
    // Each channel loses channel * 10 / 255 twice: 200 -> 192 -> 184, 254 -> 244 -> 234.
    EXPECT_EQ(state->ProgressFillColor(), 184 | (0 << 8) | (234 << 16));
    EXPECT_EQ(state->ProgressStrokeColor(), state->ProgressFillColor());
}

TEST(GanttTaskStates, StateEditsReachTheProject)
{
    TKyrVexGanttProject project;
    project.SetDefaultStates();
    int changes = 0;
    project.OnChanged = [&changes](TKyrVexGanttProject*) { ++changes; };
    TKyrVexGanttTaskState* review = project.States().GetStateByName("Review");
    // Setting the level the state already has is not reported. Each of the three real edits that
    // follow fires OnChanged once.
    review->SetPriorityLevel(4);
    EXPECT_EQ(changes, 0);
    review->SetPriorityLevel(6);
    review->SetFillColor(gcNull);
    review->SetName("Checking");
    EXPECT_EQ(changes, 3);
}

TEST(GanttTaskStates, ScaleChangeReachesStateFontsAndEveryTaskAppearance)
{
    TKyrVexGanttProject project;
    project.SetDefaultStates();
    TKyrVexGanttTask* parent = project.AddTask("P", {}, 0, 1, TKyrVexGanttDurationType::gdtWorkDays, 0, nullptr);
    TKyrVexGanttTask* child = parent->AddSubTask("C", {}, 0, 1, TKyrVexGanttDurationType::gdtWorkDays, 0, nullptr);
    int changes = 0;
    project.OnChanged = [&changes](TKyrVexGanttProject*) { ++changes; };
    // Scaling by 3/2 touches the state fonts and both task appearances, but it is reported as a
    // single change.
    project.ChangeScale(3, 2);
    EXPECT_EQ(changes, 1); // one update
    EXPECT_EQ(project.States().Items(0)->FontHeight(), 17); // 11 * 1.5 = 16.5, away from zero
    EXPECT_EQ(parent->TaskAppearance().FontHeight(), 17);
    EXPECT_EQ(child->TaskAppearance().FontHeight(), 17);
    // Rounding is scaled too: 6 * 3 / 2 = 9.
    EXPECT_EQ(child->TaskAppearance().Rounding(), 9);
    // The copy of an appearance leaves the font alone.
    TKyrVexGanttTaskAppearance plain;
    child->TaskAppearance().Assign(plain);
    // Assign copies the fresh appearance's rounding, 6, back over the scaled 9.
    EXPECT_EQ(child->TaskAppearance().Rounding(), 6);
    EXPECT_EQ(child->TaskAppearance().FontHeight(), 17);
}
