// Colour helpers: BGR order, HTML and named colours, system colours.
#include "graphics/graphics.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

// TColor keeps red in the low byte, then green, then blue: 0x123456 has red 0x56, green 0x34 and
// blue 0x12.
TEST(Colors, TColorIsBgrWithRedInTheLowByte)
{
    const QColor red = KyrVexToQColor(255);
    EXPECT_EQ(red, QColor(255, 0, 0));
    EXPECT_EQ(KyrVexToQColor(16711680), QColor(0, 0, 255));
    EXPECT_EQ(KyrVexToQColor(0x123456), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(KyrVexFromQColor(QColor(0x56, 0x34, 0x12)), 0x123456);
    EXPECT_EQ(TKyrVexGraphics::GetColorRed(0x123456), 0x56);
    EXPECT_EQ(TKyrVexGraphics::GetColorGreen(0x123456), 0x34);
    EXPECT_EQ(TKyrVexGraphics::GetColorBlue(0x123456), 0x12);
}

// Opacity is scaled to 0..255 and rounded: 0.5 gives 127.5, which becomes 128.
TEST(Colors, OpacityBecomesAlpha)
{
    EXPECT_EQ(KyrVexToQColor(255, 0.5).alpha(), 128);
    EXPECT_EQ(KyrVexToQColor(255, 1.0).alpha(), 255);
}

// Only a # followed by 3, 6 or 8 hex digits is read; anything else gives gcNull. Each digit of the
// short form is doubled: "#F80" gives FF, 88, 00, stored as 0x0088FF. With eight digits only the
// first six count as RGB, so "#FF0000AA" is plain red.
TEST(Colors, HTMLToColor)
{
    const struct {
        const char* Text;
        TColor Expected;
    } cases[] = {
        {"#FF0000", 255},           {"#00FF00", 0x00FF00},      {"#0000FF", 0xFF0000},
        {"#F80", 0x0088FF},         {"#ff8000", 0x0080FF},      {"", gcNull},
        {"#", gcNull},              {"#12", gcNull},            {"#12345", gcNull},
        {"#GG0000", gcNull},        {"FF0000", gcNull},         {"#FF0000AA", 255},
        {"#abc", 0xCCBBAA},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TKyrVexGraphics::HTMLToColor(QString::fromLatin1(c.Text)), c.Expected) << c.Text;
}

// The writer swaps back to RGB order with upper-case digits, and its text reads back to the same
// TColor.
TEST(Colors, ColorToHTMLWritesUpperCaseRgb)
{
    EXPECT_EQ(TKyrVexGraphics::ColorToHTML(255), "#FF0000");
    EXPECT_EQ(TKyrVexGraphics::ColorToHTML(0xFF0000), "#0000FF");
    EXPECT_EQ(TKyrVexGraphics::ColorToHTML(0x0A0B0C), "#0C0B0A");
    for (TColor color : {0, 255, 0x123456, 0xFFFFFF})
        EXPECT_EQ(TKyrVexGraphics::HTMLToColor(TKyrVexGraphics::ColorToHTML(color)), color);
}

// Names are matched without regard to case, with an optional cl, cla or gc prefix. Unknown names,
// the empty text and HTML texts all give 0, not gcNull.
TEST(Colors, TextToColor)
{
    const struct {
        const char* Text;
        TColor Expected;
    } cases[] = {
        {"clRed", 255},          {"claRed", 255},           {"gcRed", 255},
        {"RED", 255},            {"clAqua", 0xFFFF00},      {"claAqua", 0xFFFF00},
        {"clSkyBlue", 0xF0CAA6}, {"clMoneyGreen", 0xC0DCC0}, {"clCream", 0xF0FBFF},
        {"clMedGray", 0xA4A0A0}, {"navy", 0x800000},        {"gcNavy", 0x800000},
        {"orange", 0x00A5FF},    {"clNoSuchColour", 0},     {"", 0},
        {"#FF0000", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TKyrVexGraphics::TextToColor(QString::fromLatin1(c.Text)), c.Expected) << c.Text;
}

// System colour constants resolve through the application palette at call time, and gcNull
// converts to 0.
TEST(Colors, SystemColorsFollowThePalette)
{
    const QPalette palette = QGuiApplication::palette();
    EXPECT_EQ(KyrVexColorToRGB(clBtnFace), KyrVexFromQColor(palette.color(QPalette::Button)));
    EXPECT_EQ(KyrVexColorToRGB(clWindowText), KyrVexFromQColor(palette.color(QPalette::WindowText)));
    EXPECT_EQ(KyrVexColorToRGB(clHighlight), KyrVexFromQColor(palette.color(QPalette::Highlight)));
    EXPECT_EQ(KyrVexColorToRGB(gcNull), 0);
}

// The platform's none and default constants are replaced as soon as they are assigned: none
// becomes gcNull and default becomes clBtnFace.
TEST(Colors, PlatformNoneAndDefaultAreMappedOnAssignment)
{
    TKyrVexGraphicsFill fill;
    fill.SetColor(clNone);
    EXPECT_EQ(fill.Color(), gcNull);
    fill.SetColor(clDefault);
    EXPECT_EQ(fill.Color(), clBtnFace);
    TKyrVexGraphicsStroke stroke;
    stroke.SetColor(clNone);
    EXPECT_EQ(stroke.Color(), gcNull);
}

// The percentage is the share of the first colour: 25 % of 200 plus 75 % of 100 gives 125, which
// is 0x7D.
TEST(Colors, Blend)
{
    EXPECT_EQ(KyrVexBlendColor(0x0000FF, 0xFF0000, 100), 0x0000FF);
    EXPECT_EQ(KyrVexBlendColor(0x0000FF, 0xFF0000, 0), 0xFF0000);
    EXPECT_EQ(KyrVexBlendColor(0x0000C8, 0x000064, 25), 0x00007D);
}
