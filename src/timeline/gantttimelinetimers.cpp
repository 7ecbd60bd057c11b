/*
 * Drives the press timer and the kinetic scroll from elapsed clock time rather than from counted
 * ticks. The press timer is single-shot, so OnLongPress fires once per Start, while its clock
 * measures how long the press has lasted. For the scroll, Start plans one motion per axis from the
 * flick, and the repeating timer then passes the elapsed milliseconds to AdvanceTo. AdvanceTo
 * eases both axes once for each whole frame due and reports the offsets through OnStep until both
 * axes arrive.
 */
#include "timeline/gantttimelinetimers.h"

#include <algorithm>
#include <cmath>

namespace {

// After a stall the animation catches up by at most this many frames at once.
constexpr qint64 MaxFramesPerTick = 120;
// Gap below which an axis counts as arrived, after which Ease snaps it onto its target.
constexpr double Arrived = 0.01;

} // namespace

TKyrVexGanttTimelinePressTimer::TKyrVexGanttTimelinePressTimer(QObject* AParent)
    : QObject(AParent)
{
    FTimer.setSingleShot(true);
    FTimer.setTimerType(Qt::PreciseTimer);
    connect(&FTimer, &QTimer::timeout, this, [this] {
        if (OnLongPress)
            OnLongPress();
    });
}

void TKyrVexGanttTimelinePressTimer::Start(bool AImmediate)
{
    // Restarting the clock makes Elapsed count from this press; before the first Start, Elapsed
    // returns 0.
    FClock.start();
    FTimer.start(AImmediate ? 0 : LongPressMilliseconds);
}

void TKyrVexGanttTimelinePressTimer::Stop()
{
    FTimer.stop();
}

qint64 TKyrVexGanttTimelinePressTimer::Elapsed() const
{
    return FClock.isValid() ? FClock.elapsed() : 0;
}

TKyrVexGanttTimelineKineticScroll::TKyrVexGanttTimelineKineticScroll(QObject* AParent)
    : QObject(AParent)
{
    FTimer.setInterval(FrameMilliseconds);
    FTimer.setTimerType(Qt::PreciseTimer);
    connect(&FTimer, &QTimer::timeout, this, [this] { AdvanceTo(FClock.elapsed()); });
}

TKyrVexGanttTimelineKineticScroll::TMotion TKyrVexGanttTimelineKineticScroll::Plan(const TAxis& AAxis,
                                                                                 qint64 ADurationMs, double AFactor)
{
    // A zero duration would divide by zero; the distance is a magnitude and
    // the direction is applied separately so both directions ease alike.
    const double duration = static_cast<double>(std::max<qint64>(1, ADurationMs));
    const double distance = std::abs(AAxis.Distance);
    TMotion motion;
    motion.Position = AAxis.Position;
    motion.Speed = distance / duration;
    // The content follows the pointer: a drag to the left scrolls further right.
    const double direction = AAxis.Distance < 0 ? 1 : -1;
    // For example, a Distance of -100 over 100 ms gives a Speed of 1 and, with AFactor 1, a glide
    // of 300, so Target is Position + 300 before clamping.
    const double glide = std::nearbyint(distance * motion.Speed * AFactor * 3);
    motion.Target = std::clamp(AAxis.Position + direction * glide, 0.0, std::max(0.0, AAxis.Maximum));
    return motion;
}

bool TKyrVexGanttTimelineKineticScroll::Start(const TAxis& AHorizontal, const TAxis& AVertical, qint64 ADurationMs,
                                              double AFactor)
{
    // A new flick replaces any running glide, and false is also returned when neither axis has
    // anywhere to go.
    Stop();
    if (ADurationMs >= FlickMilliseconds)
        return false;
    FH = Plan(AHorizontal, ADurationMs, AFactor);
    FV = Plan(AVertical, ADurationMs, AFactor);
    if (FH.Done() && FV.Done())
        return false;
    FFramesApplied = 0;
    FAnimating = true;
    FClock.start();
    FTimer.start();
    return true;
}

void TKyrVexGanttTimelineKineticScroll::Stop()
{
    FTimer.stop();
    FAnimating = false;
}

bool TKyrVexGanttTimelineKineticScroll::TMotion::Done() const
{
    return std::abs(Target - Position) < Arrived;
}

void TKyrVexGanttTimelineKineticScroll::TMotion::Ease()
{
    if (Done())
        return;
    // At Speed 1 each frame closes a sixth of the gap; below a Speed of 1/6 the divisor is 1, so
    // the axis reaches its target in one frame.
    Position += (Target - Position) / std::max(6 * Speed, 1.0);
    if (Done())
        Position = Target;
}

void TKyrVexGanttTimelineKineticScroll::AdvanceTo(qint64 AElapsedMs)
{
    if (!FAnimating)
        return;
    const qint64 due = AElapsedMs / FrameMilliseconds;
    // With 50 ms elapsed and one frame applied, due is 3 and two frames run; past the cap the
    // extra frames are dropped, because FFramesApplied still jumps to due.
    const qint64 frames = std::min(due - FFramesApplied, MaxFramesPerTick);
    if (frames <= 0)
        return;
    FFramesApplied = due;
    for (qint64 i = 0; i < frames; ++i) {
        FH.Ease();
        FV.Ease();
    }
    const bool finished = FH.Done() && FV.Done();
    // Stopping before OnStep means the last offsets are reported with IsAnimating already false.
    if (finished)
        Stop();
    if (OnStep)
        OnStep(FH.Position, FV.Position);
}
