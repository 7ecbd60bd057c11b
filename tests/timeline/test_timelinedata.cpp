/*
 * Checks the timeline's data model without a real layout. The fixture builds a five-position
 * day-period view over a ten-day range inside one BeginUpdate/EndUpdate pair. TPieceTimeline
 * replaces the cache rebuild with one fixed-size piece per covered position and counts each
 * rebuild in LayoutRuns. Tests add items through Add, which wraps every change in an update so
 * that one rebuild follows. They then inspect validity, position buckets, links, cleanup after
 * deletion, overlap queries and how the view reacts when the position count or range changes. The
 * free tests at the end cover named groups and resources, effective modes and the adapter
 * reference.
 */
#include "timelinetesting.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the layout layer: one piece per covered position of every
// valid item, and a count of layout runs.
class TPieceTimeline : public TKyrVexGanttTimeline
{
public:
    using TKyrVexGanttTimeline::TKyrVexGanttTimeline;
    // Incremented once per UpdateItemsCache call, so tests compare the value before and after a
    // change to count rebuilds.
    int LayoutRuns = 0;

protected:
    // Each piece is a 10x20 rectangle whose top is position*20, so position 1 gives top 20 and
    // position 2 gives top 40; the multi-day test reads these tops back through GetFirstRect and
    // GetLastRect.
    void UpdateItemsCache() override
    {
        ++LayoutRuns;
        // The cache is emptied first, so repeated runs rebuild from scratch and never pile up
        // pieces from earlier layouts.
        ClearItemCache();
        for (const auto& item : Items()) {
            // Invalid items get no pieces, which is why their RectCount is 0 and they appear in no
            // position bucket.
            if (!IsValidItem(item.get()))
                continue;
            // One piece per entry in FPositionsList, so an item outside the period (empty list)
            // gets no piece even when it is valid.
            for (size_t i = 0; i < item->FPositionsList.size(); ++i) {
                const int p = item->FPositionsList[i];
                // The piece carries both its position p and its index i in FPositionsList, so
                // GetRect can look pieces up by slot.
                auto piece = TKyrVexGanttTimelineCacheItem::CreateItem(QRectF(0, p * 20, 10, 20), p, item.get(),
                                                                      static_cast<int>(i));
                // Every piece goes into FItemDisplay, so ItemDisplay().size() equals the number of
                // covered positions of all valid items.
                FItemDisplay.push_back(AdoptItemPiece(std::move(piece), item.get(), false));
            }
        }
    }
};

class TimelineData : public ::testing::Test
{
protected:
    // All settings are applied inside one update, so the view lays out once, with positions 0..4
    // and a ten-day period.
    void SetUp() override
    {
        view.resize(600, 400);
        view.BeginUpdate();
        view.SetOrientationMode(pomHorizontal);
        view.SetMode(pmDayPeriod);
        view.Positions().SetCount(5);
        view.ModeSettings().SetStartTime(At(2024, 3, 1));
        view.ModeSettings().SetEndTime(At(2024, 3, 11));
        view.EndUpdate();
    }
    // Start, end and resource are set inside one update, so they cost a single rebuild instead of
    // three; the resource defaults to position 0.
    TKyrVexGanttTimelineItem* Add(TDateTime AStart, TDateTime AEnd, int AResource = 0)
    {
        view.BeginUpdate();
        TKyrVexGanttTimelineItem* item = view.Items().Add();
        item->SetStartTime(AStart);
        item->SetEndTime(AEnd);
        item->SetResource(AResource);
        view.EndUpdate();
        return item;
    }

    // FixedNow is the clock the view uses, so an item's default times fall on a known day.
    TPieceTimeline view{nullptr, &FixedNow};
};

