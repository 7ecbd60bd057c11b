// Text placement: alignment, trimming, wrapping and rotation.
#include "graphics/textlayout.h"

#include <gtest/gtest.h>

namespace {

// QFontMetricsF has no default constructor, so it is held in an optional and built only after the
// font's pixel size is set.
class TextLayout : public ::testing::Test
{
protected:
    TextLayout()
        : Font(QStringLiteral("DejaVu Sans"))
    {
        Font.setPixelSize(12);
        Metrics.emplace(Font);
    }
    qreal Width(const QString& AText) const { return Metrics->horizontalAdvance(AText); }
    TKyrVexTextPlacement Place(const QString& AText, const QRectF& ARect, TKyrVexGraphicsTextOptions AOptions) const
    {
        return TKyrVexTextLayout::Place(Font, *Metrics, AText, ARect, AOptions);
    }

    QFont Font;
    std::optional<QFontMetricsF> Metrics;
    // The single-character ellipsis U+2026. Its width is added to each room so the trimmed text
    // plus ellipsis fits.
    const QString Ellipsis = QString(QChar(0x2026));
};

} // namespace

TEST_F(TextLayout, CharacterTrimmingEndsAfterTheLastCharacterThatFits)
{
    const QString text = QStringLiteral("Hello wonderful world");
    // The 0.5 extra room is less than any further character needs, so trimming stops right after
    // "won".
    const qreal room = Width(QStringLiteral("Hello won")) + Width(Ellipsis) + 0.5;
    EXPECT_EQ(TKyrVexTextLayout::Elide(Font, *Metrics, text, room, gttCharacter), QStringLiteral("Hello won") + Ellipsis);
}

TEST_F(TextLayout, WordTrimmingEndsAfterTheLastWholeWordThatFits)
{
    const QString text = QStringLiteral("Hello wonderful world");
    // The room fits "Hello wonderful wo", but word trimming cuts back to the last whole word. A
    // room that only fits "Hello won" keeps just "Hello".
    const qreal room = Width(QStringLiteral("Hello wonderful wo")) + Width(Ellipsis);
    EXPECT_EQ(TKyrVexTextLayout::Elide(Font, *Metrics, text, room, gttWord), QStringLiteral("Hello wonderful") + Ellipsis);
    const qreal small = Width(QStringLiteral("Hello won")) + Width(Ellipsis);
    EXPECT_EQ(TKyrVexTextLayout::Elide(Font, *Metrics, text, small, gttWord), QStringLiteral("Hello") + Ellipsis);
}

TEST_F(TextLayout, TrimmingLeavesFittingTextsAndNoTrimmingAlone)
{
    const QString text = QStringLiteral("Short");
    // A text exactly as wide as the room is kept whole. With gttNone the text is returned
    // untouched even with only 10 units of room.
    EXPECT_EQ(TKyrVexTextLayout::Elide(Font, *Metrics, text, Width(text), gttCharacter), text);
    EXPECT_EQ(TKyrVexTextLayout::Elide(Font, *Metrics, QStringLiteral("Hello wonderful world"), 10, gttNone),
              QStringLiteral("Hello wonderful world"));
}

TEST_F(TextLayout, ATrimmedResultAlwaysFits)
{
    const QString text = QStringLiteral("Supercalifragilistic expialidocious");
    // Sweeps the room from 8 upwards in steps of 7 until the whole text would fit. Both trimming
    // modes must stay within the room, allowing a 1e-6 tolerance.
    for (qreal room = 8; room < Width(text); room += 7) {
        for (TKyrVexGraphicsTextTrimming trimming : {gttCharacter, gttWord}) {
            const QString elided = TKyrVexTextLayout::Elide(Font, *Metrics, text, room, trimming);
            EXPECT_LE(Width(elided), room + 1e-6) << elided.toStdString();
        }
    }
}

TEST_F(TextLayout, SingleLineAlignment)
{
    const QString text = QStringLiteral("Bar");
    const qreal w = Width(text);
    const qreal h = Metrics->height();
    const QRectF rect(10, 20, 200, 40);
    const struct {
        TKyrVexGraphicsTextAlign H, V;
        QPointF Expected;
    } cases[] = {
        {gtaLeading, gtaLeading, QPointF(10, 20)},
        {gtaCenter, gtaCenter, QPointF(10 + (200 - w) / 2, 20 + (40 - h) / 2)},
        {gtaTrailing, gtaTrailing, QPointF(210 - w, 60 - h)},
    };
    for (const auto& c : cases) {
        const TKyrVexTextPlacement placement = Place(text, rect, {false, c.H, c.V, gttNone, 0});
        ASSERT_EQ(placement.Lines.size(), 1);
        EXPECT_NEAR(placement.Lines[0].Position.x(), c.Expected.x(), 1e-6);
        EXPECT_NEAR(placement.Lines[0].Position.y(), c.Expected.y(), 1e-6);
        EXPECT_FALSE(placement.Overflows);
    }
}

TEST_F(TextLayout, LineBreaksReadAsSpacesWithoutWrapping)
{
    // Without wrapping, both "\n" and "\r\n" become a single space on one line.
    const TKyrVexTextPlacement placement = Place(QStringLiteral("one\ntwo\r\nthree"), QRectF(0, 0, 400, 20), {});
    ASSERT_EQ(placement.Lines.size(), 1);
    EXPECT_EQ(placement.Lines[0].Text, QStringLiteral("one two three"));
}

