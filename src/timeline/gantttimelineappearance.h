/*
 * Declares the appearance groups the timeline reads when it draws: the grid cells, items in each
 * of four states, the cell selection, and the group and full-day header strips. Each class passes
 * its owner to the shared appearance base. Fill and stroke members are handed to the base by
 * address through Watch. Scalar settings come from KYRVEX_TIMELINE_APPEARANCE_VALUE, whose last
 * argument picks the refresh a change asks for: Items where the value moves rectangles, Repaint
 * where it only changes pixels. The macro is undefined at the end of this header, so no code after
 * the include can use it.
 */
#pragma once
// The look of the timeline's layers: cells, items, the cell selection and the
// header strips. Fills, strokes and fonts repaint the view when they change;
// sizes that move rectangles re-lay it out.

#include "timeline/gantttimelinesettings.h"

// Fills and strokes of the grid cells and their separating lines.
class TKyrVexGanttTimelineGridCellAppearance : public TKyrVexGanttTimelineAppearance
{
public:
    explicit TKyrVexGanttTimelineGridCellAppearance(TKyrVexCustomGanttTimeline* AOwner)
        : TKyrVexGanttTimelineAppearance(AOwner)
    {
        // All six fill and stroke fields are listed, by address, so the list has to keep pace with
        // the fields. A fill or stroke added to the class but left out of this call is not passed
        // to the base.
        Watch({&Fill, &InActiveFill, &DisabledFill, &VerticalStroke, &HorizontalStroke, &HorizontalSubStroke});
    }
    TKyrVexGraphicsFill Fill{gfkNone, gcWhite};
    TKyrVexGraphicsFill InActiveFill{gfkSolid, KyrVexRGB(225, 245, 255)};
    TKyrVexGraphicsFill DisabledFill{gfkSolid, KyrVexRGB(230, 230, 230)};
    TKyrVexGraphicsStroke VerticalStroke{gskSolid, KyrVexRGB(169, 169, 169)};
    TKyrVexGraphicsStroke HorizontalStroke{gskSolid, KyrVexRGB(169, 169, 169)};
    TKyrVexGraphicsStroke HorizontalSubStroke{gskSolid, KyrVexRGB(211, 211, 211)};
};

// The look of an item in one state (normal, selected, active, disabled).
struct TKyrVexGanttTimelineItemStateLook
{
    // The fills come from the arguments. Both strokes start as gskNone in grey, and both fonts are
    // default-constructed.
    TKyrVexGanttTimelineItemStateLook(TKyrVexGraphicsFillKind AFillKind, TColor AFillColor, TColor ATitleFillColor);
    TKyrVexGraphicsFill Fill;
    TKyrVexGraphicsStroke Stroke{gskNone, KyrVexRGB(169, 169, 169)};
    TKyrVexGraphicsFont Font;
    TKyrVexGraphicsFill TitleFill;
    TKyrVexGraphicsStroke TitleStroke{gskNone, KyrVexRGB(169, 169, 169)};
    TKyrVexGraphicsFont TitleFont;
};

// The enumerator values 0 to 3 index FLooks directly, so their order and count must match the
// four-element array.
enum TKyrVexGanttTimelineItemState { pisNormal, pisSelected, pisActive, pisDisabled };

class TKyrVexGanttTimelineItemsAppearance : public TKyrVexGanttTimelineAppearance
{
public:
    explicit TKyrVexGanttTimelineItemsAppearance(TKyrVexCustomGanttTimeline* AOwner);

    // Indexes FLooks by the raw enum value with no range check, so only the four enumerators are
    // valid arguments.
    TKyrVexGanttTimelineItemStateLook& Look(TKyrVexGanttTimelineItemState AState) { return FLooks[AState]; }
    const TKyrVexGanttTimelineItemStateLook& Look(TKyrVexGanttTimelineItemState AState) const { return FLooks[AState]; }
    // These shortcuts return writable references into the matching state's Fill. A change made
    // through one of them is a change to that state's look.
    TKyrVexGraphicsFill& Fill() { return FLooks[pisNormal].Fill; }
    TKyrVexGraphicsFill& SelectedFill() { return FLooks[pisSelected].Fill; }
    TKyrVexGraphicsFill& ActiveFill() { return FLooks[pisActive].Fill; }
    TKyrVexGraphicsFill& DisabledFill() { return FLooks[pisDisabled].Fill; }
    TKyrVexGraphicsStroke LinkStroke{gskSolid, KyrVexRGB(169, 169, 169)};

