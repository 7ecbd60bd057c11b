// Mouse and keys on the chart's task list: selection in both views and at the adapter,
// hover, expansion, cell clicks and the task editor, all through real input events.
#include "charttesting.h"

#include "graphics/graphicscolor.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Clicks with the left button and no modifiers at the point rounded to whole pixels.
void Click(QWidget& widget, QPointF point)
{
    QTest::mouseClick(&widget, Qt::LeftButton, {}, point.toPoint());
}

// A plain click comes before mouseDClick so that the widget sees the press and release that
// precede a double-click event.
void DoubleClick(QWidget& widget, QPointF point)
{
    QTest::mouseClick(&widget, Qt::LeftButton, {}, point.toPoint());
    QTest::mouseDClick(&widget, Qt::LeftButton, {}, point.toPoint());
}

void Hover(QWidget& widget, QPointF point)
{
    QTest::mouseMove(&widget, point.toPoint());
}

// Records each SelectTask call by task name, with "none" for a null task, so a test can count how
// many times the adapter was told. The other overrides do nothing, and DeleteTask always returns
// true.
class SelectionAdapter : public TKyrVexGanttChartAdapter
{
public:
    QStringList Selected;

    void GetTasks() override {}
    bool DeleteTask(TKyrVexGanttTask*) override { return true; }
    void InsertTask(TKyrVexGanttTask*) override {}
    void UpdateTask(TKyrVexGanttTask*) override {}
    void AfterUpdateTask(TKyrVexGanttTask*) override {}
    void SelectTask(TKyrVexGanttTask* task) override { Selected << (task ? task->Name() : QStringLiteral("none")); }
    void SaveTasks() override {}
};

class GanttChartListInput : public ::testing::Test
{
protected:
    // The chart is shown and laid out before rows 1 and 2 are read, so sub1 and sub2 are the first
    // and second subtasks in their visible order.
    void SetUp() override
    {
        chart = MakeChart();
        parent = FillWithTaskAndTwoSubTasks(*chart);
        chart->SetAdapter(&adapter);
        chart->OnGanttTaskSelected = [this](auto*, TKyrVexGanttTask* task) {
            selected << (task ? task->Name() : QStringLiteral("none"));
        };
        chart->show();
        Layout();
        sub1 = chart->GetTaskByRow(1);
        sub2 = chart->GetTaskByRow(2);
    }

    // The list lays out its rows when it paints.
    void Layout() { chart->TaskList()->grab(); }

    // Dereferences without a check, so the row must be visible in the list's current layout.
    TKyrVexGanttListVirtualNode& Row(int row) { return *chart->TaskList()->GetVisibleVirtualNodeAt(row); }
    // Returns the centre of the cell's text rectangle, mapped through ToDrawRect into list widget
    // coordinates. Column 1 is the default, and at() throws on a column the row's cache does not
    // have.
    QPointF TextPoint(int row, int column = 1)
    {
        const TKyrVexGanttListCacheItem& item = *Row(row).Cache;
        return item.ToDrawRect(item.Cells.at(static_cast<std::size_t>(column)).Text).center();
    }
    // Returns the centre of the first cell with a non-empty expand rectangle. With no such cell it
    // records a test failure and returns (0,0).
    QPointF ExpandPoint(int row)
    {
        const TKyrVexGanttListCacheItem& item = *Row(row).Cache;
        for (const auto& cell : item.Cells) {
            if (!cell.Expand.isEmpty())
                return item.ToDrawRect(cell.Expand).center();
        }
        ADD_FAILURE() << "row " << row << " has no expand glyph";
        return {};
    }
    // The selection as each side shows it: the list's selected rows and the timeline's.
    QString ListSelection()
    {
        // Joins the visible indices of the list's selected nodes with commas, for example "2", or
        // gives an empty string when nothing is selected.
        QStringList rows;
        for (TKyrVexGanttListVirtualNode* node : chart->TaskList()->SelectedVirtualNodes())
            rows << QString::number(chart->TaskList()->GetVisIndexOfVirtualNode(*node));
        return rows.join(',');
    }
    QString TimelineSelection()
    {
        // Joins the timeline items' own indices in the same form, so the two views can be compared
        // as strings.
        QStringList rows;
        for (const TKyrVexGanttTimelineItem* item : chart->Timeline()->SelectedItems())
            rows << QString::number(item->Index());
        return rows.join(',');
    }

