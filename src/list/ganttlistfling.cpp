/*
 * Turns a quick drag into a target per axis and then approaches it one millisecond at a time. Aim
 * sets up one axis and Step moves it; Advance steps both axes for every millisecond from the last
 * tick up to now. Start records the tick that the first Advance counts from, and Stop ends both
 * axes where they are.
 */
#include "list/ganttlistfling.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr qint64 LongestFlingDrag = 300; // ms
constexpr double Snap = 0.01;
} // namespace

bool TKyrVexGanttListFling::Aim(Axis& axis, double distance, qint64 durationMs, double position, double maximum, double factor)
{
    // A drag of 300 ms or more is no fling, and a duration of zero or less gives no speed to
    // divide by.
    if (durationMs >= LongestFlingDrag || durationMs <= 0)
        return false;
    const double speed = std::abs(distance) / static_cast<double>(durationMs);
    if (speed <= 0)
        return false;
    // For a 60 px drag in 100 ms, speed is 0.6 px/ms, and with factor 1 the reach is round(60 ×
    // 0.6 × 1 × 3) = 108 px.
    const double reach = std::nearbyint(std::abs(distance) * speed * factor * 3);
    // Moving the pointer up scrolls on down the list.
    const double target = distance <= 0 ? position + reach : position - reach;
    axis.Speed = speed;
    // The target stays within 0 to maximum, and a negative maximum counts as 0.
    axis.Target = std::clamp(target, 0.0, std::max(0.0, maximum));
    axis.Position = position;
    axis.Animating = true;
    return true;
}

bool TKyrVexGanttListFling::Step(Axis& axis, double damping)
{
    if (!axis.Animating)
        return false;
    if (damping <= 0) {
        axis.Animating = false;
        return false;
    }
    const double gap = axis.Target - axis.Position;
    // The step is the gap divided by damping × speed (at least 1), and never less than Snap, so
    // the axis slows as it nears the target. With a gap of 100, damping 2.5 and speed 0.6, the
    // divisor is 1.5 and the step is 66.7.
    const double step = std::max(Snap, std::abs(gap) / std::max(1.0, damping * axis.Speed));
    const double before = axis.Position;
    // The step is clipped to the gap, so the position never passes the target.
    axis.Position += gap > 0 ? std::min(step, gap) : std::max(-step, gap);
    if (std::abs(axis.Target - axis.Position) < Snap) {
        axis.Position = axis.Target;
        axis.Animating = false;
    }
    return axis.Position != before;
}

void TKyrVexGanttListFling::Start(qint64 now)
{
    FLastTick = now;
}

void TKyrVexGanttListFling::Stop()
{
    Vertical.Animating = false;
    Horizontal.Animating = false;
}

bool TKyrVexGanttListFling::Advance(qint64 now, double damping)
{
    bool moved = false;
    // The loop also stops early once both axes are idle.
    for (; FLastTick < now && Running(); ++FLastTick) {
        const bool vertical = Step(Vertical, damping);
        const bool horizontal = Step(Horizontal, damping);
        moved = moved || vertical || horizontal;
    }
    // After an early stop the tick still jumps to now, so a later Advance does not replay the time
    // that has passed.
    FLastTick = std::max(FLastTick, now);
    return moved;
}
