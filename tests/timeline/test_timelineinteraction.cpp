// Moving, sizing, selecting and deleting with real mouse and key events, as the
// Gantt chart configures the timeline: one day per slot, positions as rows.

#include "interactiontesting.h"

#include <gtest/gtest.h>

#include "graphics/graphicsobject.h"

#include <QCursor>
#include <QDir>
#include <QImage>

namespace {

using TEvents = std::vector<std::string>;
// Pixels per slot. With one day per slot, a drag of 2 * Slot is two days, and CellCentre adds Slot
// / 2 to reach the middle of a slot.
constexpr double Slot = 25;

// Each test gets a new day-slot timeline. input sends its mouse and key events to that widget, and
// log records the events the timeline raises, in order.
class TimelineInteraction : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view = MakeDaySlotTimeline();
        input.Widget = view.get();
        log.Watch(*view);
    }

    // An item on a position, made the active one as a first click would.
    TKyrVexGanttTimelineItem* AddActive(TDateTime AStart, TDateTime AEnd, int APosition = 1)
    {
        TKyrVexGanttTimelineItem* item = view->AddItem(AStart, AEnd);
        item->SetResource(APosition);
        // Selecting the item first means a later press in one of its zones starts a move or size
        // at once. A press on an item that is not active only selects it, as the second test
        // shows.
        view->SelectItem(item);
        return item;
    }
    // One pixel below the bar's top edge, midway along, is the move zone in a horizontal timeline.
    // The bar's middle is not in it and shows an arrow cursor.
    static QPointF MoveZone(const TKyrVexGanttTimelineItem* AItem)
    {
        const QRectF bar = AItem->GetFirstRect();
        return {bar.center().x(), bar.top() + 1};
    }
    // One pixel inside the start end of the first piece. EndZone uses the last piece instead,
    // since a bar may be drawn as several pieces.
    static QPointF StartZone(const TKyrVexGanttTimelineItem* AItem)
    {
        const QRectF bar = AItem->GetFirstRect();
        return {bar.left() + 1, bar.center().y()};
    }
    static QPointF EndZone(const TKyrVexGanttTimelineItem* AItem)
    {
        const QRectF bar = AItem->GetLastRect();
        return {bar.right() - 1, bar.center().y()};
    }
    static QPointF Middle(const TKyrVexGanttTimelineItem* AItem) { return AItem->GetFirstRect().center(); }
    // The centre of a grid cell on screen.
    QPointF CellCentre(int ACol, int ARow) const
    {
        const QRectF content = view->GetContentRect();
        return {content.left() + view->RowStart(ARow) + Slot / 2 - view->GetTimeScrollPosition(),
                content.top() + view->ColumnStart(ACol) + 20 - view->GetPositionsScrollPosition()};
    }

    std::unique_ptr<TKyrVexGanttTimeline> view;
    TInteractionLog log;
    TInput input;
};

TEST_F(TimelineInteraction, DraggingTheMoveZoneMovesByWholeDaysKeepingTimeOfDayAndDuration)
{
    TKyrVexGanttTimelineItem* item = AddActive(At(2024, 3, 3, 10), At(2024, 3, 5, 16));
    // Two slots to the right: the start goes from 3 March 10:00 to 5 March 10:00, and the end from
    // 5 March 16:00 to 7 March 16:00. Time of day and length both stay.
    input.Drag(MoveZone(item), MoveZone(item) + QPointF(2 * Slot, 0));
    EXPECT_EQ(item->StartTime(), At(2024, 3, 5, 10));
    EXPECT_EQ(item->EndTime(), At(2024, 3, 7, 16));
    EXPECT_EQ(item->Resource(), 1);
    // ItemClick comes after the move events because the release ends over the item.
    EXPECT_EQ(log.Collapsed(), (TEvents{"Move", "AfterMove", "ItemChanged", "ItemClick", "AfterItemChanged"}));
    EXPECT_FALSE(view->DrawItemHelpers()) << "the helpers go with the release";
}

TEST_F(TimelineInteraction, APressOnAnItemThatIsNotActiveSelectsOnReleaseAndOnlyTheNextPressMoves)
{
    TKyrVexGanttTimelineItem* item = view->AddItem(At(2024, 3, 3), At(2024, 3, 5));
    const QPointF grip = MoveZone(item);
    // A press, a one-pixel move and a release on an item that is not active: the item becomes
    // active but keeps its start.
    input.Press(grip);
    input.Move(grip + QPointF(1, 0));
    input.Release(grip + QPointF(1, 0));
    EXPECT_EQ(view->ActiveItem(), item);
    EXPECT_EQ(item->StartTime(), At(2024, 3, 3));
    // Only now, with the item active, does the same grip move it: one slot for 25 pixels.
    input.Drag(grip, grip + QPointF(Slot, 0));
    EXPECT_EQ(item->StartTime(), At(2024, 3, 4));
}

TEST_F(TimelineInteraction, AMoveToAnotherRowChangesThePositionAndAFixedResourceKeepsIt)
{
    TKyrVexGanttTimelineItem* item = AddActive(At(2024, 3, 3), At(2024, 3, 5), 1);
    // 40 pixels down is one position, from 1 to 2.
    input.Drag(MoveZone(item), MoveZone(item) + QPointF(0, 40));
    EXPECT_EQ(item->Resource(), 2);
    item->SetFixedResource(true);
    // With a fixed resource, the same diagonal drag still moves the time by one slot but leaves
    // the item on position 2.
    input.Drag(MoveZone(item), MoveZone(item) + QPointF(Slot, 40));
    EXPECT_EQ(item->Resource(), 2);
    EXPECT_EQ(item->StartTime(), At(2024, 3, 4));
}

