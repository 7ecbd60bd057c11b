// The labels beside a dragged item, the delete cross's permission and the text an
// inplace editor covers, asserted through the recording backend.

#include "timelinetesting.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>

#include <vector>

namespace {

using Op = TKyrVexGraphicsOperationKind;

// Helpers treats every FillRect in this colour as a label box, so any other fill in the same
// colour would be read as a label; the veto test also uses it to pick out the owner's ellipse.
constexpr TColor HelperFill = KyrVexRGB(245, 245, 245);
// The tests expect this colour for both the frame around each label and the label's text.
constexpr TColor HelperLine = KyrVexRGB(169, 169, 169);

// The helper boxes in paint order (start first), with the text drawn into each.
struct THelper
{
    QRectF Rect;
    TKyrVexGraphicsOperation Fill;
    // Stays default-constructed when no DrawRect with the same rectangle follows the fill, which
    // is why the first test checks its Kind.
    TKyrVexGraphicsOperation Frame;
    // Stays empty when no DrawText with the same rectangle follows, as when a handler vetoes the
    // text.
    QString Text;
};

// Collects helpers in recording order, so index 0 is the start label whenever both are drawn. For
// each helper-coloured fill it scans forward for a DrawRect and a DrawText with exactly the same
// rectangle. Equality is exact, so the frame and text must use the fill's rectangle unchanged to
// be matched.
std::vector<THelper> Helpers(const TKyrVexGraphicsRecording& ARec)
{
    std::vector<THelper> helpers;
    const auto& ops = ARec.Operations();
    for (int i = 0; i < ops.size(); ++i) {
        if (ops[i].Kind != Op::FillRect || ops[i].Fill.Color != HelperFill)
            continue;
        THelper helper{ops[i].Rect, ops[i], {}, {}};
        for (int j = i + 1; j < ops.size(); ++j) {
            if (ops[j].Kind == Op::DrawRect && ops[j].Rect == helper.Rect)
                helper.Frame = ops[j];
            // The first matching text ends the forward scan. Without it, a later label that
            // happens to share this rectangle could overwrite the text.
            if (ops[j].Kind == Op::DrawText && ops[j].Rect == helper.Rect) {
                helper.Text = ops[j].Text;
                break;
            }
        }
        helpers.push_back(helper);
    }
    return helpers;
}

// Days as positions (1 to 5 March 2024), hour slots 25 pixels long, positions 60 broad.
class TimelineItemHelpers : public ::testing::TestWithParam<TKyrVexGanttTimelineOrientationMode>
{
protected:
    // Every test runs once per orientation, so every geometric check below branches on
    // Horizontal().
    void SetUp() override
    {
        TTimelineSetup setup;
        setup.Mode = pmMultiDay;
        setup.UnitType = pduHour;
        setup.Start = At(2024, 3, 1);
        setup.End = At(2024, 3, 6);
        setup.Positions = 5;
        setup.Orientation = GetParam();
        setup.PositionSize = 60;
        setup.Gap = 6;
        view = MakeTimeline(setup);
    }

    // An item made active while a drag shows its helpers.
    TKyrVexGanttTimelineItem* Drag(TDateTime AStart, TDateTime AEnd)
    {
        // Selection, the active item and the DrawItemHelpers flag are all switched on here. The
        // table-driven test later turns them off one at a time to show that each is needed.
        TKyrVexGanttTimelineItem* item = view->AddItem(AStart, AEnd);
        view->SetSelectedItems({item});
        view->SetActiveItem(item);
        view->SetDrawItemHelpers(true);
        return item;
    }

    bool Horizontal() const { return GetParam() == pomHorizontal; }

    // The piece of an item on a position, on screen.
    QRectF PieceAt(const TKyrVexGanttTimelineItem* AItem, int APosition) const
    {
        // Returns a null rectangle when the item has no piece on that position; callers assert
        // !isNull before using the result.
        for (const TKyrVexGanttTimelineCacheItem* piece : AItem->FCacheList)
            if (piece->FPosition == APosition)
                return piece->FDrawRect;
        return {};
    }

