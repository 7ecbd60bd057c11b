/*
 * Checks what the timeline paints by recording a paint's graphics operations with
 * KyrVexRecordControl, and in a few tests by rendering to an image. The TimelinePaint fixture
 * covers bar fills and clips, the before/after draw events with their veto and default-draw flags,
 * and move and size areas. It also covers rounding, titles, the current-time line, links, cell
 * fills and edges, header texts, and painting inside an update. TimelineGridRuns compares the grid
 * drawn cell by cell with the grid drawn in joined runs, across four looks. TimelinePaintCost
 * checks that the operation count does not grow with the item count, and TimelineNavigationButtons
 * checks the position strips' buttons in both orientations.
 */
#include "timelinetesting.h"

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace {

using Op = TKyrVexGraphicsOperationKind;

// Index of the first operation of a kind at a rectangle, or -1.
int IndexAt(const TKyrVexGraphicsRecording& ARec, Op AKind, const QRectF& ARect)
{
    // Rectangles are compared exactly, so callers must pass the rectangle the code paints, such as
    // a GetRect result, not a rounded copy.
    const auto& ops = ARec.Operations();
    for (int i = 0; i < ops.size(); ++i)
        if (ops[i].Kind == AKind && ops[i].Rect == ARect)
            return i;
    return -1;
}

// Hour slots over the day of the fixed clock (5 March 2024), three positions 60 pixels broad.
class TimelinePaint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view = MakeTimeline(HourSlotsOver(At(2024, 3, 5)));
    }

    TKyrVexGanttTimelineItem* Add(int AStartHour, int AEndHour, int APosition = 0)
    {
        TKyrVexGanttTimelineItem* item = view->AddItem(At(2024, 3, 5, AStartHour), At(2024, 3, 5, AEndHour));
        item->SetResource(APosition);
        return item;
    }

    // Each call records a new paint of the view as it stands, so events and settings changed
    // between calls show up in the next recording.
    TKyrVexGraphicsRecording Record() { return KyrVexRecordControl(*view); }

    std::unique_ptr<TKyrVexGanttTimeline> view;
};

TEST_F(TimelinePaint, BarIsFilledInTheItemColourInsideTheGridClip)
{
    TKyrVexGanttTimelineItem* a = Add(8, 10);
    a->SetText(QStringLiteral("Alpha"));
    const TKyrVexGraphicsRecording rec = Record();
    const QRectF bar = a->GetRect(0);
    // The bar fill is found by its exact rectangle; if it is missing, the dump of all operations
    // is printed.
    const int fill = IndexAt(rec, Op::FillRect, bar);
    ASSERT_GE(fill, 0) << rec.Dump().toStdString();
    const TKyrVexGraphicsOperation& op = rec.Operations()[fill];
    EXPECT_EQ(op.Fill.Color, a->Color());
    // The bar is clipped to the content clip less its last pixel row.
    QRectF clip = view->GetContentClipRect();
    clip.setBottom(clip.bottom() - 1);
    ASSERT_TRUE(op.Clip.has_value());
    EXPECT_EQ(*op.Clip, clip);
    EXPECT_TRUE(rec.Texts().contains(QStringLiteral("Alpha")));
}

TEST_F(TimelinePaint, WithoutDefaultDrawingTheBarGoesButTitleTextAndMarksStay)
{
    TKyrVexGanttTimelineItem* a = Add(8, 12);
    a->SetText(QStringLiteral("Alpha"));
    a->SetTitle(QStringLiteral("Head"));
    a->SetMarkType(imtLeft);
    view->SetSelectedItems({a});
    view->SetActiveItem(a);
    int after = 0;
    // The before handler turns off only the default bar drawing. Text, title and the left mark are
    // still drawn, the move and size areas are not, and the after event still fires once.
    view->OnBeforeDrawItem = [](auto*, auto&, const QRectF&, auto*, bool&, bool& ADefaultDraw) { ADefaultDraw = false; };
    view->OnAfterDrawItem = [&](auto*, auto&, const QRectF&, auto*) { ++after; };
    const TKyrVexGraphicsRecording rec = Record();
    const QRectF bar = a->GetRect(0);
    EXPECT_EQ(IndexAt(rec, Op::FillRect, bar), -1);
    for (const TKyrVexGraphicsOperation& op : rec.Filter(Op::FillRect))
        EXPECT_NE(op.Fill.Color, view->ItemsAppearance().MoveAreaColor()) << "move or size area painted";
    EXPECT_TRUE(rec.Texts().contains(QStringLiteral("Alpha")));
    EXPECT_TRUE(rec.Texts().contains(QStringLiteral("Head")));
    // The left mark is a 4-pixel band at the bar's start, the full bar height.
    EXPECT_GE(IndexAt(rec, Op::FillRect, QRectF(bar.left(), bar.top(), 4, bar.height())), 0) << "left mark";
    EXPECT_EQ(after, 1);

    // A veto removes the element and its after event.
    view->OnBeforeDrawItem = [](auto*, auto&, const QRectF&, auto*, bool& AAllow, bool&) { AAllow = false; };
    // after stays at 1, because the vetoed paint made no call to the after handler.
    const TKyrVexGraphicsRecording vetoed = Record();
    EXPECT_FALSE(vetoed.Texts().contains(QStringLiteral("Alpha")));
    EXPECT_EQ(after, 1);
}

