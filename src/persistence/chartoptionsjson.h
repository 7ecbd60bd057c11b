// Published properties of the chart's option and appearance objects, so that they save
// and load with the chart, and of the drawing layer's own fill, stroke and font objects
// they hold (the project model keeps plain values instead, see graphicsvalues.h). Every
// member the objects have is described, so a file round-trips all of them.
//
// The tables live here rather than beside the classes because the chart library sits
// below persistence: the project model's tables are kept the same way (projectjson.h).
#pragma once

class TKyrVexClassInfo;

// TKyrVexGraphicsFill/Stroke/Font as the objects themselves (same keys as the value proxies).
const TKyrVexClassInfo& KyrVexGraphicsFillObjectClass();
const TKyrVexClassInfo& KyrVexGraphicsStrokeObjectClass();
const TKyrVexClassInfo& KyrVexGraphicsFontObjectClass();

// The chart's four published option objects (registers the column class on first use).
const TKyrVexClassInfo& KyrVexGanttChartAppearanceClass();
const TKyrVexClassInfo& KyrVexGanttTaskListOptionsClass();
const TKyrVexClassInfo& KyrVexGanttTimelineOptionsClass();
const TKyrVexClassInfo& KyrVexGanttChartInteractionClass();
