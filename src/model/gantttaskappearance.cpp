#include "model/gantttaskappearance.h"

#include <cstdlib>

int KyrVexMulDiv(int value, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const qint64 product = qint64(value) * numerator;
    const qint64 quotient = product / denominator;
    const qint64 remainder = product % denominator;
    // Half away from zero: a remainder of at least half the divisor rounds outwards.
    const qint64 rounded =
        2 * std::llabs(remainder) >= std::llabs(qint64(denominator))
            ? quotient + ((product < 0) != (denominator < 0) ? -1 : 1)
            : quotient;
    return int(rounded);
}

template <class V>
void TKyrVexGanttTaskAppearance::Store(V& field, V value)
{
    if (field == value)
        return;
    field = value;
    DoChanged();
}

void TKyrVexGanttTaskAppearance::CopyFrom(const TKyrVexGanttTaskAppearance& source)
{
    FFillColor = source.FFillColor;
    FStrokeColor = source.FStrokeColor;
    FProgressFillColor = source.FProgressFillColor;
    FProgressStrokeColor = source.FProgressStrokeColor;
    FCorners = source.FCorners;
    FRounding = source.FRounding;
}

void TKyrVexGanttTaskAppearance::Assign(const TKyrVexGanttTaskAppearance& source)
{
    CopyFrom(source);
    DoChanged();
}

void TKyrVexGanttTaskAppearance::SetFillColor(TColor value) { Store(FFillColor, value); }
void TKyrVexGanttTaskAppearance::SetStrokeColor(TColor value) { Store(FStrokeColor, value); }
void TKyrVexGanttTaskAppearance::SetProgressFillColor(TColor value) { Store(FProgressFillColor, value); }
void TKyrVexGanttTaskAppearance::SetProgressStrokeColor(TColor value) { Store(FProgressStrokeColor, value); }
void TKyrVexGanttTaskAppearance::SetFontColor(TColor value) { Store(FFontColor, value); }
void TKyrVexGanttTaskAppearance::SetCorners(TKyrVexGraphicsCorners value) { Store(FCorners, value); }
void TKyrVexGanttTaskAppearance::SetRounding(int value) { Store(FRounding, value); }
void TKyrVexGanttTaskAppearance::SetFontHeight(int value) { Store(FFontHeight, value); }

void TKyrVexGanttTaskAppearance::ChangeScale(int numerator, int denominator)
{
    FFontHeight = KyrVexMulDiv(FFontHeight, numerator, denominator);
    FRounding = KyrVexMulDiv(FRounding, numerator, denominator);
    DoChanged();
}

void TKyrVexGanttTaskAppearance::DoChanged()
{
    if (FOwner)
        FOwner->OwnedAppearanceChanged(*this);
}