TEST_F(TimelineData, NewItemsTakeTheDefaultItemsProperties)
{
    // The default item is changed before adding, so the new item must pick up this colour.
    view.DefaultItem().SetColor(KyrVexRGB(1, 2, 3));
    TKyrVexGanttTimelineItem* item = view.Items().Add();
    // The default start is 06:30 and the default end 09:00 on FixedNow's day.
    EXPECT_EQ(item->StartTime(), At(2024, 3, 5, 6, 30)) << "06:30 of the view's today";
    EXPECT_EQ(item->EndTime(), At(2024, 3, 5, 9));
    EXPECT_EQ(item->Color(), KyrVexRGB(1, 2, 3));
    EXPECT_EQ(item->StrokeColor(), KyrVexRGB(169, 169, 169));
    EXPECT_EQ(item->TitleFontStyle(), TKyrVexFontStyles(fsBold));
    EXPECT_EQ(item->Index(), 0);
    EXPECT_EQ(item->GanttTimeline(), &view);

    // The look is shared until an item changes it; then only that item differs.
    TKyrVexGanttTimelineItem* other = view.Items().Add();
    // Changing one item's own colour and text must leave the first item, the default item and
    // later new items untouched.
    other->SetColor(KyrVexRGB(9, 9, 9));
    other->SetText("own");
    EXPECT_EQ(item->Color(), KyrVexRGB(1, 2, 3));
    EXPECT_TRUE(item->Text().isEmpty());
    EXPECT_EQ(view.DefaultItem().Color(), KyrVexRGB(1, 2, 3));
    // An item added after another item diverged still starts from the default look.
    EXPECT_EQ(view.Items().Add()->Color(), KyrVexRGB(1, 2, 3));
}

TEST_F(TimelineData, ItemWithoutDurationIsNotValidAndHasNoRectangle)
{
    // Start equals end, so the item has zero duration.
    TKyrVexGanttTimelineItem* item = Add(At(2024, 3, 2), At(2024, 3, 2));
    EXPECT_FALSE(view.IsValidItem(item));
    EXPECT_EQ(item->RectCount(), 0);
    // An out-of-range rect index on an item with no pieces yields an empty rectangle rather than
    // failing.
    EXPECT_TRUE(item->GetRect(0).isEmpty());
    EXPECT_TRUE(item->GetFirstRect().isNull());
}

TEST_F(TimelineData, ValidityNeedsVisibilityAndAnExistingPosition)
{
    // Resource 4 is the last of positions 0..4, so the item is valid, while resource 5 names no
    // position.
    TKyrVexGanttTimelineItem* item = Add(At(2024, 3, 2), At(2024, 3, 3), 4);
    EXPECT_TRUE(view.IsValidItem(item));
    item->SetResource(5);
    EXPECT_FALSE(view.IsValidItem(item));
    item->SetResource(1);
    item->SetVisible(false);
    EXPECT_FALSE(view.IsValidItem(item));
    item->SetVisible(true);
    // A span that lies entirely outside the period keeps the item valid, but FPositionsList stays
    // empty, so it gets no piece.
    item->SetStartTime(At(2025, 1, 1));
    item->SetEndTime(At(2025, 1, 2));
    EXPECT_TRUE(view.IsValidItem(item)) << "outside the period is valid";
    EXPECT_TRUE(item->FPositionsList.empty()) << "but covers no position";
}

TEST_F(TimelineData, ChangeBelowAMillisecondDoesNothing)
{
    TKyrVexGanttTimelineItem* item = Add(At(2024, 3, 2), At(2024, 3, 3));
    const int runs = view.LayoutRuns;
    // A shift of 0.4 ms is dropped: the start keeps its value and no rebuild runs.
    item->SetStartTime(At(2024, 3, 2) + 0.4 * TKyrVexDateTime::MilliSecond);
    EXPECT_EQ(item->StartTime(), At(2024, 3, 2));
    EXPECT_EQ(view.LayoutRuns, runs);
    // A one-hour shift is a real change and costs exactly one rebuild.
    item->SetStartTime(At(2024, 3, 2, 1));
    EXPECT_EQ(view.LayoutRuns, runs + 1);
}

TEST_F(TimelineData, ItemsAddedInsideAnUpdateAreLaidOutOnceAtTheEnd)
{
    // All five items are added inside one update; LayoutRuns is read just before EndUpdate, so the
    // single run it adds is the only layout.
    view.BeginUpdate();
    for (int i = 0; i < 5; ++i) {
        TKyrVexGanttTimelineItem* item = view.Items().Add();
        item->SetStartTime(At(2024, 3, 2));
        item->SetEndTime(At(2024, 3, 4));
        item->SetResource(i);
    }
    const int runs = view.LayoutRuns;
    view.EndUpdate();
    EXPECT_EQ(view.LayoutRuns, runs + 1);
    for (int p = 0; p < 5; ++p)
        EXPECT_EQ(view.ItemsAtPosition(p), std::vector<TKyrVexGanttTimelineItem*>{view.Items()[p]});
    // Five pieces, because each item covers only its own resource's position.
    EXPECT_EQ(view.ItemCache().size(), 5u);
}