TEST_F(TimelinePaint, ActiveItemShowsMoveAndSizeAreasUnlessReadOnly)
{
    TKyrVexGanttTimelineItem* a = Add(8, 12);
    view->SetSelectedItems({a});
    view->SetActiveItem(a);
    const QRectF bar = a->GetRect(0);
    // The move area is a 4-pixel band along the top, and the start and end areas are 4-pixel bands
    // at each end. All three are filled in the move area colour, over the bar filled in the item's
    // active colour.
    const QRectF moveArea(bar.left(), bar.top(), bar.width(), 4);
    const QRectF startArea(bar.left(), bar.top(), 4, bar.height());
    const QRectF endArea(bar.right() - 4, bar.top(), 4, bar.height());
    const TKyrVexGraphicsRecording rec = Record();
    for (const QRectF& r : {moveArea, startArea, endArea}) {
        const int i = IndexAt(rec, Op::FillRect, r);
        ASSERT_GE(i, 0) << rec.Dump().toStdString();
        EXPECT_EQ(rec.Operations()[i].Fill.Color, view->ItemsAppearance().MoveAreaColor());
    }
    EXPECT_EQ(rec.Operations()[IndexAt(rec, Op::FillRect, bar)].Fill.Color, a->ActiveColor());
    view->SetReadOnly(true);
    // Read-only removes the move area from a fresh recording.
    EXPECT_EQ(IndexAt(Record(), Op::FillRect, moveArea), -1);
}

TEST_F(TimelinePaint, RoundingIsLimitedToHalfTheBar)
{
    view->PositionsAppearance().SetSize(15); // 15 - gap 6 = 9, less the inset: 8 pixels high
    TKyrVexGanttTimelineItem* a = Add(8, 12);
    // A rounding of 10 on an 8-pixel bar is limited to half its height, which is 4.
    a->SetRounding(10);
    ASSERT_EQ(a->GetRect(0).height(), 8);
    const TKyrVexGraphicsRecording rec = Record();
    const auto rounded = rec.Filter(Op::FillRoundRect);
    ASSERT_EQ(rounded.size(), 1);
    EXPECT_EQ(rounded[0].Rounding, 4);
    EXPECT_EQ(rounded[0].Rect, a->GetRect(0));
}

TEST_F(TimelinePaint, EmptyTitleDrawsNoBandAndTheTextStartsAtTheTop)
{
    TKyrVexGanttTimelineItem* a = Add(8, 12);
    a->SetText(QStringLiteral("Alpha"));
    const auto textTop = [&] {
        for (const TKyrVexGraphicsOperation& op : Record().Filter(Op::DrawText))
            if (op.Text == QStringLiteral("Alpha"))
                return op.Rect.top();
        return -1.0;
    };
    // Without a title the text starts 2 pixels below the bar top; a title pushes it down by more
    // than 5 further pixels.
    EXPECT_EQ(textTop(), a->GetRect(0).top() + 2);
    a->SetTitle(QStringLiteral("Head"));
    EXPECT_GT(textTop(), a->GetRect(0).top() + 2 + 5);
}

TEST_F(TimelinePaint, CurrentTimeLineLiesUnderOrOverTheBars)
{
    TKyrVexGanttTimelineItem* a = Add(8, 12); // now is 10:15
    ASSERT_TRUE(view->IsCurrentTimeVisible());
    const TColor orange = view->TimeLineAppearance().CurrentTimeColor();
    const auto order = [&] {
        const TKyrVexGraphicsRecording rec = Record();
        const auto& ops = rec.Operations();
        int line = -1;
        // The current-time line is the first operation in the current-time colour whose two points
        // differ in y and are more than 30 pixels apart, so only a long line across the content
        // counts. Its index compared with the bar fill's index gives the drawing order.
        for (int i = 0; i < ops.size() && line < 0; ++i)
            if (ops[i].Kind == Op::DrawLine && ops[i].Stroke.Color == orange && ops[i].Points[0].y() != ops[i].Points[1].y()
                && ops[i].Points[1].y() - ops[i].Points[0].y() > 30)
                line = i;
        return std::make_pair(line, IndexAt(rec, Op::FillRect, a->GetRect(0)));
    };
    auto [lineUnder, barUnder] = order();
    ASSERT_GE(lineUnder, 0);
    EXPECT_LT(lineUnder, barUnder);
    // Moving the line over the items makes it drawn after the bar fill instead of before it.
    view->TimeLine().SetCurrentTimePosition(pctpOverItems);
    auto [lineOver, barOver] = order();
    ASSERT_GE(lineOver, 0);
    EXPECT_GT(lineOver, barOver);
    // Its x is the content's left plus the current time's value.
    const double x = view->GetContentRect().left() + view->GetCurrentTimeValue();
    EXPECT_DOUBLE_EQ(Record().Operations()[lineOver].Points[0].x(), x);
}

