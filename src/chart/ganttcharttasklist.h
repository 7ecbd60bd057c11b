// The task list as the chart uses it: the general list control, which in addition tells
// the chart whenever its rows may have changed (a node expanded or collapsed, nodes added
// or removed), so that the timeline's rows follow.
#pragma once

#include "list/ganttlist.h"

#include <functional>

class TKyrVexGanttChartTaskList : public TKyrVexCustomGanttList
{
    Q_OBJECT
public:
    using TKyrVexCustomGanttList::TKyrVexCustomGanttList;

    std::function<void()> OnRowsChanged;

protected:
    void RefreshDisplay(TKyrVexGanttListRefresh refresh) override;
};