TEST_F(TextLayout, OverflowingTextMustBeClipped)
{
    // Text wider than its 20-unit rectangle is flagged so the caller clips it.
    EXPECT_TRUE(Place(QStringLiteral("A rather long bar name"), QRectF(0, 0, 20, 20), {}).Overflows);
}

TEST_F(TextLayout, WrappedBlockIsCentredButNeverAboveTheTop)
{
    const QString text = QStringLiteral("alpha beta gamma");
    const qreal lineHeight = Metrics->height();
    // The width fits "alpha beta" plus 2, so "gamma" moves to a second line.
    const QRectF rect(0, 100, Width(QStringLiteral("alpha beta")) + 2, 200);
    const TKyrVexTextPlacement centred = Place(text, rect, {true, gtaLeading, gtaCenter, gttNone, 0});
    ASSERT_EQ(centred.Lines.size(), 2);
    EXPECT_EQ(centred.Lines[0].Text, QStringLiteral("alpha beta"));
    EXPECT_EQ(centred.Lines[1].Text, QStringLiteral("gamma"));
    // The two-line block is centred: top = 100 + (200 - 2h) / 2.
    EXPECT_NEAR(centred.Lines[0].Position.y(), 100 + (200 - 2 * lineHeight) / 2, 1e-6);

    const QRectF low(0, 100, rect.width(), lineHeight);
    const TKyrVexTextPlacement overflowing = Place(text, low, {true, gtaLeading, gtaCenter, gttNone, 0});
    // In a rectangle only one line high, centring would start the block above y = 100, so it is
    // clamped to the top.
    EXPECT_NEAR(overflowing.Lines[0].Position.y(), 100, 1e-6);

    const TKyrVexTextPlacement bottom = Place(text, rect, {true, gtaLeading, gtaTrailing, gttNone, 0});
    // With trailing alignment, the last line's bottom sits on the rectangle's bottom at 300.
    EXPECT_NEAR(bottom.Lines[1].Position.y() + lineHeight, 300, 1e-6);
}

TEST_F(TextLayout, WrappingWithTrimmingElidesTheLastVisibleLine)
{
    const QString text = QStringLiteral("alpha beta gamma delta epsilon");
    // Room for two lines plus 1, so the third line is dropped. The second line is elided with an
    // ellipsis and still fits the width.
    const QRectF rect(0, 0, Width(QStringLiteral("alpha beta")) + 2, Metrics->height() * 2 + 1);
    const TKyrVexTextPlacement placement = Place(text, rect, {true, gtaLeading, gtaLeading, gttWord, 0});
    ASSERT_EQ(placement.Lines.size(), 2);
    EXPECT_EQ(placement.Lines[0].Text, QStringLiteral("alpha beta"));
    EXPECT_TRUE(placement.Lines[1].Text.endsWith(Ellipsis)) << placement.Lines[1].Text.toStdString();
    EXPECT_LE(placement.Lines[1].Width, rect.width());
}

TEST_F(TextLayout, LongWordsBreakAnywhere)
{
    const QString word = QStringLiteral("Unbreakablewordwithoutspaces");
    // A word with no spaces, given a third of its width, breaks mid-word into at least three
    // lines, each within that width.
    const TKyrVexTextPlacement placement = Place(word, QRectF(0, 0, Width(word) / 3, 500), {true});
    EXPECT_GE(placement.Lines.size(), 3);
    for (const TKyrVexTextLine& line : placement.Lines)
        EXPECT_LE(line.Width, Width(word) / 3 + 1e-6);
}

TEST_F(TextLayout, RotatedTextIsPlacedAlongTheHeight)
{
    const QString text = QStringLiteral("Header");
    const qreal w = Width(text);
    const qreal h = Metrics->height();
    const QRectF rect(10, 20, 30, 200);
    const struct {
        float Angle;
        TKyrVexGraphicsTextAlign H, V;
        QPointF Origin;
    } cases[] = {
        {-90, gtaLeading, gtaLeading, QPointF(10, 220)},
        {-90, gtaCenter, gtaCenter, QPointF(10 + 15 - h / 2, 20 + (200 - w) / 2 + w)},
        {-90, gtaTrailing, gtaTrailing, QPointF(40 - h, 20 + w)},
        {90, gtaLeading, gtaLeading, QPointF(40, 20)},
        {90, gtaCenter, gtaCenter, QPointF(10 + 15 + h / 2, 20 + (200 - w) / 2)},
        {90, gtaTrailing, gtaTrailing, QPointF(10 + h, 220 - w)},
    };
    for (const auto& c : cases) {
        const TKyrVexTextPlacement placement = Place(text, rect, {false, c.H, c.V, gttNone, c.Angle});
        EXPECT_FLOAT_EQ(placement.Angle, c.Angle);
        EXPECT_NEAR(placement.Origin.x(), c.Origin.x(), 1e-6) << c.Angle << ' ' << c.H;
        EXPECT_NEAR(placement.Origin.y(), c.Origin.y(), 1e-6) << c.Angle << ' ' << c.H;
    }
}
