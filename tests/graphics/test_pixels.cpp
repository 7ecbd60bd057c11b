// Backend geometry checked on real pixels of a bitmap surface (1-px fast
// paths and antialiasing off are exact).
#include "graphics/graphics.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Each test draws on a 40x30 bitmap canvas. The scene is already begun in the constructor, so
// tests only set fill, stroke and font and then draw.
class Pixels : public ::testing::Test
{
protected:
    Pixels()
        : Graphics(TKyrVexGraphics::CreateBitmapCanvas(40, 30, false, false))
    {
        Graphics->BeginScene();
    }
    // Ends the scene and returns the canvas bitmap. Call it once, after all drawing; the image is
    // reached through Graphics, so use the reference only while the fixture lives.
    const QImage& Finish()
    {
        Graphics->EndScene();
        return *Graphics->Bitmap();
    }
    // Which pixels of a row/column carry AColor.
    static QString Row(const QImage& AImage, int AY, QRgb AColor)
    {
        // A pixel matches only on exact equality with AColor, so antialiased or blended pixels
        // show as '.'.
        QString result;
        for (int x = 0; x < AImage.width(); ++x)
            result += AImage.pixel(x, AY) == AColor ? QLatin1Char('#') : QLatin1Char('.');
        return result;
    }
    static QString Column(const QImage& AImage, int AX, QRgb AColor)
    {
        QString result;
        for (int y = 0; y < AImage.height(); ++y)
            result += AImage.pixel(AX, y) == AColor ? QLatin1Char('#') : QLatin1Char('.');
        return result;
    }
    // Marks the half-open range [AFrom, ATo) with '#'; Span(40, 0, 0) is a row of all '.'.
    static QString Span(int AWidth, int AFrom, int ATo)
    {
        QString result(AWidth, QLatin1Char('.'));
        for (int i = AFrom; i < ATo; ++i)
            result[i] = QLatin1Char('#');
        return result;
    }

    std::unique_ptr<TKyrVexGraphics> Graphics;
    const QRgb Red = qRgb(255, 0, 0);
    const QRgb Blue = qRgb(0, 0, 255);
    // The canvas starts fully transparent, so untouched pixels compare equal to Clear.
    const QRgb Clear = qRgba(0, 0, 0, 0);
};

} // namespace

// Colour integers keep red in the low byte: 255 paints red here, while 0xFF0000 paints blue in the
// tests below.
TEST_F(Pixels, TColor255PaintsRed)
{
    Graphics->Fill().SetColor(255);
    Graphics->Stroke().SetKind(gskNone);
    Graphics->DrawRectangle(QRectF(0, 0, 10, 10));
    EXPECT_EQ(Finish().pixel(5, 5), Red);
}

TEST_F(Pixels, RectangleSidesLieOnTheBorderPixelsInside)
{
    Graphics->Fill().SetColor(0xFF0000);
    Graphics->Stroke().SetColor(255);
    // The rectangle covers x 5..24 and y 5..14. The one-pixel stroke lies on those outermost
    // pixels, not outside them, and the fill shows at (10, 10).
    Graphics->DrawRectangle(QRectF(5, 5, 20, 10));
    const QImage& image = Finish();
    EXPECT_EQ(Row(image, 5, Red), Span(40, 5, 25));
    EXPECT_EQ(Row(image, 14, Red), Span(40, 5, 25));
    EXPECT_EQ(Column(image, 5, Red), Span(30, 5, 15));
    EXPECT_EQ(Column(image, 24, Red), Span(30, 5, 15));
    EXPECT_EQ(image.pixel(10, 10), Blue);
    EXPECT_EQ(image.pixel(10, 15), Clear); // nothing below the rectangle
}

