// Fill, stroke and font objects: defaults, change notification, assignment rules.
#include "graphics/graphicsfill.h"
#include "graphics/graphicsfont.h"

#include <gtest/gtest.h>

namespace {

// Installs an OnChanged handler that counts notifications and returns a raw pointer to the count.
// The local shared_ptr is released on return, so the lambda's captured copy becomes the only
// owner, and the pointer stays valid only while the object keeps this handler.
template <typename T>
int* CountChanges(T& AObject)
{
    auto counter = std::make_shared<int>(0);
    AObject.OnChanged = [counter](QObject*) { ++*counter; };
    return counter.get(); // kept alive by the handler
}

} // namespace

TEST(Fill, DefaultsAndStoredFlags)
{
    // The colour arguments set both the current values and the object's defaults, which is why
    // IsColorStored is still false right after construction.
    TKyrVexGraphicsFill fill(gfkSolid, gcWhite, gcGray, gcNull, gcNull);
    EXPECT_EQ(fill.Kind(), gfkSolid);
    EXPECT_EQ(fill.Color(), 16777215);
    EXPECT_EQ(fill.ColorTo(), 8421504);
    EXPECT_EQ(fill.Orientation(), gfoVertical);
    EXPECT_EQ(fill.TextureMode(), gtmStretch);
    EXPECT_EQ(fill.GradientCenterColor(), gcNull);
    EXPECT_FLOAT_EQ(fill.Opacity(), 1.0f);
    EXPECT_FALSE(fill.IsColorStored());
    // A colour that differs from the default marks the colour as stored; the kind was never moved
    // off its default, so it stays unstored.
    fill.SetColor(255);
    EXPECT_TRUE(fill.IsColorStored());
    EXPECT_FALSE(fill.IsKindStored());

    TKyrVexGraphicsStroke stroke;
    EXPECT_EQ(stroke.Kind(), gskSolid);
    EXPECT_EQ(stroke.Color(), 12632256);
    EXPECT_FLOAT_EQ(stroke.Width(), 1.0f);
}

TEST(Fill, SettersNotifyOnlyOnChangeAndOutsideUpdates)
{
    TKyrVexGraphicsFill fill;
    int* changes = CountChanges(fill);
    fill.SetColor(255);
    // The second call passes the value already held, so it raises no notification and the count
    // stays at one.
    fill.SetColor(255);
    EXPECT_EQ(*changes, 1);
    // Between BeginUpdate and EndUpdate, changes are applied but not announced; EndUpdate then
    // sends a single notification for both changes, taking the count from 1 to 2.
    fill.BeginUpdate();
    fill.SetColor(0);
    fill.SetKind(gfkGradient);
    EXPECT_EQ(*changes, 1);
    fill.EndUpdate();
    EXPECT_EQ(*changes, 2);
}

TEST(Fill, AssignFromFillCopiesEverythingWithOneNotification)
{
    // The arguments are kind, Color, ColorTo, ColorMirror and ColorMirrorTo, in the order the
    // checks below read them back.
    TKyrVexGraphicsFill source(gfkGradient, 1, 2, 3, 4);
    source.SetOrientation(gfoHorizontal);
    source.SetOpacity(0.5f);
    source.SetTextureMode(gtmTile);
    source.SetGradientMode(gfgmCollection);
    source.SetGradientAngle(30);
    source.SetGradientCenterPoint(QPointF(5, 6));
    source.AddGradientItem(255, 0.5f, 0.25f);
    source.SetGradientType(gfgtRadial);
    source.SetGradientCenterColor(7);

    TKyrVexGraphicsFill target;
    int* changes = CountChanges(target);
    // Assign copies every value, including the gradient item list, but raises a single
    // notification rather than one per property.
    target.Assign(source);
    EXPECT_EQ(*changes, 1);
    EXPECT_EQ(target.Kind(), gfkGradient);
    EXPECT_EQ(target.Color(), 1);
    EXPECT_EQ(target.ColorTo(), 2);
    EXPECT_EQ(target.ColorMirror(), 3);
    EXPECT_EQ(target.ColorMirrorTo(), 4);
    EXPECT_EQ(target.Orientation(), gfoHorizontal);
    EXPECT_FLOAT_EQ(target.Opacity(), 0.5f);
    EXPECT_EQ(target.TextureMode(), gtmTile);
    EXPECT_EQ(target.GradientMode(), gfgmCollection);
    EXPECT_FLOAT_EQ(target.GradientAngle(), 30);
    EXPECT_EQ(target.GradientCenterPoint(), QPointF(5, 6));
    ASSERT_EQ(target.GradientItems().size(), 1);
    // The braced item is wrapped in parentheses because its commas would otherwise split the
    // EXPECT_EQ macro arguments.
    EXPECT_EQ(target.GradientItems()[0], (TKyrVexGraphicsFillGradientItem{255, 0.5f, 0.25f}));
    EXPECT_EQ(target.GradientType(), gfgtRadial);
    EXPECT_EQ(target.GradientCenterColor(), 7);
    // Defaults belong to the object, not to its current value.
    EXPECT_EQ(target.DefaultKind(), gfkSolid);
    EXPECT_EQ(target.DefaultColor(), gcWhite);
}

