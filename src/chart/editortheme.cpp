/*
 * Keeps the scheme setting in a file-level variable that Current reads, builds the fixed light and
 * dark colour sets, derives accent shades through two shading steps, and writes a theme's colours
 * into widget palettes. Changing the setting only affects later calls to Current; themes already
 * handed out are copies.
 */
#include "chart/editortheme.h"

#include "model/ganttduration.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include <algorithm>

namespace {

TKyrVexEditorThemeKind GSetting = TKyrVexEditorThemeKind::Light;

// One shading step per channel: v + sign * 10v/255, rounded half to even, kept in 0..255.
int Shade(int value, int sign)
{
    // Blue 190 darkened: 190 - 1900/255 = 182.55, rounded to 183; a second step gives 175.82,
    // rounded to 176. Lightening 255 gives 265, which is clamped to 255.
    const double shaded = value + sign * 10.0 * value / 255.0;
    return int(std::clamp<std::int64_t>(KyrVexRoundHalfEven(shaded), 0, 255));
}

QColor ShadeTwice(const QColor& color, int sign)
{
    // With the accent (0, 119, 190), Darken gives (0, 110, 176) and Lighten gives (0, 129, 205). A
    // zero channel never moves, and alpha is kept.
    auto twice = [sign](int v) { return Shade(Shade(v, sign), sign); };
    return QColor(twice(color.red()), twice(color.green()), twice(color.blue()), color.alpha());
}

} // namespace

TKyrVexEditorThemeKind TKyrVexEditorTheme::Setting()
{
    return GSetting;
}

void TKyrVexEditorTheme::SetSetting(TKyrVexEditorThemeKind kind)
{
    GSetting = kind;
}

TKyrVexEditorTheme TKyrVexEditorTheme::Current()
{
    switch (GSetting) {
    case TKyrVexEditorThemeKind::Dark:
        return Dark();
    case TKyrVexEditorThemeKind::FollowSystem:
        return QApplication::palette().color(QPalette::Window).lightness() < 128 ? Dark() : Light();
    case TKyrVexEditorThemeKind::Light:
        break;
    }
    return Light();
}

TKyrVexEditorTheme TKyrVexEditorTheme::Light()
{
    TKyrVexEditorTheme theme;
    theme.Page = QColor(245, 245, 245);
    theme.BarFill = Qt::white;
    theme.BarStroke = QColor(206, 222, 236);
    theme.Text = QColor(85, 85, 85);
    theme.EditBase = Qt::white;
    theme.ListBase = Qt::white;
    return theme;
}

TKyrVexEditorTheme TKyrVexEditorTheme::Dark()
{
    TKyrVexEditorTheme theme;
    theme.IsDark = true;
    theme.Page = QColor(62, 62, 67);
    theme.BarFill = QColor(42, 42, 44);
    theme.BarStroke = QColor(79, 94, 107);
    theme.Text = QColor(170, 170, 170);
    theme.EditBase = QColor(42, 42, 44);
    theme.ListBase = QColor(42, 42, 44);
    return theme;
}

QColor TKyrVexEditorTheme::Darken(const QColor& color)
{
    return ShadeTwice(color, -1);
}

QColor TKyrVexEditorTheme::Lighten(const QColor& color)
{
    return ShadeTwice(color, +1);
}

void TKyrVexEditorTheme::ApplyTo(QWidget& widget) const
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, Page);
    palette.setColor(QPalette::Base, EditBase);
    palette.setColor(QPalette::AlternateBase, EditBase);
    // Text roles are set for the active and inactive groups only, so the palette's disabled text
    // colours stay and disabled controls still look greyed.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Active, role, Text);
        palette.setColor(QPalette::Inactive, role, Text);
    }
    // Buttons take the page colour, and selections take the accent with white text on it.
    palette.setColor(QPalette::Button, Page);
    palette.setColor(QPalette::Highlight, Accent());
    palette.setColor(QPalette::HighlightedText, Qt::white);
    widget.setPalette(palette);
}

void TKyrVexEditorTheme::ApplyTextTo(QWidget& widget) const
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Active, QPalette::WindowText, Text);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, Text);
    widget.setPalette(palette);
}