TEST_F(TimelineData, MultiDayItemCoversEachDayAndRemembersItsOldPositions)
{
    view.BeginUpdate();
    // In multi-day mode each of the three positions is one day of the period.
    view.SetMode(pmMultiDay);
    view.Positions().SetCount(3);
    view.EndUpdate();
    // The span runs from 22:00 on day 1 to midnight at the start of day 3, so it covers positions
    // 0 and 1 and not position 2.
    TKyrVexGanttTimelineItem* item = Add(At(2024, 3, 1, 22), At(2024, 3, 3));
    EXPECT_EQ(item->FPositionsList, (std::vector<int>{0, 1})) << "an end at midnight stays on the day before";
    EXPECT_EQ(item->RectCount(), 2);

    // Trace: after this setter the span is day 2 10:00 to day 3 midnight, giving {1}. The next
    // setter gives {1, 2}, so FOldPositionsList keeps the layout from just before the last change.
    item->SetStartTime(At(2024, 3, 2, 10));
    item->SetEndTime(At(2024, 3, 3, 10));
    EXPECT_EQ(item->FPositionsList, (std::vector<int>{1, 2}));
    EXPECT_EQ(item->FOldPositionsList, (std::vector<int>{1}));
    EXPECT_EQ(view.ItemsAtPosition(0).size(), 0u);
    EXPECT_EQ(view.ItemsAtPosition(2).size(), 1u);
    // The first rect is chosen by the lowest position (1, top 20), not by the order of
    // FPositionsList.
    EXPECT_EQ(item->GetFirstRect().top(), 20) << "first piece by position, not by list order";
    EXPECT_EQ(item->GetLastRect().top(), 40);
    // Index 7 is past the two pieces and falls back to the first rect.
    EXPECT_EQ(item->GetRect(7), item->GetFirstRect());
}

TEST_F(TimelineData, BucketsKeepCollectionOrder)
{
    TKyrVexGanttTimelineItem* a = Add(At(2024, 3, 2), At(2024, 3, 3), 1);
    TKyrVexGanttTimelineItem* b = Add(At(2024, 3, 2), At(2024, 3, 3), 2);
    TKyrVexGanttTimelineItem* c = Add(At(2024, 3, 2), At(2024, 3, 3), 1);
    // b moves into position 1 after c was added there, yet the bucket keeps collection order a, b,
    // c.
    b->SetResource(1);
    EXPECT_EQ(view.ItemsAtPosition(1), (std::vector<TKyrVexGanttTimelineItem*>{a, b, c}));
    // Deleting index 0 removes a and shifts b and c down to indices 0 and 1.
    view.Items().Delete(0);
    EXPECT_EQ(view.ItemsAtPosition(1), (std::vector<TKyrVexGanttTimelineItem*>{b, c}));
    EXPECT_EQ(b->Index(), 0);
    EXPECT_EQ(c->Index(), 1);
}

TEST_F(TimelineData, ConflictReadersDefaultToOneSlotOfOne)
{
    TKyrVexGanttTimelineItem* item = Add(At(2024, 3, 2), At(2024, 3, 3), 1);
    // The item lies on position 1, so position 3 has no conflict entry; the readers then report
    // one slot and slot 0.
    EXPECT_EQ(item->ConflictsForPosition(3), 1);
    EXPECT_EQ(item->ConflictsPosForPosition(3), 0) << "a missing entry must not push the bar into the next band";
}

