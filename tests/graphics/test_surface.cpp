// The surface's rules asserted on the recording backend: shape rule, state
// stack, clipping, text routing and measuring, bitmap placement.
#include "graphics/bitmapcontainer.h"
#include "graphics/graphics.h"
#include "graphics/graphicscontextrecording.h"
#include "graphics/htmltext.h"

#include <gtest/gtest.h>

using K = TKyrVexGraphicsOperationKind;

namespace {

// The recording context is owned by Graphics. The font is fixed, so text sizes can be compared
// with QFontMetricsF built from the same font.
class RecordedSurface : public ::testing::Test
{
protected:
    RecordedSurface()
    {
        auto context = std::make_unique<TKyrVexGraphicsContextRecording>();
        // The raw pointer is taken before std::move hands ownership to Graphics. It stays valid
        // for as long as Graphics lives.
        Recorder = context.get();
        Graphics = std::make_unique<TKyrVexGraphics>(std::move(context));
        Graphics->Font().SetName(QStringLiteral("DejaVu Sans"));
        Graphics->Font().SetHeight(-12);
    }
    const TKyrVexGraphicsRecording& Log() const { return Recorder->Recording(); }

    TKyrVexGraphicsContextRecording* Recorder = nullptr;
    std::unique_ptr<TKyrVexGraphics> Graphics;
};

// Counts what reaches the backend, to prove one push per change.
class CountingContext : public TKyrVexGraphicsContextRecording
{
public:
    // Counts every fill that reaches the backend, then forwards it so the recording still holds
    // the operation.
    void SetFill(const TKyrVexCustomGraphicsFill& AFill) override
    {
        ++FillPushes;
        TKyrVexGraphicsContextRecording::SetFill(AFill);
    }
    int FillPushes = 0;
};

const QByteArray Svg50 = R"(<svg xmlns="http://www.w3.org/2000/svg" width="50" height="50" viewBox="0 0 50 50">
<rect x="5" y="5" width="40" height="40" fill="#0000ff"/></svg>)";

} // namespace

TEST_F(RecordedSurface, NewSurfaceHasTheDefaultFillStrokeAndFont)
{
    // One rectangle yields exactly two operations: the fill of the inside first, then the outline.
    Graphics->DrawRectangle(QRectF(0, 0, 10, 10));
    ASSERT_EQ(Log().Operations().size(), 2);
    const TKyrVexGraphicsOperation& fill = Log().Operations()[0];
    EXPECT_EQ(fill.Kind, K::FillRect);
    // The default fill as recorded is solid white, with the remaining fields exactly as listed.
    EXPECT_EQ(fill.Fill, (TKyrVexRecordedFill{gfkSolid, gcWhite, gcGray, gcNull, gcNull, gfoVertical, 1}));
    const TKyrVexGraphicsOperation& outline = Log().Operations()[1];
    EXPECT_EQ(outline.Kind, K::DrawRect);
    EXPECT_EQ(outline.Stroke.Color, gcSilver);
    EXPECT_EQ(outline.Sides, gsAllSides);
}

// With fill colour gcNull, none of the three shapes fills its inside, but the rectangle still gets
// its outline.
TEST_F(RecordedSurface, FillOfColourMinusOneOrKindNoneLeavesTheInside)
{
    Graphics->Fill().SetColor(gcNull);
    Graphics->DrawRectangle(QRectF(0, 0, 10, 10));
    Graphics->DrawRoundRectangle(QRectF(0, 0, 10, 10), 3);
    Graphics->DrawEllipse(QRectF(0, 0, 10, 10));
    EXPECT_EQ(Log().Count(K::FillRect) + Log().Count(K::FillRoundRect) + Log().Count(K::FillEllipse), 0);
    EXPECT_EQ(Log().Count(K::DrawRect), 1);

    // 255 is a real colour, so here the gfkNone kind alone suppresses the fill. The stroke of kind
    // none keeps the outline count at one.
    Graphics->Fill().SetColor(255);
    Graphics->Fill().SetKind(gfkNone);
    Graphics->Stroke().SetKind(gskNone);
    Graphics->DrawRectangle(QRectF(0, 0, 10, 10));
    EXPECT_EQ(Log().Count(K::FillRect), 0);
    EXPECT_EQ(Log().Count(K::DrawRect), 1);

    Graphics->Stroke().SetKind(gskSolid);
    // A solid stroke with colour gcNull is enough to suppress the line.
    Graphics->Stroke().SetColor(gcNull);
    Graphics->DrawLine(QPointF(0, 0), QPointF(5, 5));
    EXPECT_EQ(Log().Count(K::DrawLine), 0);
}