TEST_F(TimelineInteraction, ADragThatWouldTakeTheStartBeforeTheFirstSlotKeepsTheSlotsAndChangesOnlyThePosition)
{
    // Gripped in its fourth day and dragged to the first: three days back from 2 March.
    TKyrVexGanttTimelineItem* item = AddActive(At(2024, 3, 2), At(2024, 3, 6), 1);
    // The bar covers 2 to 6 March, four slots or 100 pixels, so a point ten pixels short of its
    // right end lies in the fourth day.
    const QPointF grip(item->GetFirstRect().right() - 10, MoveZone(item).y());
    // The target is slot 0, one pixel below the top of position 2. Keeping the gripped day under
    // the pointer would start the item before slot 0, which is 1 March, so the times are kept and
    // only the position changes.
    input.Drag(grip, CellCentre(2, 0) - QPointF(0, 20) + QPointF(0, 1), 1);
    EXPECT_EQ(item->StartTime(), At(2024, 3, 2));
    EXPECT_EQ(item->EndTime(), At(2024, 3, 6));
    EXPECT_EQ(item->Resource(), 2);
}

// AtStart picks the start or the end zone as the grip, and Pixels is the horizontal drag distance.
// NewStart and NewEnd are the times expected afterwards.
struct TSizeCase
{
    const char* Name;
    TDateTime Start;
    TDateTime End;
    bool AtStart;
    double Pixels;
    TDateTime NewStart;
    TDateTime NewEnd;
};

class TimelineSizing : public TimelineInteraction, public ::testing::WithParamInterface<TSizeCase>
{
};

TEST_P(TimelineSizing, DraggingASizeZoneMovesThatEndByWholeSlots)
{
    const TSizeCase& c = GetParam();
    TKyrVexGanttTimelineItem* item = AddActive(c.Start, c.End);
    const QPointF grip = c.AtStart ? StartZone(item) : EndZone(item);
    // One drag per case; the dragged end moves by whole slots, not by the raw pixel distance.
    input.Drag(grip, grip + QPointF(c.Pixels, 0));
    EXPECT_EQ(item->StartTime(), c.NewStart);
    EXPECT_EQ(item->EndTime(), c.NewEnd);
    TEvents events = log.Collapsed();
    std::erase(events, "ItemClick"); // when the release is still over the item
    // The event sequence is compared only when a time changed. EndBeforeTheStartLeavesOneSlot
    // keeps both its times, so its events are not compared.
    if (item->StartTime() != c.Start || item->EndTime() != c.End) {
        EXPECT_EQ(events, (TEvents{"Size", "AfterSize", "ItemChanged", "AfterItemChanged"}));
    }
}

