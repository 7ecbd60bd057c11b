/*
 * Checks how the timeline places item bars in the grid. Overlapping items on one position split it
 * into equal slots, and each bar's rectangle comes from its slot, the 6-pixel gap, a 1-pixel
 * inset, its margins and the owner's customize handler. The fixture builds a fresh view for each
 * test: Add places an item on 4 March, Rect reads back its single cached piece, and X gives a
 * time's rounded pixel value. Further tests check that slots are shared again after moves, deletes
 * and updates, with BeginUpdate/EndUpdate deferring the sharing to the end. Others check which
 * cached pieces exist for visible, invisible, delayed-cached and scrolled content.
 */
#include "timelinetesting.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// Hour slots of 25 pixels over one day, three positions 60 pixels broad.
class TimelineLayout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view = MakeTimeline(HourSlotsOver(At(2024, 3, 4)));
    }

    // Creates an item on the fixture's day and puts it on a position, 0 unless given, so most
    // tests stack their items on the first of the three positions.
    TKyrVexGanttTimelineItem* Add(int AStartHour, int AStartMinute, int AEndHour, int AEndMinute, int APosition = 0)
    {
        TKyrVexGanttTimelineItem* item =
            view->AddItem(At(2024, 3, 4, AStartHour, AStartMinute), At(2024, 3, 4, AEndHour, AEndMinute));
        item->SetResource(APosition);
        return item;
    }

    // Grid rectangle of the item's piece on its only position.
    static QRectF Rect(const TKyrVexGanttTimelineItem* AItem)
    {
        // Returns an empty rectangle when the item has no piece or more than one, so a test of a
        // hidden or split item fails on the values instead of reading some other piece.
        return AItem->FCacheList.size() == 1 ? AItem->FCacheList.front()->FRect : QRectF();
    }

    double X(int AHour, int AMinute = 0) const
    {
        // Rounds the view's value for the time to whole pixels, so expected lefts and widths
        // compare exactly with the rectangles built on whole pixels.
        return std::nearbyint(view->DateTimeToValue(At(2024, 3, 4, AHour, AMinute), false, true));
    }

    std::unique_ptr<TKyrVexGanttTimeline> view;
};

// One parameter set: three items on position 0, with the conflict count and slot index expected
// for each of them.
struct TConflictCase
{
    const char* Name;
    int Spans[3][4]; // start hour, start minute, end hour, end minute
    // Count is the number of items sharing the position with item i; Slot is item i's index among
    // them.
    int Count[3];
    int Slot[3];
};

class TimelineConflicts : public TimelineLayout, public ::testing::WithParamInterface<TConflictCase>
{
};

TEST_P(TimelineConflicts, OverlappingItemsShareThePositionInSlots)
{
    const TConflictCase& c = GetParam();
    TKyrVexGanttTimelineItem* items[3];
    for (int i = 0; i < 3; ++i)
        items[i] = Add(c.Spans[i][0], c.Spans[i][1], c.Spans[i][2], c.Spans[i][3]);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i]->ConflictsForPosition(0), c.Count[i]);
        EXPECT_EQ(items[i]->ConflictsPosForPosition(0), c.Slot[i]);
        // Breadth: the slot's share of 60 pixels less the gap, inset by one at the top.
        const double slot = 60.0 / c.Count[i];
        const QRectF r = Rect(items[i]);
        // Worked case AllAtOnce: slot is 60 / 3 = 20, so the second item gets top floor(20 * 1) +
        // 1 = 21 and height nearbyint(20 - 6) - 1 = 13.
        EXPECT_EQ(r.top(), std::floor(slot * c.Slot[i]) + 1);
        EXPECT_EQ(r.height(), std::nearbyint(slot - 6) - 1);
        // The left edge is the start time's pixel plus the same 1-pixel inset.
        EXPECT_EQ(r.left(), X(c.Spans[i][0], c.Spans[i][1]) + 1);
    }
}

