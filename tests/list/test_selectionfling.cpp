// The selection container (order, membership, removals in any order) and the
// fling's aim and damped approach.

#include "list/ganttlistfling.h"
#include "list/ganttlistselection.h"
#include "list/ganttlistvirtualnode.h"

#include <gtest/gtest.h>

#include <array>

TEST(ListSelection, KeepsSelectionOrderThroughRemovalsAnywhere)
{
    std::array<TKyrVexGanttListVirtualNode, 5> nodes;
    TKyrVexGanttListSelection selection;
    for (int i : {3, 1, 4, 0})
        selection.Append(&nodes[static_cast<std::size_t>(i)]);
    selection.Append(&nodes[1]); // already in: stays where it was
    selection.Remove(&nodes[1]);
    selection.Remove(&nodes[2]); // not in
    EXPECT_EQ(selection.Count(), 3);
    EXPECT_FALSE(selection.Contains(&nodes[1]));
    EXPECT_EQ(selection.Last(), &nodes[0]);
    selection.Remove(&nodes[0]);
    EXPECT_EQ(selection.Last(), &nodes[4]);
    selection.Append(&nodes[1]);
    EXPECT_EQ(selection.Nodes(), (std::vector<TKyrVexGanttListVirtualNode*>{&nodes[3], &nodes[4], &nodes[1]}));
    EXPECT_EQ(selection.At(1), &nodes[4]);
    EXPECT_EQ(selection.At(3), nullptr);
    // Positions stay right after the holes closed.
    selection.Remove(&nodes[4]);
    EXPECT_EQ(selection.Nodes(), (std::vector<TKyrVexGanttListVirtualNode*>{&nodes[3], &nodes[1]}));
    selection.RemoveIf([&](const TKyrVexGanttListVirtualNode* node) { return node == &nodes[3]; });
    EXPECT_EQ(selection.First(), &nodes[1]);
    EXPECT_EQ(selection.Last(), &nodes[1]);
}

TEST(ListFling, AimsThreeTimesTheDistanceTimesTheSpeedWithinTheRange)
{
    struct Case {
        double distance;
        qint64 ms;
        double position, maximum, factor;
        bool aimed;
        double target;
    };
    const Case cases[] = {
        {-100, 100, 500, 2000, 1, true, 800},   // up: on down the list
        {100, 100, 500, 2000, 1, true, 200},    // down: back up
        {-100, 100, 1900, 2000, 1, true, 2000}, // clamped
        {100, 50, 100, 2000, 1, true, 0},       // 2 px/ms: 600 back, clamped at 0
        {-100, 100, 500, 2000, 0.1, true, 530}, // node scrolling moves a tenth
        {-100, 300, 500, 2000, 1, false, 0},    // too slow a drag
        {-100, 0, 500, 2000, 1, false, 0},
        {0, 100, 500, 2000, 1, false, 0},       // no movement on this axis
    };
    for (const Case& c : cases) {
        TKyrVexGanttListFling::Axis axis;
        EXPECT_EQ(TKyrVexGanttListFling::Aim(axis, c.distance, c.ms, c.position, c.maximum, c.factor), c.aimed) << c.distance << " " << c.ms;
        if (c.aimed)
            EXPECT_EQ(axis.Target, c.target) << c.distance << " " << c.ms << " " << c.position;
    }
}

TEST(ListFling, ApproachesTheTargetPerMillisecondWhateverTheTimerInterval)
{
    const auto run = [](qint64 interval) {
        TKyrVexGanttListFling fling;
        TKyrVexGanttListFling::Aim(fling.Vertical, -100, 100, 0, 1000, 1);
        fling.Start(0);
        std::vector<double> afterEach10ms;
        for (qint64 now = interval; fling.Running(); now += interval) {
            fling.Advance(now, 2.5);
            if (now % 10 == 0)
                afterEach10ms.push_back(fling.Vertical.Position);
        }
        return afterEach10ms;
    };
    const std::vector<double> fine = run(1);
    EXPECT_EQ(run(5), fine);
    ASSERT_FALSE(fine.empty());
    EXPECT_EQ(fine.back(), 300);
    // Damped: the first 10 ms cover most of the way.
    EXPECT_GT(fine.front(), 250);
}

TEST(ListFling, ADampingOfZeroSwitchesTheAnimationOff)
{
    TKyrVexGanttListFling fling;
    TKyrVexGanttListFling::Aim(fling.Vertical, -100, 100, 0, 1000, 1);
    fling.Start(0);
    EXPECT_FALSE(fling.Advance(16, 0));
    EXPECT_FALSE(fling.Running());
    EXPECT_EQ(fling.Vertical.Position, 0);
}
