// The list under the pointer: clicks and the selection rule, Ctrl and Shift
// selection over a tree with collapsed and disabled rows, expand glyphs, check
// boxes, double clicks, hover, drag scrolling with its fling, and header edges.

#include "listinput.h"

#include <QDir>

using namespace listtest;

namespace {

class ListMouse : public ListInput {
protected:
    // "1" (children 1.1, 1.2), "2" collapsed (2.1, 2.2), "3" (3.1 disabled, 3.2)
    void SetUp() override
    {
        // Adds two columns before the tree, so rows have cells in more than one column. The ASSERT
        // checks the starting rows: "2" collapsed hides 2.1 and 2.2.
        ListInput::SetUp();
        list.Columns().Add();
        list.Columns().Add();
        FillTree(list, 3, 2, 0);
        list.Nodes().Items(2)->Nodes().Items(0)->SetEnabled(false);
        list.CollapseVirtualNode(Node("2"));
        ASSERT_EQ(VisibleTexts(list), "1 1.1 1.2 2 3 3.1 3.2");
    }
};

TEST_F(ListMouse, ClickSelectsFocusesAndReportsTheColumnUnderThePointer)
{
    Click(list, TextPoint("1.1"));
    // A click logs: select, Click, ValueClick with the column under the pointer (0), then Focus.
    EXPECT_EQ(TakeLog(), QStringList({"BeforeSelect 1.1", "AfterSelect 1.1", "Click 1.1", "ValueClick 1.1 0", "Focus 1.1"}));
    // Single selection: the same row again is selected again (taken out silently first), no focus change.
    Click(list, TextPoint("1.1"));
    EXPECT_EQ(TakeLog(), QStringList({"BeforeSelect 1.1", "AfterSelect 1.1", "Click 1.1", "ValueClick 1.1 0"}));
    const TKyrVexGanttListCacheItem& item = *Node("2").Cache;
    // Converts column 1's text rect of row "2" into draw coordinates and clicks its centre, so
    // ValueClick reports column 1.
    Click(list, item.ToDrawRect(item.Cells[1].Text).center());
    EXPECT_EQ(TakeLog(), QStringList({"BeforeUnSelect 1.1", "AfterUnSelect 1.1", "BeforeSelect 2", "AfterSelect 2",
                                      "Click 2", "ValueClick 2 1", "Focus 2"}));
    EXPECT_EQ(Selected(), QStringList({"2"}));
    EXPECT_EQ(Focused(), "2");
}

TEST_F(ListMouse, ARefusedSelectionStillClicks)
{
    // The replacing handler logs BeforeSelect itself and refuses. No AfterSelect follows, yet
    // Click, ValueClick and Focus still happen.
    list.OnBeforeSelectNode = [this](TKyrVexCustomGanttList&, TKyrVexGanttListVirtualNode& node, bool& allow) {
        log << "BeforeSelect " + node.GetText(0);
        allow = false;
    };
    Click(list, TextPoint("1"));
    EXPECT_EQ(TakeLog(), QStringList({"BeforeSelect 1", "Click 1", "ValueClick 1 0", "Focus 1"}));
    EXPECT_TRUE(Selected().isEmpty());
}

TEST_F(ListMouse, ClickOnARowThatCannotBeSelectedChangesNothing)
{
    Click(list, TextPoint("1"));
    TakeLog();
    Click(list, TextPoint("3.1")); // disabled
    list.Nodes().Items(0)->SetExtended(true);
    // Neither click fires events or moves the selection or the focus.
    Click(list, TextPoint("1")); // extended, while extended rows may not be selected
    EXPECT_TRUE(TakeLog().isEmpty());
    EXPECT_EQ(Selected(), QStringList({"1"}));
    EXPECT_EQ(Focused(), "1");
}

TEST_F(ListMouse, CtrlClickAddsAndRemovesSingleRows)
{
    list.Interaction().SetMultiSelect(true);
    Click(list, TextPoint("1"));
    Click(list, TextPoint("3"), Qt::ControlModifier);
    EXPECT_EQ(Selected(), QStringList({"1", "3"}));
    TakeLog();
    Click(list, TextPoint("1"), Qt::ControlModifier);
    // Removing a row with Ctrl still counts as a click and focuses it.
    EXPECT_EQ(TakeLog(), QStringList({"BeforeUnSelect 1", "AfterUnSelect 1", "Click 1", "ValueClick 1 0", "Focus 1"}));
    EXPECT_EQ(Selected(), QStringList({"3"}));
    // A plain click keeps only the clicked row.
    Click(list, TextPoint("1.2"));
    EXPECT_EQ(Selected(), QStringList({"1.2"}));
}

TEST_F(ListMouse, ShiftClickSelectsEveryStructureRowBetweenIncludingHiddenOnesButNotDisabledOnes)
{
    list.Interaction().SetMultiSelect(true);
    Click(list, TextPoint("1.2"));
    TakeLog();
    Click(list, TextPoint("3.2"), Qt::ShiftModifier);
    // From behind the focused row to the clicked one; 2.1 and 2.2 lie inside the collapsed "2", 3.1 is disabled.
    EXPECT_EQ(Selected(), QStringList({"1.2", "2", "2.1", "2.2", "3", "3.2"}));
    const QStringList events = TakeLog();
    EXPECT_EQ(events.mid(0, 4), QStringList({"BeforeSelect 2", "AfterSelect 2", "Click 2", "ValueClick 2 0"}));
    EXPECT_EQ(events.count("Click 2.1"), 1);
    EXPECT_EQ(events.filter("ValueClick").size(), 5);
    EXPECT_EQ(events.last(), "Focus 3.2");
}

TEST_F(ListMouse, ShiftClickWithVisibleOnlyLeavesHiddenRowsOut)
{
    list.Interaction().SetMultiSelect(true);
    list.Interaction().SetMultiSelectStyle(msShiftSelect | msVisibleOnly);
    Click(list, TextPoint("1.2"));
    Click(list, TextPoint("3"), Qt::ShiftModifier);
    // With msVisibleOnly the hidden 2.1 and 2.2 are not selected.
    EXPECT_EQ(Selected(), QStringList({"1.2", "2", "3"}));
}

TEST_F(ListMouse, ShiftClickWithoutMultiSelectLeavesOnlyTheClickedRow)
{
    Click(list, TextPoint("1"));
    Click(list, TextPoint("3"), Qt::ShiftModifier);
    EXPECT_EQ(Selected(), QStringList({"3"}));
    // Shift+click on the focused row itself is an empty range.
    TakeLog();
    // The range from the focused row to itself is empty, so not even a Click is logged.
    Click(list, TextPoint("3"), Qt::ShiftModifier);
    EXPECT_TRUE(TakeLog().isEmpty());
}

TEST_F(ListMouse, ExpandGlyphTogglesWithEventsAndSelectsNothing)
{
    Click(list, ExpandPoint("2"));
    // A click on the glyph only toggles; it neither selects nor clicks the row.
    EXPECT_EQ(TakeLog(), QStringList({"BeforeExpand 2", "AfterExpand 2"}));
    EXPECT_EQ(VisibleTexts(list), "1 1.1 1.2 2 2.1 2.2 3 3.1 3.2");
    EXPECT_TRUE(Selected().isEmpty());
    // The refusing handler logs nothing, and no AfterCollapse follows, so the log stays empty.
    list.OnBeforeCollapseNode = [](TKyrVexCustomGanttList&, TKyrVexGanttListVirtualNode&, bool& allow) { allow = false; };
    Click(list, ExpandPoint("1"));
    EXPECT_EQ(VisibleTexts(list), "1 1.1 1.2 2 2.1 2.2 3 3.1 3.2") << "a refused collapse leaves the rows";
    EXPECT_TRUE(TakeLog().isEmpty());
}

TEST_F(ListMouse, DoubleClickTogglesOnceAndTheNextPressIsNotSwallowed)
{
    DoubleClick(list, TextPoint("2"));
    // The first press selects, clicks and focuses. The double click then expands "2" once and logs
    // DblClick.
    EXPECT_EQ(TakeLog(), QStringList({"BeforeSelect 2", "AfterSelect 2", "Click 2", "ValueClick 2 0", "Focus 2",
                                      "BeforeExpand 2", "AfterExpand 2", "DblClick 2"}));
    // The press after a double click is handled as a normal click.
    Click(list, TextPoint("1"));
    EXPECT_EQ(Selected(), QStringList({"1"}));
    list.Interaction().SetExpandCollapseOnDblClick(false);
    TakeLog();
    DoubleClick(list, TextPoint("2"));
    EXPECT_EQ(TakeLog().filter("Expand").size() + TakeLog().filter("Collapse").size(), 0);
    EXPECT_TRUE(Node("2").Expanded);
}

TEST_F(ListMouse, CheckBoxesToggleWithEventsUnlessReadOnly)
{
    list.Nodes().Items(0)->SetCheckType(0, TKyrVexGanttListNodeCheckType::tvntCheckBox);
    const TKyrVexGanttListCacheItem& item = *Node("1").Cache;
    // Clicks the centre of the check box in column 0 of row "1", in draw coordinates; the log
    // shows check events only, with no selection.
    const QPointF box = item.ToDrawRect(item.Cells.front().Check).center();
    Click(list, box);
    EXPECT_EQ(TakeLog(), QStringList({"BeforeCheck 1 0", "AfterCheck 1 0"}));
    EXPECT_TRUE(list.Nodes().Items(0)->GetChecked(0));
    list.Interaction().SetReadOnly(true);
    // Read-only, the click leaves the box checked.
    Click(list, box);
    EXPECT_TRUE(list.Nodes().Items(0)->GetChecked(0));
    list.Interaction().SetReadOnly(false);
    Click(list, box);
    EXPECT_EQ(TakeLog(), QStringList({"BeforeUnCheck 1 0", "AfterUnCheck 1 0"}));
    EXPECT_FALSE(list.Nodes().Items(0)->GetChecked(0));
}

TEST_F(ListMouse, SecondClickOnTheFocusedRowOpensTheEditorOfTheCellUnderThePointer)
{
    Click(list, TextPoint("1.1"));
    EXPECT_TRUE(list.edits.isEmpty());
    // The first click only focuses. A second click on the focused row opens the editor of the cell
    // under the pointer, logged as "node:column".
    Click(list, TextPoint("1.1"));
    EXPECT_EQ(list.edits, QStringList({"1.1:0"}));
    list.Interaction().SetReadOnly(true);
    Click(list, TextPoint("1.1"));
    EXPECT_EQ(list.edits.size(), 1);
}

TEST_F(ListMouse, HoverReportsEachRowChangeAndTheLeavingPointer)
{
    Hover(list, TextPoint("1"));
    // Moving within the same row fires nothing new.
    Hover(list, TextPoint("1") + QPointF(5, 0));
    Hover(list, TextPoint("1.1"));
    QEvent leave(QEvent::Leave);
    // The Leave event for the widget ends the hover on the last row.
    QCoreApplication::sendEvent(&list, &leave);
    EXPECT_EQ(TakeLog(), QStringList({"Enter 1", "Leave 1", "Enter 1.1", "Leave 1.1"}));
}

TEST_F(ListMouse, ARebuildForgetsTheHoveredAndPressedRowsItFreed)
{
    Hover(list, TextPoint("1"));
    SendMouse(list, QEvent::MouseButtonPress, TextPoint("1"));
    // The press on "1" and the hovered "1" belong to nodes freed by the rebuild. The release fires
    // no click, and no Leave arrives for the freed row.
    list.ClearNodes();
    FillTree(list, 2, 1, 0);
    SendMouse(list, QEvent::MouseButtonRelease, TextPoint("1.1"));
    Hover(list, TextPoint("1.1"));
    EXPECT_EQ(TakeLog(), QStringList({"Enter 1", "Enter 1.1"}));
}

TEST_F(ListMouse, AnchorsShowAHandAndAClickOnOneIsNoRowClick)
{
    list.Nodes().Items(0)->SetText(1, "<a href=\"spec\">spec</a> and more");
    list.OnNodeAnchorClick = [this](TKyrVexCustomGanttList&, TKyrVexGanttListVirtualNode& node, int column, const QString& anchor) {
        log << QStringLiteral("Anchor %1 %2 %3").arg(node.GetText(0)).arg(column).arg(anchor);
    };
    const TKyrVexGanttListCacheItem& item = *Node("1").Cache;
    const QRectF text = item.ToDrawRect(item.Cells[1].Text);
    // 8 pixels into the text of column 1 lies on the link "spec"; near the right end of the text
    // lies plain text.
    const QPointF onAnchor(text.left() + 8, text.center().y());
    Hover(list, onAnchor);
    EXPECT_EQ(list.cursor().shape(), Qt::PointingHandCursor);
    Hover(list, QPointF(text.right() - 4, text.center().y()));
    EXPECT_EQ(list.cursor().shape(), Qt::ArrowCursor);
    TakeLog();
    Click(list, onAnchor);
    // A click on the link fires only the anchor event with node, column and href; there is no row
    // click and no selection.
    EXPECT_EQ(TakeLog(), QStringList({"Anchor 1 1 spec"}));
    EXPECT_TRUE(Selected().isEmpty());
    list.Interaction().SetURLDetectionOnMouseMove(false);
    Hover(list, onAnchor);
    EXPECT_EQ(list.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ListMouse, HeaderEdgesShowTheSizingCursorOnlyWhileColumnsMayBeSized)
{
    // Recomputed each time, because enabling sizing changes column 0's width. The point is 12
    // pixels down, inside the 25-pixel header.
    const auto edge = [this] { return QPointF(list.GetContentRect().left() + list.GetColumnWidth(0), 12); };
    Hover(list, edge());
    EXPECT_EQ(list.cursor().shape(), Qt::ArrowCursor);
    list.Interaction().SetColumnSizing(true); // the columns stop sharing the width equally
    Hover(list, edge() + QPointF(3, 0));
    // 3 pixels right of the edge still counts as the edge, while 6 pixels right no longer does.
    EXPECT_EQ(list.cursor().shape(), Qt::SplitHCursor);
    Hover(list, edge() + QPointF(6, 0));
    EXPECT_EQ(list.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ListMouse, RemovingSelectedNodesPickedChildFirstRemovesThemAll)
{
    list.Interaction().SetMultiSelect(true);
    Click(list, TextPoint("1.1"));
    Click(list, TextPoint("1"), Qt::ControlModifier);
    // 1.1 is picked before its parent 1. Removing both leaves neither the rows nor a selection
    // behind.
    list.RemoveSelectedVirtualNodes();
    EXPECT_EQ(VisibleTexts(list), "2 3 3.1 3.2");
    EXPECT_TRUE(Selected().isEmpty());
}

TEST_F(ListMouse, AHandlerThatRebuildsTheListEndsTheRangeSafely)
{
    list.Interaction().SetMultiSelect(true);
    Click(list, TextPoint("1"));
    int rebuilds = 0;
    // Only the first AfterSelect of the Shift range changes the nodes; the range then selects no
    // further row.
    list.OnAfterSelectNode = [&](TKyrVexCustomGanttList& sender, TKyrVexGanttListVirtualNode&) {
        if (rebuilds++ == 0)
            FillTree(sender, 3, 2, 0);
    };
    Click(list, TextPoint("3.2"), Qt::ShiftModifier);
    EXPECT_EQ(rebuilds, 1) << "the range stops once its rows are gone";
}

TEST_F(ListMouse, AHandlerThatRebuildsTheListBeforeAnExpandStopsTheExpand)
{
    // Rebuilds the nodes from inside BeforeExpand: the expand is dropped, no AfterExpand follows,
    // and the new root stays collapsed.
    list.OnBeforeExpandNode = [](TKyrVexCustomGanttList& sender, TKyrVexGanttListVirtualNode&, bool&) {
        sender.ClearNodes();
        FillTree(sender, 1, 1, 0, false);
    };
    Click(list, ExpandPoint("2"));
    EXPECT_EQ(VisibleTexts(list), "1");
    EXPECT_TRUE(TakeLog().filter("AfterExpand").isEmpty());
}

// ---------------------------------------------------------------- scrolling by dragging

class ListDrag : public ListInput {
protected:
    void SetUp() override
    {
        ListInput::SetUp();
        // Puts the position at 500 and empties the log.
        FillTree(list, 100, 0, 0); // 2,001 pixels of rows in 180
        list.Scroll(500, 0);
        TakeLog();
    }
    // Presses low in the rows, drags by dy over duration ms in four moves, releases.
    void DragBy(double dy, qint64 duration)
    {
        // y = 170 lies in the rows, below the 25-pixel header.
        const QPointF start(100, 170); // the drag stays below the header
        SendMouse(list, QEvent::MouseButtonPress, start);
        for (int step = 1; step <= 4; ++step) {
            // list.now is the clock the list reads. Each of the four moves advances it by a
            // quarter of the duration, so the speed follows dy / duration.
            list.now += duration / 4;
            Drag(list, start + QPointF(0, dy * step / 4));
        }
        SendMouse(list, QEvent::MouseButtonRelease, start + QPointF(0, dy));
    }
};

TEST_F(ListDrag, ADragOfMoreThanThreePixelsScrollsAndSelectsNothing)
{
    DragBy(-40, 1000);
    // Pulling up by 40 scrolls down by 40: 500 + 40 = 540.
    EXPECT_EQ(list.GetVerticalScrollPosition(), 540);
    EXPECT_TRUE(Selected().isEmpty());
    EXPECT_TRUE(TakeLog().filter("Select").isEmpty());
    // 40 pixels in 1000 ms is too slow to start the animation timer.
    EXPECT_FALSE(list.AnimateTimer().isActive()) << "a slow drag does not fling";
}

TEST_F(ListDrag, AQuickUpwardDragFlingsThreeTimesItsDistanceAndSettlesThere)
{
    DragBy(-100, 100);
    ASSERT_TRUE(list.AnimateTimer().isActive());
    // Trace: 100 pixels in 100 ms starts a fling. The drag already took the position to 600, and
    // the fling targets the starting 500 plus three times 100.
    EXPECT_EQ(list.Fling().Vertical.Target, 500 + 300);
    EXPECT_EQ(list.GetVerticalScrollPosition(), 600);
    // Ticks of 16 ms on the list's clock, capped at 100, until the timer stops at the target.
    for (int tick = 0; tick < 100 && list.AnimateTimer().isActive(); ++tick) {
        list.now += 16;
        list.AnimationTick();
    }
    EXPECT_FALSE(list.AnimateTimer().isActive());
    EXPECT_EQ(list.GetVerticalScrollPosition(), 800);
}

TEST_F(ListDrag, AFlingIsClampedToTheScrollRange)
{
    list.Scroll(1700, 0);
    DragBy(-100, 100);
    // 1700 + 300 lies past the end of the range, so the target is the bar's maximum.
    EXPECT_EQ(list.Fling().Vertical.Target, list.VerticalScrollBar()->maximum());
}

TEST_F(ListDrag, APressDuringAFlingStopsItAndSelectsNothing)
{
    DragBy(-100, 100);
    list.now += 16;
    list.AnimationTick();
    const double stopped = list.GetVerticalScrollPosition();
    // The press stops the fling where it is and neither selects nor moves.
    Click(list, QPointF(100, 110));
    EXPECT_FALSE(list.AnimateTimer().isActive());
    EXPECT_TRUE(Selected().isEmpty());
    EXPECT_EQ(list.GetVerticalScrollPosition(), stopped);
}

TEST_F(ListDrag, TheWheelTakesOverFromAFling)
{
    DragBy(-100, 100);
    Wheel(list, QPointF(100, 100), 120);
    EXPECT_FALSE(list.AnimateTimer().isActive());
    // The wheel stops the fling and moves from the 600 the drag left: one notch up gives 600 - 20
    // = 580.
    EXPECT_EQ(list.GetVerticalScrollPosition(), 580);
}

TEST_F(ListDrag, TheWheelScrollsByRows)
{
    list.Interaction().SetMouseWheelDelta(2);
    // 2 rows per notch: 500 + 2 × 20 = 540.
    Wheel(list, QPointF(100, 100), -120);
    EXPECT_EQ(list.GetVerticalScrollPosition(), 540);
}

// ---------------------------------------------------------------- header edges

TEST_F(ListInput, DraggingAHeaderEdgeSizesTheColumnAndDraggingBackRestoresIt)
{
    // Turning column sizing on switches stretch-all off, as the EXPECT checks, so a dragged width
    // is kept.
    list.Columns().Add();
    list.Columns().Add();
    list.Interaction().SetColumnSizing(true);
    EXPECT_FALSE(list.ColumnsAppearance().StretchAll());
    FillTree(list, 3, 0, 0);
    const double width = list.GetColumnWidth(0);
    const QPointF edge(list.GetContentRect().left() + width, 12);
    // The header point exactly on column 0's right edge is reported as the sizing edge of column
    // 0.
    ASSERT_EQ(list.XYToColumnSize(edge.x(), edge.y()), 0);
    QList<double> sizes;
    list.OnAfterSizeColumn = [&](TKyrVexCustomGanttList&, int column, double size) {
        EXPECT_EQ(column, 0);
        sizes << size;
    };
    SendMouse(list, QEvent::MouseButtonPress, edge);
    Drag(list, edge - QPointF(width + 30, 0));
    // Dragging past the column's left edge clamps the width at 0; it never goes negative.
    EXPECT_EQ(list.GetColumnWidth(0), 0);
    Drag(list, edge - QPointF(10, 0));
    SendMouse(list, QEvent::MouseButtonRelease, edge - QPointF(10, 0));
    EXPECT_EQ(list.GetColumnWidth(0), width - 10);
    EXPECT_EQ(list.Columns().Items(0)->Width(), width - 10);
    // Each drag move reports the width once; the release adds no report of its own.
    EXPECT_EQ(sizes, QList<double>({0, width - 10}));
    EXPECT_TRUE(Selected().isEmpty());
}

} // namespace

namespace {

TEST_F(ListMouse, RendersASelectionAHoveredRowAndACollapsedNodeForPeopleToLookAt)
{
    // The hovered row is painted by the application (as the chart does), told by the hover events.
    TKyrVexGanttListVirtualNode* hovered = nullptr;
    list.OnNodeMouseEnter = [&](TKyrVexCustomGanttList&, TKyrVexGanttListVirtualNode& node) { hovered = &node; };
    list.OnNodeMouseLeave = [&](TKyrVexCustomGanttList&, TKyrVexGanttListVirtualNode&) { hovered = nullptr; };
    // The list paints no hover itself: the enter and leave handlers remember the row, and this
    // handler fills its rect before the row is drawn.
    list.OnBeforeDrawNode = [&](TKyrVexCustomGanttList&, TKyrVexGraphics& g, const QRectF& rect,
                                TKyrVexGanttListVirtualNode& node, bool&, bool&) {
        if (&node == hovered) {
            // Restores the colours afterwards so the list's own drawing of the row is not
            // affected.
            const TKyrVexGraphicsStateGuard guard(g);
            // The colour is given as 0xBBGGRR, so the pixel check below expects red DC, green E6,
            // blue F0.
            g.Fill().SetColor(0xF0E6DC); // pale blue (BGR)
            g.Stroke().SetColor(gcNull);
            g.DrawRectangle(rect);
        }
    };
    list.Interaction().SetMultiSelect(true);
    list.Nodes().Items(0)->SetTextValues({"Design", "<a href=\"spec\">spec</a>"});
    list.Nodes().Items(1)->SetText(0, "Build (collapsed)");
    Click(list, TextPoint("1.1"));
    Click(list, TextPoint("3"), Qt::ControlModifier);
    Hover(list, TextPoint("1.2"));
    ASSERT_EQ(hovered, &Node("1.2"));
    const QImage image = KyrVexRenderToImage(list);
    const QString path = QDir::current().absoluteFilePath("list_render_interaction.png");
    ASSERT_TRUE(image.save(path)) << path.toStdString();
    // 60 pixels right of the text point lies on the row background, where the hover fill shows.
    const QPoint hoveredPixel = (TextPoint("1.2") + QPointF(60, 0)).toPoint();
    EXPECT_EQ(image.pixelColor(hoveredPixel), QColor(0xDC, 0xE6, 0xF0)) << "see " << path.toStdString();
    const QPoint selectedPixel = (TextPoint("3") + QPointF(60, 0)).toPoint();
    // The selected row "3" only has to be painted in some colour other than white.
    EXPECT_NE(image.pixelColor(selectedPixel), QColor(Qt::white)) << "see " << path.toStdString();
}

} // namespace
