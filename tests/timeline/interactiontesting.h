#pragma once
// A timeline set up as the Gantt chart uses it (one day per slot, positions
// as rows, horizontal), real input events sent through it, and a log of the
// interaction events it raises.

#include "timelinetesting.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QKeyEvent>
#include <QMouseEvent>

#include <string>
#include <vector>

// Runs the event loop for AMilliseconds, so that timers fire.
inline void RunEventLoop(int AMilliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(AMilliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Day slots of 25 pixels from 1 March to 1 May 2024, four positions 40 pixels broad.
inline std::unique_ptr<TKyrVexGanttTimeline> MakeDaySlotTimeline()
{
    TTimelineSetup setup;
    setup.Start = At(2024, 3, 1);
    setup.End = At(2024, 5, 1);
    setup.Positions = 4;
    setup.PositionSize = 40;
    auto view = MakeTimeline(setup);
    view->show();
    return view;
}

// Names of the interaction events in the order they came. Before events are left
// out unless asked for: a drag raises them on every move, whether anything changes or not.
struct TInteractionLog
{
    std::vector<std::string> Events;
    bool WithBeforeEvents = false;

    void Watch(TKyrVexCustomGanttTimeline& AView)
    {
        const auto item = [this](const char* AName) {
            return [this, AName](TKyrVexCustomGanttTimeline*, TKyrVexGanttTimelineItem*) { Events.push_back(AName); };
        };
        const auto during = [this](const char* AName) {
            return [this, AName](TKyrVexCustomGanttTimeline*, TKyrVexGanttTimelineItem*, TDateTime, TDateTime, int) {
                Events.push_back(AName);
            };
        };
        const auto before = [this](const char* AName) {
            return [this, AName](TKyrVexCustomGanttTimeline*, TKyrVexGanttTimelineItem*, TDateTime&, TDateTime&, int&,
                                 bool&) {
                if (WithBeforeEvents)
                    Events.push_back(AName);
            };
        };
        const auto cells = [this](const char* AName) {
            return [this, AName](TKyrVexCustomGanttTimeline*, const TKyrVexGanttTimelineCell&,
                                 const TKyrVexGanttTimelineCell&) { Events.push_back(AName); };
        };
        const auto times = [this](const char* AName) {
            return [this, AName](TKyrVexCustomGanttTimeline*, TDateTime, TDateTime, int) { Events.push_back(AName); };
        };
        AView.OnBeforeMoveItem = before("BeforeMove");
        AView.OnBeforeSizeItem = before("BeforeSize");
        AView.OnMoveItem = during("Move");
        AView.OnSizeItem = during("Size");
        AView.OnAfterMoveItem = during("AfterMove");
        AView.OnAfterSizeItem = during("AfterSize");
        AView.OnItemChanged = item("ItemChanged");
        AView.OnAfterItemChanged = item("AfterItemChanged");
        AView.OnAfterSelectItem = item("AfterSelect");
        AView.OnItemClick = item("ItemClick");
        AView.OnItemDblClick = item("ItemDblClick");
        AView.OnSelectingCell = cells("SelectingCell");
        AView.OnSelectCell = cells("SelectCell");
        AView.OnSelectingTime = times("SelectingTime");
        AView.OnSelectTime = times("SelectTime");
        AView.OnAfterDeleteItem = [this](TKyrVexCustomGanttTimeline*, int, const QString&,
                                         TKyrVexGanttTimelineItemDeleteMode) { Events.push_back("AfterDelete"); };
    }
    // The events without repeats of the one before, so a drag's steps read as one.
    std::vector<std::string> Collapsed() const
    {
        std::vector<std::string> result;
        for (const std::string& name : Events)
            if (result.empty() || result.back() != name)
                result.push_back(name);
        return result;
    }
};

// Real input events delivered to the widget as the window system would.
struct TInput
{
    QWidget* Widget = nullptr;
    Qt::MouseButtons Held;

    void Mouse(QEvent::Type AType, QPointF APoint, Qt::MouseButton AButton, Qt::KeyboardModifiers AModifiers)
    {
        QMouseEvent event(AType, APoint, Widget->mapToGlobal(APoint), AButton, Held, AModifiers);
        QCoreApplication::sendEvent(Widget, &event);
    }
    void Press(QPointF APoint, Qt::KeyboardModifiers AModifiers = Qt::NoModifier,
               Qt::MouseButton AButton = Qt::LeftButton)
    {
        Held |= AButton;
        Mouse(QEvent::MouseButtonPress, APoint, AButton, AModifiers);
    }
    void Move(QPointF APoint) { Mouse(QEvent::MouseMove, APoint, Qt::NoButton, Qt::NoModifier); }
    void Release(QPointF APoint, Qt::KeyboardModifiers AModifiers = Qt::NoModifier,
                 Qt::MouseButton AButton = Qt::LeftButton)
    {
        Held &= ~AButton;
        Mouse(QEvent::MouseButtonRelease, APoint, AButton, AModifiers);
    }
    void Click(QPointF APoint, Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
    {
        Press(APoint, AModifiers);
        Release(APoint, AModifiers);
    }
    void DoubleClick(QPointF APoint)
    {
        Click(APoint);
        Held |= Qt::LeftButton;
        Mouse(QEvent::MouseButtonDblClick, APoint, Qt::LeftButton, Qt::NoModifier);
        Release(APoint);
    }
    // A drag from one point to another in AStepCount even steps.
    void Drag(QPointF AFrom, QPointF ATo, int AStepCount = 4)
    {
        Press(AFrom);
        for (int i = 1; i <= AStepCount; ++i)
            Move(AFrom + (ATo - AFrom) * i / AStepCount);
        Release(ATo);
    }
    void Key(QEvent::Type AType, int AKey, Qt::KeyboardModifiers AModifiers, bool AAutoRepeat = false)
    {
        QKeyEvent event(AType, AKey, AModifiers, QString(), AAutoRepeat);
        QCoreApplication::sendEvent(Widget, &event);
    }
    void Tap(int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
    {
        Key(QEvent::KeyPress, AKey, AModifiers);
        Key(QEvent::KeyRelease, AKey, AModifiers);
    }
};