TEST_F(Pixels, BottomSideOnlyIsOneLineFromLeftToRightMinusOne)
{
    Graphics->Fill().SetKind(gfkNone);
    Graphics->Stroke().SetColor(255);
    // Only the bottom side is drawn, as one row at y 14 from x 5 to 24; every other row must be
    // free of red.
    Graphics->DrawRectangle(QRectF(5, 5, 20, 10), TKyrVexGraphicsSides(gsBottom));
    const QImage& image = Finish();
    EXPECT_EQ(Row(image, 14, Red), Span(40, 5, 25));
    for (int y = 0; y < image.height(); ++y) {
        if (y != 14)
            EXPECT_EQ(Row(image, y, Red), Span(40, 0, 0)) << y;
    }
}

TEST_F(Pixels, FillOfColourMinusOneLeavesTheInsideUntouched)
{
    Graphics->Fill().SetColor(0xFF0000);
    Graphics->Stroke().SetKind(gskNone);
    Graphics->DrawRectangle(QRectF(0, 0, 40, 30));
    Graphics->Fill().SetColor(gcNull);
    Graphics->Stroke().SetKind(gskSolid);
    Graphics->Stroke().SetColor(255);
    // The second rectangle has a gcNull fill, so the blue from the first rectangle stays inside
    // while the red outline is drawn over it.
    Graphics->DrawRectangle(QRectF(5, 5, 20, 10));
    const QImage& image = Finish();
    EXPECT_EQ(image.pixel(10, 10), Blue);
    EXPECT_EQ(image.pixel(5, 10), Red);
}

TEST_F(Pixels, StrokeKindNoneDrawsNoOutline)
{
    Graphics->Fill().SetColor(0xFF0000);
    Graphics->Stroke().SetKind(gskNone);
    // Setting a stroke colour draws nothing while the kind is gskNone, so the corner pixels keep
    // the blue fill.
    Graphics->Stroke().SetColor(255);
    Graphics->DrawRectangle(QRectF(5, 5, 20, 10));
    const QImage& image = Finish();
    EXPECT_EQ(image.pixel(5, 5), Blue);
    EXPECT_EQ(image.pixel(24, 14), Blue);
}

TEST_F(Pixels, RoundRectangleRoundsOnlyTheGivenCorners)
{
    Graphics->Fill().SetColor(255);
    Graphics->Stroke().SetKind(gskNone);
    // The radius is 6 with only the bottom corner flags set. The shape covers x 5..34 and y 5..24;
    // the top corners stay square, and the bottom corner pixels fall outside the arc.
    Graphics->DrawRoundRectangle(QRectF(5, 5, 30, 20), 6, gcBottomLeft | gcBottomRight);
    const QImage& image = Finish();
    EXPECT_EQ(image.pixel(5, 5), Red);   // square top-left
    EXPECT_EQ(image.pixel(34, 5), Red);  // square top-right
    EXPECT_EQ(image.pixel(5, 24), Clear); // rounded bottom-left
    EXPECT_EQ(image.pixel(34, 24), Clear);
    EXPECT_EQ(image.pixel(20, 24), Red);
}

TEST_F(Pixels, NestedClipsRestoreTheOuterClip)
{
    Graphics->Stroke().SetKind(gskNone);
    {
        TKyrVexGraphicsStateGuard outer(*Graphics);
        Graphics->ClipRect(QRectF(10, 0, 20, 30));
        {
            TKyrVexGraphicsStateGuard inner(*Graphics);
            // ClipRect intersects with the current clip: x 0..14 within the outer x 10..29 leaves
            // x 10..14, which is what row 5 shows.
            Graphics->ClipRect(QRectF(0, 0, 15, 30));
            Graphics->Fill().SetColor(255);
            Graphics->DrawRectangle(QRectF(0, 0, 40, 10));
        }
        // The inner guard has restored the outer clip, so this band is blue across x 10..29 only.
        Graphics->Fill().SetColor(0xFF0000);
        Graphics->DrawRectangle(QRectF(0, 10, 40, 10));
    }
    // With both guards gone, no clip remains and the band spans the full width.
    Graphics->Fill().SetColor(255);
    Graphics->DrawRectangle(QRectF(0, 20, 40, 10));
    const QImage& image = Finish();
    EXPECT_EQ(Row(image, 5, Red), Span(40, 10, 15));
    EXPECT_EQ(Row(image, 15, Blue), Span(40, 10, 30));
    EXPECT_EQ(Row(image, 25, Red), Span(40, 0, 40));
}