    // Gap is the only value here passed Items, since the space between items changes their
    // rectangles. Every other item setting only needs a repaint.
    KYRVEX_TIMELINE_APPEARANCE_VALUE(double, Gap, 10, Items)
    KYRVEX_TIMELINE_APPEARANCE_VALUE(double, MoveAreaSize, 4, Repaint)
    KYRVEX_TIMELINE_APPEARANCE_VALUE(TColor, MoveAreaColor, KyrVexRGB(134, 170, 189), Repaint)
    KYRVEX_TIMELINE_APPEARANCE_VALUE(bool, ShowMoveArea, true, Repaint)
    KYRVEX_TIMELINE_APPEARANCE_VALUE(double, SizeAreaSize, 4, Repaint)
    KYRVEX_TIMELINE_APPEARANCE_VALUE(TColor, SizeAreaColor, KyrVexRGB(134, 170, 189), Repaint)
    KYRVEX_TIMELINE_APPEARANCE_VALUE(bool, ShowSizeArea, true, Repaint)
    KYRVEX_TIMELINE_APPEARANCE_VALUE(double, DeleteAreaSize, 16, Repaint)
    KYRVEX_TIMELINE_APPEARANCE_VALUE(TColor, DeleteAreaColor, KyrVexRGB(70, 130, 180), Repaint)
    KYRVEX_TIMELINE_APPEARANCE_VALUE(bool, ShowDeleteArea, false, Repaint)
    KYRVEX_TIMELINE_APPEARANCE_VALUE(bool, ShowItemHelpers, true, Repaint)
    KYRVEX_TIMELINE_APPEARANCE_VALUE(bool, ShowLinks, false, Repaint)
    KYRVEX_TIMELINE_APPEARANCE_VALUE(TKyrVexGanttTimelineLinkArrowShape, LinkArrowShape, lasNormal, Repaint)
    KYRVEX_TIMELINE_APPEARANCE_VALUE(double, LinkArrowSize, 7, Repaint)
    KYRVEX_TIMELINE_APPEARANCE_VALUE(TKyrVexGraphicsTextAlign, TitleHorizontalTextAlign, gtaLeading, Repaint)
    KYRVEX_TIMELINE_APPEARANCE_VALUE(TKyrVexGraphicsTextAlign, TitleVerticalTextAlign, gtaLeading, Repaint)
    KYRVEX_TIMELINE_APPEARANCE_VALUE(TKyrVexGraphicsTextAlign, TextHorizontalTextAlign, gtaLeading, Repaint)
    KYRVEX_TIMELINE_APPEARANCE_VALUE(TKyrVexGraphicsTextAlign, TextVerticalTextAlign, gtaLeading, Repaint)
    KYRVEX_TIMELINE_APPEARANCE_VALUE(bool, WordWrap, true, Repaint)
    KYRVEX_TIMELINE_APPEARANCE_VALUE(bool, AlternativeHints, true, Repaint)
    // Sizes of the handler panels that touch devices drag and tap.
    KYRVEX_TIMELINE_APPEARANCE_VALUE(double, SizeHandlerWidth, 50, Repaint)
    KYRVEX_TIMELINE_APPEARANCE_VALUE(double, SizeHandlerHeight, 30, Repaint)
    KYRVEX_TIMELINE_APPEARANCE_VALUE(double, DeleteHandlerWidth, 30, Repaint)
    KYRVEX_TIMELINE_APPEARANCE_VALUE(double, DeleteHandlerHeight, 30, Repaint)

private:
    // There is one look per TKyrVexGanttTimelineItemState, in enum order.
    TKyrVexGanttTimelineItemStateLook FLooks[4];
};

class TKyrVexGanttTimelineSelectionAppearance : public TKyrVexGanttTimelineAppearance
{
public:
    explicit TKyrVexGanttTimelineSelectionAppearance(TKyrVexCustomGanttTimeline* AOwner)
        : TKyrVexGanttTimelineAppearance(AOwner)
    {
        // By default the fill and the stroke share one colour, so the selection's outline blends
        // into its fill.
        Watch({&Fill, &Stroke});
    }
    TKyrVexGraphicsFill Fill{gfkSolid, KyrVexRGB(149, 213, 246)};
    TKyrVexGraphicsStroke Stroke{gskSolid, KyrVexRGB(149, 213, 246)};
};

// The group header strips.
class TKyrVexGanttTimelineGroupsAppearance : public TKyrVexGanttTimelineStripsAppearance
{
public:
    explicit TKyrVexGanttTimelineGroupsAppearance(TKyrVexCustomGanttTimeline* AOwner)
        : TKyrVexGanttTimelineStripsAppearance(AOwner, pglTop, 50)
    {
    }
};

// The full-day header strips. With AutoSize a strip is as deep as its stacked full-day items,
// AutoItemHeight each.
class TKyrVexGanttTimelineFullDaysAppearance : public TKyrVexGanttTimelineStripsAppearance
{
public:
    explicit TKyrVexGanttTimelineFullDaysAppearance(TKyrVexCustomGanttTimeline* AOwner)
        : TKyrVexGanttTimelineStripsAppearance(AOwner, pfdlTop, 25)
    {
    }

    // AutoSize uses Items because switching it changes the strip depth and so the layout.
    // AutoItemHeight starts at 25, the same as the strip size passed to the base.
    KYRVEX_TIMELINE_APPEARANCE_VALUE(bool, AutoSize, true, Items)
    KYRVEX_TIMELINE_APPEARANCE_VALUE(double, AutoItemHeight, 25, Items)
};

#undef KYRVEX_TIMELINE_APPEARANCE_VALUE
