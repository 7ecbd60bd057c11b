/*
 * Copies and rescales the timeline's look. Both Assign overloads and ChangeScale hold a
 * TKyrVexUpdateGuard for their whole body, so the many setter calls inside them run under one
 * guard. The fills and strokes that the timeline and the task list appearance both have are copied
 * by one template, CopySharedLook, which is used in both directions: timeline from list and list
 * from timeline.
 */
#include "chart/gantttimelineappearance.h"

#include "chart/gantttasklistappearance.h"

namespace {

// The fills and strokes the timeline and the task list appearance have in common.
template <class Target, class Source>
void CopySharedLook(Target& ATarget, const Source& ASource)
{
    ATarget.SetFill(ASource.Fill());
    ATarget.SetHeaderFill(ASource.HeaderFill());
    ATarget.SetStroke(ASource.Stroke());
    ATarget.SetHeaderStroke(ASource.HeaderStroke());
    ATarget.SetSelectedFill(ASource.SelectedFill());
    ATarget.SetSelectedStroke(ASource.SelectedStroke());
    ATarget.SetHoverFill(ASource.HoverFill());
    ATarget.SetHoverStroke(ASource.HoverStroke());
}

} // namespace

TKyrVexGanttTimeLineAppearance::TKyrVexGanttTimeLineAppearance(QObject* AParent)
    : TKyrVexGanttOptionsObject(AParent)
{
    // All three header fonts start dark grey. The group band font is larger (14) than the unit and
    // holiday fonts (12).
    for (TKyrVexGraphicsFont* font : {&FHolidayFont, &FTimeFont, &FTimeGroupFont})
        font->SetColor(KyrVexRGB(69, 69, 69));
    FHolidayFont.SetSize(12);
    FTimeFont.SetSize(12);
    FTimeGroupFont.SetSize(14);
    // Watching each owned fill, stroke and font makes their inner changes count as changes of this
    // appearance. The grip appearance is added by a separate Watch call.
    Watch({&FFill, &FStroke, &FHeaderFill, &FHeaderStroke, &FVerticalStroke, &FHorizontalStroke, &FVerticalSubStroke,
           &FInActiveFill, &FActiveFill, &FSelectedFill, &FSelectedStroke, &FHoverFill, &FHoverStroke, &FHolidayFill,
           &FHolidayFont, &FTimeFont, &FTimeGroupFont});
    Watch(FSelectionGripAppearance);
}

void TKyrVexGanttTimeLineAppearance::Assign(const TKyrVexGanttTimeLineAppearance& ASource)
{
    TKyrVexUpdateGuard guard(*this);
    CopySharedLook(*this, ASource);
    FVerticalStroke.Assign(ASource.FVerticalStroke);
    FHorizontalStroke.Assign(ASource.FHorizontalStroke);
    FVerticalSubStroke.Assign(ASource.FVerticalSubStroke);
    FInActiveFill.Assign(ASource.FInActiveFill);
    FActiveFill.Assign(ASource.FActiveFill);
    FHolidayFill.Assign(ASource.FHolidayFill);
    FHolidayFont.Assign(ASource.FHolidayFont);
    FTimeFont.Assign(ASource.FTimeFont);
    FTimeGroupFont.Assign(ASource.FTimeGroupFont);
    FSelectionGripAppearance.Assign(ASource.FSelectionGripAppearance);
    // The sizes and the colour are written straight into the fields, so these lines do not go
    // through Store.
    FGroupHeight = ASource.FGroupHeight;
    FTimeLineUnitWidth = ASource.FTimeLineUnitWidth;
    FSizeAreaWidth = ASource.FSizeAreaWidth;
    FCurrentTimeLineColor = ASource.FCurrentTimeLineColor;
}

// From a task list only the shared look and two fonts come across. The grid strokes, the active,
// inactive and holiday look, the grips, the sizes and the current-time colour keep their values.
void TKyrVexGanttTimeLineAppearance::Assign(const TKyrVexGanttTaskListAppearance& ASource)
{
    TKyrVexUpdateGuard guard(*this);
    CopySharedLook(*this, ASource);
    FTimeFont.Assign(ASource.Font());
    FTimeGroupFont.Assign(ASource.HeaderFont());
}

// Each size is multiplied by ANumerator/ADenominator through KyrVexMulDiv. For example, 2/1 turns
// the default unit width 25 into 50 and the size area width 8 into 16. HolidayFont is not
// rescaled.
void TKyrVexGanttTimeLineAppearance::ChangeScale(int ANumerator, int ADenominator)
{
    TKyrVexUpdateGuard guard(*this);
    FTimeFont.SetHeight(KyrVexMulDiv(FTimeFont.Height(), ANumerator, ADenominator));
    FTimeGroupFont.SetHeight(KyrVexMulDiv(FTimeGroupFont.Height(), ANumerator, ADenominator));
    SetTimeLineUnitWidth(KyrVexMulDiv(FTimeLineUnitWidth, ANumerator, ADenominator));
    SetSizeAreaWidth(KyrVexMulDiv(FSizeAreaWidth, ANumerator, ADenominator));
    // A group height of -1 (two equal bands) or 0 (no group band) is a mode, not a size, so only a
    // positive height is scaled.
    if (FGroupHeight > 0)
        SetGroupHeight(KyrVexMulDiv(FGroupHeight, ANumerator, ADenominator));
}

// The task list's copy from a timeline appearance lives here beside its mirror image,
// so that the shared part is written once.
void TKyrVexGanttTaskListAppearance::Assign(const TKyrVexGanttTimeLineAppearance& ASource)
{
    // Mirror of the list-to-timeline copy: the list font takes TimeFont, and the list header font
    // takes TimeGroupFont.
    TKyrVexUpdateGuard guard(*this);
    CopySharedLook(*this, ASource);
    Font().Assign(ASource.TimeFont());
    HeaderFont().Assign(ASource.TimeGroupFont());
}
