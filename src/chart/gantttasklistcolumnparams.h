// The values of one chart column handed to the column events, read-only there.
#pragma once

#include "chart/gantttasklistcolumn.h"

#include <QString>

struct TKyrVexGanttTaskListColumnParams {
    QString Name;
    QString HeaderText;
    int Width = 100;
    TKyrVexGraphicsTextAlign HorizontalTextAlign = gtaLeading;
    int MinimumWidth = 0;

    static TKyrVexGanttTaskListColumnParams Of(const TKyrVexGanttTaskListColumn& column)
    {
        return {column.Name(), column.HeaderText(), column.Width(), column.HorizontalTextAlign(),
                column.MinimumWidth()};
    }
};
