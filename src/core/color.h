// The colour value shared by the model and the drawing layer, with the helpers
// that need no palette. Palette lookups and Qt colour conversions live in
// graphics/graphicscolor.h.
#pragma once

#include <QtGlobal>

// A colour with red in the lowest byte, then green, then blue (BGR order).
// -1 means "no colour"; other negative values name system colours.
using TColor = qint32;

inline constexpr TColor gcNull = -1;
inline constexpr TColor gcBlack = 0x000000;
inline constexpr TColor gcWhite = 0xFFFFFF;
inline constexpr TColor gcRed = 0x0000FF;
inline constexpr TColor gcGreen = 0x008000;
inline constexpr TColor gcBlue = 0xFF0000;
inline constexpr TColor gcGray = 0x808080;
inline constexpr TColor gcSilver = 0xC0C0C0;

// Platform "none" and "default" colour constants as stored settings may carry
// them; fill and stroke map them on assignment.
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

// System colours: the high byte marks them, the low byte is the index.
inline constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clHighlight = clSystemColor | 13;
inline constexpr TColor clHighlightText = clSystemColor | 14;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBtnShadow = clSystemColor | 16;
inline constexpr TColor clGrayText = clSystemColor | 17;
inline constexpr TColor clBtnText = clSystemColor | 18;

// The colour of three channels of 0..255.
constexpr TColor KyrVexRGB(int ARed, int AGreen, int ABlue)
{
    return ARed | (AGreen << 8) | (ABlue << 16);
}

// The value a fill or stroke stores when a colour is assigned: the platform's
// none colour becomes -1, its default colour the button face.
constexpr TColor KyrVexAssignableColor(TColor AColor)
{
    if (AColor == clNone)
        return gcNull;
    if (AColor == clDefault)
        return clBtnFace;
    return AColor;
}
