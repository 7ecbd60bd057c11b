#pragma once
// A timeline the size of a large plan: 100,000 positions (task rows) over a
// period of 400 day slots, in a 1600 x 900 view, filled with one item per position.

#include "benchmain.h"
#include "timeline/gantttimeline.h"

#include <QApplication>

#include <memory>

constexpr int BenchItemCount = 100000;

inline TDateTime BenchStart()
{
    return TKyrVexDateTime::EncodeDate(2024, 1, 1);
}

inline TDateTime BenchNow()
{
    return TKyrVexDateTime::EncodeDate(2024, 3, 5) + 0.5;
}

inline std::unique_ptr<TKyrVexGanttTimeline> MakeBenchTimeline(TKyrVexGanttTimelineDisplayUnitType AUnit = pduDay)
{
    auto view = std::make_unique<TKyrVexGanttTimeline>(nullptr, &BenchNow);
    view->resize(1600, 900);
    view->BeginUpdate();
    view->SetMode(pmDayPeriod);
    view->TimeLine().SetDisplayUnitType(AUnit);
    view->SetOrientationMode(pomHorizontal);
    view->PositionsAppearance().SetStretch(false);
    view->PositionsAppearance().SetLayouts(0);
    view->PositionsAppearance().SetSize(20);
    view->Positions().SetCount(BenchItemCount);
    view->ModeSettings().SetStartTime(BenchStart());
    view->ModeSettings().SetEndTime(BenchStart() + 400);
    view->EndUpdate();
    return view;
}

// One item per position: the chart's shape, each bar a few days long.
inline void FillItems(TKyrVexGanttTimeline& AView)
{
    AView.BeginUpdate();
    AView.Items().Clear();
    for (int i = 0; i < BenchItemCount; ++i) {
        TKyrVexGanttTimelineItem* item = AView.Items().Add();
        const TDateTime start = BenchStart() + (i % 380) + 0.25;
        item->SetStartTime(start);
        item->SetEndTime(start + 3.5);
        item->SetResource(i);
    }
    AView.EndUpdate();
}