TEST_F(TimelinePaint, LinkRunsBetweenTheBarsAndNeedsBothRectangles)
{
    view->ItemsAppearance().SetShowLinks(true);
    TKyrVexGanttTimelineItem* a = Add(8, 9, 0);
    TKyrVexGanttTimelineItem* b = Add(10, 11, 1);
    a->SetLinkedItem(b);
    a->SetLinkArrow(ilaFromTo);
    const QRectF ra = a->GetRect(0);
    const QRectF rb = b->GetRect(0);
    const TKyrVexGraphicsRecording rec = Record();
    const auto lines = rec.Filter(Op::DrawPolyline);
    ASSERT_EQ(lines.size(), 1) << rec.Dump().toStdString();
    // The link leaves a's right edge at mid height and turns at xm, halfway between a's right and
    // b's left. It then runs to b's mid height and enters b's left edge. For example, with a's
    // right at 50 and b's left at 100, xm is 75.
    const double xm = ra.right() + (rb.left() - ra.right()) / 2;
    EXPECT_EQ(lines[0].Points, QPolygonF({QPointF(ra.right(), ra.center().y()), QPointF(xm, ra.center().y()),
                                          QPointF(xm, rb.center().y()), QPointF(rb.left(), rb.center().y())}));
    EXPECT_EQ(lines[0].Stroke.Width, 2);
    EXPECT_EQ(lines[0].Fill.Kind, gfkNone);
    // The arrow head at B: two strokes from the tip.
    int fromTip = 0;
    for (const TKyrVexGraphicsOperation& op : rec.Filter(Op::DrawLine))
        fromTip += op.Points[0] == QPointF(rb.left(), rb.center().y());
    EXPECT_EQ(fromTip, 2);

    // A linked item outside the displayed period has no rectangle: no link.
    b->SetStartTime(At(2024, 3, 7, 10));
    b->SetEndTime(At(2024, 3, 7, 11));
    EXPECT_EQ(Record().Count(Op::DrawPolyline), 0);
}

TEST_F(TimelinePaint, LinkToAnItemScrolledOutOfViewIsDrawnTowardsIt)
{
    // Position 150 lies far below a view of 60-pixel positions, so b has no displayed piece. The
    // link is still drawn towards it, running past the view's bottom, and its clip keeps it inside
    // the view.
    view->Positions().SetCount(200);
    view->ItemsAppearance().SetShowLinks(true);
    TKyrVexGanttTimelineItem* a = Add(8, 9, 0);
    TKyrVexGanttTimelineItem* b = Add(10, 11, 150);
    a->SetLinkedItem(b);
    ASSERT_TRUE(view->ItemDisplay().size() == 1u);
    const TKyrVexGraphicsRecording rec = Record();
    const auto lines = rec.Filter(Op::DrawPolyline);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_GT(lines[0].Points.back().y(), view->height());
    ASSERT_TRUE(lines[0].Clip.has_value());
    EXPECT_LE(lines[0].Clip->bottom(), view->height());
}

TEST_F(TimelinePaint, CellFillFollowsInactiveAndDisabledDays)
{
    // Day slots from Friday 1 March: Saturday 2 March is inactive.
    TTimelineSetup setup;
    view = MakeTimeline(setup);
    // Saturday cell rectangles by column, filled in by the after-cell event during each recording.
    std::map<int, QRectF> saturdayCells;
    view->OnAfterDrawCell = [&](auto*, auto&, const QRectF& ARect, int ACol, int, TDateTime AStart, TDateTime, int,
                                auto) {
        if (TKyrVexDateTime::DayOfWeek(AStart) == 6)
            saturdayCells[ACol] = ARect;
    };
    const auto saturdayFill = [&] {
        saturdayCells.clear();
        const TKyrVexGraphicsRecording rec = Record();
        EXPECT_FALSE(saturdayCells.empty());
        const int i = IndexAt(rec, Op::FillRect, saturdayCells.begin()->second);
        // When no fill operation has the first Saturday cell's exact rectangle, TColor(-1) is
        // returned so that the comparison fails.
        return i < 0 ? TColor(-1) : rec.Operations()[i].Fill.Color;
    };
    EXPECT_EQ(saturdayFill(), view->GridCellAppearance().InActiveFill.Color());
    // A Saturday that is both inactive and disabled is filled in the disabled colour, so disabled
    // takes priority.
    view->OnIsDateTimeDisabled = [](auto*, TDateTime ADateTime, int, bool& AValue) {
        AValue = TKyrVexDateTime::DayOfWeek(ADateTime) == 6;
    };
    EXPECT_EQ(saturdayFill(), view->GridCellAppearance().DisabledFill.Color());
}

TEST_F(TimelinePaint, CellEndEdgeCarriesTheNextRowAndItsBoundary)
{
    struct TLine
    {
        int Row;
        TDateTime Moment;
    };
    // Horizontal lines and cell spans are both keyed by the column and row the before events
    // report.
    std::map<std::pair<int, int>, std::vector<TLine>> lines;
    std::map<std::pair<int, int>, std::pair<TDateTime, TDateTime>> cells;
    view->OnBeforeDrawCell = [&](auto*, auto&, const QRectF&, int ACol, int ARow, TDateTime AStart, TDateTime AEnd,
                                 int, auto, bool&, bool&) { cells[{ACol, ARow}] = {AStart, AEnd}; };
    view->OnBeforeDrawCellHorizontalLine = [&](auto*, auto&, const QRectF&, bool, int ACol, int ARow,
                                               TDateTime AMoment, int, auto, bool&, bool&) {
        lines[{ACol, ARow}].push_back({ARow, AMoment});
    };
    Record();
    ASSERT_FALSE(cells.empty());
    const auto& [key, span] = *cells.begin();
    const auto& atStart = lines[key];
    // The line at the same column one row further on carries the cell's end moment, so a cell's
    // end edge is drawn as the next row's start line.
    const auto& atEnd = lines[{key.first, key.second + 1}];
    ASSERT_FALSE(atStart.empty());
    ASSERT_FALSE(atEnd.empty());
    EXPECT_DOUBLE_EQ(atStart.front().Moment, span.first);
    EXPECT_DOUBLE_EQ(atEnd.front().Moment, span.second);

    // A vetoed cell draws neither its lines nor its after event.
    int after = 0;
    lines.clear();
    // With every cell vetoed, neither a horizontal line event nor an after event occurs.
    view->OnBeforeDrawCell = [](auto*, auto&, const QRectF&, int, int, TDateTime, TDateTime, int, auto, bool& AAllow,
                                bool&) { AAllow = false; };
    view->OnAfterDrawCell = [&](auto*, auto&, const QRectF&, int, int, TDateTime, TDateTime, int, auto) { ++after; };
    Record();
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(after, 0);
}

