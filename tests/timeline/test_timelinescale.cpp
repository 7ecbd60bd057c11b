// A change of the screen's scale multiplies the view's pixel sizes and font heights.

#include "timelinetesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Counts the item layouts, so a rescale can be seen to lay out once.
class TCountingTimeline : public TKyrVexGanttTimeline
{
public:
    using TKyrVexGanttTimeline::TKyrVexGanttTimeline;
    // Incremented once per call of UpdateItemsCache, so a test reads it before and after a call to
    // see how many layouts that call caused.
    int LayoutRuns = 0;

    // Counts first, then hands on to the base, so the timeline still lays out its items as usual.
    void UpdateItemsCache() override
    {
        ++LayoutRuns;
        TKyrVexGanttTimeline::UpdateItemsCache();
    }
};

class TimelineScale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Heights are set to -13 so that the 3/2 change gives -19.5, which shows the rounding; the
        // position size of 20 is the value that must stay the same.
        view.resize(800, 600);
        view.Positions().SetCount(3);
        view.PositionsAppearance().SetSize(20);
        for (TKyrVexGraphicsFont* font : ScaledFonts())
            font->SetHeight(-13);
        // The full-day font also starts at -13, but Sizes expects it to keep that height after a
        // rescale.
        view.FullDaysAppearance().Top.Font.SetHeight(-13);
        // One item gives the layout something to place; Rows().Size(0) is measured from that
        // layout.
        view.AddItem(FixedNow(), FixedNow() + 0.5);
    }

    // Collects 14 font pointers: two for each of the four item states and one for each of the six
    // strip looks. They point into appearances the view owns, so they stay valid while the fixture
    // lives.
    std::vector<TKyrVexGraphicsFont*> ScaledFonts()
    {
        std::vector<TKyrVexGraphicsFont*> fonts;
        for (const auto state : {pisNormal, pisSelected, pisActive, pisDisabled}) {
            fonts.push_back(&view.ItemsAppearance().Look(state).Font);
            fonts.push_back(&view.ItemsAppearance().Look(state).TitleFont);
        }
        for (TKyrVexGanttTimelineStripLook* look :
             {&view.TimeLineAppearance().Left, &view.TimeLineAppearance().Right, &view.PositionsAppearance().Top,
              &view.PositionsAppearance().Bottom, &view.GroupsAppearance().Top, &view.GroupsAppearance().Bottom})
            fonts.push_back(&look->Font);
        return fonts;
    }

    // Pairs a name for the failure message with a getter that reads the live value, and the value
    // expected after the rescale.
    struct TSize
    {
        const char* Name;
        std::function<double()> Value;
        double Scaled; // after a change from 2 to 3
    };

    // Every scaled size with its value at 3/2, halves rounded away from zero; the breadth of a
    // position and the full-day fonts keep theirs.
    std::vector<TSize> Sizes()
    {
        // The appearances live as long as the view; the getters read them when called.
        const TKyrVexGanttTimelineItemsAppearance* i = &view.ItemsAppearance();
        const TKyrVexGanttTimelineTimeLineAppearance* t = &view.TimeLineAppearance();
        const TKyrVexGanttTimelinePositionsAppearance* p = &view.PositionsAppearance();
        const TKyrVexGanttTimelineGroupsAppearance* g = &view.GroupsAppearance();
        const TKyrVexGanttTimelineFullDaysAppearance* f = &view.FullDaysAppearance();
        const TKyrVexGanttTimelineTimeLine* line = &view.TimeLine();
        // Each expected value is the starting value times 3/2. For example, Gap 10 gives 15,
        // LinkArrowSize 7 gives 10.5, which becomes 11, and the 25 sizes give 37.5, which becomes
        // 38.
        return {
            {"Gap", [=] { return i->Gap(); }, 15},
            {"SizeAreaSize", [=] { return i->SizeAreaSize(); }, 6},
            {"MoveAreaSize", [=] { return i->MoveAreaSize(); }, 6},
            {"DeleteAreaSize", [=] { return i->DeleteAreaSize(); }, 24},
            {"SizeHandlerWidth", [=] { return i->SizeHandlerWidth(); }, 75},
            {"SizeHandlerHeight", [=] { return i->SizeHandlerHeight(); }, 45},
            {"DeleteHandlerWidth", [=] { return i->DeleteHandlerWidth(); }, 45},
            {"DeleteHandlerHeight", [=] { return i->DeleteHandlerHeight(); }, 45},
            {"LinkArrowSize 7", [=] { return i->LinkArrowSize(); }, 11},
            {"TimeLine LeftSize", [=] { return t->LeftSize(); }, 75},
            {"TimeLine RightSize", [=] { return t->RightSize(); }, 75},
            {"TimeLine left sub-unit font", [=] { return t->Left.SubUnitFontSize(); }, 18},
            {"TimeLine right sub-unit font", [=] { return t->Right.SubUnitFontSize(); }, 18},
            {"Positions TopSize", [=] { return p->TopSize(); }, 75},
            {"Positions BottomSize", [=] { return p->BottomSize(); }, 75},
            {"TopNavigationButtonWidth", [=] { return p->TopNavigationButtonWidth(); }, 30},
            {"TopNavigationButtonHeight", [=] { return p->TopNavigationButtonHeight(); }, 45},
            {"BottomNavigationButtonWidth", [=] { return p->BottomNavigationButtonWidth(); }, 30},
            {"BottomNavigationButtonHeight", [=] { return p->BottomNavigationButtonHeight(); }, 45},
            {"Groups TopSize", [=] { return g->TopSize(); }, 75},
            {"Groups BottomSize", [=] { return g->BottomSize(); }, 75},
            {"FullDays AutoItemHeight 25", [=] { return f->AutoItemHeight(); }, 38},
            {"FullDays TopSize 25", [=] { return f->TopSize(); }, 38},
            {"FullDays BottomSize 25", [=] { return f->BottomSize(); }, 38},
            {"DisplayUnitSize 25", [=] { return line->DisplayUnitSize(); }, 38},
            {"Positions Size keeps its value", [=] { return p->Size(); }, 20},
            {"FullDays font keeps its height", [=] { return f->Top.Font.Height(); }, -13},
        };
    }

    // Takes FixedNow by address, the same instant SetUp uses for the added item.
    TCountingTimeline view{nullptr, &FixedNow};
};

