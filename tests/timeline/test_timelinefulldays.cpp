// The full-day strips: how deep they are, where they lie among the other strips, and
// how they are painted.

#include "timelinetesting.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using Op = TKyrVexGraphicsOperationKind;

// One row of the strip table. Layouts and AutoSize are applied only when they hold a value, so
// std::nullopt leaves the timeline's own default in place. ExpectedTop and ExpectedBottom are the
// depths of the two full-day strips, measured along the axis the strips are stacked on.
struct TStripCase
{
    const char* Name;
    std::optional<TKyrVexGanttTimelineSet> Layouts; // none: the default
    std::optional<bool> AutoSize;
    int Positions;
    double ExpectedTop;
    double ExpectedBottom;
};

// Pairs a strip case with an orientation, so StripCases runs every row once horizontal and once
// vertical.
struct TOrientedStripCase
{
    TStripCase Case;
    TKyrVexGanttTimelineOrientationMode Orientation;
};

// GoogleTest calls this overload to print a parameter in failure messages, for example "FixedTop
// vertical", instead of dumping its bytes.
void PrintTo(const TOrientedStripCase& ACase, std::ostream* AStream)
{
    *AStream << ACase.Case.Name << (ACase.Orientation == pomHorizontal ? " horizontal" : " vertical");
}

class TimelineFullDayStrips : public ::testing::TestWithParam<TOrientedStripCase>
{
};

// Positions, groups and full days stacked on both sides of the content, in that order from
// the edge, with sizes 30 and 40 for fixed full-day strips.
TEST_P(TimelineFullDayStrips, AreSizedByTheirLayoutAndAutoSize)
{
    const TStripCase& c = GetParam().Case;
    TTimelineSetup setup;
    setup.Positions = c.Positions;
    auto view = MakeTimeline(setup);
    view->BeginUpdate();
    view->SetOrientationMode(GetParam().Orientation);
    view->PositionsAppearance().SetLayouts(pplTop | pplBottom);
    view->GroupsAppearance().SetLayouts(pglTop | pglBottom);
    // One group ending at position 1, so the group strips hold a group when their 50-pixel size is
    // checked below.
    view->Groups().Add()->EndPosition = 1;
    TKyrVexGanttTimelineFullDaysAppearance& fullDays = view->FullDaysAppearance();
    if (c.Layouts)
        fullDays.SetLayouts(*c.Layouts);
    if (c.AutoSize)
        fullDays.SetAutoSize(*c.AutoSize);
    // Sizes 30 and 40 are set only for rows that name a layout, so the Default row keeps the
    // default sizes. AutoSizedBoth sets them but still expects 0, because with auto-size on an
    // empty strip takes no room.
    if (c.Layouts) {
        fullDays.SetTopSize(30);
        fullDays.SetBottomSize(40);
    }
    view->EndUpdate();

    // A horizontal timeline stacks the strips along x, so a strip's depth is right minus left. A
    // vertical one stacks them along y, so depth is bottom minus top.
    const bool horizontal = GetParam().Orientation == pomHorizontal;
    const auto from = [&](const QRectF& r) { return horizontal ? r.left() : r.top(); };
    const auto to = [&](const QRectF& r) { return horizontal ? r.right() : r.bottom(); };
    const TKyrVexGanttTimelineAreas a = view->GetAreas();
    EXPECT_DOUBLE_EQ(to(a.FullDayTop) - from(a.FullDayTop), c.ExpectedTop);
    EXPECT_DOUBLE_EQ(to(a.FullDayBottom) - from(a.FullDayBottom), c.ExpectedBottom);
    // Positions, groups, full days, content, and the mirror image on the far side.
    EXPECT_DOUBLE_EQ(to(a.PositionTop), from(a.GroupTop));
    EXPECT_DOUBLE_EQ(to(a.GroupTop), from(a.FullDayTop));
    EXPECT_DOUBLE_EQ(to(a.FullDayTop), from(a.Content));
    EXPECT_DOUBLE_EQ(to(a.Content), from(a.FullDayBottom));
    EXPECT_DOUBLE_EQ(to(a.FullDayBottom), from(a.GroupBottom));
    EXPECT_DOUBLE_EQ(to(a.GroupBottom), from(a.PositionBottom));
    // With zero positions only the depths and the chain of edges are checked; the group size and
    // the display lists are skipped. NoPositions therefore expects depth 0 even with fixed
    // layouts.
    if (c.Positions > 0) {
        EXPECT_DOUBLE_EQ(to(a.GroupTop) - from(a.GroupTop), 50) << "groups keep their size";
        // A strip's display list is empty exactly when the strip has no depth, so FixedTop has
        // entries only on top and FixedBottom only on the bottom.
        EXPECT_EQ(view->FullDayDisplay(true).empty(), c.ExpectedTop == 0);
        EXPECT_EQ(view->FullDayDisplay(false).empty(), c.ExpectedBottom == 0);
    }
}