    QSizeF TextSize(const QString& AText) const
    {
        // The image exists only to give QPainter a device. The measurement depends only on the
        // normal-state item font assigned below.
        QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        TKyrVexGraphics graphics(painter);
        graphics.Font().Assign(view->ItemsAppearance().Look(pisNormal).Font);
        return graphics.CalculateTextSize(AText);
    }

    std::unique_ptr<TKyrVexGanttTimeline> view;
};

// Start label 10 pixels before the first day's piece across the time axis, aligned with the
// item's start; end label 10 pixels after the last day's piece, aligned with its end.
TEST_P(TimelineItemHelpers, SitBesideTheFirstAndLastPieceByPosition)
{
    // 2 March 10:00 to 3 March 14:00 touches two days, so it has two pieces: position 1 (2 March)
    // and position 2 (3 March), with 1 March on position 0.
    TKyrVexGanttTimelineItem* item = Drag(At(2024, 3, 2, 10), At(2024, 3, 3, 14));
    ASSERT_EQ(item->RectCount(), 2);
    const QRectF first = PieceAt(item, 1);
    const QRectF last = PieceAt(item, 2);
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(last.isNull());

    const TKyrVexGraphicsRecording rec = KyrVexRecordControl(*view);
    const std::vector<THelper> helpers = Helpers(rec);
    // The recording dump is printed only when the count is wrong, to show what was painted
    // instead.
    ASSERT_EQ(helpers.size(), 2u) << rec.Dump().toStdString();
    const THelper& start = helpers[0];
    const THelper& end = helpers[1];
    EXPECT_EQ(start.Text, QStringLiteral("10:00"));
    EXPECT_EQ(end.Text, QStringLiteral("14:00"));
    // Each box is the measured text size plus 5 pixels in both width and height.
    EXPECT_EQ(start.Rect.size(), TextSize(start.Text) + QSizeF(5, 5));
    EXPECT_EQ(end.Rect.size(), TextSize(end.Text) + QSizeF(5, 5));
    // Horizontal: the start label sits above the first piece and shares its left edge, and the end
    // label sits below the last piece and shares its right edge. Vertical: the same offsets apply
    // to the left and right.
    if (Horizontal()) {
        EXPECT_DOUBLE_EQ(start.Rect.bottom(), first.top() - 10);
        EXPECT_DOUBLE_EQ(start.Rect.left(), first.left());
        EXPECT_DOUBLE_EQ(end.Rect.top(), last.bottom() + 10);
        EXPECT_DOUBLE_EQ(end.Rect.right(), last.right());
    } else {
        EXPECT_DOUBLE_EQ(start.Rect.right(), first.left() - 10);
        EXPECT_DOUBLE_EQ(start.Rect.top(), first.top());
        EXPECT_DOUBLE_EQ(end.Rect.left(), last.right() + 10);
        EXPECT_DOUBLE_EQ(end.Rect.bottom(), last.bottom());
    }
    for (const THelper& helper : helpers) {
        EXPECT_EQ(helper.Frame.Kind, Op::DrawRect) << "framed";
        EXPECT_EQ(helper.Frame.Stroke.Color, HelperLine);
        EXPECT_EQ(helper.Frame.Stroke.Kind, gskSolid);
        // Each label fill must carry a clip that lies inside the content clip.
        ASSERT_TRUE(helper.Fill.Clip.has_value());
        EXPECT_TRUE(view->GetContentClipRect().contains(*helper.Fill.Clip));
    }
    // Drawn after every piece of the item: the labels lie on top.
    int lastBar = -1;
    int firstHelper = -1;
    const auto& ops = rec.Operations();
    for (int i = 0; i < ops.size(); ++i) {
        // lastBar keeps the index of the last fill whose rectangle exactly equals one of the two
        // pieces. firstHelper keeps the first label fill, so any piece painted after a label makes
        // lastBar larger and fails the check.
        if (ops[i].Kind == Op::FillRect && (ops[i].Rect == first || ops[i].Rect == last))
            lastBar = i;
        if (firstHelper < 0 && ops[i].Kind == Op::FillRect && ops[i].Fill.Color == HelperFill)
            firstHelper = i;
    }
    EXPECT_LT(lastBar, firstHelper);
    const auto texts = rec.Filter(Op::DrawText);
    // The text colour is checked on the "10:00" label found by its text.
    const auto label = std::find_if(texts.begin(), texts.end(), [](const auto& op) { return op.Text == "10:00"; });
    ASSERT_NE(label, texts.end());
    EXPECT_EQ(label->Font.Color, HelperLine);
}

// An item on the first and the last day pushes its labels against the content clip, which
// ends where the five days end, not at the content's far edge.
TEST_P(TimelineItemHelpers, StayInsideTheContentClip)
{
    // 1 March 10:00 to 5 March 14:00 covers the first and the last position. Placing the labels 10
    // pixels outside those pieces would leave the clip, so they are expected to be moved flush
    // against the clip's edges.
    Drag(At(2024, 3, 1, 10), At(2024, 3, 5, 14));
    const QRectF clip = view->GetContentClipRect();
    // This precondition makes the test meaningful. If the clip reached the content's far edge, a
    // clamp to the content rectangle would pass as well.
    ASSERT_LT(Horizontal() ? clip.bottom() : clip.right(),
              Horizontal() ? view->GetContentRect().bottom() : view->GetContentRect().right());
    const std::vector<THelper> helpers = Helpers(KyrVexRecordControl(*view));
    ASSERT_EQ(helpers.size(), 2u);
    if (Horizontal()) {
        EXPECT_DOUBLE_EQ(helpers[0].Rect.top(), clip.top());
        EXPECT_DOUBLE_EQ(helpers[1].Rect.bottom(), clip.bottom());
    } else {
        EXPECT_DOUBLE_EQ(helpers[0].Rect.left(), clip.left());
        EXPECT_DOUBLE_EQ(helpers[1].Rect.right(), clip.right());
    }
    for (const THelper& helper : helpers)
        EXPECT_TRUE(clip.contains(helper.Rect)) << helper.Text.toStdString();
}

// The owner's text replaces the time, and is told which end and which moment it labels.
TEST_P(TimelineItemHelpers, TextComesThroughTheOwnersEvent)
{
    // An end at 14:30 shows that the default text keeps the minutes.
    TKyrVexGanttTimelineItem* item = Drag(At(2024, 3, 2, 10), At(2024, 3, 2, 14, 30));
    std::vector<std::pair<bool, TDateTime>> asked;
    // AText arrives holding the default time text, and the handler prefixes it. The helper boxes
    // are found by fill colour, so the longer text only has to appear in them.
    view->OnGetItemHelperText = [&](TKyrVexCustomGanttTimeline*, TKyrVexGanttTimelineItem* AItem, bool AIsStart,
                                    TDateTime AValue, QString& AText) {
        EXPECT_EQ(AItem, item);
        asked.emplace_back(AIsStart, AValue);
        AText = (AIsStart ? QStringLiteral("from ") : QStringLiteral("until ")) + AText;
    };
    const std::vector<THelper> helpers = Helpers(KyrVexRecordControl(*view));
    ASSERT_EQ(helpers.size(), 2u);
    EXPECT_EQ(helpers[0].Text, QStringLiteral("from 10:00"));
    EXPECT_EQ(helpers[1].Text, QStringLiteral("until 14:30"));
    ASSERT_EQ(asked.size(), 2u);
    // The start is asked first, then the end, each with the item's own boundary time.
    EXPECT_EQ(asked[0], std::make_pair(true, item->StartTime()));
    EXPECT_EQ(asked[1], std::make_pair(false, item->EndTime()));
}

// Three outcomes are checked. A veto from the box event drops the whole label and its after
// events. Clearing ADefaultDraw replaces only the box. A veto from the text event keeps the box.
TEST_P(TimelineItemHelpers, BeforeEventsVetoOrReplaceBoxAndText)
{
    Drag(At(2024, 3, 2, 10), At(2024, 3, 2, 14));
    std::vector<bool> afterBox;
    std::vector<bool> afterText;
    // The start label is vetoed; the end label keeps its text but loses its box.
    view->OnBeforeDrawItemHelper = [](TKyrVexCustomGanttTimeline*, TKyrVexGraphics& AGraphics, const QRectF& ARect,
                                      TKyrVexGanttTimelineItem*, bool AIsStart, TDateTime, bool& AAllow,
                                      bool& ADefaultDraw) {
        if (AIsStart) {
            AAllow = false;
            return;
        }
        ADefaultDraw = false;
        // The test counts exactly one FillEllipse in HelperFill, so the graphics passed to the
        // handler already carries the helper brush.
        AGraphics.DrawEllipse(ARect);
    };
    view->OnAfterDrawItemHelper = [&](TKyrVexCustomGanttTimeline*, TKyrVexGraphics&, const QRectF&,
                                      TKyrVexGanttTimelineItem*, bool AIsStart, TDateTime) {
        afterBox.push_back(AIsStart);
    };
    view->OnAfterDrawItemHelperText = [&](TKyrVexCustomGanttTimeline*, TKyrVexGraphics&, const QRectF&,
                                          TKyrVexGanttTimelineItem*, bool AIsStart, TDateTime) {
        afterText.push_back(AIsStart);
    };
    TKyrVexGraphicsRecording rec = KyrVexRecordControl(*view);
    // No helper-coloured FillRect is expected: the start is vetoed and the end box is the owner's
    // ellipse.
    EXPECT_TRUE(Helpers(rec).empty()) << "no default box";
    EXPECT_FALSE(rec.Texts().contains(QStringLiteral("10:00")));
    EXPECT_TRUE(rec.Texts().contains(QStringLiteral("14:00")));
    const auto ellipses = rec.Filter(Op::FillEllipse);
    EXPECT_EQ(std::count_if(ellipses.begin(), ellipses.end(),
                            [](const TKyrVexGraphicsOperation& op) { return op.Fill.Color == HelperFill; }),
              1)
        << "the owner's own box";
    // The after-box event still fires for the end label, whose default box was skipped. The vetoed
    // start label fires neither after event.
    EXPECT_EQ(afterBox, std::vector<bool>{false});
    EXPECT_EQ(afterText, std::vector<bool>{false});

    // A vetoed text leaves the box.
    view->OnBeforeDrawItemHelper = nullptr;
    view->OnBeforeDrawItemHelperText = [](TKyrVexCustomGanttTimeline*, TKyrVexGraphics&, const QRectF&,
                                          TKyrVexGanttTimelineItem*, bool, TDateTime, bool& AAllow, bool&) {
        AAllow = false;
    };
    afterText.clear();
    rec = KyrVexRecordControl(*view);
    // Both boxes are found by Helpers, but with empty Text, since no text was drawn into them.
    EXPECT_EQ(Helpers(rec).size(), 2u);
    EXPECT_FALSE(rec.Texts().contains(QStringLiteral("14:00")));
    // A vetoed text also suppresses its after-text event.
    EXPECT_TRUE(afterText.empty());
}

// An owner that drops the active item while its start label is painted gets no end label.
TEST_P(TimelineItemHelpers, EndLabelFollowsAnActiveItemDroppedByTheStartLabelsHandler)
{
    Drag(At(2024, 3, 2, 10), At(2024, 3, 2, 14));
    // Clearing the active item from inside the start label's after-box event must stop the end
    // label. Painting therefore has to read the active item again after the start label's events.
    view->OnAfterDrawItemHelper = [](TKyrVexCustomGanttTimeline* ASender, TKyrVexGraphics&, const QRectF&,
                                     TKyrVexGanttTimelineItem*, bool, TDateTime) { ASender->SetActiveItem(nullptr); };
    const std::vector<THelper> helpers = Helpers(KyrVexRecordControl(*view));
    ASSERT_EQ(helpers.size(), 1u);
    // The start label that was already under way still gets its text.
    EXPECT_EQ(helpers[0].Text, QStringLiteral("10:00"));
}

TEST_P(TimelineItemHelpers, NothingIsDrawnWithoutADragShownOnAnActiveItemWithPieces)
{
    struct TCase
    {
        const char* Name;
        bool Drawing;
        bool Shown;
        bool Active;
        bool InPeriod;
        size_t Labels;
    };
    // Only the first row has every condition on; each other row turns exactly one off and expects
    // no labels.
    const TCase cases[] = {
        {"dragged", true, true, true, true, 2},
        {"no drag", false, true, true, true, 0},
        {"helpers hidden", true, false, true, true, 0},
        {"no active item", true, true, false, true, 0},
        {"active item without pieces", true, true, true, false, 0},
    };
    for (const TCase& c : cases) {
        // Clearing first leaves a single item per case, so the label count refers to it alone.
        view->Items().Clear();
        // 8 March lies outside the 1 to 5 March period, so that item has no pieces to label.
        TKyrVexGanttTimelineItem* item = c.InPeriod ? Drag(At(2024, 3, 2, 10), At(2024, 3, 2, 14))
                                                    : Drag(At(2024, 3, 8, 10), At(2024, 3, 8, 14));
        // Drag switched everything on; these three calls apply the case's flags afterwards.
        view->SetDrawItemHelpers(c.Drawing);
        view->ItemsAppearance().SetShowItemHelpers(c.Shown);
        view->SetActiveItem(c.Active ? item : nullptr);
        EXPECT_EQ(Helpers(KyrVexRecordControl(*view)).size(), c.Labels) << c.Name;
    }
}

// The name generator gives each instance a readable Horizontal or Vertical suffix in place of an
// index.
INSTANTIATE_TEST_SUITE_P(Orientations, TimelineItemHelpers, ::testing::Values(pomHorizontal, pomVertical),
                         [](const ::testing::TestParamInfo<TKyrVexGanttTimelineOrientationMode>& AInfo) {
                             return std::string(AInfo.param == pomHorizontal ? "Horizontal" : "Vertical");
                         });

// ---- delete cross and inplace editing -------------------------------------------

// Hour slots over 5 March 2024, three positions 60 pixels broad.
class TimelineItemState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view = MakeTimeline(HourSlotsOver(At(2024, 3, 5)));
    }

    TKyrVexGanttTimelineItem* Add(int AStartHour, int AEndHour, int APosition, const QString& AText,
                                  const QString& ATitle)
    {
        // SetResource puts the item on the given position.
        TKyrVexGanttTimelineItem* item = view->AddItem(At(2024, 3, 5, AStartHour), At(2024, 3, 5, AEndHour));
        item->SetResource(APosition);
        item->SetText(AText);
        item->SetTitle(ATitle);
        return item;
    }

    // The cross is two lines of width 2 in the delete colour.
    int CrossLines()
    {
        int lines = 0;
        // The bool result of the test is added as 0 or 1, so only lines that match both width and
        // colour are counted.
        for (const TKyrVexGraphicsOperation& op : KyrVexRecordControl(*view).Filter(Op::DrawLine))
            lines += op.Stroke.Width == 2 && op.Stroke.Color == view->ItemsAppearance().DeleteAreaColor();
        return lines;
    }

    std::unique_ptr<TKyrVexGanttTimeline> view;
};