    // Declared before chart, so it is destroyed after the chart that holds a pointer to it.
    SelectionAdapter adapter;
    std::unique_ptr<TKyrVexGanttChart> chart;
    TKyrVexGanttTask* parent = nullptr;
    TKyrVexGanttTask* sub1 = nullptr;
    TKyrVexGanttTask* sub2 = nullptr;
    // Names passed to OnGanttTaskSelected, kept in order so repeated or missing notifications show
    // up.
    QStringList selected;
};

} // namespace

TEST_F(GanttChartListInput, ClickOnARowSelectsItsTaskInBothViewsAndAtTheAdapterOnce)
{
    // Row 2 is sub2, named "Task 1.2". A single click must produce exactly one notification for
    // the chart handler and one for the adapter.
    Click(*chart->TaskList(), TextPoint(2));
    EXPECT_EQ(chart->SelectedTask(), sub2);
    EXPECT_EQ(ListSelection(), "2");
    EXPECT_EQ(TimelineSelection(), "2");
    EXPECT_EQ(selected, QStringList{"Task 1.2"});
    EXPECT_EQ(adapter.Selected, QStringList{"Task 1.2"});

    Click(*chart->TaskList(), TextPoint(0));
    EXPECT_EQ(chart->SelectedTask(), parent);
    EXPECT_EQ(ListSelection(), "0");
    EXPECT_EQ(TimelineSelection(), "0");
    EXPECT_EQ(selected, QStringList({"Task 1.2", "Task 1"}));

    // A click on the selected row would unselect it in the list alone: it stays selected.
    Click(*chart->TaskList(), TextPoint(0));
    // The repeated click must leave both views showing row 0.
    EXPECT_EQ(ListSelection(), "0");
    EXPECT_EQ(TimelineSelection(), "0");
}

TEST_F(GanttChartListInput, KeysMovingThroughTheListSelectTheTask)
{
    Click(*chart->TaskList(), TextPoint(0));
    // Down from row 0 moves the list's current row to row 1, which must select sub1 everywhere.
    QTest::keyClick(chart->TaskList(), Qt::Key_Down);
    EXPECT_EQ(chart->SelectedTask(), sub1);
    EXPECT_EQ(TimelineSelection(), "1");
    // value() gives an empty string instead of failing when the adapter recorded nothing.
    EXPECT_EQ(adapter.Selected.value(adapter.Selected.size() - 1), "Task 1.1");
}

TEST_F(GanttChartListInput, HoverOverAListRowBecomesTheChartsHoveredRow)
{
    // HoveredRow follows the list row under the mouse as it moves from row 2 to row 1.
    Hover(*chart->TaskList(), TextPoint(2));
    EXPECT_EQ(chart->HoveredRow(), 2);
    Hover(*chart->TaskList(), TextPoint(1));
    EXPECT_EQ(chart->HoveredRow(), 1);
    // Below the last row no node is under the mouse.
    Hover(*chart->TaskList(), TextPoint(2) + QPointF(0, 2 * chart->Appearance().ItemHeight()));
    EXPECT_EQ(chart->HoveredRow(), -1);
}

TEST_F(GanttChartListInput, CollapseAndExpandInTheListRebuildTheTimelineRows)
{
    // The first click selects the parent and the second hits its expand glyph, collapsing it to
    // one visible row.
    Click(*chart->TaskList(), TextPoint(0));
    Click(*chart->TaskList(), ExpandPoint(0));
    EXPECT_EQ(chart->GetRowCount(), 1);
    ASSERT_EQ(chart->Timeline()->Items().Count(), 1);
    EXPECT_TRUE(chart->Timeline()->Items()[0]->DataBoolean) << "collapsed-parent mark";
    EXPECT_EQ(TimelineSelection(), "0") << "the selected task keeps its row";

    // The collapse changed the rows, so the list is painted again to rebuild the cache that
    // ExpandPoint reads.
    Layout();
    Click(*chart->TaskList(), ExpandPoint(0));
    EXPECT_EQ(chart->GetRowCount(), 3);
    EXPECT_EQ(TimelineNames(*chart), QStringList({"Task 1", "Task 1.1", "Task 1.2"}));
    EXPECT_FALSE(chart->Timeline()->Items()[0]->DataBoolean);
}

