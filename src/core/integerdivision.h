// Integer division with the rounding the program needs: scaling of pixel sizes, and
// floor division for days, weeks and seconds that may lie before the origin.
#pragma once

#include <QtGlobal>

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

// a / b rounded toward negative infinity (b != 0), so -1 ms lies in day -1, not day 0.
constexpr qint64 KyrVexFloorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
