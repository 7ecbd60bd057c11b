/*
 * Tests the long-press timer and kinetic scrolling, driven by a real Qt event loop. The press
 * timer calls OnLongPress once after LongPressMilliseconds, or at the next turn of the loop when
 * started with true, and Stop cancels a pending press. The kinetic scroll takes horizontal and
 * vertical triples, which the test numbers read as position, pointer drag and upper bound, plus a
 * duration. From these it sets a clamped target and moves a fraction of the remaining distance on
 * each 16 ms frame. A real grid checks that glide steps move its scroll bars and that the user
 * moving a bar stops the glide.
 */
#include "timeline/gantttimelinebase.h"
#include "timeline/gantttimelinetimers.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs the event loop until ADone holds or two seconds pass.
template <typename TCondition>
bool WaitFor(TCondition ADone)
{
    QElapsedTimer clock;
    clock.start();
    // Waits at most 20 ms per turn, so the condition is checked again at least that often even
    // when no events arrive.
    while (!ADone() && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    // Checked once more, so a condition that is met right at the timeout still counts as success.
    return ADone();
}

TEST(TimelinePressTimer, LongPressComesAfterAQuarterSecondOfElapsedTime)
{
    TKyrVexGanttTimelinePressTimer timer;
    qint64 firedAfter = -1;
    timer.OnLongPress = [&] { firedAfter = timer.Elapsed(); };
    timer.Start();
    // A single turn of the loop happens well before the quarter second, so nothing may have fired
    // yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(firedAfter, -1) << "not on the first ticks";
    ASSERT_TRUE(WaitFor([&] { return firedAfter >= 0; }));
    // Allows one millisecond of slack for timer granularity.
    EXPECT_GE(firedAfter, TKyrVexGanttTimelinePressTimer::LongPressMilliseconds - 1);
    EXPECT_FALSE(timer.IsActive()) << "fires once";
    EXPECT_GE(timer.DownTime(), 15);
}

TEST(TimelinePressTimer, ImmediateFiresAtTheNextTurnAndStopCancels)
{
    TKyrVexGanttTimelinePressTimer timer;
    int fired = 0;
    timer.OnLongPress = [&] { ++fired; };
    timer.Start(true);
    ASSERT_TRUE(WaitFor([&] { return fired > 0; }));
    EXPECT_LT(timer.Elapsed(), TKyrVexGanttTimelinePressTimer::LongPressMilliseconds);

    // A normal start followed at once by Stop must cancel the press before it can fire.
    timer.Start();
    timer.Stop();
    // Keeps an event pending, so processEvents in WaitFor wakes up instead of sleeping.
    QTimer::singleShot(300, [] {});
    WaitFor([&] { return timer.Elapsed() > 300; });
    EXPECT_EQ(fired, 1);
}

TEST(TimelineKineticScroll, FlickGlidesTowardsAClampedTargetOncePerFrame)
{
    TKyrVexGanttTimelineKineticScroll kinetic;
    std::vector<double> steps;
    kinetic.OnStep = [&](double h, double) { steps.push_back(h); };
    // A 100 px drag to the left in 100 ms: speed 1 px/ms, glide round(100 * 1 * 3) = 300.
    ASSERT_TRUE(kinetic.Start({500, -100, 10000}, {0, 0, 1000}, 100, 1));
    EXPECT_EQ(kinetic.TargetH(), 800);
    EXPECT_EQ(kinetic.TargetV(), 0);

    // Frames are 16 ms long; 10 ms does not complete one, so no step is reported.
    kinetic.AdvanceTo(10);
    EXPECT_TRUE(steps.empty()) << "less than one frame";
    kinetic.AdvanceTo(16);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_DOUBLE_EQ(steps[0], 500 + 300.0 / 6) << "remaining distance / max(6 x speed, 1)";
    // Two more frames pass. The second reported step already includes both: 550 + 250/6 ≈ 591.7,
    // then a further sixth of the remaining ≈ 208.3.
    kinetic.AdvanceTo(16 * 3);
    EXPECT_DOUBLE_EQ(steps[1], 550 + 250.0 / 6 + (250 - 250.0 / 6) / 6) << "two frames applied";
    kinetic.AdvanceTo(16 * 200);
    EXPECT_FALSE(kinetic.IsAnimating());
    EXPECT_EQ(steps.back(), 800);
}

TEST(TimelineKineticScroll, DirectionFollowsThePointerAndSlowSpeedsStillEase)
{
    TKyrVexGanttTimelineKineticScroll kinetic;
    // Dragging right (down) scrolls back towards the start, clamped at 0.
    ASSERT_TRUE(kinetic.Start({100, 200, 1000}, {0, 0, 0}, 50, 1));
    EXPECT_EQ(kinetic.TargetH(), 0);
    // Slow flick in the other direction: the divisor uses the speed's magnitude.
    double h = 0;
    kinetic.OnStep = [&](double AH, double) { h = AH; };
    // Drag 10 in 100 ms: speed 0.1, glide round(10 × 0.1 × 3) = 3, so the target is 97.
    ASSERT_TRUE(kinetic.Start({100, 10, 1000}, {0, 0, 0}, 100, 1));
    EXPECT_EQ(kinetic.TargetH(), 97);
    kinetic.AdvanceTo(16);
    EXPECT_DOUBLE_EQ(h, 97) << "speed 0.1: the divisor is 1, one frame arrives";
}

TEST(TimelineKineticScroll, ZeroDurationAndLongPressesAreSafe)
{
    TKyrVexGanttTimelineKineticScroll kinetic;
    // Speed 30 px/ms gives a glide of 2700, which is clamped to the bound of 1000.
    EXPECT_TRUE(kinetic.Start({0, -30, 1000}, {0, 0, 0}, 0, 1)) << "treated as 1 ms";
    EXPECT_EQ(kinetic.TargetH(), 1000);
    EXPECT_FALSE(kinetic.Start({0, -30, 1000}, {0, 0, 0}, 300, 1)) << "too slow to be a flick";
    EXPECT_FALSE(kinetic.Start({0, 0, 1000}, {0, 0, 1000}, 100, 1)) << "nothing to glide";
}

TEST(TimelineKineticScroll, UserTakingABarStopsTheGlide)
{
    class TGrid : public TKyrVexGanttTimelineBase
    {
    public:
        TGrid()
        {
            MutableRows().SetCount(400);
            MutableColumns().SetCount(400);
            resize(300, 200);
            show();
            UpdateGanttTimelineCache(true);
        }
    } grid;
    // A 200 px drag in 100 ms gives speed 2 and a horizontal target of 1200; there is no vertical
    // drag.
    ASSERT_TRUE(grid.KineticScroll().Start({0, -200, 5000}, {0, 0, 5000}, 100, 1));
    grid.KineticScroll().AdvanceTo(16);
    EXPECT_GT(grid.HorizontalScrollBar()->value(), 0) << "glide steps scroll the view";
    // Moving a bar by hand stands for the user taking over, which must end the animation.
    grid.VerticalScrollBar()->setValue(40);
    EXPECT_FALSE(grid.KineticScroll().IsAnimating());
}

} // namespace