TEST_F(Pixels, RestoreAfterCanvasOnlyKeepsTheCurrentFillInThePainter)
{
    Graphics->Stroke().SetKind(gskNone);
    Graphics->Fill().SetColor(0xFF0000);
    // After saving and restoring with true, the fill object keeps its current red (255) rather
    // than the saved blue, and the painter draws with that current fill.
    auto state = Graphics->SaveState(true);
    Graphics->Fill().SetColor(255);
    Graphics->RestoreState(std::move(state), true);
    Graphics->DrawEllipse(QRectF(0, 0, 40, 30));
    EXPECT_EQ(Finish().pixel(20, 15), Red);
}

TEST_F(Pixels, AxisAlignedLinesLeaveOutTheirEndPixel)
{
    Graphics->Stroke().SetColor(255);
    // Start points are drawn and end points left out, whatever the direction: x 2..11 for the
    // first line, and x 30 down to 21 for the reversed second line.
    Graphics->DrawLine(QPointF(2, 3), QPointF(12, 3));
    Graphics->DrawLine(QPointF(30, 20), QPointF(20, 20));
    const QImage& image = Finish();
    EXPECT_EQ(Row(image, 3, Red), Span(40, 2, 12));
    EXPECT_EQ(Row(image, 20, Red), Span(40, 21, 31));
}

TEST_F(Pixels, ElbowPolylineIsCrisp)
{
    Graphics->Fill().SetKind(gfkNone);
    Graphics->Stroke().SetColor(255);
    // Corner points are drawn and only the last point (20, 12) is left out: row 2 covers x 2..10,
    // column 10 covers y 2..12, and row 12 covers x 10..19.
    Graphics->DrawPolyline(QPolygonF{QPointF(2, 2), QPointF(10, 2), QPointF(10, 12), QPointF(20, 12)});
    const QImage& image = Finish();
    EXPECT_EQ(Row(image, 2, Red), Span(40, 2, 11));
    EXPECT_EQ(Column(image, 10, Red), Span(30, 2, 13));
    EXPECT_EQ(Row(image, 12, Red), Span(40, 10, 20));
}

TEST_F(Pixels, SpecialPenSetsEveryOtherPixel)
{
    Graphics->Stroke().SetColor(255);
    Graphics->StartSpecialPen();
    Graphics->DrawLine(QPointF(0, 5), QPointF(20, 5));
    Graphics->StopSpecialPen();
    const QImage& image = Finish();
    // Only the first 20 pixels, the line's span without its end point, are checked. Half of them
    // must be set, and each pair of neighbours from x 1 to 19 must differ.
    const QString row = Row(image, 5, Red).left(20);
    EXPECT_EQ(row.count(QLatin1Char('#')), 10) << row.toStdString();
    for (int x = 1; x < 19; ++x)
        EXPECT_NE(row[x], row[x + 1]) << row.toStdString();
}

TEST_F(Pixels, TextIsDrawnInTheFontColourInsideItsRectangle)
{
    Graphics->Font().SetName(QStringLiteral("DejaVu Sans"));
    Graphics->Font().SetHeight(-20);
    Graphics->Font().SetColor(255);
    Graphics->SetAntiAliasing(false);
    // Six wide glyphs at height 20 overflow a 12-pixel-wide rectangle, so any painted pixel at x
    // 12 or beyond shows that the text was not clipped.
    Graphics->DrawText(QRectF(0, 0, 12, 30), QStringLiteral("WWWWWW"));
    const QImage& image = Finish();
    int redInside = 0;
    int paintedOutside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // The colour test is loose (red above 200, green below 60); more than 10 such pixels
            // are enough to prove text was drawn.
            if (x < 12 && qRed(pixel) > 200 && qGreen(pixel) < 60)
                ++redInside;
            if (x >= 12 && qAlpha(pixel) != 0)
                ++paintedOutside;
        }
    }
    EXPECT_GT(redInside, 10);
    EXPECT_EQ(paintedOutside, 0); // clipped to the rectangle
}