TEST_F(RecordedSurface, EmptyRectanglesAndTextsDrawNothing)
{
    Graphics->DrawRectangle(QRectF(5, 5, 0, 10));
    Graphics->DrawRoundRectangle(QRectF(5, 5, 10, -1), 2);
    Graphics->DrawText(QRectF(0, 0, 100, 20), QString());
    Graphics->DrawBitmap(QRectF(0, 0, 10, 10), TKyrVexGraphicsPicture());
    // Zero width, negative height, an empty string and an empty picture each add nothing. The dump
    // is printed only on failure.
    EXPECT_TRUE(Log().IsEmpty()) << Log().Dump().toStdString();
}

TEST_F(RecordedSurface, ObjectChangesReachTheBackendOncePerChange)
{
    auto context = std::make_unique<CountingContext>();
    CountingContext* counter = context.get();
    TKyrVexGraphics graphics(std::move(context));
    // Any pushes the constructor makes become the baseline, so only the three changes below are
    // counted.
    const int initial = counter->FillPushes;
    graphics.Fill().SetColor(255);
    EXPECT_EQ(counter->FillPushes, initial + 1);
    graphics.SetFillColor(0x00FF00);
    EXPECT_EQ(counter->FillPushes, initial + 2);
    TKyrVexGraphicsFill other(gfkSolid, 0xFF0000);
    // SetFill copies the other fill's values into the surface's fill in one push. Fill() then
    // reads 0xFF0000, and the next draw records that colour.
    graphics.SetFill(other);
    EXPECT_EQ(counter->FillPushes, initial + 3);
    EXPECT_EQ(graphics.Fill().Color(), 0xFF0000);
    graphics.DrawRectangle(QRectF(0, 0, 4, 4));
    EXPECT_EQ(counter->Recording().Operations()[0].Fill.Color, 0xFF0000);
}

TEST_F(RecordedSurface, RestoreStateBringsBackFillStrokeAndFontUnlessCanvasOnly)
{
    Graphics->Fill().SetColor(1);
    // The snapshot holds fill colour 1. The changes that follow to fill, stroke width and font
    // colour are all undone by the restore.
    auto state = Graphics->SaveState();
    Graphics->Fill().SetColor(2);
    Graphics->Stroke().SetWidth(3);
    Graphics->Font().SetColor(4);
    Graphics->RestoreState(std::move(state));
    EXPECT_EQ(Graphics->Fill().Color(), 1);
    EXPECT_FLOAT_EQ(Graphics->Stroke().Width(), 1);
    EXPECT_EQ(Graphics->Font().Color(), gcBlack);
    Graphics->DrawRectangle(QRectF(0, 0, 4, 4));
    // The restored fill also reaches the backend, as the next recorded fill has colour 1.
    EXPECT_EQ(Log().Filter(K::FillRect).last().Fill.Color, 1);

    // A canvas-only snapshot holds no fill, so restoring it leaves the fill changed afterwards, at
    // 5.
    auto canvasOnly = Graphics->SaveState(true);
    EXPECT_EQ(canvasOnly->Fill, nullptr);
    Graphics->Fill().SetColor(5);
    Graphics->RestoreState(std::move(canvasOnly), true);
    EXPECT_EQ(Graphics->Fill().Color(), 5);
}