TEST_F(TimelineItemState, DeleteCrossFollowsTheOwnersVerdict)
{
    enum TVerdict { NoHandler, Allows, Refuses };
    struct TCase
    {
        bool Deletable;
        TVerdict Verdict;
        bool Expected;
    };
    // The owner's verdict overrides the item's own flag in both directions, and without a handler
    // the flag alone decides.
    const TCase cases[] = {
        {true, NoHandler, true}, {false, NoHandler, false}, {true, Refuses, false}, {false, Allows, true},
    };
    TKyrVexGanttTimelineItem* item = Add(8, 12, 1, {}, {});
    view->ItemsAppearance().SetShowDeleteArea(true);
    for (const TCase& c : cases) {
        item->SetDeletable(c.Deletable);
        // The handler is cleared on every pass so that a NoHandler case cannot inherit the
        // previous case's handler.
        view->OnIsItemDeletable = nullptr;
        if (c.Verdict != NoHandler)
            view->OnIsItemDeletable = [&](TKyrVexCustomGanttTimeline*, TKyrVexGanttTimelineItem* AItem,
                                          bool& ADeletable) {
                EXPECT_EQ(AItem, item);
                // ADeletable arrives holding the item's own flag before the handler changes it.
                EXPECT_EQ(ADeletable, c.Deletable) << "starts from the item's own flag";
                ADeletable = c.Verdict == Allows;
            };
        // The message reads like "1/2": the flag followed by the verdict's enumerator value.
        const std::string name = std::to_string(c.Deletable) + "/" + std::to_string(c.Verdict);
        EXPECT_EQ(view->IsItemDeletable(item), c.Expected) << name;
        // With the delete area shown, the cross is drawn as two lines exactly when IsItemDeletable
        // returns true.
        EXPECT_EQ(CrossLines(), c.Expected ? 2 : 0) << name;
    }
    // A null item is reported as not deletable.
    EXPECT_FALSE(view->IsItemDeletable(nullptr));
}