TEST(Fill, AssignFromStrokeGivesASolidFillOfTheStrokeColour)
{
    TKyrVexGraphicsFill target(gfkGradient, 1, 2, 3, 4);
    target.SetOrientation(gfoHorizontal);
    target.SetOpacity(0.3f);
    TKyrVexGraphicsStroke stroke(gskDash, 255);
    stroke.SetWidth(3);
    int* changes = CountChanges(target);
    // Assigning a stroke keeps only its colour. The kind becomes solid, the other three colours
    // become gcNull, and orientation and opacity fall back to vertical and 1.0; the stroke's dash
    // kind and width of 3 are not carried over.
    target.Assign(stroke);
    EXPECT_EQ(*changes, 1);
    EXPECT_EQ(target.Kind(), gfkSolid);
    EXPECT_EQ(target.Color(), 255);
    EXPECT_EQ(target.ColorTo(), gcNull);
    EXPECT_EQ(target.ColorMirror(), gcNull);
    EXPECT_EQ(target.ColorMirrorTo(), gcNull);
    EXPECT_EQ(target.Orientation(), gfoVertical);
    EXPECT_FLOAT_EQ(target.Opacity(), 1.0f);
}

TEST(Stroke, AssignFromStrokeAndFromFill)
{
    TKyrVexGraphicsStroke source(gskDot, 255);
    source.SetWidth(2.5f);
    source.SetOpacity(0.5f);
    TKyrVexGraphicsStroke target;
    int* changes = CountChanges(target);
    target.Assign(source);
    EXPECT_EQ(*changes, 1);
    EXPECT_EQ(target.Kind(), gskDot);
    EXPECT_EQ(target.Color(), 255);
    EXPECT_FLOAT_EQ(target.Width(), 2.5f);
    EXPECT_FLOAT_EQ(target.Opacity(), 0.5f);

    TKyrVexGraphicsFill fill(gfkNone, 0x00FF00);
    // A fill of kind gfkNone still yields a solid stroke of its colour, and width and opacity
    // return to 1.0 instead of keeping 2.5 and 0.5 from the previous assignment.
    target.Assign(fill);
    EXPECT_EQ(*changes, 2);
    EXPECT_EQ(target.Kind(), gskSolid);
    EXPECT_EQ(target.Color(), 0x00FF00);
    EXPECT_FLOAT_EQ(target.Width(), 1.0f);
    EXPECT_FLOAT_EQ(target.Opacity(), 1.0f);
}

// A fill or stroke is visible only when its kind is not none and its colour is not gcNull, except
// for a texture fill, which is visible even with a gcNull colour.
TEST(Fill, VisibilityFollowsKindAndColour)
{
    EXPECT_TRUE(TKyrVexGraphicsFill(gfkSolid, 0).IsVisible());
    EXPECT_FALSE(TKyrVexGraphicsFill(gfkSolid, gcNull).IsVisible());
    EXPECT_FALSE(TKyrVexGraphicsFill(gfkNone, 0).IsVisible());
    EXPECT_TRUE(TKyrVexGraphicsFill(gfkTexture, gcNull).IsVisible());
    EXPECT_FALSE(TKyrVexGraphicsStroke(gskNone, 0).IsVisible());
    EXPECT_FALSE(TKyrVexGraphicsStroke(gskSolid, gcNull).IsVisible());
}

TEST(Font, HeightInPixelsAndSizeInPointsAt96Dpi)
{
    TKyrVexGraphicsFont font;
    // Height is a negative pixel count and Size is in points. At 96 dpi, pixels = points * 96 /
    // 72, so 8 pt gives 10.67, which is rounded to 11 and stored as -11.
    EXPECT_EQ(font.Height(), -11);
    EXPECT_EQ(font.Size(), 8);
    const struct {
        int Size;
        int Height;
    } cases[] = {{12, -16}, {14, -19}, {8, -11}, {9, -12}};
    for (const auto& c : cases) {
        font.SetSize(c.Size);
        EXPECT_EQ(font.Height(), c.Height) << c.Size;
        // The cached QFont holds the positive pixel size, the negation of Height.
        EXPECT_EQ(font.QtFont().pixelSize(), -c.Height);
    }
}

TEST(Font, CachedQtFontFollowsChangesAndNotifies)
{
    TKyrVexGraphicsFont font;
    int* changes = CountChanges(font);
    font.SetName(QStringLiteral("DejaVu Sans"));
    font.SetStyle(fsBold | fsItalic);
    font.SetHeight(-20);
    font.SetColor(255);
    // Each of the four setters notifies once, and the colour change counts too, although a QFont
    // carries no colour.
    EXPECT_EQ(*changes, 4);
    EXPECT_EQ(font.QtFont().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_TRUE(font.QtFont().bold());
    EXPECT_TRUE(font.QtFont().italic());
    EXPECT_EQ(font.QtFont().pixelSize(), 20);
    // The cached metrics must equal metrics computed afresh from the cached QFont, so both caches
    // follow the name, style and height changes.
    EXPECT_NEAR(font.Metrics().height(), QFontMetricsF(font.QtFont()).height(), 1e-9);

    TKyrVexGraphicsFont copy;
    int* copyChanges = CountChanges(copy);
    copy.Assign(font);
    // Assign copies name, height, colour and style with one notification.
    EXPECT_EQ(*copyChanges, 1);
    EXPECT_EQ(copy.Name(), font.Name());
    EXPECT_EQ(copy.Height(), -20);
    EXPECT_EQ(copy.Color(), 255);
    EXPECT_EQ(copy.Style(), fsBold | fsItalic);
}