TEST_F(RecordedSurface, NestedClipsRestoreTheOuterClipExactly)
{
    {
        // Each guard's scope ends with the clip of the enclosing scope back in force, as the three
        // recorded clips show.
        TKyrVexGraphicsStateGuard outer(*Graphics);
        Graphics->ClipRect(QRectF(10, 10, 100, 100));
        {
            TKyrVexGraphicsStateGuard inner(*Graphics);
            Graphics->ClipRect(QRectF(50, 0, 100, 30));
            Graphics->DrawRectangle(QRectF(0, 0, 200, 200));
        }
        Graphics->DrawRectangle(QRectF(0, 0, 200, 200));
    }
    Graphics->DrawRectangle(QRectF(0, 0, 200, 200));
    const auto fills = Log().Filter(K::FillRect);
    ASSERT_EQ(fills.size(), 3);
    // Clips intersect: x runs from max(10, 50) = 50 to min(110, 150) = 110, and y from max(10, 0)
    // = 10 to min(110, 30) = 30, giving (50, 10, 60, 20).
    EXPECT_EQ(fills[0].Clip, QRectF(50, 10, 60, 20));
    EXPECT_EQ(fills[1].Clip, QRectF(10, 10, 100, 100));
    // Once both guards have ended, the draw carries no clip at all.
    EXPECT_FALSE(fills[2].Clip.has_value());
}

TEST_F(RecordedSurface, SidesAndCornersAreHandedOn)
{
    // Sides, corners and rounding are passed to the backend unchanged.
    Graphics->DrawRectangle(QRectF(0, 0, 20, 10), TKyrVexGraphicsSides(gsBottom));
    Graphics->DrawRoundRectangle(QRectF(0, 0, 20, 10), 6, gcBottomLeft | gcBottomRight);
    EXPECT_EQ(Log().Filter(K::DrawRect)[0].Sides, TKyrVexGraphicsSides(gsBottom));
    const auto round = Log().Filter(K::FillRoundRect);
    ASSERT_EQ(round.size(), 1);
    EXPECT_FLOAT_EQ(round[0].Rounding, 6);
    EXPECT_EQ(round[0].Corners, gcBottomLeft | gcBottomRight);
}

// The outline of a polyline is drawn on every call. The fill is drawn only while the fill kind is
// not gfkNone.
TEST_F(RecordedSurface, PolylineIsFilledOnlyWhenTheFillHasAColour)
{
    const QPolygonF line{QPointF(0, 0), QPointF(10, 0), QPointF(10, 10)};
    Graphics->DrawPolyline(line);
    EXPECT_EQ(Log().Count(K::FillPolyline), 1);
    Graphics->Fill().SetKind(gfkNone);
    Graphics->DrawPolyline(line);
    EXPECT_EQ(Log().Count(K::FillPolyline), 1);
    EXPECT_EQ(Log().Count(K::DrawPolyline), 2);
}

TEST(HTMLDetection, ClosingTagsAndLineBreaksMakeHTML)
{
    const struct {
        const char* Text;
        bool HTML;
    } cases[] = {{"a</b", true},   {"a<br>b", true},  {"a<BR>b", true}, {"a<b", false},
                 {"<img/>", true}, {"R&D", false},    {"", false},      {"x < y > z", false}};
    for (const auto& c : cases)
        EXPECT_EQ(TKyrVexHTMLText::IsHTML(QString::fromLatin1(c.Text)), c.HTML) << c.Text;
}

TEST(HTMLDetection, StrippingOnlyTouchesHTMLTexts)
{
    // Tags are removed, "<br>" becomes a space, and the entities shown are decoded.
    EXPECT_EQ(TKyrVexHTMLText::GetStrippedHTMLText("<b>Bold</b> &amp; <i>more</i>"), "Bold & more");
    EXPECT_EQ(TKyrVexHTMLText::GetStrippedHTMLText("one<br>two&nbsp;&lt;3&gt;"), "one two <3>");
    // A text not detected as HTML comes back unchanged, with its entities left as they are.
    EXPECT_EQ(TKyrVexHTMLText::GetStrippedHTMLText("a<b &amp;"), "a<b &amp;");
    EXPECT_EQ(TKyrVexHTMLText::GetStrippedHTMLText("<a href=\"x\">link</a>"), "link");
}