TEST_F(TimelinePaint, GridStaysAfterAnItemChangeAndFollowsAScroll)
{
    // After the resize, the first grid piece keeps its pointer and rectangle when an item is
    // added, so item changes do not rebuild the grid pieces.
    view->resize(300, 200);
    ASSERT_FALSE(view->GridDisplay().empty());
    const TKyrVexGanttTimelineCacheItem* first = view->GridDisplay().front();
    const int firstRow = first->FRow;
    const QRectF firstRect = first->FDrawRect;
    Add(8, 12, 1);
    ASSERT_FALSE(view->GridDisplay().empty());
    EXPECT_EQ(view->GridDisplay().front(), first);
    EXPECT_EQ(first->FDrawRect, firstRect);

    // Scrolling three rows on makes the first grid piece the one for row firstRow + 3, placed at
    // the content's left edge.
    view->ScrollTo(0, view->RowStart(firstRow + 3));
    ASSERT_FALSE(view->GridDisplay().empty());
    const TKyrVexGanttTimelineCacheItem* scrolled = view->GridDisplay().front();
    EXPECT_EQ(scrolled->FRow, firstRow + 3);
    EXPECT_EQ(scrolled->FDrawRect.left(), view->GetContentRect().left());
}

TEST_F(TimelinePaint, HeaderShowsTheVisibleSlotTexts)
{
    const TKyrVexGraphicsRecording rec = Record();
    const QStringList texts = rec.Texts();
    // Every visible row's slot text appears in the recording.
    for (int r = view->StartRow(); r <= view->StopRow(); ++r)
        EXPECT_TRUE(texts.contains(view->TimeTextForRow(r))) << r;
    for (const TKyrVexGraphicsOperation& op : rec.Filter(Op::DrawText))
        if (op.Text == view->TimeTextForRow(view->StartRow())) {
            ASSERT_TRUE(op.Clip.has_value());
            EXPECT_LE(op.Clip->bottom(), view->GetContentRect().top() + 1);
        }
}

TEST_F(TimelinePaint, NothingIsDrawnInsideAnUpdate)
{
    Add(8, 12);
    view->BeginUpdate();
    // Inside BeginUpdate a paint draws no text at all; after EndUpdate it does.
    EXPECT_EQ(Record().Count(Op::DrawText), 0);
    view->EndUpdate();
    EXPECT_GT(Record().Count(Op::DrawText), 0);
}

// A small chart for a person to look at: overlapping bars, a milestone widened to a pixel
// line by the owner, a link, and the time labels of a bar being dragged. Kept as
// timeline_render.png in the test's folder.
TEST_F(TimelinePaint, RendersAFewItemsToAPicture)
{
    view->resize(900, 420);
    view->ItemsAppearance().SetShowLinks(true);
    // Widens the one-minute milestone to a 1-pixel line.
    view->OnCustomizeItemRect = [](auto*, auto*, int, double&, double&, double& AWidth, double&) {
        AWidth = std::max(1.0, AWidth);
    };
    TKyrVexGanttTimelineItem* a = Add(8, 11, 0);
    TKyrVexGanttTimelineItem* b = Add(9, 12, 0);
    TKyrVexGanttTimelineItem* milestone = view->AddItem(At(2024, 3, 5, 13), At(2024, 3, 5, 13, 1));
    milestone->SetResource(1);
    TKyrVexGanttTimelineItem* c = Add(14, 17, 2);
    a->SetText(QStringLiteral("Design"));
    b->SetText(QStringLiteral("Review"));
    c->SetText(QStringLiteral("Build"));
    a->SetLinkedItem(c);
    a->SetLinkArrow(ilaFromTo);
    view->SetActiveItem(b);
    view->SetDrawItemHelpers(true);
    const QImage image = KyrVexRenderToImage(*view);
    ASSERT_FALSE(image.isNull());
    const QString file = QDir::current().filePath(QStringLiteral("timeline_render.png"));
    ASSERT_TRUE(image.save(file));
    const QRectF bar = c->GetRect(0);
    // Both checks sample a pixel inside bar c and one on the milestone line and expect the same
    // colour. The file path is printed on failure so the picture can be opened.
    EXPECT_EQ(image.pixelColor(bar.left() + 3, bar.bottom() - 3), QColor(215, 228, 236)) << file.toStdString();
    const QRectF line = milestone->GetRect(0);
    EXPECT_EQ(line.width(), 1);
    EXPECT_EQ(image.pixelColor(line.left(), line.center().y()), QColor(215, 228, 236)) << file.toStdString();
}

} // namespace