TEST_F(TimelineScale, MultipliesEverySizeAndFontHeightInOneLayout)
{
    // SetUp has already caused layouts, so the count is taken here and only the runs caused by
    // ChangeScale are compared.
    const int runs = view.LayoutRuns;
    // Captured before the rescale; after it, the slot must measure round(length × 1.5).
    const double slotLength = view.Rows().Size(0);
    view.ChangeScale(3, 2);
    for (const TSize& size : Sizes())
        EXPECT_EQ(size.Value(), size.Scaled) << size.Name;
    for (TKyrVexGraphicsFont* font : ScaledFonts())
        EXPECT_EQ(font->Height(), -20) << "-19.5 rounds away from zero";
    // Every size and font changes, yet the view must lay out exactly once, not once per property.
    EXPECT_EQ(view.LayoutRuns, runs + 1);
    EXPECT_EQ(view.Rows().Size(0), std::round(slotLength * 1.5)) << "the layout follows";
}

TEST_F(TimelineScale, EqualOrInvalidFactorsChangeNothing)
{
    struct TCase
    {
        int Multiplier;
        int Divisor;
    };
    // The getters read live values, so the one vector serves both the "before" snapshot and each
    // check afterwards.
    const std::vector<TSize> sizes = Sizes();
    std::vector<double> before;
    for (const TSize& size : sizes)
        before.push_back(size.Value());
    // The cases are equal factors, a zero divisor, a zero multiplier and a negative multiplier;
    // each must leave every size, font and the layout count as it was.
    for (const TCase& c : {TCase{2, 2}, TCase{3, 0}, TCase{0, 2}, TCase{-3, 2}}) {
        const int runs = view.LayoutRuns;
        view.ChangeScale(c.Multiplier, c.Divisor);
        for (size_t i = 0; i < sizes.size(); ++i)
            EXPECT_EQ(sizes[i].Value(), before[i]) << sizes[i].Name << " at " << c.Multiplier << "/" << c.Divisor;
        for (TKyrVexGraphicsFont* font : ScaledFonts())
            EXPECT_EQ(font->Height(), -13);
        EXPECT_EQ(view.LayoutRuns, runs);
    }
}

} // namespace