// Worked cases: EndLater drags the end 50 pixels, taking it from 5 to 7 March. EndBeforeTheStart
// drags it 75 pixels back past the start, and it stays one slot after the start. StartLater drags
// 100 pixels but stops at 4 March, one slot before the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimelineSizing,
    ::testing::Values(
        TSizeCase{"EndLater", At(2024, 3, 3), At(2024, 3, 5), false, 2 * Slot, At(2024, 3, 3), At(2024, 3, 7)},
        TSizeCase{"EndEarlier", At(2024, 3, 3), At(2024, 3, 6), false, -Slot, At(2024, 3, 3), At(2024, 3, 5)},
        TSizeCase{"EndBeforeTheStartLeavesOneSlot", At(2024, 3, 3), At(2024, 3, 4), false, -3 * Slot, At(2024, 3, 3),
                  At(2024, 3, 4)},
        TSizeCase{"StartEarlier", At(2024, 3, 3), At(2024, 3, 5), true, -2 * Slot, At(2024, 3, 1), At(2024, 3, 5)},
        TSizeCase{"StartLaterStopsOneSlotBeforeTheEnd", At(2024, 3, 3), At(2024, 3, 5), true, 4 * Slot, At(2024, 3, 4),
                  At(2024, 3, 5)},
        // The start at 14:00 is nearer the next day's boundary; the first step snaps it back to its own day.
        TSizeCase{"StartInsideItsSlotSnapsBackToItsOwnSlot", At(2024, 3, 3, 14), At(2024, 3, 4, 18), true, -2,
                  At(2024, 3, 3), At(2024, 3, 4, 18)}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(TimelineInteraction, InAVerticalTimelineTheZonesLieAlongTheVerticalAxis)
{
    // In vertical orientation time runs down the screen. The end zone is therefore one pixel above
    // the bar's bottom, and a downward drag of 2 * Slot moves the end two days.
    view->SetOrientationMode(pomVertical);
    TKyrVexGanttTimelineItem* item = AddActive(At(2024, 3, 3), At(2024, 3, 5));
    const QRectF bar = item->GetFirstRect();
    const QPointF end(bar.center().x(), bar.bottom() - 1);
    input.Move(end);
    EXPECT_EQ(view->cursor().shape(), Qt::SizeVerCursor);
    input.Drag(end, end + QPointF(0, 2 * Slot));
    EXPECT_EQ(item->EndTime(), At(2024, 3, 7));
    // bar is still the rectangle from before the size drag. That drag only moved the end, so this
    // point by the left edge is still on the item.
    const QPointF grip(bar.left() + 1, bar.center().y());
    input.Drag(grip, grip + QPointF(0, Slot));
    EXPECT_EQ(item->StartTime(), At(2024, 3, 4)) << "the move zone runs down the left edge";
}

TEST_F(TimelineInteraction, AShortBarKeepsItsMiddleThirdFreeOfSizeZones)
{
    TKyrVexGanttTimelineItem* item = AddActive(At(2024, 3, 4, 8), At(2024, 3, 4, 16)); // a third of a slot
    const QRectF bar = item->GetFirstRect();
    // On a bar only 25 / 3 pixels wide, each size zone is a third of the width, so the middle
    // third has none.
    const TKyrVexGanttTimelineItemZones zones = view->ItemZones(*item->EndPiece(false));
    EXPECT_NEAR(zones.SizeStart.width(), bar.width() / 3, 1e-9);
    EXPECT_NEAR(zones.SizeEnd.left(), bar.right() - bar.width() / 3, 1e-9);
    input.Move(bar.center());
    EXPECT_NE(view->cursor().shape(), Qt::SizeHorCursor);
    input.Move(StartZone(item));
    EXPECT_EQ(view->cursor().shape(), Qt::SizeHorCursor);
    // A long bar keeps the full size areas.
    TKyrVexGanttTimelineItem* wide = AddActive(At(2024, 3, 11), At(2024, 3, 14), 2);
    // Three days are 75 pixels, wide enough for the appearance's full SizeAreaSize.
    EXPECT_NEAR(view->ItemZones(*wide->EndPiece(false)).SizeStart.width(), view->ItemsAppearance().SizeAreaSize(), 1e-9);
}

TEST_F(TimelineInteraction, ARightClickOnAnItemAsksForItsMenu)
{
    TKyrVexGanttTimelineItem* item = view->AddItem(At(2024, 3, 3), At(2024, 3, 5));
    QMenu menu;
    view->SetItemPopupMenu(&menu);
    TKyrVexGanttTimelineItem* clicked = nullptr;
    QMenu* prepared = nullptr;
    view->OnItemRightClick = [&](TKyrVexCustomGanttTimeline*, TKyrVexGanttTimelineItem* AItem) { clicked = AItem; };
    view->OnItemPopupMenuPrepare = [&](TKyrVexCustomGanttTimeline*, TKyrVexGanttTimelineItem*, QMenu* AMenu) {
        prepared = AMenu;
    };
    // Right button pressed and released over the item's middle. The menu is hidden afterwards so
    // it is not left open for the checks that follow.
    input.Press(Middle(item), Qt::NoModifier, Qt::RightButton);
    input.Release(Middle(item), Qt::NoModifier, Qt::RightButton);
    menu.hide();
    EXPECT_EQ(clicked, item);
    EXPECT_EQ(prepared, &menu);
    EXPECT_EQ(view->ActiveItem(), nullptr) << "a right click selects nothing";
}

TEST_F(TimelineInteraction, ARefusedMoveLeavesTheItemAndNoAfterMoveFollows)
{
    TKyrVexGanttTimelineItem* item = AddActive(At(2024, 3, 3, 8), At(2024, 3, 5, 8));
    view->OnBeforeMoveItem = [](TKyrVexCustomGanttTimeline*, TKyrVexGanttTimelineItem*, TDateTime& AStart,
                                TDateTime&, int& APosition, bool& ACanMove) {
        AStart += 7; // a refusal wins over any proposal
        APosition = 3;
        ACanMove = false;
    };
    // The drag would move three days and one position, but every proposal is refused.
    input.Drag(MoveZone(item), MoveZone(item) + QPointF(3 * Slot, 40));
    EXPECT_EQ(item->StartTime(), At(2024, 3, 3, 8));
    EXPECT_EQ(item->EndTime(), At(2024, 3, 5, 8));
    EXPECT_EQ(item->Resource(), 1);
    EXPECT_EQ(log.Collapsed(), (TEvents{"AfterItemChanged"})) << "the armed move still ends";
}

TEST_F(TimelineInteraction, AHandlerMayChangeTheProposal)
{
    TKyrVexGanttTimelineItem* item = AddActive(At(2024, 3, 3), At(2024, 3, 5));
    view->OnBeforeMoveItem = [](TKyrVexCustomGanttTimeline*, TKyrVexGanttTimelineItem*, TDateTime& AStart,
                                TDateTime& AEnd, int&, bool&) {
        // A snap to a working hour, as the chart does: the same answer for the same day.
        AStart = TKyrVexDateTime::DateOf(AStart) + TKyrVexDateTime::Hour * 8;
        AEnd = AStart + 1;
    };
    // One slot proposes 4 March 00:00. The handler turns that into 4 March 08:00, with the end one
    // day later at 5 March 08:00.
    input.Drag(MoveZone(item), MoveZone(item) + QPointF(Slot, 0));
    EXPECT_EQ(item->StartTime(), At(2024, 3, 4, 8));
    EXPECT_EQ(item->EndTime(), At(2024, 3, 5, 8));
}

TEST_F(TimelineInteraction, AHandlerThatRebuildsTheItemsDuringADragLeavesNothingDangling)
{
    TKyrVexGanttTimelineItem* item = AddActive(At(2024, 3, 3), At(2024, 3, 5));
    int rebuilds = 0;
    // The handler destroys the dragged item and adds a new one whenever a move is reported.
    view->OnMoveItem = [&](TKyrVexCustomGanttTimeline* ASender, TKyrVexGanttTimelineItem*, TDateTime, TDateTime, int) {
        // As a chart does when the visible rows change: every item is made anew.
        ++rebuilds;
        const TKyrVexUpdateGuard update(*ASender);
        ASender->Items().Clear();
        ASender->AddItem(At(2024, 3, 10), At(2024, 3, 12));
    };
    bool changedRaised = false;
    view->OnAfterItemChanged = [&](TKyrVexCustomGanttTimeline*, TKyrVexGanttTimelineItem*) { changedRaised = true; };
    view->OnAfterMoveItem = [&](TKyrVexCustomGanttTimeline*, TKyrVexGanttTimelineItem*, TDateTime, TDateTime, int) {
        ADD_FAILURE() << "the moved item is gone";
    };
    input.Drag(MoveZone(item), MoveZone(item) + QPointF(3 * Slot, 0));
    // One rebuild for a three-slot drag: once the dragged item is gone, no further move of it is
    // reported and no after event names it.
    EXPECT_EQ(rebuilds, 1);
    EXPECT_FALSE(changedRaised);
    ASSERT_EQ(view->Items().Count(), 1);
    EXPECT_EQ(view->Items()[0]->StartTime(), At(2024, 3, 10));
    // Neither the pressed item nor the active one still points at the deleted item.
    EXPECT_EQ(view->DownItem(), nullptr);
    EXPECT_EQ(view->ActiveItem(), nullptr);
}

TEST_F(TimelineInteraction, AMoveOntoAnItemThatMayNotBeOverlappedIsNotProposed)
{
    view->ModeSettings().SetOverlappableItems(false);
    // Another item sits on position 1 from 6 to 8 March, and overlaps are forbidden.
    view->AddItem(At(2024, 3, 6), At(2024, 3, 8))->SetResource(1);
    TKyrVexGanttTimelineItem* item = AddActive(At(2024, 3, 3), At(2024, 3, 5));
    std::vector<TDateTime> proposals;
    view->OnBeforeMoveItem = [&](TKyrVexCustomGanttTimeline*, TKyrVexGanttTimelineItem*, TDateTime& AStart,
                                 TDateTime&, int&, bool&) { proposals.push_back(AStart); };
    // Two slots would put the item at 5 to 7 March, over the other one. The item stops one slot
    // on, at 4 to 6 March, and 5 March is never offered to the handler.
    input.Drag(MoveZone(item), MoveZone(item) + QPointF(2 * Slot, 0));
    EXPECT_EQ(item->StartTime(), At(2024, 3, 4)) << "touching 6 March is no overlap; one more day would be";
    EXPECT_EQ(std::count(proposals.begin(), proposals.end(), At(2024, 3, 5)), 0) << "never proposed";
}

TEST_F(TimelineInteraction, LinkedItemsFollowAMoveAndAVetoedLinkStays)
{
    TKyrVexGanttTimelineItem* linked = view->AddItem(At(2024, 3, 10), At(2024, 3, 11));
    TKyrVexGanttTimelineItem* last = view->AddItem(At(2024, 3, 20), At(2024, 3, 21));
    TKyrVexGanttTimelineItem* item = AddActive(At(2024, 3, 3), At(2024, 3, 5));
    view->LinkItems({item, linked, last}, false, iltFull);
    std::vector<TDateTime> linkedProposals;
    view->OnBeforeMoveItem = [&](TKyrVexCustomGanttTimeline*, TKyrVexGanttTimelineItem* AItem, TDateTime& AStart,
                                 TDateTime&, int&, bool& ACanMove) {
        if (AItem == linked)
            linkedProposals.push_back(AStart);
        // Every move of last is refused.
        ACanMove = AItem != last;
    };
    // One slot to the right: item goes from 3 to 4 March, linked follows by a day from 10 to 11
    // March, and last stays on 20 March.
    input.Drag(MoveZone(item), MoveZone(item) + QPointF(Slot, 0));
    EXPECT_EQ(item->StartTime(), At(2024, 3, 4));
    EXPECT_EQ(linked->StartTime(), At(2024, 3, 11));
    EXPECT_EQ(last->StartTime(), At(2024, 3, 20));
    EXPECT_TRUE(last->FCanUpdate) << "a veto holds for one change only";
    EXPECT_EQ(std::count(linkedProposals.begin(), linkedProposals.end(), At(2024, 3, 11)), 1)
        << "the link table's proposal reached the linked item's before event";
}

// A drag half done, for a person to look at: kept as timeline_drag.png in the test's folder.
TEST_F(TimelineInteraction, RendersADragInProgressToAPicture)
{
    // A fixed widget size gives the saved picture a fixed size.
    view->resize(700, 380);
    view->AddItem(At(2024, 3, 2), At(2024, 3, 6))->SetText(QStringLiteral("Plan"));
    TKyrVexGanttTimelineItem* item = AddActive(At(2024, 3, 4, 12), At(2024, 3, 9, 12));
    item->SetText(QStringLiteral("Build"));
    const QPointF grip = MoveZone(item);
    // The button stays down. Two moves carry the grip three slots right and 40 pixels down, so the
    // item starts at 7 March 12:00 on position 2 while the helpers are still drawn.
    input.Press(grip);
    input.Move(grip + QPointF(Slot, 20));
    input.Move(grip + QPointF(3 * Slot, 40));
    ASSERT_TRUE(view->DrawItemHelpers());
    EXPECT_EQ(item->StartTime(), At(2024, 3, 7, 12));
    EXPECT_EQ(item->Resource(), 2);
    // Rendered before the release, so the picture shows the drag in progress. The file goes to the
    // current working directory.
    const QImage image = KyrVexRenderToImage(*view);
    const QString file = QDir::current().filePath(QStringLiteral("timeline_drag.png"));
    ASSERT_TRUE(image.save(file));
    const QRectF bar = item->GetFirstRect();
    EXPECT_EQ(image.pixelColor(bar.center().toPoint()), QColor(27, 173, 248)) << "the moved bar in its active colour";
    // The release ends the drag only after the picture is taken.
    input.Release(grip + QPointF(3 * Slot, 40));
}

// ---- selection ----------------------------------------------------------------------

TEST_F(TimelineInteraction, AClickOnEmptyGridSelectsThatCellAndShiftClickExtendsFromTheSelectionStart)
{
    // Position 2, slot 4. Slot 0 is 1 March, so this cell spans 5 to 6 March.
    input.Click(CellCentre(2, 4));
    EXPECT_EQ(view->CellSelection().StartCell, (TKyrVexGanttTimelineCell{2, 4}));
    EXPECT_EQ(view->CellSelection().EndCell, (TKyrVexGanttTimelineCell{2, 4}));
    EXPECT_EQ(view->SelectedStartDateTime(), At(2024, 3, 5));
    EXPECT_EQ(view->SelectedEndDateTime(), At(2024, 3, 6));
    EXPECT_EQ(log.Events, (TEvents{"SelectCell", "SelectTime"}));
    // Shift keeps the start cell and moves the end cell to slot 7.
    input.Click(CellCentre(2, 7), Qt::ShiftModifier);
    EXPECT_EQ(view->CellSelection().StartCell, (TKyrVexGanttTimelineCell{2, 4}));
    EXPECT_EQ(view->CellSelection().EndCell, (TKyrVexGanttTimelineCell{2, 7}));
}

// Selected holds the item indices expected afterwards, sorted. Active is the active item's index,
// or -1 when there is none.
struct TSelectCase
{
    const char* Name;
    bool MultiSelect;
    // Clicks on items 0..2, with Ctrl when the flag is set.
    std::vector<std::pair<int, bool>> Clicks;
    std::vector<int> Selected;
    int Active;
};

class TimelineItemSelection : public TimelineInteraction, public ::testing::WithParamInterface<TSelectCase>
{
};

TEST_P(TimelineItemSelection, ClicksSelectAsTheModeSays)
{
    const TSelectCase& c = GetParam();
    view->Interaction().SetMultiSelect(c.MultiSelect);
    std::vector<TKyrVexGanttTimelineItem*> items;
    for (int i = 0; i < 3; ++i) {
        // Items on 2–4, 5–7 and 8–10 March, on positions 0, 1 and 2. No two share a day or a row,
        // so each click hits exactly one item.
        items.push_back(view->AddItem(At(2024, 3, 2 + 3 * i), At(2024, 3, 4 + 3 * i)));
        items.back()->SetResource(i);
    }
    for (const auto& [index, ctrl] : c.Clicks)
        input.Click(Middle(items[static_cast<size_t>(index)]), ctrl ? Qt::ControlModifier : Qt::NoModifier);
    std::vector<int> selected;
    for (TKyrVexGanttTimelineItem* item : view->SelectedItems())
        selected.push_back(item->Index());
    // Sorted so that the comparison does not depend on the order SelectedItems returns.
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, c.Selected);
    EXPECT_EQ(view->ActiveItem() ? view->ActiveItem()->Index() : -1, c.Active);
}

