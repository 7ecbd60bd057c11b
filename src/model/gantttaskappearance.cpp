#include "model/gantttaskappearance.h"

template <class V>
void TKyrVexGanttTaskAppearance::Store(V& field, const V& value)
{
    if (field == value)
        return;
    field = value;
    DoChanged();
}

void TKyrVexGanttTaskAppearance::CopyFrom(const TKyrVexGanttTaskAppearance& source)
{
    FFill = source.FFill;
    FStroke = source.FStroke;
    FProgressFill = source.FProgressFill;
    FProgressStroke = source.FProgressStroke;
    FCorners = source.FCorners;
    FRounding = source.FRounding;
}

void TKyrVexGanttTaskAppearance::Assign(const TKyrVexGanttTaskAppearance& source)
{
    CopyFrom(source);
    DoChanged();
}

void TKyrVexGanttTaskAppearance::SetFill(const TKyrVexFillValue& value) { Store(FFill, value); }
void TKyrVexGanttTaskAppearance::SetStroke(const TKyrVexStrokeValue& value) { Store(FStroke, value); }
void TKyrVexGanttTaskAppearance::SetProgressFill(const TKyrVexFillValue& value) { Store(FProgressFill, value); }
void TKyrVexGanttTaskAppearance::SetProgressStroke(const TKyrVexStrokeValue& value) { Store(FProgressStroke, value); }
void TKyrVexGanttTaskAppearance::SetFont(const TKyrVexFontValue& value) { Store(FFont, value); }
void TKyrVexGanttTaskAppearance::SetFillColor(TColor value) { Store(FFill.Color, value); }
void TKyrVexGanttTaskAppearance::SetStrokeColor(TColor value) { Store(FStroke.Color, value); }
void TKyrVexGanttTaskAppearance::SetProgressFillColor(TColor value) { Store(FProgressFill.Color, value); }
void TKyrVexGanttTaskAppearance::SetProgressStrokeColor(TColor value) { Store(FProgressStroke.Color, value); }
void TKyrVexGanttTaskAppearance::SetFontColor(TColor value) { Store(FFont.Color, value); }
void TKyrVexGanttTaskAppearance::SetCorners(TKyrVexGraphicsCorners value) { Store(FCorners, value); }
void TKyrVexGanttTaskAppearance::SetRounding(int value) { Store(FRounding, value); }

void TKyrVexGanttTaskAppearance::SetFontHeight(int value)
{
    TKyrVexFontValue font = FFont;
    font.SetCharacterHeight(value);
    Store(FFont, font);
}

void TKyrVexGanttTaskAppearance::ChangeScale(int numerator, int denominator)
{
    FFont.SetCharacterHeight(KyrVexMulDiv(FFont.CharacterHeight(), numerator, denominator));
    FRounding = KyrVexMulDiv(FRounding, numerator, denominator);
    DoChanged();
}

void TKyrVexGanttTaskAppearance::DoChanged()
{
    if (FOwner)
        FOwner->OwnedAppearanceChanged(*this);
}
