// Geometry of the list control: column stretching, bands, scroll bars and their
// ranges, the range in view, scrolling by bar, wheel and code, resizing, header
// cells and sizing a column to its contents.

#include "list/ganttlist.h"
#include "listtesttree.h"

#include <QCoreApplication>
#include <QStyle>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace listtest;

namespace {

// Builds a column grid from widths, optional minimums and visibility, moving the vectors into
// Load.
TKyrVexGanttListColumnGrid Grid(std::vector<double> widths, std::vector<double> minimums = {}, std::vector<bool> visible = {})
{
    TKyrVexGanttListColumnGrid grid;
    grid.Load(std::move(widths), std::move(minimums), std::move(visible));
    return grid;
}

} // namespace

TEST(ColumnStretch, FitsTheVisibleColumnsToTheWidth)
{
    struct Case {
        const char* name;
        std::vector<double> widths, minimums;
        std::vector<bool> visible;
        TKyrVexGanttListStretch stretch;
        std::vector<double> expected;
    };
    // The stretch fields, read from the cases: enabled, stretch all, and the column that takes the
    // rest (-1 for the last). With a width of 300: sharing gives 300/3 = 100 each, and a larger
    // minimum of 150 stays 150 while the others keep 100, for a total of 350. "The last takes the
    // rest" gives 300 - 50 - 100 = 150. If the rest would be 0, the minimum 40 applies. Column 0
    // as the chosen one gets 300 - 100 - 75 = 125. The sole visible column gets 300 despite its
    // minimum of 500.
    const Case cases[] = {
        {"all share equally", {10, 500, 75}, {}, {}, {true, true, -1}, {100, 100, 100}},
        {"a larger minimum is kept", {10, 500, 75}, {0, 150, 0}, {}, {true, true, -1}, {100, 150, 100}},
        {"the last takes the rest", {50, 100, 75}, {}, {}, {true, false, -1}, {50, 100, 150}},
        {"the rest never below the minimum", {200, 100, 75}, {0, 0, 40}, {}, {true, false, -1}, {200, 100, 40}},
        {"a chosen column takes the rest", {50, 100, 75}, {}, {}, {true, false, 0}, {125, 100, 75}},
        {"one visible column gets all", {50, 100, 75}, {0, 500, 0}, {false, true, false}, {true, false, 0}, {0, 300, 0}},
        {"an invisible stretch column stretches nothing", {50, 100, 75}, {}, {false, true, true}, {true, false, 0}, {0, 100, 75}},
        {"a column past the end stretches nothing", {50, 100, 75}, {}, {}, {true, false, 3}, {50, 100, 75}},
        {"no stretching", {50, 100, 75}, {}, {}, {false, true, -1}, {50, 100, 75}},
    };
    for (const Case& c : cases) {
        std::vector<double> widths = c.widths;
        // Hidden columns enter the grid with width 0, which the expected widths for them repeat.
        for (std::size_t i = 0; i < c.visible.size(); ++i)
            if (!c.visible[i])
                widths[i] = 0;
        TKyrVexGanttListColumnGrid grid = Grid(widths, c.minimums, c.visible);
        grid.Stretch(c.stretch, 300);
        double total = 0;
        for (int column = 0; column < grid.Count(); ++column) {
            EXPECT_DOUBLE_EQ(grid.Width(column), c.expected[column]) << c.name << ", column " << column;
            // Each position is the running sum of the expected widths before the column.
            EXPECT_DOUBLE_EQ(grid.Position(column), total) << c.name;
            total += c.expected[column];
        }
        EXPECT_DOUBLE_EQ(grid.TotalWidth(), total) << c.name;
    }
}