TEST_F(GanttChartListInput, ClickOnACellValueReportsTheChartColumnAndTheText)
{
    QStringList clicks;
    chart->OnGanttTaskListTaskClick = [&](auto*, TKyrVexGanttTask* task, TKyrVexGanttTaskListColumn* column,
                                          const QString& text) {
        clicks << task->Name() + " | " + (column ? column->Name() : QStringLiteral("none")) + " | " + text;
    };
    Click(*chart->TaskList(), TextPoint(1, 1));
    const TKyrVexGanttListColumn* listColumn = chart->TaskList()->Columns().Items(1);
    ASSERT_NE(listColumn, nullptr);
    // The expected text is taken from the row's own column-1 text, and the column name from the
    // list's column 1.
    EXPECT_EQ(clicks, QStringList{"Task 1.1 | " + listColumn->Name() + " | " + Row(1).GetText(1)});
}

TEST_F(GanttChartListInput, DoubleClickOnARowOpensTheEditorForItsTaskUnlessSwitchedOff)
{
    struct Case {
        bool showOnDoubleClick;
        int opened;
    };
    // Both cases run on one chart. The editor hook is replaced each pass so it fills this pass's
    // vector.
    for (const Case& c : {Case{true, 1}, Case{false, 0}}) {
        SCOPED_TRACE(c.showOnDoubleClick);
        std::vector<TKyrVexGanttTask*> edited;
        chart->DefaultTaskEditor = [&](TKyrVexCustomGanttChart&, TKyrVexGanttTask& task, bool) {
            edited.push_back(&task);
        };
        chart->Interaction().SetShowEditorOnDoubleClick(c.showOnDoubleClick);
        DoubleClick(*chart->TaskList(), TextPoint(1));
        // ASSERT stops the pass before front() is read on an empty vector.
        ASSERT_EQ(static_cast<int>(edited.size()), c.opened);
        if (c.opened) {
            EXPECT_EQ(edited.front(), sub1);
        }
    }
}

TEST_F(GanttChartListInput, AFailingEditorDoesNotLeaveTheListsMouseHandler)
{
    chart->DefaultTaskEditor = [](TKyrVexCustomGanttChart&, TKyrVexGanttTask&, bool) {
        throw std::runtime_error("editor broke");
    };
    // The thrown error must stay inside the chart on the double-click path, and again on the F2
    // path.
    EXPECT_NO_THROW(DoubleClick(*chart->TaskList(), TextPoint(1)));
    chart->SelectTask(parent);
    EXPECT_NO_THROW(QTest::keyClick(chart->TaskList(), Qt::Key_F2));
    // The throw on F2 must not change the selection.
    EXPECT_EQ(chart->SelectedTask(), parent);
}

TEST_F(GanttChartListInput, TheDefaultEditorEditsTheTaskWithTheChartAsHostAndIsGoneAfterwards)
{
    // The modal dialog is answered from inside its own loop: rename the task, press OK.
    QPointer<QDialog> seen;
    // The modal dialog blocks inside DoubleClick, so a timer polling every 20 ms acts from within
    // the dialog's event loop.
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = dialog;
        const auto edits = dialog->findChildren<QLineEdit*>();
        for (QLineEdit* edit : edits) {
            if (edit->text() == "Task 1.1") {
                edit->setText("Renamed");
                // setText does not emit textEdited, which Qt reserves for user edits, so it is
                // emitted by hand for code that listens to it.
                emit edit->textEdited(edit->text());
            }
        }
        dialog->accept();
    });
    answer.start();
    // Returns only after the timer has accepted the dialog.
    DoubleClick(*chart->TaskList(), TextPoint(1));
    answer.stop();

    // A QPointer becomes null once its object is deleted, so this checks that the dialog no longer
    // exists.
    EXPECT_TRUE(seen.isNull()) << "the dialog and its editor are released when it closes";
    EXPECT_EQ(sub1->Name(), "Renamed");
    EXPECT_EQ(TimelineNames(*chart), QStringList({"Task 1", "Renamed", "Task 1.2"}));
    EXPECT_TRUE(ColumnTexts(*chart, 1).contains("Renamed"));
}

