/*
 * Fills a bar's look from three sources: another look, a task's plain-valued appearance, or a task
 * state's colours. It also rescales the look when the display scale changes. Every change of
 * several members runs under TKyrVexUpdateGuard, both on the look and on each drawing object being
 * set. Because the constructor watches those drawing objects, their reports count as changes of
 * the look. Inside the outer guard they are held back until it closes.
 */
#include "chart/ganttitemappearance.h"

#include "model/gantttaskappearance.h"
#include "model/gantttaskstates.h"

namespace {

// The model keeps a task's look as plain values; these make the drawing objects of them.
void AssignValue(TKyrVexGraphicsFill& ATarget, const TKyrVexFillValue& AValue)
{
    // Brackets the target so that its setters below report as one change rather than one change
    // per setter.
    TKyrVexUpdateGuard guard(ATarget);
    ATarget.SetColor(AValue.Color);
    ATarget.SetColorMirror(AValue.ColorMirror);
    ATarget.SetColorMirrorTo(AValue.ColorMirrorTo);
    ATarget.SetColorTo(AValue.ColorTo);
    ATarget.SetKind(AValue.Kind);
    ATarget.SetOrientation(AValue.Orientation);
    // The texture is rebuilt from the model's raw data on every assign; the model holds no picture
    // object.
    ATarget.SetTexture(TKyrVexGraphicsPicture::FromData(AValue.Texture));
    ATarget.SetTextureMode(AValue.TextureMode);
}

void AssignValue(TKyrVexGraphicsStroke& ATarget, const TKyrVexStrokeValue& AValue)
{
    TKyrVexUpdateGuard guard(ATarget);
    ATarget.SetColor(AValue.Color);
    ATarget.SetKind(AValue.Kind);
    ATarget.SetWidth(float(AValue.Width));
}

void AssignValue(TKyrVexGraphicsFont& ATarget, const TKyrVexFontValue& AValue)
{
    TKyrVexUpdateGuard guard(ATarget);
    ATarget.SetColor(AValue.Color);
    ATarget.SetHeight(AValue.Height);
    ATarget.SetName(AValue.Name);
    ATarget.SetStyle(AValue.Style);
}

} // namespace

TKyrVexGanttItemAppearance::TKyrVexGanttItemAppearance(TColor AFillColor, TColor AStrokeColor, QObject* AParent)
    : TKyrVexGanttOptionsObject(AParent)
    , FFill(gfkSolid, AFillColor)
    , FStroke(gskSolid, AStrokeColor)
{
    // Only the font colour departs from the drawing object's default; fill and stroke took their
    // kind and colour in the initialiser list.
    FFont.SetColor(DefaultFontColor);
    // Edits made through the Fill(), Stroke() and Font() references would otherwise change the
    // drawing objects without the look reporting anything.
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
    AssignValue(FFill, ASource.Fill());
    AssignValue(FStroke, ASource.Stroke());
    AssignValue(FProgressFill, ASource.ProgressFill());
    AssignValue(FProgressStroke, ASource.ProgressStroke());
    FCorners = ASource.Corners();
    FRounding = ASource.Rounding();
    AssignValue(FFont, ASource.Font());
}

void TKyrVexGanttItemAppearance::AssignState(const TKyrVexGanttTaskState& AState)
{
    TKyrVexUpdateGuard guard(*this);
    TKyrVexFillValue fill = AState.Fill();
    // A state supplies colours only, so a gradient bar keeps its gradient kind and just takes the
    // state's colours.
    fill.Kind = FFill.Kind();
    AssignValue(FFill, fill);
    AssignValue(FStroke, AState.Stroke());
    AssignValue(FProgressFill, AState.ProgressFill());
    AssignValue(FProgressStroke, AState.ProgressStroke());
    AssignValue(FFont, AState.Font());
}

void TKyrVexGanttItemAppearance::ChangeScale(int ANumerator, int ADenominator)
{
    TKyrVexUpdateGuard guard(*this);
    // Example: a scale change from 96 to 144 turns a rounding of 6 into KyrVexMulDiv(6, 144, 96) =
    // 9.
    FFont.SetHeight(KyrVexMulDiv(FFont.Height(), ANumerator, ADenominator));
    SetRounding(KyrVexMulDiv(FRounding, ANumerator, ADenominator));
}

void TKyrVexGanttItemAppearance::AssignStroke(TKyrVexGraphicsStroke& ATarget, const TKyrVexCustomGraphicsStroke& ASource)
{
    // When all four members already match, nothing is assigned and no notification fires;
    // SetStroke and SetProgressStroke rely on this check.
    if (ATarget.Color() == ASource.Color() && ATarget.Width() == ASource.Width() && ATarget.Kind() == ASource.Kind()
        && ATarget.Opacity() == ASource.Opacity())
        return;
    ATarget.Assign(ASource);
}
