// Which corners of a rectangle are rounded: a task bar's setting and the surface's argument.
#pragma once

#include <QFlags>

enum TKyrVexGraphicsCorner { gcTopLeft = 0x1, gcTopRight = 0x2, gcBottomLeft = 0x4, gcBottomRight = 0x8 };
Q_DECLARE_FLAGS(TKyrVexGraphicsCorners, TKyrVexGraphicsCorner)
Q_DECLARE_OPERATORS_FOR_FLAGS(TKyrVexGraphicsCorners)
inline constexpr TKyrVexGraphicsCorners gcAllCorners{gcTopLeft | gcTopRight | gcBottomLeft | gcBottomRight};