TEST_F(RecordedSurface, HTMLTextsGoThroughTheHTMLEngineAndPlainTextsDoNot)
{
    // "a<b" is plain text and goes to DrawText. "<b>bold</b>" is detected as HTML and goes to
    // DrawHTMLText.
    Graphics->DrawText(QRectF(0, 0, 200, 20), QStringLiteral("a<b"));
    Graphics->DrawText(QRectF(0, 0, 200, 20), QStringLiteral("<b>bold</b>"));
    // The final false argument turns HTML handling off, so this text goes to DrawText with its
    // tags intact. That makes two plain DrawText operations in all.
    Graphics->DrawText(QRectF(0, 0, 200, 20), QStringLiteral("<b>plain</b>"), false, gtaLeading, gtaCenter,
                       gttNone, 0, -1, -1, false);
    ASSERT_EQ(Log().Count(K::DrawText), 2);
    EXPECT_EQ(Log().Filter(K::DrawText)[0].Text, "a<b");
    const auto html = Log().Filter(K::DrawHTMLText);
    ASSERT_EQ(html.size(), 1);
    // Placed by its measured size, clipped to it inside a canvas-only state.
    EXPECT_EQ(html[0].Clip, html[0].Rect);
    // Vertical centring in a 20-high rectangle puts the measured text's centre at y = 10.
    EXPECT_NEAR(html[0].Rect.center().y(), 10, 0.5);
    // The single save and restore pair is the canvas-only state that wraps the HTML draw.
    EXPECT_EQ(Log().Count(K::SaveState), 1);
    EXPECT_EQ(Log().Count(K::RestoreState), 1);
}

TEST_F(RecordedSurface, MinimumSizesWidenTheTextRectangle)
{
    // The 5x5 rectangle is widened to the minimum sizes 40 and 30 while keeping its top-left
    // corner at (10, 10).
    Graphics->DrawText(QRectF(10, 10, 5, 5), QStringLiteral("x"), false, gtaLeading, gtaLeading, gttNone, 0, 40, 30);
    ASSERT_EQ(Log().Count(K::DrawText), 1);
    EXPECT_EQ(Log().Filter(K::DrawText)[0].Rect, QRectF(10, 10, 40, 30));
}

TEST_F(RecordedSurface, AnchorTestingDrawsNothingAndFindsTheLink)
{
    const QString text = QStringLiteral("<a href=\"task:7\">Open task</a>");
    // The trailing 5, 8 and 290, 8 are the points tested. The first falls on the link text at the
    // left; the second lies past the end of the text and returns an empty string.
    const QString hit = Graphics->DrawText(QRectF(0, 0, 300, 20), text, false, gtaLeading, gtaLeading, gttNone, 0,
                                           -1, -1, true, true, 5, 8);
    EXPECT_EQ(hit, "task:7");
    const QString miss = Graphics->DrawText(QRectF(0, 0, 300, 20), text, false, gtaLeading, gtaLeading, gttNone, 0,
                                            -1, -1, true, true, 290, 8);
    EXPECT_TRUE(miss.isEmpty());
    // Anchor testing only looks for links and records no drawing.
    EXPECT_EQ(Log().Count(K::DrawHTMLText), 0);
}