TEST(ColumnStretch, ColumnsInViewFollowTheScrollPosition)
{
    const TKyrVexGanttListColumnGrid grid = Grid({100, 100, 100, 100});
    // Scroll 150.5, view width 120: column 1 (100–200) is the first in view. Its left edge is at
    // 100 - 150.5 = -50.5, stored truncated as -50. The view's right edge 270.5 falls in column 2,
    // whose right edge 300 - 150.5 = 149.5 is stored as 149.
    const auto range = grid.InView(150.5, 120);
    EXPECT_EQ(range.Start, 1);
    EXPECT_EQ(range.StartX, -50); // integral part of -50.5
    EXPECT_EQ(range.Stop, 2);
    EXPECT_EQ(range.StopX, 149);
    // Scroll 350 plus width 500 passes the total of 400, so the stop is the last column, 3.
    EXPECT_EQ(grid.InView(350, 500).Stop, 3); // no column reaches the right edge: the last
}

class ListLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Rows are 20 pixels high; every row computation below uses 20.
        list.SetFixedHeight(20);
        list.show();
        list.resize(300, 200);
    }
    // Reads the bar thickness from the current style, so the expectations hold under any platform
    // style.
    int Thickness() const { return list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list); }
    void AddColumns(int count)
    {
        const TKyrVexGanttListUpdateGuard update(list);
        for (int i = 0; i < count; ++i)
            list.Columns().Add().SetText(QStringLiteral("C%1").arg(i));
    }
    TKyrVexCustomGanttList list;
};

TEST_F(ListLayout, BandsAndContentArea)
{
    AddColumns(2);
    list.Groups().Add();
    list.ColumnsAppearance().SetLayouts(tclTop | tclBottom);
    list.GroupsAppearance().SetLayouts(tglTop);
    const TKyrVexGanttListBands bands = list.GetBands();
    // 50 for the group band plus 25 for each column band leaves 200 - 100 = 100 for the content.
    // Without groups the content is 25..175, that is 150.
    EXPECT_EQ(bands.GroupsTop, QRectF(0, 0, 300, 50));
    EXPECT_EQ(bands.ColumnsTop, QRectF(0, 50, 300, 25));
    EXPECT_EQ(bands.ColumnsBottom, QRectF(0, 175, 300, 25));
    EXPECT_EQ(bands.Content, QRectF(0, 75, 300, 100));
    // Without groups the group band goes away.
    list.Groups().Clear();
    EXPECT_EQ(list.GetContentRect(), QRectF(0, 25, 300, 150));
}

TEST_F(ListLayout, VerticalBarAppearsWithTheRowThatDoesNotFitAndNarrowsTheColumns)
{
    AddColumns(3);
    // Content height 200 - 25 = 175: eight rows of 20 plus the top pixel fit.
    FillTree(list, 8, 0, 0);
    // 8 × 20 + 1 = 161 fits into 175; a ninth row needs 181 and brings the bar.
    EXPECT_FALSE(list.VerticalScrollBar()->isVisibleTo(&list));
    EXPECT_DOUBLE_EQ(list.GetColumnWidth(0), 100);
    list.AddNode(nullptr);
    ASSERT_TRUE(list.VerticalScrollBar()->isVisibleTo(&list));
    // The bar plus one pixel comes off the content width, and the three stretched columns share
    // what is left.
    const double content = 300 - (Thickness() + 1);
    EXPECT_DOUBLE_EQ(list.GetContentRect().width(), content);
    EXPECT_DOUBLE_EQ(list.GetColumnWidth(2), content / 3);
    // The narrower columns still fit: no horizontal bar because of the vertical one.
    EXPECT_FALSE(list.HorizontalScrollBar()->isVisibleTo(&list));
    // The bar sits inside a one-pixel frame: x = 300 - thickness - 1, y = 1, height 200 - 2 = 198.
    EXPECT_EQ(list.VerticalScrollBar()->geometry(), QRect(300 - Thickness() - 1, 1, Thickness(), 198));
}

