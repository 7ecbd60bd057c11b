#include "chart/ganttitemappearance.h"

#include "model/gantttaskappearance.h"

TKyrVexGanttItemAppearance::TKyrVexGanttItemAppearance(TColor AFillColor, TColor AStrokeColor, QObject* AParent)
    : TKyrVexGanttOptionsObject(AParent)
    , FFill(gfkSolid, AFillColor)
    , FStroke(gskSolid, AStrokeColor)
{
    FFont.SetColor(DefaultFontColor);
    Watch({&FFill, &FStroke, &FProgressFill, &FProgressStroke, &FFont});
}

void TKyrVexGanttItemAppearance::Assign(const TKyrVexGanttItemAppearance& ASource)
{
    TKyrVexUpdateGuard guard(*this);
    SetFill(ASource.FFill);
    SetStroke(ASource.FStroke);
    SetProgressFill(ASource.FProgressFill);
    SetProgressStroke(ASource.FProgressStroke);
    FCorners = ASource.FCorners;
    FRounding = ASource.FRounding;
    SetFont(ASource.FFont);
}

void TKyrVexGanttItemAppearance::Assign(const TKyrVexGanttTaskAppearance& ASource)
{
    TKyrVexUpdateGuard guard(*this);
    FFill.SetColor(ASource.FillColor());
    FStroke.SetColor(ASource.StrokeColor());
    FProgressFill.SetColor(ASource.ProgressFillColor());
    FProgressStroke.SetColor(ASource.ProgressStrokeColor());
    FCorners = ASource.Corners();
    FRounding = ASource.Rounding();
    FFont.SetColor(ASource.FontColor());
    FFont.SetHeight(ASource.FontHeight());
}

void TKyrVexGanttItemAppearance::ChangeScale(int ANumerator, int ADenominator)
{
    TKyrVexUpdateGuard guard(*this);
    FFont.SetHeight(KyrVexMulDiv(FFont.Height(), ANumerator, ADenominator));
    SetRounding(KyrVexMulDiv(FRounding, ANumerator, ADenominator));
}

void TKyrVexGanttItemAppearance::AssignStroke(TKyrVexGraphicsStroke& ATarget, const TKyrVexCustomGraphicsStroke& ASource)
{
    if (ATarget.Color() == ASource.Color() && ATarget.Width() == ASource.Width() && ATarget.Kind() == ASource.Kind()
        && ATarget.Opacity() == ASource.Opacity())
        return;
    ATarget.Assign(ASource);
}
