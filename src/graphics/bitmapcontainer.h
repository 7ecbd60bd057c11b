// Named pictures for HTML image tags and DrawBitmapWithName. Not owned by the
// surfaces that use it.
#pragma once

#include "graphics/graphicspicture.h"

#include <QHash>
#include <QObject>
#include <QString>

class TKyrVexBitmapContainer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    void AddBitmap(const QString& AName, const TKyrVexGraphicsPicture& APicture);
    void RemoveBitmap(const QString& AName);
    // The picture of that name (case-insensitive), or an empty picture.
    TKyrVexGraphicsPicture FindBitmap(const QString& AName) const;
    QStringList Names() const;

private:
    QHash<QString, TKyrVexGraphicsPicture> FBitmaps;
};
