/*
 * Drives the list control through the same Qt event path a user's input takes. The free functions
 * build QMouseEvent, QKeyEvent and QWheelEvent objects and deliver them synchronously with
 * QCoreApplication::sendEvent, so each call's effects are complete when it returns.
 * InteractiveList fixes the fling clock at a value the test sets, exposes the animation hooks, and
 * records edit requests instead of editing. LogEvents appends one line per interaction callback to
 * a string list, and the ListInput fixture wires its list to its own log in SetUp, so a test
 * drives input and then reads the events back with TakeLog.
 */
#pragma once
// Real Qt input events for the list control, a log of the events the list raises,
// and a shown list with a header and rows of 20 pixels to drive them through.

#include "list/ganttlist.h"
#include "listtesttree.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringList>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace listtest {

inline void SendMouse(QWidget& widget, QEvent::Type type, QPointF position, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                      Qt::MouseButton button = Qt::LeftButton)
{
    // A press or a double click reports its button as held, while a release reports none, since
    // buttons() gives the state after the event; e.g. a left release sends button LeftButton with
    // buttons NoButton.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    // A move has no causing button, so button is NoButton for moves, while buttons still reports
    // the left button as held.
    QMouseEvent event(type, position, widget.mapToGlobal(position), type == QEvent::MouseMove ? Qt::NoButton : button,
                      buttons, modifiers);
    // sendEvent delivers at once without taking ownership, so an event on the stack is enough and
    // the list has handled it before this returns.
    QCoreApplication::sendEvent(&widget, &event);
}

// Press and release at one point with the same modifiers, so Ctrl or Shift clicks reach both
// events.
inline void Click(QWidget& widget, QPointF position, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    SendMouse(widget, QEvent::MouseButtonPress, position, modifiers);
    SendMouse(widget, QEvent::MouseButtonRelease, position, modifiers);
}

// What Qt delivers for a double click: press, release, double click, release.
inline void DoubleClick(QWidget& widget, QPointF position)
{
    Click(widget, position);
    // The double-click event follows a complete click, so handlers have already seen the first
    // click's selection and focus changes.
    SendMouse(widget, QEvent::MouseButtonDblClick, position);
    SendMouse(widget, QEvent::MouseButtonRelease, position);
}

