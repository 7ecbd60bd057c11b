// Drawing of the list, through the recording surface: only the rows in view,
// expand glyphs and tree lines, row backgrounds by state, header cells with the
// sort indicator, and a rendered picture kept for a person to look at.

#include "list/ganttlist.h"
#include "listtesttree.h"

#include "graphics/graphicscontextrecording.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace listtest;
using Op = TKyrVexGraphicsOperationKind;

namespace {

class ListDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.SetFixedHeight(20);
        list.show();
        list.resize(300, 200);
    }
    // Operations whose rectangle lies in a row band of the content (y from top to top + 20).
    static QList<TKyrVexGraphicsOperation> InRow(const QList<TKyrVexGraphicsOperation>& ops, double top)
    {
        QList<TKyrVexGraphicsOperation> result;
        for (const auto& op : ops)
            if (op.Rect.top() >= top && op.Rect.bottom() <= top + 21)
                result << op;
        return result;
    }
    TKyrVexCustomGanttList list;
};

} // namespace

TEST_F(ListDraw, PaintsOnlyTheRowsInView)
{
    FillTree(list, 1000, 0, 0);
    list.Scroll(500 * 20, 0);
    const TKyrVexGraphicsRecording rec = KyrVexRecordControl(list);
    const QStringList texts = rec.Texts();
    // 175 pixels of content from row 500 show rows 501 … 509 (texts are 1-based).
    EXPECT_TRUE(texts.contains("501")) << rec.Dump().toStdString();
    EXPECT_TRUE(texts.contains("509"));
    EXPECT_FALSE(texts.contains("500"));
    EXPECT_FALSE(texts.contains("510"));
    EXPECT_LE(texts.size(), 11); // the rows and the header
    // Rows are clipped to the node area (one pixel in from the sides, one pixel taller).
    const QRectF content = list.GetContentRect();
    for (const auto& op : rec.Filter(Op::DrawText))
        if (op.Text == "505") {
            EXPECT_EQ(op.Clip, QRectF(QPointF(1, 25), QPointF(content.right() - 1, content.bottom() + 1)));
        }
}

TEST_F(ListDraw, ParentsShowAGlyphAndLeavesKeepTheirTextsInLine)
{
    FillTree(list, 2, 1, 0, false); // "1" collapsed parent, "2" collapsed parent
    list.Nodes().Add().SetTextValues({"3"}); // a leaf root
    const TKyrVexGraphicsRecording rec = KyrVexRecordControl(list);
    const auto bitmaps = rec.Filter(Op::DrawBitmap);
    ASSERT_EQ(bitmaps.size(), 2) << rec.Dump().toStdString();
    // Row 0 starts one pixel low at y 26 (25 + 1); the 15 × 15 glyph area is centred
    // in it and the 11 × 11 glyph at whole pixels inside: x 1 + 2 + 2, y 26 + 2.5 + 2.
    EXPECT_EQ(bitmaps[0].Rect, QRectF(5, 30, 11, 11));
    EXPECT_EQ(bitmaps[1].Rect, QRectF(5, 49, 11, 11)); // second row: 45 + 2.5 + 2 → 49.5
    QMap<QString, double> textLeft;
    for (const auto& op : rec.Filter(Op::DrawText))
        textLeft[op.Text] = op.Rect.left();
    EXPECT_EQ(textLeft["1"], textLeft["3"]);
    EXPECT_EQ(textLeft["1"], 1 + 19 + 4 + 2); // row left, glyph area, check gap, text inset
    // Expanding swaps the glyph for the collapse picture (a different image).
    list.ExpandNode(list.Nodes().Items(0));
    const TKyrVexGraphicsRecording expanded = KyrVexRecordControl(list);
    EXPECT_EQ(expanded.Count(Op::DrawBitmap), 2);
}

TEST_F(ListDraw, TreeLinesUseTheSpecialPenAndFollowTheRootRule)
{
    FillTree(list, 1, 2, 0); // one root with two children
    const TKyrVexGraphicsRecording rec = KyrVexRecordControl(list);
    QList<TKyrVexGraphicsOperation> lines;
    for (const auto& op : rec.Filter(Op::DrawLine))
        if (op.Stroke.SpecialPen)
            lines << op;
    ASSERT_FALSE(lines.isEmpty()) << rec.Dump().toStdString();
    int rootVertical = 0;
    for (const auto& op : lines) {
        const QPointF a = op.Points.first();
        const QPointF b = op.Points.last();
        EXPECT_EQ(op.Stroke.Kind, gskDot);
        // A single root has no vertical line of its own (its line would lead nowhere).
        if (a.x() == b.x() && a.y() < 46 && a.x() == 1 + 2 + 7.5)
            ++rootVertical;
    }
    EXPECT_EQ(rootVertical, 0);
    // The last child closes upward: its vertical line ends at its middle.
    const double lastMiddle = 65 + 10;
    bool closing = false;
    for (const auto& op : lines)
        closing = closing || (op.Points.first().x() == op.Points.last().x() && op.Points.last().y() == lastMiddle);
    EXPECT_TRUE(closing);
}