// Example, CtrlOnASelectedOtherRemovesIt: click 0, Ctrl-click 1, then Ctrl-click 0 again. Item 0
// leaves the selection and 1 stays active.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimelineItemSelection,
    ::testing::Values(TSelectCase{"SingleReplaces", false, {{0, false}, {1, true}}, {1}, 1},
                      TSelectCase{"CtrlAdds", true, {{0, false}, {1, true}, {2, true}}, {0, 1, 2}, 2},
                      TSelectCase{"CtrlOnASelectedOtherRemovesIt", true, {{0, false}, {1, true}, {0, true}}, {1}, 1},
                      TSelectCase{"CtrlNeverRemovesTheActive", true, {{0, false}, {1, true}, {1, true}}, {0, 1}, 1},
                      TSelectCase{"PlainClickKeepsOnlyOne", true, {{0, false}, {1, true}, {2, false}}, {2}, 2}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(TimelineInteraction, ARefusedSelectionChangesNothing)
{
    TKyrVexGanttTimelineItem* item = view->AddItem(At(2024, 3, 3), At(2024, 3, 5));
    view->OnBeforeSelectItem = [](TKyrVexCustomGanttTimeline*, TKyrVexGanttTimelineItem*, bool& ACanSelect) {
        ACanSelect = false;
    };
    // The refused selection still reports the click but selects nothing.
    input.Click(Middle(item));
    EXPECT_EQ(view->ActiveItem(), nullptr);
    EXPECT_EQ(log.Events, (TEvents{"ItemClick"}));
}

TEST_F(TimelineInteraction, SelectingAnItemClearsTheCellSelectionUnlessItIsKept)
{
    TKyrVexGanttTimelineItem* item = view->AddItem(At(2024, 3, 3), At(2024, 3, 5));
    // A cell selection, then an item selected with the default setting: the cells stay selected.
    view->SelectCells({0, 1}, {0, 1});
    view->SelectItem(item);
    EXPECT_EQ(view->CellSelection().StartCell, (TKyrVexGanttTimelineCell{0, 1}));
    view->Interaction().SetKeepSelection(false);
    // After SetKeepSelection(false), the same call resets the cell selection to an empty cell.
    view->SelectItem(item);
    EXPECT_EQ(view->CellSelection().StartCell, (TKyrVexGanttTimelineCell{}));
}

TEST_F(TimelineInteraction, ALongPressOnEmptyGridStartsARangeSelectionThatFollowsThePointer)
{
    input.Press(CellCentre(1, 2));
    // The event loop runs 100 ms past the long-press time, so the press timer fires while the
    // button is still down.
    RunEventLoop(TKyrVexGanttTimelinePressTimer::LongPressMilliseconds + 100);
    EXPECT_TRUE(view->IsRangeSelecting());
    // While the range is being selected only the in-progress events are raised. The final
    // SelectTime comes with the release.
    EXPECT_EQ(log.Events, (TEvents{"SelectingCell", "SelectingTime"}));
    input.Move(CellCentre(1, 5));
    input.Release(CellCentre(1, 5));
    EXPECT_EQ(view->CellSelection().StartCell, (TKyrVexGanttTimelineCell{1, 2}));
    EXPECT_EQ(view->CellSelection().EndCell, (TKyrVexGanttTimelineCell{1, 5}));
    EXPECT_EQ(log.Collapsed().back(), "SelectTime");
    EXPECT_EQ(view->HorizontalScrollBar()->value(), 0) << "a range selection does not pan";
}

TEST_F(TimelineInteraction, WithoutTouchScrollingAPressSelectsARangeAtOnce)
{
    view->Interaction().SetTouchScrolling(false);
    input.Press(CellCentre(0, 1));
    // Without touch scrolling the press starts the range selection directly. processEvents only
    // delivers anything still queued.
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->IsRangeSelecting());
    input.Move(CellCentre(0, 3));
    input.Release(CellCentre(0, 3));
    EXPECT_EQ(view->CellSelection().EndCell, (TKyrVexGanttTimelineCell{0, 3}));
}

