// Enumerations of the splitter, shared by the splitter and the chart's splitter options.
#pragma once

enum TKyrVexGanttSplitterIndicator { siCircle, siCircles, siLine, siSquare, siSquares, siImage };
// Once: a ghost bar follows the mouse and the neighbour is resized at release.
// Continuous: the neighbour follows the mouse.
enum TKyrVexGanttSplitterResizeStyle { rsOnce, rsContinuous };
