#pragma once
// The kinetic fling of the list after a quick drag: from the drag's distance and
// duration a target position per axis, then a damped approach to it, one step per
// millisecond.
//
// The approach is computed in whole milliseconds read from a tick source, not in
// timer ticks, so that a ~16 ms timer gives the same path as a 1 ms one and tests
// get an exact path from an injected clock. Positions are kept as doubles here:
// the scroll bars hold integers, and steps below a pixel would otherwise be lost.

#include <QtGlobal>
#include <functional>

// Milliseconds from any fixed start.
using TKyrVexGanttListTickSource = std::function<qint64()>;

class TKyrVexGanttListFling {
public:
    struct Axis {
        double Target = 0;
        double Speed = 0;    // pixels per millisecond
        double Position = 0; // where the animation is
        bool Animating = false;
    };

    // A drag of distance pixels (release minus press) in durationMs; position is the
    // axis' scroll position at the press, maximum the largest position it may reach;
    // factor is 1 for pixel scrolling. False when the drag is too slow or too long
    // (300 ms or more) or did not move on this axis.
    static bool Aim(Axis& axis, double distance, qint64 durationMs, double position, double maximum, double factor);
    // One millisecond of the approach for an animating axis; false once it is done
    // (it then sits exactly on its target). A damping of 0 or less never moves.
    static bool Step(Axis& axis, double damping);

    Axis Vertical, Horizontal;
    // Runs steps up to now; answers whether any axis moved.
    bool Advance(qint64 now, double damping);
    void Start(qint64 now);
    void Stop();
    bool Running() const { return Vertical.Animating || Horizontal.Animating; }

private:
    qint64 FLastTick = 0;
};
