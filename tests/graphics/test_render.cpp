// A whole control rendered headless into a PNG. On failure the PNG is kept
// next to the test program so that a person can look at what was painted.
#include "graphics/customcontrol.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace {

// A blue circle of radius 24 centred in a 50x50 view box.
const QByteArray Icon = R"(<svg xmlns="http://www.w3.org/2000/svg" width="50" height="50" viewBox="0 0 50 50">
<circle cx="25" cy="25" r="24" fill="#0000ff"/></svg>)";

// A fixed 320x120 control whose Draw paints a bar, a progress segment, plain and HTML text, an
// elbow polyline and the icon at the spots the test probes.
class SampleChart : public TKyrVexCustomControl
{
public:
    SampleChart()
    {
        resize(320, 120);
        Picture = TKyrVexGraphicsPicture::FromSvg(Icon);
    }
    TKyrVexGraphicsPicture Picture;

protected:
    void Draw(TKyrVexGraphics& AGraphics, const QRectF&) override
    {
        AGraphics.Font().SetName(QStringLiteral("DejaVu Sans"));
        AGraphics.Font().SetHeight(-14);
        AGraphics.Stroke().SetColor(0x808080);
        AGraphics.Fill().SetColor(255); // red bar
        AGraphics.DrawRoundRectangle(QRectF(20, 20, 200, 24), 6);
        AGraphics.Fill().SetColor(0x00A000); // green progress
        AGraphics.Stroke().SetKind(gskNone);
        // Only the left corners are rounded, so the green segment ends square inside the red bar;
        // the stroke is off, so no outline surrounds it.
        AGraphics.DrawRoundRectangle(QRectF(20, 20, 80, 24), 6, gcTopLeft | gcBottomLeft);
        AGraphics.Font().SetColor(gcBlack);
        AGraphics.DrawText(QRectF(230, 20, 80, 24), QStringLiteral("Task 1"));
        // This string carries HTML markup; the test only checks that dark pixels land within this
        // rectangle.
        AGraphics.DrawText(QRectF(20, 60, 200, 24), QStringLiteral("<b>Bold</b> name"));
        AGraphics.Stroke().SetKind(gskSolid);
        AGraphics.Stroke().SetColor(0);
        AGraphics.Fill().SetKind(gfkNone);
        AGraphics.DrawPolyline(QPolygonF{QPointF(220, 32), QPointF(240, 32), QPointF(240, 96), QPointF(260, 96)});
        AGraphics.DrawBitmap(QRectF(270, 80, 32, 32), Picture);
    }
};

QString ArtifactPath(const QString& AName)
{
    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("graphics-artifacts"));
    QDir().mkpath(folder);
    return QDir(folder).filePath(AName);
}

// Counts the pixels that match APredicate. The bounds are inclusive because QRect::right() and
// bottom() are left + width - 1 and top + height - 1.
int CountPixels(const QImage& AImage, const QRect& AArea, const std::function<bool(QRgb)>& APredicate)
{
    int count = 0;
    for (int y = AArea.top(); y <= AArea.bottom(); ++y) {
        for (int x = AArea.left(); x <= AArea.right(); ++x)
            count += APredicate(AImage.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

} // namespace

TEST(RenderToPNG, ShapesTextsAndAPictureLandWhereTheyShould)
{
    SampleChart chart;
    const QImage image = KyrVexRenderToImage(chart);
    const QString path = ArtifactPath(QStringLiteral("render_sample_chart.png"));

    EXPECT_EQ(image.size(), QSize(320, 120));
    EXPECT_EQ(image.pixel(150, 32), qRgb(255, 0, 0)) << "bar";
    EXPECT_EQ(image.pixel(60, 32), qRgb(0, 160, 0)) << "progress";
    // Draw paints neither the white background nor the gray outline at the left edge, so these
    // pixels check what the render call supplies around Draw.
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255)) << "background";
    EXPECT_EQ(image.pixel(0, 60), qRgb(192, 192, 192)) << "background outline";
    EXPECT_EQ(image.pixel(286, 96), qRgb(0, 0, 255)) << "picture";
    // (240, 60) lies on the vertical leg of the elbow, which runs at x 240 from y 32 to 96.
    EXPECT_EQ(image.pixel(240, 60), qRgb(0, 0, 0)) << "elbow";
    const auto dark = [](QRgb APixel) { return qGray(APixel) < 100; };
    EXPECT_GT(CountPixels(image, QRect(230, 20, 80, 24), dark), 20) << "plain text";
    EXPECT_GT(CountPixels(image, QRect(20, 60, 200, 24), dark), 20) << "HTML text";
    // Rows 90..114 of x 20..219 must hold no dark pixel, so neither text spills downward.
    EXPECT_EQ(CountPixels(image, QRect(20, 90, 200, 25), dark), 0) << "nothing below the texts";

    // HasFailure sees every failed EXPECT above. The PNG is saved only then; otherwise any copy at
    // that path is removed.
    if (::testing::Test::HasFailure()) {
        ASSERT_TRUE(image.save(path));
        ADD_FAILURE() << "rendered image kept at " << path.toStdString();
    } else {
        QFile::remove(path);
    }
}