TEST_F(ListLayout, ColumnsWiderThanTheListShowTheHorizontalBarEvenWhenAllStretch)
{
    AddColumns(2);
    list.Columns().Items(0)->SetMinimumWidth(250);
    list.Columns().Items(1)->SetMinimumWidth(100);
    FillTree(list, 2, 0, 0);
    // 250 (its minimum) + 150 (its share) does not fit into 300.
    EXPECT_DOUBLE_EQ(list.GetTotalColumnWidth(), 400);
    ASSERT_TRUE(list.HorizontalScrollBar()->isVisibleTo(&list));
    // The total of 400 in a 300-wide view gives a range of 400 - 300 = 100 and a page step of 300.
    EXPECT_EQ(list.HorizontalScrollBar()->maximum(), 100);
    EXPECT_EQ(list.HorizontalScrollBar()->pageStep(), 300);
    EXPECT_EQ(list.HorizontalScrollBar()->geometry(), QRect(1, 200 - Thickness() - 1, 298, Thickness()));
}

TEST_F(ListLayout, StretchColumnOutOfRangeIsAnErrorExceptWhileLoading)
{
    AddColumns(3);
    list.ColumnsAppearance().SetStretchAll(false);
    try {
        // The list has columns 0–2, so 3 is out of range outside loading.
        list.ColumnsAppearance().SetStretchColumn(3);
        FAIL() << "no error";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "Stretch column index out of range");
    }
    list.SetLoading(true);
    EXPECT_NO_THROW(list.ColumnsAppearance().SetStretchColumn(3));
    list.SetLoading(false);
    EXPECT_DOUBLE_EQ(list.GetColumnWidth(2), 100); // nothing stretched, nothing broken
}

TEST_F(ListLayout, ScrollRangeIsTheRowsLessThePage)
{
    AddColumns(1);
    FillTree(list, 100, 0, 0);
    const QScrollBar& bar = *list.VerticalScrollBar();
    // Page step 175 is the content height, 200 - 25. 100 rows × 20 + 1 top pixel = 2001, so the
    // maximum is 2001 - 175 = 1826.
    EXPECT_EQ(bar.pageStep(), 175);
    EXPECT_EQ(bar.maximum(), 2001 - 175);
    EXPECT_EQ(bar.singleStep(), 20);
    list.ScrollToBottom();
    EXPECT_EQ(list.GetVerticalScrollPosition(), 2001 - 175);
    EXPECT_EQ(list.GetLastVisibleVirtualNode(), list.GetVisibleVirtualNodeAt(99));
    // Scrolling far past the end is clamped to the bar's maximum.
    list.Scroll(100000, 0);
    EXPECT_EQ(list.GetVerticalScrollPosition(), bar.maximum());
}

TEST_F(ListLayout, RangeInViewIsTheSameFromEitherEndOfTheList)
{
    AddColumns(1);
    FillTree(list, 100, 0, 0);
    // Positions on row boundaries, before and past the middle of the range.
    for (int row : {10, 40, 80, 91}) {
        // At exact row boundaries the start row is position / 20 with no offset, and the first
        // drawn row begins right under the 25-pixel header.
        list.Scroll(row * 20, 0);
        EXPECT_EQ(list.StartRow(), row) << row;
        EXPECT_EQ(list.StartOffset(), 0) << row;
        EXPECT_EQ(list.StartY(), list.GetContentRect().top()) << row;
        EXPECT_EQ(list.NodeCache().DisplayList().front()->DrawRect.top(), 25) << row;
    }
    // 827 = 41 × 20 + 7: row 41 with its top 7 pixels scrolled out.
    list.Scroll(41 * 20 + 7, 0);
    EXPECT_EQ(list.StartRow(), 41);
    EXPECT_EQ(list.StartOffset(), -7);
    EXPECT_EQ(list.StopRow(), 50); // 827 + 175 = 1002 falls in row 50
}

