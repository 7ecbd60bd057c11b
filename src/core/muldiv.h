// Integer scaling shared by every size that follows a change of the display scale.
#pragma once

#include <QtGlobal>

// v * numerator / denominator with the product in 64 bits, rounded half away from zero;
// a denominator of 0 gives -1.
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
