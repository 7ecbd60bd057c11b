// Value proxies for the fill, stroke and font members of appearances and states. The
// model keeps only their colours; the other members are written with the fixed values
// of a default appearance, so the files keep the full shape of the format.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

struct TKyrVexFillValue {
    qint64 Color = 0;
    qint64 ColorMirror = -1;
    qint64 ColorMirrorTo = -1;
    qint64 ColorTo = 0x808080;
    qint64 Kind = 1;        // gfkSolid
    qint64 Orientation = 1; // gfoVertical
    QByteArray Texture;
    qint64 TextureMode = 2; // gtmStretch
};

struct TKyrVexStrokeValue {
    qint64 Color = 0;
    qint64 Kind = 1; // gskSolid
    double Width = 1;
};

// A fixed face name rather than the system font, so files are the same on every machine.
struct TKyrVexFontValue {
    qint64 Charset = 1;
    qint64 Color = 0;
    qint64 Height = -11;
    QString Name = QStringLiteral("Segoe UI");
    qint64 Orientation = 0;
    qint64 Pitch = 0;
    qint64 Quality = 0;
    qint64 Size = 8;
    qint64 Style = 0;
};

class TKyrVexClassInfo;
const TKyrVexClassInfo& KyrVexFillClass();
const TKyrVexClassInfo& KyrVexStrokeClass();
const TKyrVexClassInfo& KyrVexFontClass();