namespace {

// The grid drawn cell by cell (an owner listening to the cells) and in joined runs (nobody
// listening) must look the same, pixel for pixel, whatever the orientation, fills and lines.
struct TGridLook
{
    const char* Name;
    // Mode, Unit and UnitType go into the timeline setup. FillNormalCells chooses a solid fill or
    // none for normal cells, and LineWidth is set on all three grid strokes.
    TKyrVexGanttTimelineMode Mode;
    int Unit;
    TKyrVexGanttTimelineDisplayUnitType UnitType;
    TKyrVexGanttTimelineOrientationMode Orientation;
    bool FillNormalCells;
    float LineWidth;
};

// Lets gtest print a look by its name in failure messages.
void PrintTo(const TGridLook& ALook, std::ostream* AStream)
{
    *AStream << ALook.Name;
}

class TimelineGridRuns : public ::testing::TestWithParam<TGridLook>
{
protected:
    // Distinct colours, so every grid operation in a recording is known by its colour.
    static constexpr TColor NormalFill = 0x00F8F0E8;
    static constexpr TColor InActiveFill = 0x00FFE0C0;
    static constexpr TColor DisabledFill = 0x00C0C0FF;
    static constexpr TColor SlotLine = 0x00404080;
    static constexpr TColor SubSlotLine = 0x0080C080;
    static constexpr TColor PositionEdge = 0x00804040;

    void SetUp() override
    {
        // Forty positions over March with the look's mode, unit and orientation; the update
        // gathers the appearance changes into one rebuild.
        const TGridLook& look = GetParam();
        TTimelineSetup setup;
        setup.Mode = look.Mode;
        setup.Unit = look.Unit;
        setup.UnitType = look.UnitType;
        setup.Positions = 40;
        setup.End = At(2024, 3, 31);
        view = MakeTimeline(setup);
        view->BeginUpdate();
        view->SetOrientationMode(look.Orientation);
        TKyrVexGanttTimelineGridCellAppearance& a = view->GridCellAppearance();
        a.Fill.SetKind(look.FillNormalCells ? gfkSolid : gfkNone);
        a.Fill.SetColor(NormalFill);
        a.InActiveFill.SetColor(InActiveFill);
        a.DisabledFill.SetColor(DisabledFill);
        a.HorizontalStroke.SetColor(SlotLine);
        a.HorizontalSubStroke.SetColor(SubSlotLine);
        a.VerticalStroke.SetColor(PositionEdge);
        for (TKyrVexGraphicsStroke* stroke : {&a.HorizontalStroke, &a.HorizontalSubStroke, &a.VerticalStroke})
            stroke->SetWidth(look.LineWidth);
        view->EndUpdate();
        // Tuesdays of odd positions are disabled, so fills change along both axes.
        view->OnIsDateTimeDisabled = [](auto*, TDateTime ADateTime, int APosition, bool& AValue) {
            // ORs into AValue, so days already disabled stay disabled.
            AValue = AValue || (TKyrVexDateTime::DayOfWeek(ADateTime) == 3 && APosition % 2 == 1);
        };
        // An item on position 1, so the grid is painted with a bar over it.
        view->AddItem(At(2024, 3, 2, 10), At(2024, 3, 6, 12))->SetResource(1);
    }

    // One listener turns on the cell-by-cell drawing; it changes nothing.
    void DrawCellByCell(bool AValue)
    {
        // Clears the listener first, so passing false removes one left by an earlier call.
        view->OnAfterDrawCell = nullptr;
        if (AValue)
            view->OnAfterDrawCell = [](auto*, auto&, const QRectF&, int, int, TDateTime, TDateTime, int, auto) {};
    }

