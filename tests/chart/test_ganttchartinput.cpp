// Input on the chart's children reaches the chart's own events, in chart coordinates.
#include "charttesting.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

class GanttChartInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        chart = MakeChart();
        parent = FillWithTaskAndTwoSubTasks(*chart);
    }

    void Key(QWidget* target, QEvent::Type type, int key)
    {
        QKeyEvent event(type, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }

    std::unique_ptr<TKyrVexGanttChart> chart;
    TKyrVexGanttTask* parent = nullptr;
};

} // namespace

// The press is given in timeline-local coordinates (40,70), but the chart reports x shifted by the
// timeline's left offset inside the chart while y stays 70, so the timeline is expected to sit at
// the chart's top.
TEST_F(GanttChartInput, MouseOnAChildIsReportedInChartCoordinates)
{
    QStringList seen;
    chart->OnMouseDown = [&](auto*, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
        seen << QStringLiteral("down %1 %2,%3").arg(button == Qt::LeftButton ? "left" : "other").arg(x).arg(y);
    };
    chart->OnMouseUp = [&](auto*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
        seen << QStringLiteral("up %1,%2").arg(x).arg(y);
    };
    chart->OnClick = [&](auto*) { seen << "click"; };
    QWidget* timeline = chart->Timeline();
    const QPointF local(40, 70);
    // The press carries the left button in its buttons mask, and the release carries no buttons,
    // matching a real left click.
    QMouseEvent press(QEvent::MouseButtonPress, local, timeline->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, timeline->mapToGlobal(local), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(timeline, &press);
    QCoreApplication::sendEvent(timeline, &release);
    // If the timeline started at x=300 in the chart, the expected reports would be "down left
    // 340,70", "up 340,70" and then "click".
    const int x = timeline->x() + 40;
    EXPECT_EQ(seen, QStringList({QStringLiteral("down left %1,70").arg(x), QStringLiteral("up %1,70").arg(x), "click"}));
}

TEST_F(GanttChartInput, F2OpensTheEditorForTheSelectedTaskAndAHandlerMayKeepTheDefaultOneClosed)
{
    std::vector<TKyrVexGanttTask*> asked;
    int opened = 0;
    // On the first call the handler leaves defaultEditor false because asked holds one task. On
    // the second call it sets it true, so the default editor opens exactly once. showLocked must
    // arrive as true each time.
    chart->OnTaskEditorShow = [&](auto*, TKyrVexGanttTask* task, bool& defaultEditor, bool& showLocked) {
        asked.push_back(task);
        EXPECT_TRUE(showLocked);
        defaultEditor = asked.size() > 1;
    };
    chart->DefaultTaskEditor = [&](TKyrVexCustomGanttChart&, TKyrVexGanttTask&, bool) { ++opened; };
    QStringList keys;
    chart->OnKeyUp = [&](auto*, int key, Qt::KeyboardModifiers) { keys << QString::number(key); };

    // F2 with no selected task must not reach OnTaskEditorShow, although OnKeyUp still counts this
    // release.
    Key(chart->Timeline(), QEvent::KeyRelease, Qt::Key_F2);
    EXPECT_TRUE(asked.empty()) << "nothing selected, no editor";
    chart->SelectTask(parent);
    Key(chart->Timeline(), QEvent::KeyRelease, Qt::Key_F2);
    // F2 released on the task list must reach the same handler as F2 on the timeline.
    Key(chart->TaskList(), QEvent::KeyRelease, Qt::Key_F2);
    EXPECT_EQ(asked, std::vector<TKyrVexGanttTask*>({parent, parent}));
    EXPECT_EQ(opened, 1);
    // The three counted releases are the unselected F2 and the two selected F2s. The release after
    // the switch-off below runs after this check.
    EXPECT_EQ(keys.size(), 3) << "the key itself is reported every time";

    // With F2 switched off the handler is not asked again, so asked keeps its two entries.
    chart->Interaction().SetShowEditorOnF2Press(false);
    Key(chart->Timeline(), QEvent::KeyRelease, Qt::Key_F2);
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(GanttChartInput, KeysAreReportedWithTheirText)
{
    QStringList seen;
    // OnKeyDown receives the key code and OnKeyPress the event's text, and the expected list fixes
    // that order.
    chart->OnKeyDown = [&](auto*, int key, Qt::KeyboardModifiers) { seen << QString::number(key); };
    chart->OnKeyPress = [&](auto*, const QString& text) { seen << text; };
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(chart->TaskList(), &press);
    EXPECT_EQ(seen, QStringList({QString::number(Qt::Key_A), "a"}));
}