// Chain: the first and third items do not overlap, so both use slot 0 while the group still counts
// 2. Touching: an item ending at 11:00 and one starting then do not conflict. TwoChains: the third
// item only touches the pair at 10:00, so it keeps the whole position.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimelineConflicts,
    ::testing::Values(
        TConflictCase{"Chain", {{8, 0, 10, 0}, {9, 0, 11, 0}, {10, 30, 12, 0}}, {2, 2, 2}, {0, 1, 0}},
        TConflictCase{"AllAtOnce", {{8, 0, 12, 0}, {9, 0, 11, 0}, {10, 0, 11, 30}}, {3, 3, 3}, {0, 1, 2}},
        TConflictCase{"Touching", {{10, 0, 11, 0}, {11, 0, 12, 0}, {13, 0, 14, 0}}, {1, 1, 1}, {0, 0, 0}},
        TConflictCase{"TwoChains", {{8, 0, 10, 0}, {9, 0, 10, 0}, {10, 0, 11, 0}}, {2, 2, 1}, {0, 1, 0}}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(TimelineLayout, MovingAnItemOutOfAChainGivesTheOthersTheirPositionBack)
{
    TKyrVexGanttTimelineItem* a = Add(8, 0, 10, 0);
    TKyrVexGanttTimelineItem* b = Add(9, 0, 11, 0);
    TKyrVexGanttTimelineItem* other = Add(9, 0, 11, 0, 1);
    ASSERT_EQ(a->ConflictsForPosition(0), 2);
    const QRectF untouched = Rect(other);
    const TKyrVexGanttTimelineCacheItem* otherPiece = other->FCacheList.front();
    // Moving b to position 2 leaves a alone on position 0, giving 60 less gap 6 and inset 1, which
    // is 53. b's top becomes 2 * 60 + 1 = 121.
    b->SetResource(2);
    // The change rebuilds only the positions it touched: the other position's piece is the same object.
    EXPECT_EQ(other->FCacheList.front(), otherPiece);
    EXPECT_EQ(a->ConflictsForPosition(0), 1);
    EXPECT_EQ(Rect(a).height(), 60 - 6 - 1);
    EXPECT_EQ(b->ConflictsForPosition(2), 1);
    EXPECT_EQ(Rect(b).top(), 121);
    EXPECT_EQ(Rect(other), untouched);
}

TEST_F(TimelineLayout, ChangesInsideAnUpdateShareSlotsOnceAtItsEnd)
{
    TKyrVexGanttTimelineItem* a = Add(8, 0, 10, 0);
    TKyrVexGanttTimelineItem* b = Add(12, 0, 13, 0, 1);
    // Both changes are made while updating, so b's new position and start enter the sharing once
    // at EndUpdate. b (9:00 to 13:00) then overlaps a (8:00 to 10:00), takes slot 1 and gets top
    // 30 + 1 = 31.
    view->BeginUpdate();
    b->SetResource(0);
    b->SetStartTime(At(2024, 3, 4, 9));
    view->EndUpdate();
    EXPECT_EQ(a->ConflictsForPosition(0), 2);
    EXPECT_EQ(b->ConflictsPosForPosition(0), 1);
    EXPECT_EQ(Rect(b).top(), 31);
    // Deleting a inside a second update gives b the whole position back, with top 1.
    view->BeginUpdate();
    view->Items().Delete(a->Index());
    view->EndUpdate();
    EXPECT_EQ(b->ConflictsForPosition(0), 1);
    EXPECT_EQ(Rect(b).top(), 1);
}

TEST_F(TimelineLayout, BackgroundItemFillsThePositionBeneathTheOthers)
{
    TKyrVexGanttTimelineItem* a = Add(8, 0, 10, 0);
    TKyrVexGanttTimelineItem* b = Add(9, 0, 11, 0);
    TKyrVexGanttTimelineItem* background = view->Items().Add();
    background->Background = true;
    background->SetStartTime(At(2024, 3, 4, 7));
    background->SetEndTime(At(2024, 3, 4, 12));
    // Background items take no slot: the two bars still share the position in halves.
    EXPECT_EQ(a->ConflictsForPosition(0), 2);
    // The background spans the full 60 pixels less only the inset (59); no gap is taken off.
    EXPECT_EQ(Rect(background), QRectF(X(7) + 1, 1, X(12) - X(7) - 1, 59));
    // The background piece is first in the display list, so it is drawn beneath the bars. Hit
    // testing still returns bar b where the two overlap, and the background only away from the
    // bars.
    ASSERT_EQ(view->ItemDisplay().size(), 3u);
    EXPECT_EQ(view->ItemDisplay().front()->FItem, background);
    const QRectF bar = b->GetRect(0);
    EXPECT_EQ(view->XYToItem(bar.center().x(), bar.center().y()), b);
    const QRectF below = background->GetRect(0);
    EXPECT_EQ(view->XYToItem(below.left() + 2, below.bottom() - 1), background);
    EXPECT_EQ(view->XYToItem(below.right(), below.bottom() - 1), nullptr); // half-open on the right
}

TEST_F(TimelineLayout, GapLargerThanTheSlotLeavesOnePixel)
{
    // The gap exceeds the 60-pixel slot, and the height is held at 1 rather than dropping to zero
    // or below.
    view->ItemsAppearance().SetGap(100);
    TKyrVexGanttTimelineItem* a = Add(8, 0, 10, 0);
    EXPECT_EQ(Rect(a).height(), 1);
    EXPECT_EQ(Rect(a).top(), 1);
}

TEST_F(TimelineLayout, OnlyAnItemEndingAtThePeriodEndLosesItsLastPixel)
{
    TKyrVexGanttTimelineItem* early = Add(20, 0, 23, 0);
    // This item ends at the next midnight, the period's end. Its right edge stays one pixel inside
    // the total extent, and its width loses 2 pixels where the early item's loses 1.
    TKyrVexGanttTimelineItem* last = view->AddItem(At(2024, 3, 4, 21), At(2024, 3, 5));
    last->SetResource(1);
    EXPECT_EQ(Rect(early).width(), X(23) - X(20) - 1);
    EXPECT_EQ(Rect(last).right(), view->GetTotalRowHeight() - 1);
    EXPECT_EQ(Rect(last).width(), view->GetTotalRowHeight() - X(21) - 2);
}

TEST_F(TimelineLayout, ZeroWidthBarWidenedByTheOwnerStaysVisibleAndHittable)
{
    // The owner widens every bar to at least a pixel; the start inset must not take it back.
    view->OnCustomizeItemRect = [](auto*, auto*, int, double&, double&, double& AWidth, double&) {
        AWidth = std::max(1.0, AWidth);
    };
    // One minute at 25 pixels an hour is under a pixel. The handler raises it to 1, and the test
    // checks that this width survives the inset and that the left pixel still hits the item.
    TKyrVexGanttTimelineItem* milestone = Add(10, 0, 10, 1);
    ASSERT_EQ(milestone->RectCount(), 1);
    const QRectF r = milestone->GetRect(0);
    EXPECT_EQ(r.width(), 1);
    EXPECT_EQ(view->XYToItem(r.left(), r.center().y()), milestone);
    EXPECT_EQ(view->ItemDisplay().size(), 1u);
}

TEST_F(TimelineLayout, MarginsAndTheOwnerShapeTheRectangle)
{
    TKyrVexGanttTimelineItem* a = Add(8, 0, 10, 0);
    // With {2, 3, 4, 5}, the second and fourth values (3 and 5) move and shorten the bar along
    // time, 8 pixels in all. The first and third (2 and 4) act across it: 60 - 2 - 4 = 54 before
    // the gap and inset.
    a->SetMargins({2, 3, 4, 5});
    // Margins are expressed vertically: top/bottom along time, left/right across.
    EXPECT_EQ(Rect(a), QRectF(X(8) + 3 + 1, 2 + 1, X(10) - X(8) - 8 - 1, 54 - 6 - 1));
    std::vector<int> seen;
    view->OnCustomizeItemRect = [&](auto*, TKyrVexGanttTimelineItem*, int APosition, double&, double& AY, double&,
                                    double& AHeight) {
        seen.push_back(APosition);
        AY = 10;
        AHeight = 5;
    };
    // Resetting the margins rebuilds the piece and calls the handler once, for position 0. The
    // 1-pixel inset is applied after the handler, so AY 10 gives top 11 and AHeight 5 gives height
    // 4.
    a->SetMargins({});
    EXPECT_EQ(seen, std::vector<int>{0});
    EXPECT_EQ(Rect(a).top(), 11);
    EXPECT_EQ(Rect(a).height(), 4);
}

TEST_F(TimelineLayout, InvisibleItemLosesItsPieces)
{
    TKyrVexGanttTimelineItem* a = Add(8, 0, 10, 0);
    ASSERT_EQ(a->RectCount(), 1);
    // Hiding removes the item's piece from both the cache and the display list; showing it again
    // builds a new one.
    a->SetVisible(false);
    EXPECT_EQ(a->RectCount(), 0);
    EXPECT_TRUE(view->ItemCache().empty());
    EXPECT_TRUE(view->ItemDisplay().empty());
    a->SetVisible(true);
    EXPECT_EQ(a->RectCount(), 1);
}

TEST_F(TimelineLayout, ItemDeletedInsideAnUpdateLeavesNoTrace)
{
    Add(8, 0, 10, 0);
    view->BeginUpdate();
    TKyrVexGanttTimelineItem* doomed = view->Items().Add();
    doomed->SetStartTime(At(2024, 3, 4, 9));
    doomed->SetEndTime(At(2024, 3, 4, 11));
    // The item is selected and deleted before EndUpdate. Afterwards the selection is empty, only
    // the first item's piece remains, and the first item counts no conflict with the deleted one.
    view->SetSelectedItems({doomed});
    view->Items().Delete(doomed->Index());
    view->EndUpdate();
    EXPECT_TRUE(view->SelectedItems().empty());
    EXPECT_EQ(view->ItemCache().size(), 1u);
    EXPECT_EQ(view->Items()[0]->ConflictsForPosition(0), 1);
}

TEST_F(TimelineLayout, DelayedCachingBuildsAPieceWhenItScrollsIntoView)
{
    // With 200 positions and delayed caching, pieces are built only for positions in view.
    // Position 150 has none until the view scrolls to 150 * 60 pixels, after which it is the only
    // displayed item.
    view->BeginUpdate();
    view->Positions().SetCount(200);
    view->SetItemCachingMode(picmDelayedCaching);
    view->EndUpdate();
    TKyrVexGanttTimelineItem* near = Add(8, 0, 10, 0, 1);
    TKyrVexGanttTimelineItem* far = Add(8, 0, 10, 0, 150);
    EXPECT_EQ(near->RectCount(), 1);
    EXPECT_EQ(far->RectCount(), 0);
    view->ScrollTo(150 * 60, 0);
    EXPECT_EQ(far->RectCount(), 1);
    EXPECT_EQ(view->ItemDisplay().size(), 1u);
    EXPECT_EQ(view->ItemDisplay().front()->FItem, far);
}

TEST_F(TimelineLayout, GridAndHeaderPiecesCoverOnlyTheVisibleCells)
{
    view->BeginUpdate();
    // With 1000 positions only visible cells get pieces. There is one grid piece per visible row
    // and column, one time-line header piece per row and one position header piece per column.
    view->Positions().SetCount(1000);
    view->EndUpdate();
    const TKyrVexGanttTimelineAreas areas = view->GetAreas();
    const int visibleRows = view->StopRow() - view->StartRow() + 1;
    const int visibleCols = view->StopCol() - view->StartCol() + 1;
    EXPECT_LT(visibleCols, 20);
    EXPECT_EQ(view->GridDisplay().size(), static_cast<size_t>(visibleRows * visibleCols));
    EXPECT_EQ(view->TimeLineDisplay(true).size(), static_cast<size_t>(visibleRows));
    EXPECT_EQ(view->PositionDisplay(true).size(), static_cast<size_t>(visibleCols));
    for (const TKyrVexGanttTimelineCacheItem* cell : view->GridDisplay())
        EXPECT_TRUE(cell->FDrawRect.intersects(areas.Content)) << cell->FCol << "," << cell->FRow;
    // After a scroll the grid follows, and the first visible cell sits at the content's edge.
    view->ScrollTo(600 * 60, 0);
    EXPECT_EQ(view->StartCol(), 600);
    ASSERT_FALSE(view->GridDisplay().empty());
    EXPECT_EQ(view->GridDisplay().front()->FCol, 600);
    EXPECT_EQ(view->GridDisplay().front()->FDrawRect.top(), areas.Content.top());
    EXPECT_EQ(view->PositionDisplay(true).front()->FPosition, 600);
}

TEST_F(TimelineLayout, StripsTakeTheirPlaceAroundTheContent)
{
    view->BeginUpdate();
    // The time line is on two sides, positions on two sides, and one group covers positions 0 and
    // 1. So the group strip is 2 * 60 pixels long and the content clip 3 * 60.
    view->TimeLineAppearance().SetLayouts(ptlLeft | ptlRight);
    view->PositionsAppearance().SetLayouts(pplTop | pplBottom);
    view->Groups().Add()->EndPosition = 1;
    view->EndUpdate();
    const TKyrVexGanttTimelineAreas a = view->GetAreas();
    // Horizontal: positions and groups headers at the left and right, the time line above and below.
    EXPECT_EQ(a.PositionTop.left(), 0);
    EXPECT_EQ(a.PositionTop.width(), 50);
    EXPECT_EQ(a.GroupTop.left(), 50);
    EXPECT_EQ(a.Content.left(), 100);
    EXPECT_EQ(a.TimeLineLeft.top(), 0);
    EXPECT_EQ(a.TimeLineLeft.height(), view->TimeLineAppearance().LeftSize());
    EXPECT_EQ(a.Content.top(), view->TimeLineAppearance().LeftSize());
    EXPECT_EQ(a.TimeLineRight.top(), a.Content.bottom());
    EXPECT_EQ(a.PositionBottom.left(), a.Content.right());
    EXPECT_EQ(a.ContentClip.height(), 3 * 60);
    ASSERT_EQ(view->GroupDisplay(true).size(), 1u);
    EXPECT_EQ(view->GroupDisplay(true).front()->FDrawRect.height(), 2 * 60);
}

} // namespace