// Seven rows times two orientations give 14 instances.
std::vector<TOrientedStripCase> StripCases()
{
    // No mode has a full-day area, so an auto-sized strip holds no items and takes no room.
    const TStripCase cases[] = {
        {"Default", std::nullopt, std::nullopt, 3, 0, 0},
        {"AutoSizedBoth", pfdlTop | pfdlBottom, true, 3, 0, 0},
        {"FixedTop", pfdlTop, false, 3, 30, 0},
        {"FixedBoth", pfdlTop | pfdlBottom, false, 3, 30, 40},
        {"FixedBottom", pfdlBottom, false, 3, 0, 40},
        {"SwitchedOff", 0u, false, 3, 0, 0},
        {"NoPositions", pfdlTop | pfdlBottom, false, 0, 0, 0},
    };
    std::vector<TOrientedStripCase> all;
    for (const TStripCase& c : cases)
        for (const auto orientation : {pomHorizontal, pomVertical})
            all.push_back({c, orientation});
    return all;
}

// The name generator joins the row name and the orientation, for example FixedBothVertical.
// GoogleTest needs each generated name to be unique and made only of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TimelineFullDayStrips, ::testing::ValuesIn(StripCases()),
                         [](const ::testing::TestParamInfo<TOrientedStripCase>& AInfo) {
                             return std::string(AInfo.param.Case.Name)
                                    + (AInfo.param.Orientation == pomHorizontal ? "Horizontal" : "Vertical");
                         });

// Fixed strips on both sides: one piece per position, its text from the owner, the corners
// beside the time line filled, and a frame line towards the content.
TEST(TimelineFullDayPainting, PiecesTextsCornersAndFrameLine)
{
    // A colour that no other setting uses, so the top strip's frame line can be picked out of the
    // recording by its stroke colour.
    constexpr TColor TopLine = KyrVexRGB(10, 20, 30);
    auto view = MakeTimeline(TTimelineSetup{});
    view->BeginUpdate();
    // Position strips are switched off, and both full-day strips are fixed rather than auto-sized,
    // so they take room even with no items in them.
    view->PositionsAppearance().SetLayouts(0);
    view->FullDaysAppearance().SetLayouts(pfdlTop | pfdlBottom);
    view->FullDaysAppearance().SetAutoSize(false);
    view->FullDaysAppearance().Top.Stroke.SetColor(TopLine);
    view->FullDaysAppearance().Top.Fill.SetKind(gfkSolid);
    view->EndUpdate();
    const TKyrVexGanttTimelineAreas areas = view->GetAreas();

    // Only top pieces are collected; the kind check drops everything else.
    std::vector<std::pair<int, QRectF>> topPieces;
    view->OnBeforeDrawFullDay = [&](TKyrVexCustomGanttTimeline*, TKyrVexGraphics&, const QRectF& ARect, int AIndex,
                                    TKyrVexGanttTimelineCacheItemKind AKind, bool&, bool&) {
        if (AKind == ikFullDayTop)
            topPieces.emplace_back(AIndex, ARect);
    };
    view->OnGetFullDayText = [](TKyrVexCustomGanttTimeline*, int AIndex, QString& AText) {
        EXPECT_TRUE(AText.isEmpty()) << "a full day has no text of its own";
        AText = QStringLiteral("Day %1").arg(AIndex);
    };
    std::vector<TKyrVexGanttTimelineCorner> corners;
    view->OnAfterDrawFullDayEmptySpace = [&](TKyrVexCustomGanttTimeline*, TKyrVexGraphics&, const QRectF&,
                                             TKyrVexGanttTimelineCorner ACorner) { corners.push_back(ACorner); };
    // Painting happens inside the recording, which is when the three handlers above fire.
    const TKyrVexGraphicsRecording rec = KyrVexRecordControl(*view);

    // One piece per position is expected, three here. The recording's dump is printed if the count
    // is wrong.
    ASSERT_EQ(topPieces.size(), 3u) << rec.Dump().toStdString();
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(topPieces[p].first, p);
        const QRectF& r = topPieces[p].second;
        // Each piece spans the strip's full 25-pixel depth and sits beside its position: it starts
        // ColumnStart(p) below the content's top and is 20 pixels long.
        EXPECT_DOUBLE_EQ(r.left(), areas.FullDayTop.left());
        EXPECT_DOUBLE_EQ(r.width(), 25);
        EXPECT_DOUBLE_EQ(r.top(), areas.Content.top() + view->ColumnStart(p));
        EXPECT_DOUBLE_EQ(r.height(), 20);
    }
    int topTexts = 0;
    for (const TKyrVexGraphicsOperation& op : rec.Filter(Op::DrawText))
        if (op.Text.startsWith(QStringLiteral("Day "))) {
            ASSERT_TRUE(op.Clip.has_value());
            // The strip is widened by one pixel on the right before the containment test, so a
            // text clip that reaches one pixel past its edge still counts.
            topTexts += areas.FullDayTop.adjusted(0, 0, 1, 0).contains(*op.Clip);
        }
    EXPECT_EQ(topTexts, 3);
    // Exactly two corners beside the time line, top-left then top-right.
    EXPECT_EQ(corners, (std::vector<TKyrVexGanttTimelineCorner>{pecTopLeft, pecTopRight}));
    const auto lines = rec.Filter(Op::DrawLine);
    // The frame line must run from the strip's top-right corner to its bottom-right corner. That
    // is the edge the area chain puts against the content.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const TKyrVexGraphicsOperation& op) {
        return op.Stroke.Color == TopLine && op.Points[0] == areas.FullDayTop.topRight()
               && op.Points[1] == areas.FullDayTop.bottomRight();
    })) << "frame line on the content side";
}

} // namespace
