// Basic types of the drawing layer: colours, enumerations and flag sets shared
// by the surface, its fill/stroke/font objects and the backends.
#pragma once

#include <QFlags>
#include <QtGlobal>

#include <functional>

class QObject;

// v * numerator / denominator with the product in 64 bits, rounded half away from zero;
// a denominator of 0 gives -1. Pixel sizes follow a change of the display scale this way.
constexpr int KyrVexMulDiv(int AValue, int ANumerator, int ADenominator)
{
    if (ADenominator == 0)
        return -1;
    const qint64 product = static_cast<qint64>(AValue) * ANumerator;
    const qint64 quotient = product / ADenominator;
    const qint64 remainder = product % ADenominator;
    const qint64 magnitude = remainder < 0 ? -remainder : remainder;
    const qint64 divisor = ADenominator < 0 ? -static_cast<qint64>(ADenominator) : ADenominator;
    if (2 * magnitude >= divisor)
        return static_cast<int>(quotient + (((product < 0) != (ADenominator < 0)) ? -1 : 1));
    return static_cast<int>(quotient);
}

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

// Sender-first notification used by every changeable object of the layer.
using TKyrVexNotifyEvent = std::function<void(QObject* ASender)>;

enum TKyrVexGraphicsFillKind { gfkNone, gfkSolid, gfkGradient, gfkTexture };
enum TKyrVexGraphicsFillOrientation { gfoHorizontal, gfoVertical, gfoCustom };
enum TKyrVexGraphicsFillGradientType { gfgtLinear, gfgtRadial };
enum TKyrVexGraphicsFillGradientMode { gfgmDefault, gfgmCollection };
enum TKyrVexGraphicsTextureMode { gtmOriginal, gtmFit, gtmStretch, gtmCenter, gtmTile };
enum TKyrVexGraphicsStrokeKind { gskNone, gskSolid, gskDash, gskDot, gskDashDot, gskDashDotDot };
enum TKyrVexGraphicsTextAlign { gtaCenter, gtaLeading, gtaTrailing };
enum TKyrVexGraphicsTextTrimming { gttNone, gttCharacter, gttWord };
enum TKyrVexGraphicsTextQuality { gtqDefault, gtqAntiAliasing, gtqClearType };
enum TKyrVexGraphicsPathDrawMode { pdmPolygon, pdmPolyline, pdmPath };
enum TKyrVexGraphicsPathPointKind { gppMoveTo, gppLineTo, gppCurveTo, gppClose };

// Accepted by every rectangle and line operation; the geometry is used unchanged.
enum TKyrVexGraphicsModifyRectMode {
    gcrmNone, gcrmExpandAll, gcrmShrinkAll, gcrmShiftRightAndExpandHeight, gcrmShiftDownAndExpandWidth,
    gcrmShiftRightAndShrinkHeight, gcrmShiftRightDown, gcrmShiftRightUp, gcrmShiftLeftUp, gcrmShiftLeftDown,
    gcrmShiftUpAndExpandWidth, gcrmShiftLeftAndExpandHeight
};
enum TKyrVexGraphicsModifyPointMode { gcpmNone, gcpmLeftUp, gcpmRightDown, gcpmLeftDown, gcpmRightUp };

enum TKyrVexGraphicsCorner { gcTopLeft = 0x1, gcTopRight = 0x2, gcBottomLeft = 0x4, gcBottomRight = 0x8 };
Q_DECLARE_FLAGS(TKyrVexGraphicsCorners, TKyrVexGraphicsCorner)
Q_DECLARE_OPERATORS_FOR_FLAGS(TKyrVexGraphicsCorners)
inline constexpr TKyrVexGraphicsCorners gcAllCorners{gcTopLeft | gcTopRight | gcBottomLeft | gcBottomRight};

enum TKyrVexGraphicsSide { gsLeft = 0x1, gsTop = 0x2, gsRight = 0x4, gsBottom = 0x8 };
Q_DECLARE_FLAGS(TKyrVexGraphicsSides, TKyrVexGraphicsSide)
Q_DECLARE_OPERATORS_FOR_FLAGS(TKyrVexGraphicsSides)
inline constexpr TKyrVexGraphicsSides gsAllSides{gsLeft | gsTop | gsRight | gsBottom};

enum TKyrVexFontStyle { fsBold = 0x1, fsItalic = 0x2, fsUnderline = 0x4, fsStrikeOut = 0x8 };
Q_DECLARE_FLAGS(TKyrVexFontStyles, TKyrVexFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TKyrVexFontStyles)
