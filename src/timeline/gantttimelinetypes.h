#pragma once
// Small records and enumerations shared by every layer of the timeline view.

#include "core/datetimeformat.h"
#include "graphics/graphicstypes.h"

// A position (Col) and a time slot (Row); (-1, -1) is no cell.
struct TKyrVexGanttTimelineCell
{
    int Col = -1;
    int Row = -1;
    friend bool operator==(const TKyrVexGanttTimelineCell&, const TKyrVexGanttTimelineCell&) = default;
};

struct TKyrVexGanttTimelineSelection
{
    TKyrVexGanttTimelineCell StartCell;
    TKyrVexGanttTimelineCell EndCell;
};

struct TKyrVexGanttTimelineTime
{
    TDateTime StartTime = -1;
    TDateTime EndTime = -1;
};

struct TKyrVexGanttTimelineDisplayGroup
{
    int StartPosition = 0;
    int EndPosition = 0;
};

struct TKyrVexGanttTimelineDisplayFullDay
{
    int StartPosition = 0;
    int EndPosition = 0;
};

enum TKyrVexGanttTimelineOrientationMode { pomHorizontal, pomVertical };
enum TKyrVexGanttTimelineScrollMode { smPixelScrolling, smCellScrolling };
enum TKyrVexGanttTimelineItemCachingMode { picmNoCaching, picmDelayedCaching, picmFullCaching };

enum TKyrVexGanttTimelineMode {
    pmDay,
    pmDayPeriod,
    pmHalfDayPeriod,
    pmMultiDay,
    pmMultiResDay,
    pmMultiDayRes,
    pmMonth,
    pmMultiMonth,
    pmCustom
};

enum TKyrVexGanttTimelineDisplayUnitType { pduMilliSecond, pduSecond, pduMinute, pduHour, pduDay };
enum TKyrVexGanttTimelineCurrentTimeMode { pctmNone, pctmLine, pctmText };
enum TKyrVexGanttTimelineCurrentTimePosition { pctpUnderItems, pctpOverItems };
enum TKyrVexGanttTimelineNavigationDirection { pndPrevious, pndNext };
enum TKyrVexGanttTimelineTimeLineLayout : unsigned { ptlLeft = 1u << 0, ptlRight = 1u << 1 };
enum TKyrVexGanttTimelinePositionsLayout : unsigned { pplTop = 1u << 0, pplBottom = 1u << 1 };
enum TKyrVexGanttTimelineGroupsLayout : unsigned { pglTop = 1u << 0, pglBottom = 1u << 1 };
// The buttons at the two ends of a positions strip; also flags of the set of shown buttons.
enum TKyrVexGanttTimelinePositionsNavigationButton : unsigned { pnbPrevious = 1u << 0, pnbNext = 1u << 1 };
enum TKyrVexGanttTimelinePositionsNavigationButtonState { pnbsNormal, pnbsDown, pnbsHover };
// Whether a strip's texts are drawn rotated by -90 degrees.
enum TKyrVexGanttTimelineVerticalTextMode { pvtmAlways, pvtmNone, pvtmAuto };
enum TKyrVexGanttTimelineLinkArrowShape { lasNormal, lasFilled };
// What an inplace editor edits: the item's text, its title, or its text over the whole bar.
enum TKyrVexGanttTimelineInplaceEditorMode { piemText, piemTitle, piemItem };

// Days of the week as a bit set, Monday first.
enum TKyrVexGanttTimelineDay : unsigned {
    padMonday = 1u << 0,
    padTuesday = 1u << 1,
    padWednesday = 1u << 2,
    padThursday = 1u << 3,
    padFriday = 1u << 4,
    padSaturday = 1u << 5,
    padSunday = 1u << 6
};
using TKyrVexGanttTimelineDays = unsigned;

enum TKyrVexGanttTimelineItemLinkType { iltFull, iltStartEnd, iltEndStart, iltEndEnd, iltStartStart, iltNone };
enum TKyrVexGanttTimelineItemLinkArrow { ilaNone, ilaFromTo, ilaToFrom, ilaBoth };
// Bit sets of the item's full-day layout and marks.
enum TKyrVexGanttTimelineFullDayLayout : unsigned { pfdlTop = 1u << 0, pfdlBottom = 1u << 1 };
enum TKyrVexGanttTimelineItemMarkType : unsigned {
    imtLeft = 1u << 0,
    imtTop = 1u << 1,
    imtRight = 1u << 2,
    imtBottom = 1u << 3
};
using TKyrVexGanttTimelineSet = unsigned;

struct TKyrVexGanttTimelineMargins
{
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
    friend bool operator==(const TKyrVexGanttTimelineMargins&, const TKyrVexGanttTimelineMargins&) = default;
};
