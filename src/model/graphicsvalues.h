// The look of a task or a state as plain values: every member of a fill, a stroke and
// a font that a project file carries, so that a file read and written again keeps them
// all. The model only stores them; the chart makes its drawing objects from them.
#pragma once

#include "graphics/graphicstypes.h" // header-only: colours and drawing enumerations

#include <QByteArray>
#include <QString>

#include <cmath>

struct TKyrVexFillValue {
    TColor Color = gcBlack;
    TColor ColorMirror = gcNull;
    TColor ColorMirrorTo = gcNull;
    TColor ColorTo = gcGray;
    TKyrVexGraphicsFillKind Kind = gfkSolid;
    TKyrVexGraphicsFillOrientation Orientation = gfoVertical;
    QByteArray Texture{}; // SVG or any raster format, as stored
    TKyrVexGraphicsTextureMode TextureMode = gtmStretch;
    bool operator==(const TKyrVexFillValue&) const = default;
};

struct TKyrVexStrokeValue {
    TColor Color = gcBlack;
    TKyrVexGraphicsStrokeKind Kind = gskSolid;
    double Width = 1;
    bool operator==(const TKyrVexStrokeValue&) const = default;
};

// Height in pixels, negative for a character height; Size in points at 96 dpi. The face
// name is fixed rather than the system font, so files are the same on every machine.
struct TKyrVexFontValue {
    int Charset = 1;
    TColor Color = gcBlack;
    int Height = -11;
    QString Name = QStringLiteral("Segoe UI");
    int Orientation = 0;
    int Pitch = 0;
    int Quality = 0;
    int Size = 8;
    TKyrVexFontStyles Style{};
    bool operator==(const TKyrVexFontValue&) const = default;

    int CharacterHeight() const { return -Height; }
    // Size follows the height.
    void SetCharacterHeight(int APixels)
    {
        Height = -APixels;
        Size = static_cast<int>(std::lround(APixels * 72.0 / 96.0));
    }
};
