/*
 * Copies the axis options by assigning the fields directly, bypassing the setters and their Store
 * calls. A source span is therefore taken as it is, without the clamp to 1.
 */
#include "chart/gantttimelineoptions.h"

void TKyrVexGanttTimelineOptions::Assign(const TKyrVexGanttTimelineOptions& ASource)
{
    FIsVisible = ASource.FIsVisible;
    FTimeLineUnit = ASource.FTimeLineUnit;
    FTimeLineFormat = ASource.FTimeLineFormat;
    FTimeLineSpan = ASource.FTimeLineSpan;
    FGroupUnit = ASource.FGroupUnit;
    FGroupFormat = ASource.FGroupFormat;
    FGroupSpan = ASource.FGroupSpan;
    FShowGroup = ASource.FShowGroup;
    FStartOfWeekDay = ASource.FStartOfWeekDay;
    FShowTrackLine = ASource.FShowTrackLine;
}
