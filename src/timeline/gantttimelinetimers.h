#pragma once
// The timeline's two short timers, driven by elapsed time rather than by tick
// counts, so that they behave the same whatever the platform's timer
// resolution: the press timer that turns a held button into a long press, and
// the kinetic scroll that lets a quick flick glide on and ease out.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

class TKyrVexGanttTimelinePressTimer : public QObject
{
    Q_OBJECT

public:
    static constexpr int LongPressMilliseconds = 250;
    static constexpr int LegacyTickMilliseconds = 16;

    explicit TKyrVexGanttTimelinePressTimer(QObject* AParent = nullptr);

    // Starts timing a press; with AImmediate the long press fires at the next event-loop turn.
    void Start(bool AImmediate = false);
    void Stop();
    bool IsActive() const { return FTimer.isActive(); }
    // Milliseconds since the press, and the same in the old 16 ms ticks.
    qint64 Elapsed() const;
    int DownTime() const { return static_cast<int>(Elapsed() / LegacyTickMilliseconds); }

    std::function<void()> OnLongPress;

private:
    QTimer FTimer;
    QElapsedTimer FClock;
};

class TKyrVexGanttTimelineKineticScroll : public QObject
{
    Q_OBJECT

public:
    static constexpr int FrameMilliseconds = 16;
    // A flick counts only when the press lasted less than this.
    static constexpr int FlickMilliseconds = 300;

    explicit TKyrVexGanttTimelineKineticScroll(QObject* AParent = nullptr);

    struct TAxis
    {
        double Position = 0;  // current scroll offset
        double Distance = 0;  // pointer movement from the press to the release (signed)
        double Maximum = 0;   // largest scroll offset
    };
    // Starts gliding after a flick of ADurationMs; AFactor is 1 in pixel and 0.1 in cell scrolling.
    // Returns false (and does not start) when the press was too long for a flick.
    bool Start(const TAxis& AHorizontal, const TAxis& AVertical, qint64 ADurationMs, double AFactor);
    void Stop();
    bool IsAnimating() const { return FAnimating; }
    double TargetH() const { return FH.Target; }
    double TargetV() const { return FV.Target; }

    // Applies the easing once for every whole frame elapsed since the start.
    void AdvanceTo(qint64 AElapsedMs);

    // Receives every new pair of offsets (horizontal, vertical).
    std::function<void(double AHorizontal, double AVertical)> OnStep;

private:
    struct TMotion
    {
        double Position = 0;
        double Target = 0;
        double Speed = 0; // magnitude, pixels per millisecond
        bool Done() const;
        void Ease();
    };
    static TMotion Plan(const TAxis& AAxis, qint64 ADurationMs, double AFactor);

    QTimer FTimer;
    QElapsedTimer FClock;
    TMotion FH;
    TMotion FV;
    qint64 FFramesApplied = 0;
    bool FAnimating = false;
};