TEST_F(TimelineData, LinkedPairMovesTogetherOnceWithoutLooping)
{
    TKyrVexGanttTimelineItem* a = Add(At(2024, 3, 2), At(2024, 3, 3), 0);
    TKyrVexGanttTimelineItem* b = Add(At(2024, 3, 4), At(2024, 3, 6), 1);
    // With true the chain closes back onto the first item, so b links to a as well as a to b.
    view.LinkItems({a, b}, true, iltFull);
    ASSERT_EQ(b->LinkedItem(), a);

    // Under iltFull start follows start and end follows end. Moving a's start by +6 h moves b's
    // start by +6 h; the end setter then moves b's end by +6 h.
    a->SetStartTime(At(2024, 3, 2, 6));
    a->SetEndTime(At(2024, 3, 3, 6));
    EXPECT_EQ(b->StartTime(), At(2024, 3, 4, 6));
    EXPECT_EQ(b->EndTime(), At(2024, 3, 6, 6));
    // The link from b back to a must not apply the shift to a a second time.
    EXPECT_EQ(a->StartTime(), At(2024, 3, 2, 6)) << "the link back does not move the origin again";

    // The resource moves by the same delta: a goes 0 -> 2 (+2), so b goes 1 -> 3.
    a->SetResource(2);
    EXPECT_EQ(b->Resource(), 3);
    // A fixed resource stops b following; a moving to 1 leaves b at 3.
    b->SetFixedResource(true);
    a->SetResource(1);
    EXPECT_EQ(b->Resource(), 3);
}

TEST_F(TimelineData, LinkTypesDecideWhichEdgeFollows)
{
    struct Case
    {
        TKyrVexGanttTimelineItemLinkType Type;
        TDateTime Start;
        TDateTime End;
    };
    // The origin's start moves by +1 day; the linked item spans 5..6 March.
    const Case cases[] = {{iltFull, At(2024, 3, 6), At(2024, 3, 6)},
                          {iltStartEnd, At(2024, 3, 6), At(2024, 3, 7)},
                          {iltEndStart, At(2024, 3, 5), At(2024, 3, 6)},
                          {iltEndEnd, At(2024, 3, 5), At(2024, 3, 6)},
                          {iltStartStart, At(2024, 3, 6), At(2024, 3, 6)},
                          {iltNone, At(2024, 3, 5), At(2024, 3, 6)}};
    for (const Case& c : cases) {
        // Each case adds a fresh pair; pairs from earlier cases stay in the collection but are no
        // longer touched.
        TKyrVexGanttTimelineItem* origin = Add(At(2024, 3, 2), At(2024, 3, 4));
        TKyrVexGanttTimelineItem* linked = Add(At(2024, 3, 5), At(2024, 3, 6));
        // The link is set only on the origin, and LinkType is assigned directly on the origin
        // before its start moves.
        origin->SetLinkedItem(linked);
        origin->LinkType = c.Type;
        origin->SetStartTime(At(2024, 3, 3));
        EXPECT_EQ(linked->StartTime(), c.Start) << c.Type;
        EXPECT_EQ(linked->EndTime(), c.End) << c.Type;
    }
}

TEST_F(TimelineData, CircularLinkOfThreeItems)
{
    TKyrVexGanttTimelineItem* a = Add(At(2024, 3, 2), At(2024, 3, 3));
    TKyrVexGanttTimelineItem* b = Add(At(2024, 3, 2), At(2024, 3, 3));
    TKyrVexGanttTimelineItem* c = Add(At(2024, 3, 2), At(2024, 3, 3));
    // With the chain closed, three items form a ring a -> b -> c -> a.
    view.LinkItems({a, b, c}, true, iltStartStart);
    EXPECT_EQ(a->LinkedItem(), b);
    EXPECT_EQ(b->LinkedItem(), c);
    EXPECT_EQ(c->LinkedItem(), a);
    // FindItemLinkedTo returns the item whose LinkedItem is a, which is c in the ring.
    EXPECT_EQ(view.FindItemLinkedTo(a), c);
    // Unlinking clears both the link and the link type on every listed item.
    view.UnlinkItems({a, b, c});
    EXPECT_EQ(a->LinkedItem(), nullptr);
    EXPECT_EQ(c->LinkType, iltNone);
}