TEST_F(TimelineInteraction, ALongPressOnAnItemSelectsIt)
{
    TKyrVexGanttTimelineItem* item = view->AddItem(At(2024, 3, 3), At(2024, 3, 5));
    input.Press(Middle(item));
    RunEventLoop(TKyrVexGanttTimelinePressTimer::LongPressMilliseconds + 100);
    EXPECT_EQ(view->ActiveItem(), item) << "before the release";
    input.Release(Middle(item));
}

// ---- panning ------------------------------------------------------------------------------

TEST_F(TimelineInteraction, DraggingEmptyGridPansWithThePointerAndAQuickFlickGlidesOn)
{
    qint64 now = 1000;
    // The injected clock lets the test set the time between the last move and the release, which
    // decides whether a release flicks.
    view->SetInputClock([&] { return now; });
    const TKyrVexGanttTimelineSelection selection = view->CellSelection();
    const QPointF from = CellCentre(3, 20);
    input.Press(from);
    input.Move(from + QPointF(-2, 0));
    EXPECT_EQ(view->HorizontalScrollBar()->value(), 0) << "within 3 pixels nothing pans";
    input.Move(from + QPointF(-60, 0));
    input.Move(from + QPointF(-120, 0));
    // 118 is the distance from the first move, at -2, to the last, at -120.
    EXPECT_EQ(view->HorizontalScrollBar()->value(), 118) << "the content follows each move after the first";
    // 100 ms from the last move to the release is quick enough for a flick, so the glide's target
    // lies beyond 120.
    now += 100;
    input.Release(from + QPointF(-120, 0));
    EXPECT_TRUE(view->KineticScroll().IsAnimating());
    EXPECT_GT(view->KineticScroll().TargetH(), 120);
    RunEventLoop(100);
    EXPECT_GT(view->HorizontalScrollBar()->value(), 118) << "the glide's frames scroll on";
    EXPECT_EQ(view->CellSelection().StartCell, selection.StartCell) << "a pan selects nothing";
}