TEST_F(ListLayout, ScrollingTellsThePositionOnce)
{
    AddColumns(1);
    FillTree(list, 100, 0, 0);
    std::vector<float> vertical;
    int horizontal = 0;
    // Scroll's first argument is the vertical position, so OnHScroll never fires here.
    list.OnVScroll = [&](TKyrVexCustomGanttList&, float position) { vertical.push_back(position); };
    list.OnHScroll = [&](TKyrVexCustomGanttList&, float) { ++horizontal; };
    list.Scroll(60, 0);
    list.Scroll(60, 0); // no change, no event
    // A change through the bar fires OnVScroll too. The first visible node is then row 80 / 20 =
    // 4.
    list.VerticalScrollBar()->setValue(80); // the user's move
    EXPECT_EQ(vertical, (std::vector<float>{60, 80}));
    EXPECT_EQ(horizontal, 0);
    EXPECT_EQ(list.GetFirstVisibleVirtualNode(), list.GetVisibleVirtualNodeAt(4));
}

TEST_F(ListLayout, WheelScrollsByRowsInWholeNotches)
{
    AddColumns(1);
    FillTree(list, 100, 0, 0);
    // 3 rows per notch: one notch (120) moves 3 × 20 = 60 pixels.
    list.Interaction().SetMouseWheelDelta(3);
    const auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(10, 50), list.mapToGlobal(QPointF(10, 50)), {}, QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&list, &event);
        return event.isAccepted();
    };
    EXPECT_TRUE(wheel(-120));
    EXPECT_EQ(list.GetVerticalScrollPosition(), 60);
    // Half a notch is kept and only added to the next delta, so two halves make the second full
    // notch.
    wheel(-60); // half a notch waits
    EXPECT_EQ(list.GetVerticalScrollPosition(), 60);
    wheel(-60);
    EXPECT_EQ(list.GetVerticalScrollPosition(), 120);
    // Two notches up from 120 move back 120, to 0.
    wheel(240);
    EXPECT_EQ(list.GetVerticalScrollPosition(), 0);
}

TEST_F(ListLayout, ResizeKeepsThePositionAndStretchesAgain)
{
    AddColumns(2);
    FillTree(list, 100, 0, 0);
    list.Scroll(400, 0);
    list.resize(500, 300);
    EXPECT_EQ(list.GetVerticalScrollPosition(), 400);
    // The position survives the resize: 400 / 20 = row 20 stays at the top.
    EXPECT_EQ(list.StartRow(), 20);
    // Columns are stretched again over the new width less the vertical bar and one pixel; the page
    // step becomes 300 - 25 = 275.
    EXPECT_DOUBLE_EQ(list.GetColumnWidth(1), (500 - Thickness() - 1) / 2.0);
    EXPECT_EQ(list.VerticalScrollBar()->pageStep(), 275);
}

TEST_F(ListLayout, ScrollToVirtualNodeAndTopRow)
{
    AddColumns(1);
    // 10 roots with 9 children each make 100 rows.
    FillTree(list, 10, 9, 0); // 100 rows
    TKyrVexGanttListVirtualNode& node = *list.GetVisibleVirtualNodeAt(55);
    list.ScrollToVirtualNode(node, true, TKyrVexGanttListNodeScrollPosition::tvnspBottom);
    // At the bottom, row 55's lower edge (55 × 20 + 20 = 1120) meets the view's lower edge: 1120 -
    // 175 = 945.
    EXPECT_EQ(list.GetVerticalScrollPosition(), 55 * 20 - 175 + 20);
    EXPECT_EQ(list.GetLastVisibleVirtualNode(), &node);
    list.SetTopRow(node.Row);
    EXPECT_EQ(list.TopRow(), node.Row);
    // As top row, row 55 starts at 55 × 20 = 1100.
    EXPECT_EQ(list.GetVerticalScrollPosition(), 1100);
    // Collapsing everything shortens the range; the position follows it.
    list.CollapseAll();
    // After collapsing, 10 rows remain, 201 pixels, so the position is clamped to 201 - 175 = 26.
    EXPECT_EQ(list.GetVerticalScrollPosition(), 201 - 175);
    EXPECT_EQ(list.BottomRow(), list.GetLastRootVirtualNode()->Row);
    list.ScrollToTop();
    // Rows 0–8 take 180 pixels, which is more than 175, so the partly visible ninth row counts as
    // the bottom row.
    EXPECT_EQ(list.BottomRow(), list.GetVisibleVirtualNodeAt(8)->Row); // 9 × 20 reaches past 175
}

