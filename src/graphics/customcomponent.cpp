/*
 * Gives a non-visual component placement data and a loading state, and hands settings saving and
 * loading to the shared persistence functions. The constructor reads the design density from an
 * owner widget's window, and SetBounds then uses that density to fix the size.
 */
#include "graphics/customcomponent.h"

#include "graphics/settingspersistence.h"

#include <QWidget>

#include <cmath>

TKyrVexCustomComponent::TKyrVexCustomComponent(QObject* AOwner)
    : QObject(AOwner)
{
    // Without a widget owner the density stays at 96, so the size stays 26.
    if (auto* widget = qobject_cast<QWidget*>(AOwner))
        FDesigntimeFormPixelsPerInch = widget->window()->logicalDpiX();
    SetBounds(0, 0, 26, 26);
}

TKyrVexCustomComponent::~TKyrVexCustomComponent()
{
    FDestroying = true;
}

void TKyrVexCustomComponent::SetBounds(int ALeft, int ATop, int, int)
{
    FLeft = ALeft;
    FTop = ATop;
    // The requested width and height are ignored: at a design density of 144, 26 * 144 / 96 gives
    // 39 for both.
    const int size = static_cast<int>(std::lround(26.0 * FDesigntimeFormPixelsPerInch / 96.0));
    FWidth = size;
    FHeight = size;
}

void TKyrVexCustomComponent::Loaded()
{
}

void TKyrVexCustomComponent::EndLoading()
{
    // The flag is cleared before Loaded runs, so an override already sees IsLoading as false.
    FLoading = false;
    Loaded();
}

bool TKyrVexCustomComponent::SaveSettingsToFile(const QString& AFileName, bool AAppearanceOnly)
{
    return KyrVexSaveSettingsToFile(*this, FAppearancePersisting, AFileName, AAppearanceOnly);
}

bool TKyrVexCustomComponent::LoadSettingsFromFile(const QString& AFileName)
{
    return KyrVexLoadSettingsFromFile(*this, AFileName);
}

bool TKyrVexCustomComponent::SaveSettingsToStream(QIODevice& AStream, bool AAppearanceOnly)
{
    return KyrVexSaveSettingsToStream(*this, FAppearancePersisting, AStream, AAppearanceOnly);
}

bool TKyrVexCustomComponent::LoadSettingsFromStream(QIODevice& AStream)
{
    return KyrVexLoadSettingsFromStream(*this, AStream);
}