// The editor covers the edited text (the title with piemTitle); everything else stays.
TEST_F(TimelineItemState, EditedTextOrTitleIsLeftToTheEditor)
{
    struct TCase
    {
        TKyrVexGanttTimelineInplaceEditorMode Mode;
        bool TextShown;
        bool TitleShown;
    };
    // piemItem hides the text and keeps the title, the same as piemText; only piemTitle hides the
    // title instead.
    const TCase cases[] = {{piemText, false, true}, {piemTitle, true, false}, {piemItem, false, true}};
    TKyrVexGanttTimelineItem* edited = Add(8, 12, 0, QStringLiteral("Alpha"), QStringLiteral("Head"));
    // A second item on another position checks that hiding applies to the edited item alone.
    Add(8, 12, 1, QStringLiteral("Beta"), QStringLiteral("Top"));
    for (const TCase& c : cases) {
        view->SetInplaceEditorMode(c.Mode);
        view->SetInplaceEditorItem(edited);
        // The check on InplaceEditorItem confirms the item was taken before anything is rendered.
        ASSERT_EQ(view->InplaceEditorItem(), edited);
        const QStringList texts = KyrVexRecordControl(*view).Texts();
        EXPECT_EQ(texts.contains(QStringLiteral("Alpha")), c.TextShown) << c.Mode;
        EXPECT_EQ(texts.contains(QStringLiteral("Head")), c.TitleShown) << c.Mode;
        EXPECT_TRUE(texts.contains(QStringLiteral("Beta")) && texts.contains(QStringLiteral("Top"))) << c.Mode;
        view->SetInplaceEditorItem(nullptr);
        // Closing the editor brings both the text and the title back.
        const QStringList closed = KyrVexRecordControl(*view).Texts();
        EXPECT_TRUE(closed.contains(QStringLiteral("Alpha")) && closed.contains(QStringLiteral("Head"))) << c.Mode;
    }
}