    std::unique_ptr<TKyrVexGanttTimeline> view;
};

TEST_P(TimelineGridRuns, LooksTheSameAsCellByCell)
{
    // Both images come from the same view state; only the listener differs between them.
    DrawCellByCell(true);
    const QImage cellByCell = KyrVexRenderToImage(*view);
    DrawCellByCell(false);
    const QImage inRuns = KyrVexRenderToImage(*view);
    ASSERT_EQ(cellByCell.size(), inRuns.size());
    // Stops at the first differing pixel and reports its coordinates.
    for (int y = 0; y < inRuns.height(); ++y)
        for (int x = 0; x < inRuns.width(); ++x)
            ASSERT_EQ(inRuns.pixel(x, y), cellByCell.pixel(x, y)) << "at " << x << ", " << y;
}

// Every cell keeps its fill colour and every edge of it its line colour, under the cells' clip.
TEST_P(TimelineGridRuns, EveryCellAndEdgeIsDrawnInItsColourUnderTheCellClip)
{
    struct TCell
    {
        QRectF Rect;
        TColor Fill;
        TColor StartLine;
        TColor EndLine;
    };
    std::vector<TCell> cells;
    // Works out from the view's own queries the colours each cell should have. Disabled wins over
    // inactive, inactive over the normal fill, and gcNull stands for an unfilled normal cell. Each
    // end takes the sub-slot colour only when the view has sub moments and that moment is one.
    view->OnAfterDrawCell = [&](auto* ASender, auto&, const QRectF& ARect, int, int, TDateTime AStart,
                                TDateTime AEnd, int APosition, auto) {
        const auto slotLine = [&](TDateTime AMoment) {
            return ASender->HasDateTimeSub() && ASender->IsDateTimeSub(AMoment) ? SubSlotLine : SlotLine;
        };
        const TColor fill = ASender->IsDateTimeDisabled(AStart, APosition)   ? DisabledFill
                            : ASender->IsDateTimeInActive(AStart, APosition) ? InActiveFill
                            : GetParam().FillNormalCells                    ? NormalFill
                                                                             : gcNull;
        cells.push_back({ARect, fill, slotLine(AStart), slotLine(AEnd)});
    };
    const TKyrVexGraphicsRecording cellByCell = KyrVexRecordControl(*view);
    ASSERT_GT(cells.size(), 100u);
    // The clip the cell-by-cell drawing uses, taken from its position edge lines; every grid
    // operation of the runs must use this same clip.
    std::optional<QRectF> cellClip;
    for (const TKyrVexGraphicsOperation& op : cellByCell.Filter(Op::DrawLine))
        if (op.Stroke.Color == PositionEdge)
            cellClip = op.Clip;
    ASSERT_TRUE(cellClip.has_value());

    DrawCellByCell(false);
    const TKyrVexGraphicsRecording inRuns = KyrVexRecordControl(*view);
    std::vector<TKyrVexGraphicsOperation> fills;
    std::vector<TKyrVexGraphicsOperation> lines;
    for (const TKyrVexGraphicsOperation& op : inRuns.Operations()) {
        // Grid operations are picked out of the runs recording by their distinct colours.
        const bool gridFill = op.Kind == Op::FillRect
                              && (op.Fill.Color == NormalFill || op.Fill.Color == InActiveFill
                                  || op.Fill.Color == DisabledFill);
        const bool gridLine = op.Kind == Op::DrawLine
                              && (op.Stroke.Color == SlotLine || op.Stroke.Color == SubSlotLine
                                  || op.Stroke.Color == PositionEdge);
        if (gridFill || gridLine) {
            EXPECT_EQ(op.Clip, cellClip);
            if (gridLine) {
                EXPECT_EQ(op.Stroke.Width, GetParam().LineWidth);
            }
            (gridFill ? fills : lines).push_back(op);
        }
    }
    // Returns the colour of the single fill covering a point, or gcNull where none does, which
    // matches an unfilled cell. Two fills at one point fail the test.
    const auto fillAt = [&](QPointF APoint) {
        TColor color = gcNull;
        for (const TKyrVexGraphicsOperation& op : fills)
            if (op.Rect.contains(APoint)) {
                EXPECT_EQ(color, gcNull) << "fills overlap";
                color = op.Fill.Color;
            }
        return color;
    };
    // A line of that colour that runs along the segment and covers it from end to end.
    const auto lineCovers = [&](QPointF AFrom, QPointF ATo, TColor AColor) {
        return std::any_of(lines.begin(), lines.end(), [&](const TKyrVexGraphicsOperation& op) {
            const QPointF a = op.Points.first();
            const QPointF b = op.Points.last();
            if (op.Stroke.Color != AColor)
                return false;
            // Equal x means a vertical segment, so the line must be vertical at that x and span
            // its y range. Otherwise the line must be horizontal at that y and span its x range.
            if (AFrom.x() == ATo.x())
                return a.x() == AFrom.x() && b.x() == AFrom.x() && std::min(a.y(), b.y()) <= AFrom.y()
                       && std::max(a.y(), b.y()) >= ATo.y();
            return a.y() == AFrom.y() && b.y() == AFrom.y() && std::min(a.x(), b.x()) <= AFrom.x()
                   && std::max(a.x(), b.x()) >= ATo.x();
        });
    };
    const bool horizontal = GetParam().Orientation == pomHorizontal;
    for (const TCell& cell : cells) {
        const QRectF& r = cell.Rect;
        if (r.isEmpty())
            continue;
        // Samples half a pixel inside two opposite corners and at the centre.
        const QPointF half(0.5, 0.5);
        for (const QPointF& inside : {r.topLeft() + half, r.center(), r.bottomRight() - half})
            EXPECT_EQ(fillAt(inside), cell.Fill) << r.left() << ", " << r.top();
        // Slot boundaries run across the time axis, position edges along it.
        const QLineF startAcross(r.left(), r.top(), r.left(), r.bottom());
        const QLineF endAcross(r.right(), r.top(), r.right(), r.bottom());
        const QLineF startAlong(r.left(), r.top(), r.right(), r.top());
        const QLineF endAlong(r.left(), r.bottom(), r.right(), r.bottom());
        const QLineF& slotStart = horizontal ? startAcross : startAlong;
        const QLineF& slotEnd = horizontal ? endAcross : endAlong;
        const QLineF& edgeStart = horizontal ? startAlong : startAcross;
        const QLineF& edgeEnd = horizontal ? endAlong : endAcross;
        EXPECT_TRUE(lineCovers(slotStart.p1(), slotStart.p2(), cell.StartLine)) << r.left() << ", " << r.top();
        EXPECT_TRUE(lineCovers(slotEnd.p1(), slotEnd.p2(), cell.EndLine)) << r.left() << ", " << r.top();
        EXPECT_TRUE(lineCovers(edgeStart.p1(), edgeStart.p2(), PositionEdge)) << r.left() << ", " << r.top();
        EXPECT_TRUE(lineCovers(edgeEnd.p1(), edgeEnd.p2(), PositionEdge)) << r.left() << ", " << r.top();
    }
}

// Three horizontal looks cover unfilled days, filled days with 2-pixel lines, and half-hour slots
// with sub-slot lines; the fourth is filled days in vertical orientation.
INSTANTIATE_TEST_SUITE_P(
    Looks, TimelineGridRuns,
    ::testing::Values(TGridLook{"DaysUnfilled", pmDayPeriod, 1, pduDay, pomHorizontal, false, 1},
                      TGridLook{"DaysFilledWideLines", pmDayPeriod, 1, pduDay, pomHorizontal, true, 2},
                      TGridLook{"HalfHoursWithSubLines", pmDay, 30, pduMinute, pomHorizontal, true, 1},
                      TGridLook{"DaysVertical", pmDayPeriod, 1, pduDay, pomVertical, true, 1}),
    [](const ::testing::TestParamInfo<TGridLook>& AInfo) { return std::string(AInfo.param.Name); });

// A paint touches only what is on screen: ten times the items and positions give the same drawing.
TEST(TimelinePaintCost, DoesNotGrowWithTheItemCount)
{
    // There are as many positions as items, each item on its own position over one of five spans
    // starting 2 to 6 March. The update gathers the additions.
    const auto operations = [](int ACount) {
        TTimelineSetup setup;
        setup.Positions = ACount;
        auto view = MakeTimeline(setup);
        view->BeginUpdate();
        for (int i = 0; i < ACount; ++i)
            view->AddItem(At(2024, 3, 2 + i % 5, 10), At(2024, 3, 4 + i % 5, 12))->SetResource(i);
        view->EndUpdate();
        view->ScrollTo(100 * 20, 0);
        return KyrVexRecordControl(*view).Operations().size();
    };
    // Both views scroll to the same offset, so the two screens hold the same kind of content and
    // their operation counts must match.
    EXPECT_EQ(operations(300), operations(3000));
}

// ---- navigation buttons -----------------------------------------------------

// Both positions strips shown with both buttons, in one orientation.
class TimelineNavigationButtons : public ::testing::TestWithParam<TKyrVexGanttTimelineOrientationMode>
{
protected:
    void SetUp() override
    {
        view = MakeTimeline(TTimelineSetup{});
        view->BeginUpdate();
        view->SetOrientationMode(GetParam());
        view->PositionsAppearance().SetLayouts(pplTop | pplBottom);
        view->EndUpdate();
        // The buttons are set after EndUpdate, on both strips.
        view->SetTopNavigationButtons(pnbPrevious | pnbNext);
        view->SetBottomNavigationButtons(pnbPrevious | pnbNext);
    }

