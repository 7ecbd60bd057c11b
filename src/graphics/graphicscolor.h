// Conversions between TColor (BGR, -1 = none, negative = system colour) and Qt colours.
#pragma once

#include "core/color.h"

#include <QColor>

// The RGB value of a colour: system colours are looked up in the application
// palette (a fixed table without one); -1 gives 0.
TColor KyrVexColorToRGB(TColor AColor);

// Red in the low byte. Never QColor::fromRgb(uint), which reads red from the high byte.
QColor KyrVexToQColor(TColor AColor, qreal AOpacity = 1.0);

TColor KyrVexFromQColor(const QColor& AColor);

// Mixes two colours, AFactor percent of AColor1 (0..100).
TColor KyrVexBlendColor(TColor AColor1, TColor AColor2, int AFactor);
