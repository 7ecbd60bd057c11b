// Basic types of the drawing layer: colours, enumerations and flag sets shared
// by the surface, its fill/stroke/font objects and the backends.
#pragma once

#include "core/color.h"
#include "core/graphicsvalues.h"
#include "core/graphicscorners.h"
#include "core/integerdivision.h"

#include <QFlags>
#include <QtGlobal>

#include <functional>

class QObject;

// Sender-first notification used by every changeable object of the layer.
using TKyrVexNotifyEvent = std::function<void(QObject* ASender)>;

enum TKyrVexGraphicsFillGradientType { gfgtLinear, gfgtRadial };
enum TKyrVexGraphicsFillGradientMode { gfgmDefault, gfgmCollection };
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