TEST_F(ListLayout, HeaderCellsFollowTheColumnsAndTheScrollPosition)
{
    AddColumns(3);
    // Stretching is off so the set widths 100, 150 and 200 stay as they are.
    list.ColumnsAppearance().SetStretch(false);
    {
        const TKyrVexGanttListUpdateGuard update(list);
        list.Columns().Items(0)->SetWidth(100);
        list.Columns().Items(1)->SetWidth(150);
        list.Columns().Items(2)->SetWidth(200);
    }
    FillTree(list, 3, 0, 0);
    const auto& cells = list.HeaderDisplayList(TKyrVexGanttListCacheItemKind::ikColumnTop);
    ASSERT_EQ(cells.size(), 3u);
    // Cells are shifted right by the one-pixel frame, and each cell after the first begins one
    // pixel earlier, sharing an edge pixel with its left neighbour.
    EXPECT_EQ(cells[0]->DrawRect, QRectF(QPointF(1, 1), QPointF(101, 26)));
    EXPECT_EQ(cells[1]->DrawRect, QRectF(QPointF(100, 1), QPointF(251, 26)));
    EXPECT_EQ(cells[2]->DrawRect, QRectF(QPointF(250, 1), QPointF(450, 26)));
    // The reference stays bound to the list's live header display list, so after scrolling it
    // holds the new cells.
    list.Scroll(0, 120);
    EXPECT_EQ(list.GetHorizontalScrollPosition(), 120);
    ASSERT_EQ(cells.size(), 2u); // the first column scrolled out
    // Column 1 starts at 1 + 100 - 120 - 1 = -20.
    EXPECT_EQ(cells[0]->DrawRect.left(), -20);
    EXPECT_EQ(list.FirstDisplayedColumn(), 1);
}

TEST_F(ListLayout, AutoSizeColumnOnlyWithoutStretchingAndAsAllowed)
{
    AddColumns(2);
    FillTree(list, 3, 0, 0);
    list.Nodes().Items(1)->SetText(0, QStringLiteral("a much longer text than the others"));
    list.AutoSizeColumn(0);
    // Stretching splits 300 over 2 columns, giving 150, and AutoSizeColumn leaves that width
    // alone.
    EXPECT_DOUBLE_EQ(list.GetColumnWidth(0), 150); // stretching: nothing happens
    list.ColumnsAppearance().SetStretch(false);
    double proposed = 0;
    list.OnBeforeSizeColumn = [&](TKyrVexCustomGanttList&, int, double old, double& width, bool&) {
        // With stretching off, the column's own width 100 is what the handler sees as the old
        // width.
        EXPECT_EQ(old, 100);
        proposed = width;
    };
    list.AutoSizeColumn(0);
    EXPECT_GT(proposed, 100);
    EXPECT_DOUBLE_EQ(list.GetColumnWidth(0), proposed);
    EXPECT_DOUBLE_EQ(list.GetColumnPosition(1), proposed);
    // Vetoing keeps the earlier proposed width, even though the texts are now shorter.
    list.OnBeforeSizeColumn = [](TKyrVexCustomGanttList&, int, double, double&, bool& allow) { allow = false; };
    list.Nodes().Items(1)->SetText(0, QStringLiteral("x"));
    list.AutoSizeColumn(0);
    EXPECT_DOUBLE_EQ(list.GetColumnWidth(0), proposed); // vetoed: the width stays
    list.UpdateGanttList();
    EXPECT_DOUBLE_EQ(list.GetColumnWidth(0), 100); // a full refresh brings back the column's own width
}