TEST_F(TimelineInteraction, ASlowDragStopsWhereItIsReleased)
{
    qint64 now = 1000;
    view->SetInputClock([&] { return now; });
    const QPointF from = CellCentre(3, 20);
    input.Press(from);
    input.Move(from + QPointF(-50, 0));
    // FlickMilliseconds pass before the release, too slow for a glide.
    now += TKyrVexGanttTimelineKineticScroll::FlickMilliseconds;
    input.Release(from + QPointF(-50, 0));
    EXPECT_FALSE(view->KineticScroll().IsAnimating());
    EXPECT_EQ(view->HorizontalScrollBar()->value(), 50) << "the first move already leaves the square";
}

// ---- navigation -------------------------------------------------------------------------------

TEST_F(TimelineInteraction, NavigateScrollsOnlyAsFarAsNeeded)
{
    const double width = view->GetContentRect().width();
    // endOfRow50 is the scroll that puts the right end of row 50, at 51 * Slot, just inside the
    // content. With a width of 600, for example, it would be 1275 - 600 + 1 = 676.
    const int endOfRow50 = qRound(51 * Slot - width + 1);
    view->Navigate({0, 3});
    EXPECT_EQ(view->HorizontalScrollBar()->value(), 0) << "a visible cell does not scroll";
    view->Navigate({0, 50});
    EXPECT_EQ(view->HorizontalScrollBar()->value(), endOfRow50) << "its end just inside";
    view->Navigate({0, 30});
    EXPECT_EQ(view->HorizontalScrollBar()->value(), endOfRow50) << "visible now";
    view->Navigate({0, 10});
    // Row 10 starts at 250, left of the view, so the scroll moves back to its start.
    EXPECT_EQ(view->HorizontalScrollBar()->value(), 10 * Slot) << "back to the row's start";
    // With the second argument set the row is brought to the start: 20 * 25 = 500.
    view->Navigate({0, 20}, true);
    EXPECT_EQ(view->HorizontalScrollBar()->value(), 20 * Slot) << "forced to the start";
    // The fourth argument keeps the current time offset, so navigating to row 2 leaves the scroll
    // at 500.
    view->Navigate({0, 2}, false, false, true);
    EXPECT_EQ(view->HorizontalScrollBar()->value(), 20 * Slot) << "the time offset kept";
}

// ---- keys -------------------------------------------------------------------------------------

struct TKeyCase
{
    // After names the event expected on release. The event raised on the key press is the same
    // name without its first five letters, "After".
    const char* Name;
    int Key;
    Qt::KeyboardModifiers Modifiers;
    TDateTime NewStart;
    TDateTime NewEnd;
    int NewResource;
    const char* After;
};

class TimelineKeys : public TimelineInteraction, public ::testing::WithParamInterface<TKeyCase>
{
};

TEST_P(TimelineKeys, ArrowsMoveOrSizeTheActiveItemByOneSlotWithTheAfterEventOnRelease)
{
    const TKeyCase& c = GetParam();
    // Start and end both fall at 14:00, inside their slots, so the sizing cases show how the
    // stepped end snaps to a slot boundary.
    TKyrVexGanttTimelineItem* item = AddActive(At(2024, 3, 3, 14), At(2024, 3, 5, 14));
    input.Key(QEvent::KeyPress, c.Key, c.Modifiers);
    EXPECT_EQ(item->StartTime(), c.NewStart);
    EXPECT_EQ(item->EndTime(), c.NewEnd);
    EXPECT_EQ(item->Resource(), c.NewResource);
    EXPECT_EQ(std::count(log.Events.begin(), log.Events.end(), c.After), 0) << "not before the release";
    input.Key(QEvent::KeyRelease, c.Key, c.Modifiers);
    // For example, "AfterSize" gives "Size".
    const std::string during = std::string(c.After).substr(5);
    // The key press raises only the in-progress event. The release adds the after event and then
    // AfterItemChanged.
    EXPECT_EQ(log.Events, (TEvents{during, c.After, "AfterItemChanged"}));
}