TEST_F(RecordedSurface, CalculateText)
{
    const QRectF empty = Graphics->CalculateText(QString(), QRectF(7, 9, 100, 50));
    // Empty text measures zero by zero at the rectangle's top-left corner.
    EXPECT_EQ(empty, QRectF(7, 9, 0, 0));

    const QFontMetricsF metrics(Graphics->Font().QtFont());
    const QRectF plain = Graphics->CalculateText(QStringLiteral("Task name"), QRectF(7, 9, 300, 50));
    EXPECT_NEAR(plain.width(), metrics.horizontalAdvance(QStringLiteral("Task name")), 1);
    // One line measures the font's line height plus 1, within a tolerance of 1.
    EXPECT_NEAR(plain.height(), metrics.height() + 1, 1);
    EXPECT_EQ(plain.topLeft(), QPointF(7, 9));

    const QRectF zeroWidth = Graphics->CalculateText(QStringLiteral("x"), QRectF(7, 9, 0.3, 50));
    // A width under one unit, here 0.3, leaves no room for any text, so the height is 0.
    EXPECT_EQ(zeroWidth.height(), 0);

    const QRectF wrapped =
        Graphics->CalculateText(QStringLiteral("one two three four five six"), QRectF(0, 0, 60, 500), true);
    EXPECT_LE(wrapped.width(), 60);
    // At a width of 60 the six words need at least three lines, and no line is wider than 60.
    EXPECT_GE(wrapped.height(), 3 * metrics.height());

    // The overload without a rectangle measures the same as an unconstrained one. The Int variant
    // rounds that width.
    const QRectF whole = Graphics->CalculateText(QStringLiteral("Task name"));
    EXPECT_NEAR(whole.width(), plain.width(), 1e-6);
    EXPECT_EQ(Graphics->CalculateTextWidthInt(QStringLiteral("Task name")), qRound(plain.width()));
}

TEST(BitmapPlacement, VectorPictureWithAspectRatioAndCentring)
{
    const TKyrVexGraphicsPicture picture = TKyrVexGraphicsPicture::FromSvg(Svg50);
    ASSERT_FALSE(picture.IsEmpty());
    EXPECT_EQ(picture.Size(), QSizeF(50, 50));
    const QRectF placed =
        TKyrVexGraphics::GetBitmapDrawRectangle(QRectF(100, 200, 16, 20), picture, true, false, true, false);
    EXPECT_EQ(placed, QRectF(100, 202, 16, 16));
}

TEST(BitmapPlacement, AspectSizeRules)
{
    const struct {
        qreal W, H, NewW, NewH;
        bool Aspect, Stretch;
        qreal ExpectedW, ExpectedH;
    } cases[] = {
        {50, 50, 16, 20, true, false, 16, 16},   // larger picture scaled to fit
        {10, 10, 16, 20, true, false, 10, 10},   // smaller picture keeps its size
        {10, 10, 16, 20, true, true, 16, 16},    // unless stretched
        {40, 10, 20, 20, true, false, 20, 5},    // wide picture
        {10, 40, 20, 20, true, false, 5, 20},    // tall picture
        {0, 10, 20, 20, true, false, 0, 0},      // no size
        {10, 10, 16, 20, false, true, 16, 20},   // stretched without aspect
        {10, 10, 16, 20, false, false, 10, 10},  // own size
    };
    for (const auto& c : cases) {
        // Both outputs start at -1, so every case proves that both values are written.
        qreal w = -1;
        qreal h = -1;
        TKyrVexGraphics::GetAspectSize(w, h, c.W, c.H, c.NewW, c.NewH, c.Aspect, c.Stretch, false);
        EXPECT_DOUBLE_EQ(w, c.ExpectedW) << c.W << 'x' << c.H;
        EXPECT_DOUBLE_EQ(h, c.ExpectedH) << c.W << 'x' << c.H;
    }
    // An empty picture yields an empty rectangle.
    EXPECT_TRUE(TKyrVexGraphics::GetBitmapDrawRectangle(QRectF(0, 0, 10, 10), TKyrVexGraphicsPicture(), true, false,
                                                        true, false)
                    .isEmpty());
}