TEST_F(GanttChartListInput, HoveredRowIsPaintedWithTheHoverLookOnlyWhenSwitchedOn)
{
    // Sample data and a larger size give enough rows for row 3 to be hovered.
    chart->resize(1000, 300);
    chart->SetSampleData();
    Layout();
    Click(*chart->TaskList(), TextPoint(1));
    // Lays out again after the click so the cache for row 3 matches the current paint.
    Layout();
    const QPointF hoverPoint = TextPoint(3);
    Hover(*chart->TaskList(), hoverPoint);
    ASSERT_EQ(chart->HoveredRow(), 3);
    // A point of the row's background: the empty end of the short WBS text's cell.
    const TKyrVexGanttListCacheItem& item = *Row(3).Cache;
    const QRectF wbs = item.ToDrawRect(item.Cells.front().Text);
    // The probe sits 3 px left of the right edge of the first cell's text rectangle, at the
    // hovered row's y.
    const QPoint probe(static_cast<int>(wbs.right()) - 3, static_cast<int>(hoverPoint.y()));
    const TColor hoverFill = chart->Appearance().TaskListAppearance().HoverFill().Color();
    const QColor expected = KyrVexToQColor(hoverFill);

    // With the default options, the probe pixel must differ from the hover fill.
    EXPECT_NE(chart->TaskList()->grab().toImage().pixelColor(probe), expected) << "off by default";
    chart->Appearance().Options().SetDrawHoverItem(true);
    const QImage list = chart->TaskList()->grab().toImage();
    EXPECT_EQ(list.pixelColor(probe), expected);

    // The image is written under chart_render in the working directory, and the test fails if
    // saving fails.
    QDir().mkpath(QStringLiteral("chart_render"));
    ASSERT_TRUE(chart->grab().toImage().save(QStringLiteral("chart_render/selected_and_hovered_rows.png")));
}

TEST_F(GanttChartListInput, TaskListAppearanceChangesReachTheList)
{
    TKyrVexGanttTaskListAppearance& look = chart->Appearance().TaskListAppearance();
    // Each setter on the chart's task list appearance must be visible at once on the list's node
    // or column appearance, without a repaint.
    look.SelectedFill().SetColor(gcRed);
    look.HeaderFont().SetSize(20);
    look.SetLevelIndent(33);
    const TKyrVexGanttListNodesAppearance& nodes = chart->TaskList()->NodesAppearance();
    EXPECT_EQ(nodes.SelectedFill().Color(), gcRed);
    EXPECT_EQ(nodes.LevelIndent(), 33);
    EXPECT_EQ(chart->TaskList()->ColumnsAppearance().TopFont().Size(), 20);
    EXPECT_EQ(nodes.SelectedFontColor(), look.SelectedFontColor());
}

TEST_F(GanttChartListInput, ClickOnAnAnchorInACellReportsTheAnchor)
{
    QStringList anchors;
    chart->OnGanttTaskListTaskAnchorClick = [&](auto*, TKyrVexGanttTask* task, TKyrVexGanttTaskListColumn* column,
                                                const QString& anchor) {
        anchors << task->Name() + " | " + (column ? column->Name() : QStringLiteral("none")) + " | " + anchor;
    };
    // The name now holds anchor markup, and Layout rebuilds the cached cell rectangles for the new
    // text.
    sub1->SetName(R"(<a href="brief">brief</a> review)");
    Layout();
    const TKyrVexGanttListCacheItem& item = *Row(1).Cache;
    const QRectF text = item.ToDrawRect(item.Cells.at(1).Text);
    // Clicking 8 px into the text's left edge lands on the anchor word, so the reported anchor is
    // its href, "brief".
    Click(*chart->TaskList(), QPointF(text.left() + 8, text.center().y()));
    const TKyrVexGanttListColumn* listColumn = chart->TaskList()->Columns().Items(1);
    ASSERT_NE(listColumn, nullptr);
    EXPECT_EQ(anchors, QStringList{sub1->Name() + " | " + listColumn->Name() + " | brief"});
}
