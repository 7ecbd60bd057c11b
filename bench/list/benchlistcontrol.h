#pragma once
// The list control of the view benchmarks, set up like the chart's: a 52-pixel
// header, rows of 30, every node of the benchmark tree expanded, 1920 × 1080.

#include "benchtree.h"

#include "list/ganttlist.h"

#include <memory>

namespace listbench {

inline std::unique_ptr<TKyrVexCustomGanttList> MakeListControl()
{
    auto list = std::make_unique<TKyrVexCustomGanttList>();
    list->ColumnsAppearance().SetTopSize(52);
    list->SetFixedHeight(30);
    list->show();
    list->resize(1920, 1080);
    FillTree(*list);
    return list;
}

} // namespace listbench
