/*
 * Builds the task list's look: two default icons from one SVG template, the default font colours
 * and header size, and the copy and scaling operations. The constructor passes every owned fill,
 * stroke and font to Watch, so a change inside one of them reports too. Assign and ChangeScale
 * each run under an update guard, so their many stores come out as one report.
 */
#include "chart/gantttasklistappearance.h"

namespace {

// Ring: outer radius 25, stroke 4.2 wide, so its centre line has radius 22.9.
TKyrVexGraphicsPicture RingWithChevron(const char* AChevronPoints)
{
    // The caller's points go into the polyline between two fixed halves. Both icons therefore
    // share the ring, the colour, the stroke width and the round caps, and differ only in the
    // chevron.
    const QByteArray document =
        QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"50\" height=\"50\" viewBox=\"0 0 50 50\">"
                   "<circle cx=\"25\" cy=\"25\" r=\"22.9\" fill=\"none\" stroke=\"#454545\" stroke-width=\"4.2\"/>"
                   "<polyline points=\"")
        + AChevronPoints
        + "\" fill=\"none\" stroke=\"#454545\" stroke-width=\"4.2\" stroke-linecap=\"round\" "
          "stroke-linejoin=\"round\"/></svg>";
    return TKyrVexGraphicsPicture::FromSvg(document);
}

} // namespace

TKyrVexGraphicsPicture KyrVexGanttDefaultExpandIcon()
{
    // The points go from 21,15 through 31,25 to 21,35: a chevron with its tip at the right,
    // centred on the ring's centre at 25,25.
    return RingWithChevron("21,15 31,25 21,35");
}

TKyrVexGraphicsPicture KyrVexGanttDefaultCollapseIcon()
{
    // The points go from 15,21 through 25,31 to 35,21: the same chevron turned a quarter, so its
    // tip points down.
    return RingWithChevron("15,21 25,31 35,21");
}

TKyrVexGanttTaskListAppearance::TKyrVexGanttTaskListAppearance(QObject* AParent)
    : TKyrVexGanttOptionsObject(AParent)
    , FExpandIcon(KyrVexGanttDefaultExpandIcon())
    , FCollapseIcon(KyrVexGanttDefaultCollapseIcon())
{
    FFont.SetColor(KyrVexRGB(122, 122, 122));
    FHeaderFont.SetColor(KyrVexRGB(69, 69, 69));
    FHeaderFont.SetSize(14);
    Watch({&FFill, &FStroke, &FHeaderFill, &FHeaderStroke, &FSelectedFill, &FSelectedStroke, &FHoverFill,
           &FHoverStroke, &FFont, &FHeaderFont, &FLineStroke});
}

void TKyrVexGanttTaskListAppearance::Assign(const TKyrVexGanttTaskListAppearance& ASource)
{
    // The guard holds back the reports of the eleven inner Assign calls and the two plain stores
    // until it leaves scope, so listeners see one change.
    TKyrVexUpdateGuard guard(*this);
    FFill.Assign(ASource.FFill);
    FStroke.Assign(ASource.FStroke);
    FHeaderFill.Assign(ASource.FHeaderFill);
    FHeaderStroke.Assign(ASource.FHeaderStroke);
    FSelectedFill.Assign(ASource.FSelectedFill);
    FSelectedStroke.Assign(ASource.FSelectedStroke);
    FHoverFill.Assign(ASource.FHoverFill);
    FHoverStroke.Assign(ASource.FHoverStroke);
    FFont.Assign(ASource.FFont);
    FHeaderFont.Assign(ASource.FHeaderFont);
    FLineStroke.Assign(ASource.FLineStroke);
    FSelectedFontColor = ASource.FSelectedFontColor;
    FLevelIndent = ASource.FLevelIndent;
}

void TKyrVexGanttTaskListAppearance::ChangeScale(int ANumerator, int ADenominator)
{
    TKyrVexUpdateGuard guard(*this);
    // Each height is scaled by ANumerator/ANumerator's ratio to ADenominator; for example, a
    // height of 14 at 144/96 becomes 21.
    FFont.SetHeight(KyrVexMulDiv(FFont.Height(), ANumerator, ADenominator));
    FHeaderFont.SetHeight(KyrVexMulDiv(FHeaderFont.Height(), ANumerator, ADenominator));
}