TEST_F(TimelineData, DeletingAnItemClearsEveryReferenceToIt)
{
    TKyrVexGanttTimelineItem* a = Add(At(2024, 3, 2), At(2024, 3, 3), 1);
    TKyrVexGanttTimelineItem* b = Add(At(2024, 3, 2), At(2024, 3, 3), 2);
    b->SetLinkedItem(a);
    view.SetActiveItem(a);
    // a is active, selected and the link target of b, so its deletion must reach all three
    // references.
    view.SetSelectedItems({b, a});
    ASSERT_EQ(view.ItemCache().size(), 2u);

    view.Items().Delete(a->Index());
    EXPECT_EQ(view.ActiveItem(), nullptr);
    EXPECT_EQ(view.SelectedItems(), std::vector<TKyrVexGanttTimelineItem*>{b});
    EXPECT_EQ(b->LinkedItem(), nullptr);
    // One piece remains, b's on position 2, and position 1 (a's) is empty.
    EXPECT_EQ(view.ItemCache().size(), 1u);
    EXPECT_EQ(view.ItemDisplay().size(), 1u);
    EXPECT_TRUE(view.ItemsAtPosition(1).empty());
}

TEST_F(TimelineData, ClearFreesPiecesAndItemsOnce)
{
    for (int i = 0; i < 4; ++i)
        Add(At(2024, 3, 2), At(2024, 3, 3), i);
    // A link and an active item exist before Clear, so Clear has to drop those references as well
    // as the items and pieces.
    view.LinkItems({view.Items()[0], view.Items()[1]}, false, iltFull);
    view.SetActiveItem(view.Items()[2]);
    view.Items().Clear();
    EXPECT_EQ(view.Items().Count(), 0);
    EXPECT_TRUE(view.ItemCache().empty());
    EXPECT_EQ(view.ActiveItem(), nullptr);
    EXPECT_TRUE(view.ItemsAtPosition(0).empty());
    // The buckets still work after Clear: a new item lands on position 0.
    Add(At(2024, 3, 2), At(2024, 3, 3), 0);
    EXPECT_EQ(view.ItemsAtPosition(0).size(), 1u);
}

TEST_F(TimelineData, OverlapTestUsesOpenSpans)
{
    TKyrVexGanttTimelineItem* item = Add(At(2024, 3, 2, 8), At(2024, 3, 2, 12), 1);
    item->SetOverlappable(false);
    // Arguments are span, resource, index to skip (-1 skips none) and a flag. Only the final case
    // shows the flag's role: with true an overlappable item is ignored, with false it counts.
    EXPECT_TRUE(view.HasItem(At(2024, 3, 2, 10), At(2024, 3, 2, 14), 1, -1, true));
    EXPECT_TRUE(view.HasItem(At(2024, 3, 2, 9), At(2024, 3, 2, 10), 1, -1, true)) << "inside";
    EXPECT_TRUE(view.HasItem(At(2024, 3, 2, 8), At(2024, 3, 2, 12), 1, -1, true)) << "equal spans";
    // Spans are open, so 12:00-14:00 only touches the 08:00-12:00 item and does not overlap it.
    EXPECT_FALSE(view.HasItem(At(2024, 3, 2, 12), At(2024, 3, 2, 14), 1, -1, true)) << "touching";
    EXPECT_FALSE(view.HasItem(At(2024, 3, 2, 10), At(2024, 3, 2, 14), 2, -1, true)) << "other resource";
    // Passing the item's own index excludes it, as when it is tested against its own new span.
    EXPECT_FALSE(view.HasItem(At(2024, 3, 2, 10), At(2024, 3, 2, 14), 1, item->Index(), true)) << "itself";
    EXPECT_TRUE(view.HasItem(At(2024, 2, 20), At(2024, 3, 2, 9), 1, -1, true)) << "a span reaching outside the period";

    // This item lies before the period and so has no piece, yet HasItem still finds it.
    TKyrVexGanttTimelineItem* outside = Add(At(2024, 2, 10), At(2024, 2, 12), 3);
    outside->SetOverlappable(false);
    EXPECT_TRUE(view.HasItem(At(2024, 2, 11), At(2024, 3, 2), 3, -1, true)) << "items before the period count too";
    // A span from the first day of the period to the next day does not reach the earlier item.
    EXPECT_FALSE(view.HasItem(At(2024, 3, 1), At(2024, 3, 2), 3, -1, true));

    item->SetOverlappable(true);
    EXPECT_FALSE(view.HasItem(At(2024, 3, 2, 10), At(2024, 3, 2, 14), 1, -1, true)) << "may overlap";
    EXPECT_TRUE(view.HasItem(At(2024, 3, 2, 10), At(2024, 3, 2, 14), 1, -1, false));
}