    QRectF ButtonRect(bool ATop, TKyrVexGanttTimelinePositionsNavigationButton AButton) const
    {
        // Reads the areas afresh on every call, so a changed layout shows in the result.
        return view->NavigationButtonRect(view->GetAreas(), ATop, AButton);
    }

    std::unique_ptr<TKyrVexGanttTimeline> view;
};

TEST_P(TimelineNavigationButtons, SitAtTheStripEndsCentredAcrossIt)
{
    const bool horizontal = GetParam() == pomHorizontal;
    const TKyrVexGanttTimelineAreas areas = view->GetAreas();
    for (const bool top : {true, false}) {
        const QRectF strip = top ? areas.PositionTop : areas.PositionBottom;
        ASSERT_FALSE(strip.isEmpty());
        const QRectF previous = ButtonRect(top, pnbPrevious);
        const QRectF next = ButtonRect(top, pnbNext);
        // Width 20 along the strip, height 30 across its 50 pixels.
        EXPECT_EQ(horizontal ? previous.size() : previous.size().transposed(), QSizeF(30, 20));
        // Previous sits at the strip's start and next at its end, both centred across the strip.
        if (horizontal) {
            EXPECT_DOUBLE_EQ(previous.top(), strip.top());
            EXPECT_DOUBLE_EQ(next.bottom(), strip.bottom());
            EXPECT_DOUBLE_EQ(previous.center().x(), strip.center().x());
        } else {
            EXPECT_DOUBLE_EQ(previous.left(), strip.left());
            EXPECT_DOUBLE_EQ(next.right(), strip.right());
            EXPECT_DOUBLE_EQ(previous.center().y(), strip.center().y());
        }
        EXPECT_EQ(next.size(), previous.size());
    }
}

// Each state paints its own fill, with the grey stroke and a chevron inside, after everything else.
TEST_P(TimelineNavigationButtons, AreDrawnLastInTheFillOfTheirState)
{
    struct TCase
    {
        TKyrVexGanttTimelinePositionsNavigationButtonState State;
        TColor Fill;
    };
    // The fill expected for each state of the bottom next button.
    const TCase cases[] = {{pnbsNormal, gcWhite},
                           {pnbsHover, KyrVexRGB(225, 245, 255)},
                           {pnbsDown, KyrVexRGB(149, 213, 246)}};
    for (const TCase& c : cases) {
        view->SetNavigationButtonState(false, pnbNext, c.State);
        const TKyrVexGraphicsRecording rec = KyrVexRecordControl(*view);
        const auto& ops = rec.Operations();
        const QRectF rect = ButtonRect(false, pnbNext);
        int fill = -1;
        // Keeps the last fill at the button rectangle, the one painted on top.
        for (int i = 0; i < ops.size(); ++i)
            if (ops[i].Kind == Op::FillRect && ops[i].Rect == rect)
                fill = i;
        ASSERT_GE(fill, 0) << c.State << rec.Dump().toStdString();
        EXPECT_EQ(ops[fill].Fill.Color, c.Fill) << c.State;
        // The fill is followed directly by the grey border and then the three-point chevron.
        ASSERT_LT(fill + 2, ops.size());
        EXPECT_EQ(ops[fill + 1].Kind, Op::DrawRect);
        EXPECT_EQ(ops[fill + 1].Stroke.Color, KyrVexRGB(169, 169, 169));
        EXPECT_EQ(ops[fill + 2].Kind, Op::DrawPolyline);
        const QPolygonF& chevron = ops[fill + 2].Points;
        ASSERT_EQ(chevron.size(), 3);
        for (const QPointF& p : chevron)
            EXPECT_TRUE(rect.contains(p)) << p.x() << ", " << p.y();
        // Its tip points to the strip's far end.
        const auto along = [&](const QPointF& P) { return GetParam() == pomHorizontal ? P.y() : P.x(); };
        EXPECT_GT(along(chevron[1]), along(chevron[0]));
        // The bottom next button is the last one painted: nothing follows its chevron.
        EXPECT_EQ(fill + 3, ops.size()) << c.State;
        // The other buttons stay normal.
        const int other = IndexAt(rec, Op::FillRect, ButtonRect(true, pnbNext));
        ASSERT_GE(other, 0);
        EXPECT_EQ(ops[other].Fill.Color, gcWhite);
    }
}

TEST_P(TimelineNavigationButtons, BeforeEventCanVetoOrReplaceTheDrawing)
{
    std::vector<std::pair<TKyrVexGanttTimelinePositionsNavigationButton, TKyrVexGanttTimelinePositionsNavigationButtonState>>
        after;
    // The top previous button is put in the down state so the after event's state can be checked.
    view->SetNavigationButtonState(true, pnbPrevious, pnbsDown);
    view->OnBeforeDrawTopNavigationButton = [](TKyrVexCustomGanttTimeline*, TKyrVexGraphics& AGraphics,
                                               const QRectF& ARect, TKyrVexGanttTimelinePositionsNavigationButton AButton,
                                               TKyrVexGanttTimelinePositionsNavigationButtonState, bool& AAllow,
                                               bool& ADefaultDraw) {
        // Vetoes the next button and replaces the previous button's drawing with an ellipse, which
        // the recording holds as a filled ellipse at the button rectangle.
        if (AButton == pnbNext) {
            AAllow = false;
            return;
        }
        ADefaultDraw = false;
        AGraphics.DrawEllipse(ARect);
    };
    view->OnAfterDrawTopNavigationButton = [&](TKyrVexCustomGanttTimeline*, TKyrVexGraphics&, const QRectF&,
                                               TKyrVexGanttTimelinePositionsNavigationButton AButton,
                                               TKyrVexGanttTimelinePositionsNavigationButtonState AState) {
        after.emplace_back(AButton, AState);
    };
    const TKyrVexGraphicsRecording rec = KyrVexRecordControl(*view);
    for (const auto button : {pnbPrevious, pnbNext})
        EXPECT_EQ(IndexAt(rec, Op::FillRect, ButtonRect(true, button)), -1) << button;
    EXPECT_GE(IndexAt(rec, Op::FillEllipse, ButtonRect(true, pnbPrevious)), 0) << "replacement drawing";
    EXPECT_EQ(IndexAt(rec, Op::FillEllipse, ButtonRect(true, pnbNext)), -1);
    ASSERT_EQ(after.size(), 1u) << "the vetoed button raises no after event";
    EXPECT_EQ(after[0].first, pnbPrevious);
    EXPECT_EQ(after[0].second, pnbsDown);
    // The bottom strip is untouched by the top strip's handlers.
    EXPECT_GE(IndexAt(rec, Op::FillRect, ButtonRect(false, pnbNext)), 0);
}

TEST_P(TimelineNavigationButtons, NothingIsDrawnWhereTheStripOrTheButtonIsOff)
{
    int before = 0;
    const TKyrVexCustomGanttTimeline::TNavigationButtonArgs count =
        [&](TKyrVexCustomGanttTimeline*, TKyrVexGraphics&, const QRectF&, TKyrVexGanttTimelinePositionsNavigationButton,
            TKyrVexGanttTimelinePositionsNavigationButtonState, bool&, bool&) { ++before; };
    // One counting handler serves both strips and counts every button the paint reaches.
    view->OnBeforeDrawTopNavigationButton = count;
    view->OnBeforeDrawBottomNavigationButton = count;

    // With only the top strip and only its next button, the bottom and top previous buttons get
    // empty rectangles and are not drawn.
    view->PositionsAppearance().SetLayouts(pplTop);
    view->SetTopNavigationButtons(pnbNext);
    EXPECT_TRUE(ButtonRect(false, pnbNext).isEmpty());
    EXPECT_TRUE(ButtonRect(true, pnbPrevious).isEmpty());
    KyrVexRecordControl(*view);
    EXPECT_EQ(before, 1) << "only the top next button";

    before = 0;
    // With no position strips no button is drawn, and no polyline appears, chevrons included.
    view->PositionsAppearance().SetLayouts(0);
    const TKyrVexGraphicsRecording rec = KyrVexRecordControl(*view);
    EXPECT_EQ(before, 0);
    EXPECT_EQ(rec.Count(Op::DrawPolyline), 0);
}

// Each navigation test runs once per orientation, named Horizontal or Vertical.
INSTANTIATE_TEST_SUITE_P(Orientations, TimelineNavigationButtons, ::testing::Values(pomHorizontal, pomVertical),
                         [](const ::testing::TestParamInfo<TKyrVexGanttTimelineOrientationMode>& AInfo) {
                             return std::string(AInfo.param == pomHorizontal ? "Horizontal" : "Vertical");
                         });

} // namespace