TEST_F(ListDraw, RowBackgroundFollowsStateAndEvents)
{
    FillTree(list, 3, 0, 0);
    list.SetSelectedVirtualNodes({list.GetVisibleVirtualNodeAt(1)});
    list.OnGetNodeSelectedColor = [](TKyrVexCustomGanttList&, TKyrVexGanttListVirtualNode&, TColor& color) { color = gcRed; };
    TKyrVexGraphicsRecording rec = KyrVexRecordControl(list);
    const auto fills = InRow(rec.Filter(Op::FillRect), 45);
    ASSERT_EQ(fills.size(), 1) << rec.Dump().toStdString();
    EXPECT_EQ(fills[0].Fill.Color, gcRed);
    // From the text: after the glyph area and the check gap.
    EXPECT_EQ(fills[0].Rect.left(), 1 + 19 + 4);
    const auto strokes = InRow(rec.Filter(Op::DrawRect), 45);
    ASSERT_EQ(strokes.size(), 1);
    EXPECT_EQ(strokes[0].Stroke.Color, list.NodesAppearance().SelectedStroke().Color()); // the stroke is not the fill's
    list.OnGetNodeSelectedStrokeColor = [](TKyrVexCustomGanttList&, TKyrVexGanttListVirtualNode&, TColor& color) { color = gcGreen; };
    rec = KyrVexRecordControl(list);
    EXPECT_EQ(InRow(rec.Filter(Op::DrawRect), 45)[0].Stroke.Color, gcGreen);
    EXPECT_EQ(InRow(rec.Filter(Op::FillRect), 45)[0].Fill.Color, gcRed);
}

TEST_F(ListDraw, SortIndicatorOnlyInTheSortColumn)
{
    {
        const TKyrVexGanttListUpdateGuard update(list);
        list.Columns().Add().SetText("A");
        list.Columns().Add().SetText("B");
        list.Columns().Items(0)->SetSortKind(TKyrVexGanttListNodesSortKind::nskAscending);
        list.Columns().Items(1)->SetSortKind(TKyrVexGanttListNodesSortKind::nskDescending);
    }
    FillTree(list, 1, 0, 0);
    EXPECT_EQ(KyrVexRecordControl(list).Count(Op::FillPolygon), 0);
    list.SetSortColumn(1);
    const TKyrVexGraphicsRecording rec = KyrVexRecordControl(list);
    const auto triangles = rec.Filter(Op::FillPolygon);
    ASSERT_EQ(triangles.size(), 1) << rec.Dump().toStdString();
    // Descending points down; the square ends 6 pixels before the header cell's right edge.
    const QPolygonF& points = triangles[0].Points;
    EXPECT_EQ(points[2].y(), points.boundingRect().bottom());
    EXPECT_EQ(points.boundingRect().right(), 300 - 6);
    EXPECT_GE(points.boundingRect().left(), 150);
}

TEST_F(ListDraw, EditedCellAndZeroWidthColumnDrawNoText)
{
    {
        const TKyrVexGanttListUpdateGuard update(list);
        list.ColumnsAppearance().SetStretch(false);
        list.Columns().Add();
        list.Columns().Add().SetWidth(0);
    }
    FillTree(list, 2, 0, 0);
    list.Nodes().Items(0)->SetTextValues({"a", "hidden"});
    list.SetEditedCell(list.GetVisibleVirtualNodeAt(1), 0);
    const QStringList texts = KyrVexRecordControl(list).Texts();
    EXPECT_TRUE(texts.contains("a"));
    EXPECT_FALSE(texts.contains("2")); // under the editor
    EXPECT_FALSE(texts.contains("hidden"));
}

TEST_F(ListDraw, HeaderTextsCanBeReplaced)
{
    list.Columns().Add().SetText("Task");
    FillTree(list, 1, 0, 0);
    list.OnBeforeDrawColumnText = [](TKyrVexCustomGanttList&, TKyrVexGraphics&, const QRectF&, int,
                                     TKyrVexGanttListCacheItemKind, QString& text, bool&) { text = "Name"; };
    const TKyrVexGraphicsRecording rec = KyrVexRecordControl(list);
    EXPECT_TRUE(rec.Texts().contains("Name"));
    for (const auto& op : rec.Filter(Op::DrawText))
        if (op.Text == "Name") {
            EXPECT_EQ(op.Rect, QRectF(QPointF(4, 4), QPointF(297, 23))); // the cell (1, 1, 300, 26) inset by 3
        }
}

TEST_F(ListDraw, RendersAFewLevelsCollapsedAndExpanded)
{
    list.Columns().Add().SetText("Task");
    list.Columns().Add().SetText("Start");
    FillTree(list, 3, 2, 2, false);
    list.ExpandNode(list.Nodes().Items(0), true);
    list.ExpandNode(list.Nodes().Items(2));
    list.SetSelectedVirtualNodes({list.GetVisibleVirtualNodeAt(2)});
    const QImage image = KyrVexRenderToImage(list);
    const QString path = QDir::current().absoluteFilePath("list_render_levels.png");
    ASSERT_TRUE(image.save(path)) << path.toStdString();
    // The collapsed "2" (row 7) shows a plus; the expanded "1" a minus: both glyph borders are there.
    const QColor border(0x7B, 0x7D, 0x7B);
    EXPECT_EQ(image.pixelColor(5, 30), border) << "see " << path.toStdString();
    EXPECT_EQ(image.pixelColor(5, 26 + 7 * 20 + 3), border) << "see " << path.toStdString();
    // The plus has a vertical bar at the glyph's middle; the minus does not.
    const QColor sign(0x4A, 0x4D, 0x4A);
    EXPECT_NE(image.pixelColor(10, 32), sign);
    EXPECT_EQ(image.pixelColor(10, 26 + 7 * 20 + 3 + 2), sign);
}
