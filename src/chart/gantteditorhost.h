// What the editor dialogs need of the chart that opened them: a redraw after an edit of
// dates, durations or dependencies. The chart implements it; without a host the dialogs
// rely on the project's own change reports.
#pragma once

class TKyrVexGanttEditorHost
{
public:
    // Recalculates the project's schedule and rebuilds the chart's list and timeline.
    virtual void UpdateGanttChart() = 0;

protected:
    ~TKyrVexGanttEditorHost() = default;
};
