// The scroll-bar pair that every scrolling view places its bars with: the
// insets, the fit to the content area, the room the bars take, and ranges and
// positions that never raise the user's change signal.
#include "graphics/scrollbarpair.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>

// Readable rectangles in test failures.
inline void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << rect.x() << ',' << rect.y() << ' ' << rect.width() << 'x' << rect.height();
}

TEST(ScrollBarPair, PlacesTheBarsInsideAOnePixelInsetOrFittedToTheContent)
{
    QWidget owner;
    owner.resize(200, 100);
    TKyrVexScrollBarPair bars(owner);
    // The bar thickness comes from the widget style, so expected rectangles are written in terms
    // of t.
    const int t = bars.Thickness();
    ASSERT_GT(t, 0);
    struct Case {
        const char* name;
        bool horizontal, vertical, stretch;
        QRectF content;
        QRect expectedHorizontal, expectedVertical;
    };
    // This is the area left after both bars (ClientLessBars), less a 25-pixel header at the top.
    const QRectF header(0, 25, 200 - t - 1, 100 - t - 1 - 25); // content below a 25-pixel header
    // Stretched bars span the owner with a 1-pixel inset, and the horizontal bar ends 1 pixel
    // before the vertical bar's column. Fitted bars follow the content edges: in the last case,
    // 10.5 and 30.5 round to 10 and 30, and the right and bottom edges 110.5 and 80.5 round to 110
    // and 80.
    const Case cases[] = {
        {"both, stretched: a pixel parts each bar from the corner", true, true, true, header,
         QRect(1, 100 - t - 1, 200 - t - 3, t), QRect(200 - t - 1, 1, t, 100 - t - 3)},
        {"horizontal only, stretched: inset on both ends", true, false, true, header,
         QRect(1, 100 - t - 1, 198, t), {}},
        {"both, fitted: the content starts below the header, the margins still hold", true, true, false, header,
         QRect(1, 100 - t - 1, 200 - t - 3, t), QRect(200 - t - 1, 25, t, (100 - t - 2) - 25)},
        {"fitted to a fractional content area: edges rounded half to even", true, true, false,
         QRectF(10.5, 30.5, 100, 50), QRect(10, 100 - t - 1, 100, t), QRect(200 - t - 1, 30, t, 50)},
    };
    // The same pair serves every case, so Show must also hide a bar shown by an earlier case, as
    // the horizontal-only case relies on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bars.Show(c.horizontal, c.vertical);
        bars.Place(c.stretch, c.content);
        EXPECT_EQ(bars.HorizontalShown(), c.horizontal);
        EXPECT_EQ(bars.VerticalShown(), c.vertical);
        if (c.horizontal)
            EXPECT_EQ(bars.Horizontal()->geometry(), c.expectedHorizontal);
        if (c.vertical)
            EXPECT_EQ(bars.Vertical()->geometry(), c.expectedVertical);
    }
}

TEST(ScrollBarPair, ABarTakesItsThicknessAndOnePixelFromTheClientArea)
{
    QWidget owner;
    owner.resize(200, 100);
    const TKyrVexScrollBarPair bars(owner);
    const int t = bars.Thickness();
    // Each shown bar takes t + 1 pixels from its side of the client area.
    EXPECT_EQ(bars.ClientLessBars(false, false), QRectF(0, 0, 200, 100));
    EXPECT_EQ(bars.ClientLessBars(true, true), QRectF(0, 0, 200 - t - 1, 100 - t - 1));
    // The pair is const yet reads the owner's current size, so the resize is seen; t/2 minus (t +
    // 1) would be negative and is clamped to zero.
    owner.resize(t / 2, t / 2);
    EXPECT_EQ(bars.ClientLessBars(true, true), QRectF(0, 0, 0, 0)) << "never negative";
}

TEST(ScrollBarPair, RangesAndPositionsAreSetWithoutTheUsersChangeSignal)
{
    QWidget owner;
    TKyrVexScrollBarPair bars(owner);
    QScrollBar& bar = *bars.Vertical();
    int moved = 0;
    QObject::connect(&bar, &QScrollBar::valueChanged, [&moved] { ++moved; });
    struct Case {
        double total, page, singleStep;
        int maximum, pageStep, expectedSingleStep;
    };
    // Maximum is total minus page, rounded: 1000.5 - 300.25 = 700.25 gives 700. A page larger than
    // the total gives 0, and the page step shrinks to the total but never below 1.
    const Case cases[] = {
        {1000, 300, 25, 700, 300, 25},
        {1000.5, 300.25, 0, 700, 300, 25}, // a single step of 0 keeps the bar's own
        {100, 300, 20.4, 0, 100, 20},      // everything in view: no room to scroll
        {0, 300, 0.2, 0, 1, 1},            // steps never fall below one pixel
    };
    // Cases run in order on one bar, so the zero single step of the second case keeps the 25 set
    // by the first.
    for (const Case& c : cases) {
        TKyrVexScrollBarPair::SetRange(bar, c.total, c.page, c.singleStep);
        EXPECT_EQ(bar.maximum(), c.maximum) << c.total;
        EXPECT_EQ(bar.pageStep(), c.pageStep) << c.total;
        EXPECT_EQ(bar.singleStep(), c.expectedSingleStep) << c.total;
    }
    TKyrVexScrollBarPair::SetRange(bar, 1000, 300, 25);
    // SetPosition rounds half to even and returns whether the value changed: 250.5 gives 250, so
    // 250.4 also gives 250 and returns false.
    EXPECT_TRUE(TKyrVexScrollBarPair::SetPosition(bar, 250.5)); // half to even
    EXPECT_EQ(bar.value(), 250);
    EXPECT_FALSE(TKyrVexScrollBarPair::SetPosition(bar, 250.4));
    // 5000 is clamped to the maximum of 700.
    EXPECT_TRUE(TKyrVexScrollBarPair::SetPosition(bar, 5000));
    EXPECT_EQ(bar.value(), 700) << "never past the last page";
    // The connected counter is still zero, so neither SetRange nor SetPosition let valueChanged
    // reach its receivers.
    EXPECT_EQ(moved, 0);
}
