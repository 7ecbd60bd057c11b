// Basic types of the drawing layer: colours, enumerations and flag sets shared
// by the surface, its fill/stroke/font objects and the backends.
#pragma once

#include "core/color.h"
#include "core/graphicscorners.h"
#include "core/integerdivision.h"

#include <QFlags>
#include <QtGlobal>

#include <functional>

class QObject;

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

enum TKyrVexGraphicsSide { gsLeft = 0x1, gsTop = 0x2, gsRight = 0x4, gsBottom = 0x8 };
Q_DECLARE_FLAGS(TKyrVexGraphicsSides, TKyrVexGraphicsSide)
Q_DECLARE_OPERATORS_FOR_FLAGS(TKyrVexGraphicsSides)
inline constexpr TKyrVexGraphicsSides gsAllSides{gsLeft | gsTop | gsRight | gsBottom};

enum TKyrVexFontStyle { fsBold = 0x1, fsItalic = 0x2, fsUnderline = 0x4, fsStrikeOut = 0x8 };
Q_DECLARE_FLAGS(TKyrVexFontStyles, TKyrVexFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TKyrVexFontStyles)