TEST_F(Pixels, VectorPictureFillsItsPlacedRectangle)
{
    const TKyrVexGraphicsPicture picture = TKyrVexGraphicsPicture::FromSvg(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="50" height="50"><rect width="50" height="50" fill="#ff0000"/></svg>)");
    // The 50x50 picture keeps its aspect ratio. The scale min(16/50, 20/50) = 0.32 gives a 16x16
    // image centred in the 20-pixel height, so column 8 is red on rows 2..17.
    Graphics->DrawBitmap(QRectF(0, 0, 16, 20), picture);
    const QImage& image = Finish();
    EXPECT_EQ(Column(image, 8, Red), Span(30, 2, 18));
}

TEST(PixelSnapping, AxisAlignedEdgesStayCrispAtFractionalRatios)
{
    QImage image(60, 30, QImage::Format_ARGB32_Premultiplied);
    // A device pixel ratio of 1.5 places logical edges on half pixels unless they are snapped to
    // whole ones.
    image.setDevicePixelRatio(1.5);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        // TKyrVexGraphics is built on an existing painter. The block ends before the pixels are
        // read, destroying graphics first and then painter.
        TKyrVexGraphics graphics(painter);
        graphics.Fill().SetKind(gfkNone);
        graphics.Stroke().SetColor(255);
        graphics.DrawRectangle(QRectF(3, 3, 31, 13));
        graphics.DrawLine(QPointF(5, 17), QPointF(35, 17));
    }
    int partial = 0;
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            partial += alpha != 0 && alpha != 255 ? 1 : 0;
            red += alpha == 255 ? 1 : 0;
        }
    }
    // Any alpha strictly between 0 and 255 would be a blurred edge, so none is allowed; more than
    // 100 fully opaque pixels show that the outline and the line were drawn.
    EXPECT_EQ(partial, 0);
    EXPECT_GT(red, 100);
}

TEST_F(Pixels, MirrorGradientJumpsAtTheMiddle)
{
    Graphics->Stroke().SetKind(gskNone);
    // Color and ColorTo (red in this byte order) fill the top half and the mirror pair (blue)
    // fills the bottom half, with a jump rather than a blend at the middle.
    Graphics->Fill().Assign(TKyrVexGraphicsFill(gfkGradient, 0x0000FF, 0x0000FF, 0xFF0000, 0xFF0000));
    Graphics->DrawRectangle(QRectF(0, 0, 40, 30));
    const QImage& image = Finish();
    EXPECT_EQ(image.pixel(20, 5), Red);
    EXPECT_EQ(image.pixel(20, 25), Blue);
}

TEST_F(Pixels, TextureFillStretchesThePictureOverTheShape)
{
    QImage texture(2, 2, QImage::Format_ARGB32);
    texture.fill(Qt::red);
    Graphics->Stroke().SetKind(gskNone);
    // The colour is gcNull, yet the shape is filled, because a texture fill is visible without a
    // colour.
    Graphics->Fill().SetTexture(TKyrVexGraphicsPicture(texture));
    Graphics->Fill().SetKind(gfkTexture);
    Graphics->Fill().SetColor(gcNull);
    Graphics->DrawRectangle(QRectF(10, 10, 10, 10));
    const QImage& image = Finish();
    EXPECT_EQ(image.pixel(15, 15), Red);
    // The 2x2 red picture is stretched over x 10..19 only; (25, 15) lies outside the shape and
    // stays clear.
    EXPECT_EQ(image.pixel(25, 15), Clear);
}
