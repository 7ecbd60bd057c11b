/*
 * Keeps pictures in a hash keyed by the upper-cased name, so every add, remove and lookup ignores
 * letter case.
 */
#include "graphics/bitmapcontainer.h"

void TKyrVexBitmapContainer::AddBitmap(const QString& AName, const TKyrVexGraphicsPicture& APicture)
{
    FBitmaps.insert(AName.toUpper(), APicture);
}

void TKyrVexBitmapContainer::RemoveBitmap(const QString& AName)
{
    FBitmaps.remove(AName.toUpper());
}

TKyrVexGraphicsPicture TKyrVexBitmapContainer::FindBitmap(const QString& AName) const
{
    return FBitmaps.value(AName.toUpper());
}

QStringList TKyrVexBitmapContainer::Names() const
{
    // Yields the upper-cased keys, in the hash's own order.
    return FBitmaps.keys();
}