TEST_F(TimelineData, PositionCountChangeRelaysTheItems)
{
    TKyrVexGanttTimelineItem* item = Add(At(2024, 3, 2), At(2024, 3, 3), 4);
    // With five positions, resource 4 puts the item on position 4.
    EXPECT_EQ(item->FPositionsList, std::vector<int>{4});
    // Cutting to three positions drops position 4, so the item becomes invalid and loses its
    // positions.
    view.Positions().SetCount(3);
    EXPECT_TRUE(item->FPositionsList.empty());
    EXPECT_FALSE(view.IsValidItem(item));
    // Growing to ten positions relays the item back onto position 4 without any further call.
    view.Positions().SetCount(10);
    EXPECT_EQ(view.ItemsAtPosition(4), std::vector<TKyrVexGanttTimelineItem*>{item});
}

TEST_F(TimelineData, RangeChangeClearsTheSelectionAndClampsTheCells)
{
    TKyrVexGanttTimelineItem* item = Add(At(2024, 3, 2), At(2024, 3, 3), 1);
    view.SetActiveItem(item);
    view.SetSelectedItems({item});
    // The cells start active, selected and out of range, so the position count change must reset
    // all of them.
    view.SetCellSelection({{4, 9}, {-3, 2}});
    view.Positions().SetCount(2);
    EXPECT_EQ(view.ActiveItem(), nullptr);
    EXPECT_TRUE(view.SelectedItems().empty());
    // With two positions the first field of each cell is clamped into 0..1 (4 -> 1, -3 -> 0); the
    // second field is left as it was.
    EXPECT_EQ(view.CellSelection().StartCell, (TKyrVexGanttTimelineCell{1, 9}));
    EXPECT_EQ(view.CellSelection().EndCell, (TKyrVexGanttTimelineCell{0, 2}));
}

TEST(TimelineNamedEntries, TextFallsBackToNameThenCaptionAndIndex)
{
    TKyrVexGanttTimeline view(nullptr, &FixedNow);
    view.Groups().Add();
    view.Groups().Add()->Name = "Phase";
    view.Groups().Add();
    view.Resources().Add()->Text = "Crew";
    view.Resources().Add();
    // A group with no name falls back to its caption and its index, and a named group returns its
    // name.
    EXPECT_EQ(view.Groups()[2]->GetText(), "Group 2");
    EXPECT_EQ(view.Groups()[1]->GetText(), "Phase");
    EXPECT_EQ(view.Resources()[0]->GetText(), "Crew");
    EXPECT_EQ(view.Resources()[1]->GetText(), "Resource 1");
    EXPECT_EQ(view.FindGroupIndexByName("Phase"), 1);
    // The lookup is case-sensitive, so the lower-case name finds nothing.
    EXPECT_EQ(view.FindGroupByName("phase"), nullptr) << "names match exactly";
    // A resource's Text is not its Name, so looking up the text as a name returns -1.
    EXPECT_EQ(view.FindResourceIndexByName("Crew"), -1) << "the text is not the name";
}

TEST(TimelineModes, ResourcesSwitchTheEffectiveMode)
{
    TKyrVexGanttTimeline view(nullptr, &FixedNow);
    // Without resources the resource variant falls back: pmMultiDayRes acts as pmMultiDay.
    view.SetMode(pmMultiDayRes);
    EXPECT_EQ(view.GetEffectiveMode(), pmMultiDay);
    view.Resources().Add();
    EXPECT_EQ(view.GetEffectiveMode(), pmMultiDayRes);
    view.Resources().Clear();
    // After the resources are cleared, pmMultiResDay falls back to pmDay.
    view.SetMode(pmMultiResDay);
    EXPECT_EQ(view.GetEffectiveMode(), pmDay);
}

} // namespace

namespace {

TEST(TimelineAdapter, ReferenceIsClearedWhenTheAdapterGoesAway)
{
    TKyrVexGanttTimeline view(nullptr, &FixedNow);
    auto adapter = std::make_unique<TKyrVexGanttTimelineAdapter>();
    adapter->SetActive(true);
    view.SetAdapter(adapter.get());
    EXPECT_EQ(view.Adapter(), adapter.get());
    // The adapter is destroyed while the view still refers to it, and the view's reference must
    // then read null.
    adapter.reset();
    EXPECT_EQ(view.Adapter(), nullptr);
}

} // namespace