// Cached pictures are painted again when the editor opens and closes, and a deleted item
// leaves no editor behind.
TEST_F(TimelineItemState, EditorStateReachesCachedPicturesAndForgetsDeletedItems)
{
    // With full caching, item pictures are kept and drawn again only when something they show
    // changes.
    view->SetItemCachingMode(picmFullCaching);
    TKyrVexGanttTimelineItem* edited = Add(8, 12, 0, QStringLiteral("Alpha"), {});
    std::vector<QString> painted;
    view->OnAfterDrawItemText = [&](TKyrVexCustomGanttTimeline*, TKyrVexGraphics&, const QRectF&,
                                    TKyrVexGanttTimelineItem*, const QString& AText) { painted.push_back(AText); };
    view->SetInplaceEditorItem(edited);
    // Opening the editor by itself draws no item text.
    EXPECT_TRUE(painted.empty());
    // The control still paints something while the editor is open. Painted remains empty, since
    // the edited text is hidden.
    EXPECT_FALSE(KyrVexRecordControl(*view).IsEmpty());
    view->SetInplaceEditorItem(nullptr);
    // No recording happens after closing, so this text event must come from redrawing the cached
    // picture inside SetInplaceEditorItem(nullptr).
    EXPECT_EQ(painted, std::vector<QString>{QStringLiteral("Alpha")}) << "the picture is drawn again with its text";

    // A new item, perhaps at the freed item's address, is not taken for the edited one.
    view->SetInplaceEditorItem(edited);
    // Deleting the edited item clears InplaceEditorItem.
    view->Items().Delete(edited->Index());
    EXPECT_EQ(view->InplaceEditorItem(), nullptr);
    painted.clear();
    // The new item is not taken for the edited one, and its picture is drawn with its text, which
    // ends up last in painted.
    Add(8, 12, 0, QStringLiteral("Gamma"), {});
    EXPECT_EQ(view->InplaceEditorItem(), nullptr);
    ASSERT_FALSE(painted.empty());
    EXPECT_EQ(painted.back(), QStringLiteral("Gamma"));
}

} // namespace
