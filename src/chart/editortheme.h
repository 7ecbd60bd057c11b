// The colours of the editor dialogs: one application-wide scheme setting (light, dark, or
// following the system palette) resolved into a palette of named colours.
//
// Shades of the accent are derived, not stored: darkening takes each channel v to
// v - 10v/255 twice, lightening to v + 10v/255 (capped at 255) twice, each step rounded
// half to even.
#pragma once

#include <QColor>

class QWidget;

enum class TKyrVexEditorThemeKind { Light, Dark, FollowSystem };

class TKyrVexEditorTheme
{
public:
    static constexpr int Rounding = 5;

    // The application-wide setting; Light unless changed.
    static TKyrVexEditorThemeKind Setting();
    static void SetSetting(TKyrVexEditorThemeKind kind);
    // The scheme the setting names; FollowSystem is dark when the application palette's
    // window lightness is below 128.
    static TKyrVexEditorTheme Current();
    static TKyrVexEditorTheme Light();
    static TKyrVexEditorTheme Dark();

    static QColor Accent() { return QColor(0, 119, 190); }
    static QColor Darken(const QColor& color);
    static QColor Lighten(const QColor& color);

    // Page, label and edit colours into the widget's palette (children inherit it).
    void ApplyTo(QWidget& widget) const;
    // Only the label colour, for dialogs whose edits keep the platform's colours.
    void ApplyTextTo(QWidget& widget) const;

    bool IsDark = false;
    QColor Page;
    QColor BarFill;
    QColor BarStroke;
    QColor Text;
    QColor EditBase;
    QColor ListBase;
};