// Right and Left move both ends by a day, and Down moves the item one position. Shift with an
// arrow sizes the end, and Ctrl with Shift sizes the start.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimelineKeys,
    ::testing::Values(
        TKeyCase{"Right", Qt::Key_Right, {}, At(2024, 3, 4, 14), At(2024, 3, 6, 14), 1, "AfterMove"},
        TKeyCase{"Left", Qt::Key_Left, {}, At(2024, 3, 2, 14), At(2024, 3, 4, 14), 1, "AfterMove"},
        TKeyCase{"Down", Qt::Key_Down, {}, At(2024, 3, 3, 14), At(2024, 3, 5, 14), 2, "AfterMove"},
        TKeyCase{"ShiftRightSizesTheEnd", Qt::Key_Right, Qt::ShiftModifier, At(2024, 3, 3, 14), At(2024, 3, 7),
                 1, "AfterSize"},
        // The start lies inside its slot: the first step snaps it back to that slot, never later.
        TKeyCase{"CtrlShiftLeftSnapsTheStartBackToItsSlot", Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier,
                 At(2024, 3, 3), At(2024, 3, 5, 14), 1, "AfterSize"}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(TimelineInteraction, AutoRepeatedKeysMoveOnEveryPressButEndWithOneAfterEvent)
{
    TKyrVexGanttTimelineItem* item = AddActive(At(2024, 3, 3), At(2024, 3, 4));
    // One plain press, three auto-repeated release and press pairs, then a plain release: four
    // steps in all, from 3 to 7 March.
    input.Key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    for (int i = 0; i < 3; ++i) {
        input.Key(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, true);
        input.Key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, true);
    }
    input.Key(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    EXPECT_EQ(item->StartTime(), At(2024, 3, 7));
    // Only the last, non-repeated release ends the move, with a single AfterMove.
    EXPECT_EQ(log.Collapsed(), (TEvents{"Move", "AfterMove", "AfterItemChanged"}));
    EXPECT_EQ(std::count(log.Events.begin(), log.Events.end(), "AfterMove"), 1);
}

TEST_F(TimelineInteraction, AKeyboardMoveEndsWhenTheFocusLeavesBeforeItsRelease)
{
    AddActive(At(2024, 3, 3), At(2024, 3, 4));
    input.Key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    // Focus leaves while the key is still down, and the move is ended at once with its after
    // events.
    QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(view.get(), &focusOut);
    EXPECT_EQ(log.Events, (TEvents{"Move", "AfterMove", "AfterItemChanged"}));
    input.Key(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    EXPECT_EQ(log.Events.size(), 3u) << "nothing more on a late release";
}

TEST_F(TimelineInteraction, KeysStopAtTheEdgesOfTheGrid)
{
    // One slot at 1 March on position 0, the first slot and the first position. Left, Up and
    // Shift+Left are all refused and raise no events.
    TKyrVexGanttTimelineItem* item = AddActive(At(2024, 3, 1), At(2024, 3, 2), 0);
    input.Tap(Qt::Key_Left);
    input.Tap(Qt::Key_Up);
    input.Tap(Qt::Key_Left, Qt::ShiftModifier); // never below one slot
    EXPECT_EQ(item->StartTime(), At(2024, 3, 1));
    EXPECT_EQ(item->EndTime(), At(2024, 3, 2));
    EXPECT_EQ(item->Resource(), 0);
    EXPECT_TRUE(log.Events.empty());
}

TEST_F(TimelineInteraction, ArrowsWithoutAnActiveItemMoveTheCellSelectionAndShiftExtendsIt)
{
    // Cells are {position, slot}. Right moves the slot from 2 to 3, and Down moves the position
    // from 1 to 2.
    view->SelectCells({1, 2}, {1, 2});
    input.Tap(Qt::Key_Right);
    EXPECT_EQ(view->CellSelection().StartCell, (TKyrVexGanttTimelineCell{1, 3}));
    input.Tap(Qt::Key_Down);
    EXPECT_EQ(view->CellSelection().StartCell, (TKyrVexGanttTimelineCell{2, 3}));
    // Two Shift+Right taps keep the start and move the end from slot 3 to slot 5.
    input.Tap(Qt::Key_Right, Qt::ShiftModifier);
    input.Tap(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(view->CellSelection().StartCell, (TKyrVexGanttTimelineCell{2, 3}));
    EXPECT_EQ(view->CellSelection().EndCell, (TKyrVexGanttTimelineCell{2, 5}));
    // End jumps to the last slot, RowCount() - 1.
    input.Tap(Qt::Key_End);
    EXPECT_EQ(view->CellSelection().StartCell, (TKyrVexGanttTimelineCell{2, view->RowCount() - 1}));
    EXPECT_EQ(log.Events.back(), "SelectTime") << "the final selection on release";
}

TEST_F(TimelineInteraction, KeySelectionStepsOverDisabledCells)
{
    // 4 March is slot 3, so from slot 2 one Right lands on slot 4.
    view->OnIsDateTimeDisabled = [](const TKyrVexCustomGanttTimeline*, TDateTime ADateTime, int, bool& ADisabled) {
        ADisabled = ADateTime == At(2024, 3, 4);
    };
    view->SelectCells({0, 2}, {0, 2});
    input.Tap(Qt::Key_Right);
    EXPECT_EQ(view->CellSelection().StartCell, (TKyrVexGanttTimelineCell{0, 4}));
}

// ---- deleting -----------------------------------------------------------------------------

TEST_F(TimelineInteraction, TheDeleteKeyDeletesTheSelectedItemsUnlessRefused)
{
    view->Interaction().SetKeyboardDelete(true);
    view->Interaction().SetMultiSelect(true);
    TKyrVexGanttTimelineItem* kept = view->AddItem(At(2024, 3, 3), At(2024, 3, 4));
    kept->DBKey = QStringLiteral("kept");
    TKyrVexGanttTimelineItem* gone = view->AddItem(At(2024, 3, 6), At(2024, 3, 7));
    gone->DBKey = QStringLiteral("gone");
    // Both items are selected, but the handler refuses kept, so only gone is deleted.
    view->SelectItems({kept, gone});
    view->OnBeforeDeleteItem = [&](TKyrVexCustomGanttTimeline*, TKyrVexGanttTimelineItem* AItem,
                                   TKyrVexGanttTimelineItemDeleteMode AMode, bool& ACanDelete) {
        EXPECT_EQ(AMode, pidmKeyboard);
        ACanDelete = AItem != kept;
    };
    QStringList deleted;
    view->OnAfterDeleteItem = [&](TKyrVexCustomGanttTimeline*, int AIndex, const QString& AKey,
                                  TKyrVexGanttTimelineItemDeleteMode) {
        // gone was added second, so its index is 1, and its DBKey reaches the after handler.
        EXPECT_EQ(AIndex, 1);
        deleted << AKey;
    };
    input.Tap(Qt::Key_Delete);
    EXPECT_EQ(deleted, QStringList{QStringLiteral("gone")});
    ASSERT_EQ(view->Items().Count(), 1);
    // The refused item stays selected.
    EXPECT_EQ(view->SelectedItems(), (std::vector<TKyrVexGanttTimelineItem*>{kept}));
}

TEST_F(TimelineInteraction, AClickOnTheDeleteCrossDeletesTheItemAndItsLinkedOne)
{
    view->ItemsAppearance().SetShowDeleteArea(true);
    view->Interaction().SetAutoDeleteLinkedItems(true);
    TKyrVexGanttTimelineItem* linked = view->AddItem(At(2024, 3, 10), At(2024, 3, 12));
    TKyrVexGanttTimelineItem* item = AddActive(At(2024, 3, 3), At(2024, 3, 6));
    view->LinkItems({item, linked}, true, iltFull);
    const QRectF bar = item->GetFirstRect();
    // 3 pixels in from the right end and 5 below the top is the delete cross. One click removes
    // both linked items, raising one AfterDelete each.
    input.Click({bar.right() - 3, bar.top() + 5});
    EXPECT_EQ(view->Items().Count(), 0);
    EXPECT_EQ(std::count(log.Events.begin(), log.Events.end(), "AfterDelete"), 2);
    EXPECT_EQ(view->ActiveItem(), nullptr);
}

// ---- hover, cursors and clicks --------------------------------------------------------------

TEST_F(TimelineInteraction, TheCursorShowsWhatAPressWouldDo)
{
    view->ItemsAppearance().SetShowDeleteArea(true);
    TKyrVexGanttTimelineItem* item = AddActive(At(2024, 3, 3), At(2024, 3, 8));
    const QRectF bar = item->GetFirstRect();
    // The points to hover and the cursor expected over each: both size zones, even 10 pixels below
    // the end zone's centre; the move zone along the top; the delete area 8 pixels in from the
    // top-right corner; the bar's middle, which arms nothing; and empty grid.
    const struct
    {
        QPointF Point;
        Qt::CursorShape Shape;
    } cases[] = {{StartZone(item), Qt::SizeHorCursor},
                 {EndZone(item) + QPointF(0, 10), Qt::SizeHorCursor},
                 {MoveZone(item), Qt::SizeAllCursor},
                 {QPointF(bar.right() - 8, bar.top() + 8), Qt::PointingHandCursor},
                 {Middle(item), Qt::ArrowCursor},
                 {CellCentre(3, 20), Qt::ArrowCursor}};
    for (const auto& c : cases) {
        input.Move(c.Point);
        EXPECT_EQ(view->cursor().shape(), c.Shape) << c.Point.x() << "," << c.Point.y();
    }
    // Once read-only, the move zone no longer changes the cursor.
    view->SetReadOnly(true);
    input.Move(MoveZone(item));
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor) << "read-only arms nothing";
}

TEST_F(TimelineInteraction, HoverReportsEachNewCellAndItemOnce)
{
    TKyrVexGanttTimelineItem* item = view->AddItem(At(2024, 3, 3), At(2024, 3, 4));
    std::vector<TKyrVexGanttTimelineCell> cells;
    std::vector<TKyrVexGanttTimelineItem*> items;
    view->OnHoverCellChanged = [&](TKyrVexCustomGanttTimeline*, const TKyrVexGanttTimelineCell& ACell) {
        cells.push_back(ACell);
    };
    view->OnHoverItemChanged = [&](TKyrVexCustomGanttTimeline*, TKyrVexGanttTimelineItem* AItem) {
        items.push_back(AItem);
    };
    // The second move stays inside cell {0, 0} and reports nothing new. The item's middle lies in
    // cell {0, 2}, slot 2 being 3 March, and Leave reports an empty cell and no item.
    input.Move(CellCentre(0, 0));
    input.Move(CellCentre(0, 0) + QPointF(3, 1));
    input.Move(Middle(item));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view.get(), &leave);
    EXPECT_EQ(cells, (std::vector<TKyrVexGanttTimelineCell>{{0, 0}, {0, 2}, {}}));
    EXPECT_EQ(items, (std::vector<TKyrVexGanttTimelineItem*>{item, nullptr}));
}

TEST_F(TimelineInteraction, ADoubleClickRaisesItsEventAndTheSecondPressDoesNotDrag)
{
    TKyrVexGanttTimelineItem* item = AddActive(At(2024, 3, 3), At(2024, 3, 5));
    // A full double click raises ItemDblClick once.
    input.DoubleClick(MoveZone(item));
    EXPECT_EQ(std::count(log.Events.begin(), log.Events.end(), "ItemDblClick"), 1);
    log.Events.clear();
    // Held marks the left button as down, so the next events act as the second press of a double
    // click followed by a drag. The item must stay at 3 March.
    input.Held = Qt::LeftButton;
    input.Mouse(QEvent::MouseButtonDblClick, MoveZone(item), Qt::LeftButton, Qt::NoModifier);
    input.Move(MoveZone(item) + QPointF(2 * Slot, 0));
    input.Release(MoveZone(item) + QPointF(2 * Slot, 0));
    EXPECT_EQ(item->StartTime(), At(2024, 3, 3));
}

TEST_F(TimelineInteraction, ANavigationButtonNavigatesWhenReleasedOnIt)
{
    view->Interaction().SetTopNavigationButtons(pnbPrevious | pnbNext);
    const QRectF next = view->NavigationButtonRect(view->GetAreas(), true, pnbNext);
    ASSERT_FALSE(next.isEmpty());
    // The press alone only shows the button as down.
    input.Press(next.center());
    EXPECT_EQ(view->NavigationButtonState(true, pnbNext), pnbsDown);
    // Released 200 pixels away: nothing navigates, the start stays on 1 March, and the button
    // returns to normal.
    input.Release(next.center() + QPointF(0, 200));
    EXPECT_EQ(view->ModeSettings().StartTime(), At(2024, 3, 1)) << "released elsewhere";
    EXPECT_EQ(view->NavigationButtonState(true, pnbNext), pnbsNormal);
    // A click on the button moves the start one slot, to 2 March.
    input.Click(next.center());
    EXPECT_EQ(view->ModeSettings().StartTime(), At(2024, 3, 2));
}

} // namespace