TEST_F(RecordedSurface, DrawBitmapRecordsThePlacedRectangle)
{
    const TKyrVexGraphicsPicture picture = TKyrVexGraphicsPicture::FromSvg(Svg50);
    Graphics->DrawBitmap(QRectF(0, 0, 16, 20), picture);
    const auto bitmaps = Log().Filter(K::DrawBitmap);
    ASSERT_EQ(bitmaps.size(), 1);
    // DrawBitmap uses the same placement, so 16x20 becomes (0, 2, 16, 16). The source is the whole
    // 50x50 SVG picture, flagged as vector.
    EXPECT_EQ(bitmaps[0].Rect, QRectF(0, 2, 16, 16));
    EXPECT_TRUE(bitmaps[0].VectorBitmap);
    EXPECT_EQ(bitmaps[0].SourceRect, QRectF(0, 0, 50, 50));
}

TEST(ScaledBitmaps, PicksTheSmallestScaleAtOrAboveTheAskedOne)
{
    const TKyrVexGraphicsPicture one(QImage(16, 16, QImage::Format_ARGB32));
    const TKyrVexGraphicsPicture onePointFive(QImage(24, 24, QImage::Format_ARGB32));
    const TKyrVexGraphicsPicture two(QImage(32, 32, QImage::Format_ARGB32));
    // The list is deliberately unsorted. Asking for 1.25 picks 1.5 (24 px), and anything above the
    // largest scale falls back to 2.0 (32 px).
    const QList<TKyrVexScaledBitmap> set{{two, {}, 2.0f}, {one, {}, 1.0f}, {onePointFive, {}, 1.5f}};
    EXPECT_EQ(TKyrVexGraphics::GetScaledBitmap(set, 1.0f).Size(), QSizeF(16, 16));
    EXPECT_EQ(TKyrVexGraphics::GetScaledBitmap(set, 1.25f).Size(), QSizeF(24, 24));
    EXPECT_EQ(TKyrVexGraphics::GetScaledBitmap(set, 3.0f).Size(), QSizeF(32, 32));
    // An empty list yields an empty picture.
    EXPECT_TRUE(TKyrVexGraphics::GetScaledBitmap({}, 1.0f).IsEmpty());
}

TEST(Geometry, PointHelpers)
{
    EXPECT_TRUE(TKyrVexGraphics::PointInRect(QPointF(0, 0), QRectF(0, 0, 10, 10)));
    // The top-left edge counts as inside, but the right edge at x = 10 does not.
    EXPECT_FALSE(TKyrVexGraphics::PointInRect(QPointF(10, 5), QRectF(0, 0, 10, 10)));
    const QPolygonF diamond{QPointF(5, 0), QPointF(10, 5), QPointF(5, 10), QPointF(0, 5)};
    EXPECT_TRUE(TKyrVexGraphics::PointInPolygon(QPointF(5, 5), diamond));
    EXPECT_FALSE(TKyrVexGraphics::PointInPolygon(QPointF(1, 1), diamond));
    TKyrVexGraphicsPath path;
    path.AddPolygon(diamond);
    EXPECT_TRUE(TKyrVexGraphics::PointInPath(QPointF(5, 5), path));
    EXPECT_FALSE(TKyrVexGraphics::PointInPath(QPointF(9, 9), path));
    // (3, 4) lies exactly at distance 5 on the circle and counts as inside. (3, 4.1) lies just
    // outside.
    EXPECT_TRUE(TKyrVexGraphics::PointInCircle(QPointF(3, 4), QPointF(0, 0), 5));
    EXPECT_FALSE(TKyrVexGraphics::PointInCircle(QPointF(3, 4.1), QPointF(0, 0), 5));
}

