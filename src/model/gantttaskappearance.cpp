#include "model/gantttaskappearance.h"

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
