// The editor dialogs' colour schemes and the accent's derived shades.
#include "chart/editortheme.h"

#include <QApplication>
#include <QPalette>

#include <gtest/gtest.h>

TEST(EditorTheme, ShadesTakeTwoRoundedStepsAndStayInRange)
{
    struct Case
    {
        QColor Color;
        QColor Lightened;
        QColor Darkened;
    };
    // Each row holds a colour, its lightened shade and its darkened shade. White cannot get
    // lighter and black can get neither lighter nor darker, so these two rows show that every
    // channel is held between 0 and 255.
    const Case cases[] = {
        {QColor(0, 119, 190), QColor(0, 129, 205), QColor(0, 110, 176)},
        {QColor(255, 255, 255), QColor(255, 255, 255), QColor(235, 235, 235)},
        {QColor(0, 0, 0), QColor(0, 0, 0), QColor(0, 0, 0)},
    };
    for (const Case& c : cases) {
        // The colour's name is streamed into a failure message, so a failing row says which colour
        // broke.
        EXPECT_EQ(TKyrVexEditorTheme::Lighten(c.Color), c.Lightened) << c.Color.name().toStdString();
        EXPECT_EQ(TKyrVexEditorTheme::Darken(c.Color), c.Darkened) << c.Color.name().toStdString();
    }
}

TEST(EditorTheme, TheSettingChoosesTheSchemeAndFollowSystemReadsThePalette)
{
    // The application palette is saved here and put back at the end, so that later tests start
    // from the system's colours again.
    const QPalette system = QApplication::palette();
    EXPECT_FALSE(TKyrVexEditorTheme::Current().IsDark) << "light unless set";
    TKyrVexEditorTheme::SetSetting(TKyrVexEditorThemeKind::Dark);
    EXPECT_EQ(TKyrVexEditorTheme::Current().Page, QColor(62, 62, 67));
    // Under FollowSystem the scheme is chosen from the palette's window colour: a dark grey window
    // gives a dark scheme, a light grey one a light scheme.
    TKyrVexEditorTheme::SetSetting(TKyrVexEditorThemeKind::FollowSystem);
    QPalette dark = system;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    QApplication::setPalette(dark);
    EXPECT_TRUE(TKyrVexEditorTheme::Current().IsDark);
    QPalette light = system;
    light.setColor(QPalette::Window, QColor(240, 240, 240));
    QApplication::setPalette(light);
    EXPECT_FALSE(TKyrVexEditorTheme::Current().IsDark);
    QApplication::setPalette(system);
    // Resetting to Light leaves the setting as the first expectation of this test found it.
    TKyrVexEditorTheme::SetSetting(TKyrVexEditorThemeKind::Light);
}