TEST(Path, RecordsPointsAndConvertsToQtPaths)
{
    TKyrVexGraphicsPath path;
    path.MoveTo(QPointF(0, 0));
    path.LineTo(QPointF(10, 0));
    path.LineTo(QPointF(10, 10));
    path.ClosePath();
    // MoveTo, two LineTo calls and ClosePath make four points. LastPoint is the last drawn point,
    // not the close.
    ASSERT_EQ(path.Points().size(), 4);
    EXPECT_EQ(path.Points()[0].Kind, gppMoveTo);
    EXPECT_EQ(path.Points()[3].Kind, gppClose);
    EXPECT_EQ(path.GetBounds(), QRectF(0, 0, 10, 10));
    EXPECT_EQ(path.LastPoint(), QPointF(10, 10));

    path.CurveTo(QPointF(10, 20), QPointF(20, 20), QPointF(20, 10));
    // CurveTo adds three points: two control points and the end point.
    EXPECT_EQ(path.Points().size(), 7);
    path.Flatten();
    for (const TKyrVexGraphicsPathPoint& point : path.Points())
        EXPECT_NE(point.Kind, gppCurveTo);

    TKyrVexGraphicsPath moved;
    moved.AddRectangle(QRectF(0, 0, 4, 4));
    moved.ApplyMatrix(QTransform::fromTranslate(10, 20));
    EXPECT_EQ(moved.GetBounds(), QRectF(10, 20, 4, 4));
    // After the translation by (10, 20), both the bounds and the visibility test use the moved
    // coordinates.
    EXPECT_TRUE(moved.IsRectVisible(QRectF(11, 21, 1, 1)));
}

TEST_F(RecordedSurface, AmpersandsAreNeverAcceleratorPrefixes)
{
    Graphics->SetShowAcceleratorChar(true);
    Graphics->DrawText(QRectF(0, 0, 200, 20), QStringLiteral("R&D"));
    // Even with accelerator display on, "&" is drawn literally and measured at its full font
    // advance.
    EXPECT_EQ(Log().Texts(), QStringList{QStringLiteral("R&D")});
    const QFontMetricsF metrics(Graphics->Font().QtFont());
    EXPECT_NEAR(Graphics->CalculateTextWidth(QStringLiteral("R&D")), metrics.horizontalAdvance(QStringLiteral("R&D")),
                1e-6);
}

TEST_F(RecordedSurface, HTMLImagesComeFromTheBitmapContainer)
{
    TKyrVexBitmapContainer container;
    QImage logo(20, 10, QImage::Format_ARGB32);
    logo.fill(Qt::red);
    container.AddBitmap(QStringLiteral("logo"), TKyrVexGraphicsPicture(logo));
    Graphics->SetBitmapContainer(&container);
    // The image name in src is looked up in the container, so the 20x10 bitmap sets the measured
    // size.
    const QRectF measured = Graphics->CalculateText(QStringLiteral("<img src=\"logo\"/>"));
    EXPECT_NEAR(measured.width(), 20, 1);
    EXPECT_GE(measured.height(), 10);
}

TEST_F(RecordedSurface, WidgetDrawingsAreMadeOfPicturesAndShapes)
{
    Graphics->DrawCheckBox(QRectF(0, 0, 20, 20), true);
    const auto box = Log().Filter(K::DrawBitmap);
    ASSERT_EQ(box.size(), 1);
    // The check box picture is 16x16, centred in the 20x20 cell at (2, 2).
    EXPECT_EQ(box[0].Rect, QRectF(2, 2, 16, 16));

    Graphics->DrawProgressBar(QRectF(0, 30, 100, 10), 40);
    const auto fills = Log().Filter(K::FillRect);
    ASSERT_EQ(fills.size(), 2);
    // At 40 percent of a 100-wide bar, the second fill is 40 wide and keeps the bar's position and
    // height. The label reads "40%".
    EXPECT_EQ(fills[1].Rect, QRectF(0, 30, 40, 10));
    EXPECT_EQ(Log().Texts().last(), QStringLiteral("40%"));

    Graphics->DrawExpanderButton(QRectF(0, 50, 16, 16), false);
    // The collapsed button draws a plus from two lines. The expanded one adds a single line for
    // the minus, for three in all.
    EXPECT_EQ(Log().Count(K::DrawLine), 2); // plus
    Graphics->DrawExpanderButton(QRectF(0, 50, 16, 16), true);
    EXPECT_EQ(Log().Count(K::DrawLine), 3); // minus
    // The drawings leave the surface's own fill and stroke as they were.
    EXPECT_EQ(Graphics->Fill().Color(), gcWhite);
    EXPECT_EQ(Graphics->Stroke().Color(), gcSilver);
}