// A move with no button down (hover).
inline void Hover(QWidget& widget, QPointF position)
{
    QMouseEvent event(QEvent::MouseMove, position, widget.mapToGlobal(position), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

inline void Drag(QWidget& widget, QPointF position)
{
    // A move with the left button held and no press sent first, so a test that needs a press sends
    // it with SendMouse before dragging.
    QMouseEvent event(QEvent::MouseMove, position, widget.mapToGlobal(position), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

inline void Key(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {},
                bool autoRepeat = false)
{
    // Press and release share key, modifiers, text and auto-repeat, so a shortcut such as Ctrl+C
    // has Control held on both.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text, autoRepeat);
    QCoreApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text, autoRepeat);
    QCoreApplication::sendEvent(&widget, &release);
}

inline void Type(QWidget& widget, const QString& text)
{
    // ASCII letters map by their upper-case offset from 'A', e.g. 'c' gives Key_A + 2 = Key_C with
    // text "c"; any other character goes as Key_unknown and carries only its text.
    for (const QChar character : text)
        Key(widget, character.isLetter() ? Qt::Key_A + (character.toUpper().unicode() - 'A') : Qt::Key_unknown,
            Qt::NoModifier, QString(character));
}

inline void Wheel(QWidget& widget, QPointF position, int delta)
{
    // Only the vertical angle delta is set, in Qt's eighths of a degree, so 120 is one notch; the
    // pixel delta is empty and there is no phase or inversion.
    QWheelEvent event(position, widget.mapToGlobal(position), {}, QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&widget, &event);
}

// A list control with the fling's clock in the test's hand and the animation
// tick callable.
class InteractiveList : public TKyrVexCustomGanttList {
public:
    // The tick source reads now on every call, so a test moves the fling clock by assigning now
    // between AnimationTick calls.
    InteractiveList() { SetTickSource([this] { return now; }); }
    using TKyrVexCustomGanttList::AnimateTimer;
    using TKyrVexCustomGanttList::AnimationTick;
    using TKyrVexCustomGanttList::Fling;
    // Records "text:column", e.g. "2.1:1", in place of opening an editor, so a test can assert
    // which cell was asked to edit.
    void EditVirtualNode(TKyrVexGanttListVirtualNode& node, int column) override
    {
        edits << QStringLiteral("%1:%2").arg(node.GetText(0)).arg(column);
    }
    // The time the list sees; it changes only when the test assigns it.
    qint64 now = 1000;
    QStringList edits;
};

// Writes every interaction event as "Event node [column]" into log.
inline void LogEvents(TKyrVexCustomGanttList& list, QStringList& log)
{
    using Node = TKyrVexGanttListVirtualNode;
    using List = TKyrVexCustomGanttList;
    // Every log entry names its node by the column-0 text.
    const auto name = [](Node& node) { return node.GetText(0); };
    // node makes handlers for events that get only the list and the node; allowed makes them for
    // Before events that also get a bool, which is left unchanged, so logging never refuses
    // anything.
    const auto node = [&log, name](const char* event) {
        // The handlers hold log by reference, so log must still exist whenever the list raises an
        // event.
        return [&log, name, event](List&, Node& n) { log << QStringLiteral("%1 %2").arg(event, name(n)); };
    };
    const auto allowed = [&log, name](const char* event) {
        return [&log, name, event](List&, Node& n, bool&) { log << QStringLiteral("%1 %2").arg(event, name(n)); };
    };
    list.OnBeforeSelectNode = allowed("BeforeSelect");
    list.OnAfterSelectNode = node("AfterSelect");
    list.OnBeforeUnSelectNode = allowed("BeforeUnSelect");
    list.OnAfterUnSelectNode = node("AfterUnSelect");
    list.OnNodeClick = node("Click");
    // Value clicks and check events also log the column, e.g. "ValueClick 2 1".
    list.OnNodeValueClick = [&log, name](List&, Node& n, int column) { log << QStringLiteral("ValueClick %1 %2").arg(name(n)).arg(column); };
    list.OnNodeDblClick = node("DblClick");
    list.OnFocusedNodeChanged = node("Focus");
    list.OnBeforeExpandNode = allowed("BeforeExpand");
    list.OnAfterExpandNode = node("AfterExpand");
    list.OnBeforeCollapseNode = allowed("BeforeCollapse");
    list.OnAfterCollapseNode = node("AfterCollapse");
    list.OnNodeMouseEnter = node("Enter");
    list.OnNodeMouseLeave = node("Leave");
    list.OnBeforeCheckNode = [&log, name](List&, Node& n, int column, bool&) { log << QStringLiteral("BeforeCheck %1 %2").arg(name(n)).arg(column); };
    list.OnAfterCheckNode = [&log, name](List&, Node& n, int column) { log << QStringLiteral("AfterCheck %1 %2").arg(name(n)).arg(column); };
    list.OnBeforeUnCheckNode = [&log, name](List&, Node& n, int column, bool&) { log << QStringLiteral("BeforeUnCheck %1 %2").arg(name(n)).arg(column); };
    list.OnAfterUnCheckNode = [&log, name](List&, Node& n, int column) { log << QStringLiteral("AfterUnCheck %1 %2").arg(name(n)).arg(column); };
    // Select-all events have no node and log only their name.
    list.OnBeforeSelectAllNodes = [&log](List&, bool&) { log << QStringLiteral("BeforeSelectAll"); };
    list.OnAfterSelectAllNodes = [&log](List&) { log << QStringLiteral("AfterSelectAll"); };
}

// Two columns under a 25-pixel header, rows of 20 pixels, 300 × 205: rows 0 to 8 on screen.
class ListInput : public ::testing::Test {
protected:
    // Header, row height and size are set before show so the first layout uses them, and LogEvents
    // runs last, so nothing raised while the empty list is set up reaches the log.
    void SetUp() override
    {
        list.ColumnsAppearance().SetTopSize(25);
        list.SetFixedHeight(20);
        list.resize(300, 205);
        list.show();
        LogEvents(list, log);
    }

    TKyrVexGanttListVirtualNode& Node(const QString& text)
    {
        // Searches every structure row, including rows hidden under collapsed parents, and returns
        // the first one whose column-0 text equals text.
        TKyrVexGanttListVirtualNode* node = FindByText(list, text);
        EXPECT_NE(node, nullptr) << text.toStdString();
        return *node;
    }
    // The middle of a row's text in column 0, and of its expand glyph.
    QPointF TextPoint(const QString& text)
    {
        // Reads the row's cache item, which the ganttlist tests show only rows on screen have;
        // ToDrawRect places the cell rect in the coordinates the mouse helpers send in.
        const TKyrVexGanttListCacheItem& item = *Node(text).Cache;
        return item.ToDrawRect(item.Cells.front().Text).center();
    }
    QPointF ExpandPoint(const QString& text)
    {
        const TKyrVexGanttListCacheItem& item = *Node(text).Cache;
        return item.ToDrawRect(item.Cells.front().Expand).center();
    }
    QStringList Selected() const
    {
        QStringList texts;
        // Kept in the order SelectedVirtualNodes returns, and tests compare the list in that
        // order.
        for (TKyrVexGanttListVirtualNode* node : list.SelectedVirtualNodes())
            texts << node->GetText(0);
        return texts;
    }
    // An empty string stands for no focused node.
    QString Focused() const { return list.FocusedVirtualNode() ? list.FocusedVirtualNode()->GetText(0) : QString(); }
    // The log so far, emptied.
    QStringList TakeLog() { return std::exchange(log, {}); }

    InteractiveList list;
    QStringList log;
};

} // namespace listtest
