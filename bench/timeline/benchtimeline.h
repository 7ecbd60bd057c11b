#pragma once
// A timeline the size of a large plan: 100,000 positions (task rows) over a
// period of 400 day slots, in a 1600 x 900 view, filled with one item per position.

#include "benchmain.h"
#include "timeline/gantttimeline.h"

#include <QApplication>

#include <algorithm>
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

// ACount items with texts and a link every seventh, in a 1920 x 1080 view scrolled to
// the middle of the plan, where its bars are.
inline std::unique_ptr<TKyrVexGanttTimeline> MakeFilledBenchTimeline(int ACount)
{
    auto view = MakeBenchTimeline();
    view->resize(1920, 1080);
    view->BeginUpdate();
    view->Positions().SetCount(ACount);
    view->ItemsAppearance().SetShowLinks(true);
    for (int i = 0; i < ACount; ++i) {
        TKyrVexGanttTimelineItem* item = view->Items().Add();
        const TDateTime start = BenchStart() + (i % 380) + 0.25;
        item->SetStartTime(start);
        item->SetEndTime(start + 3.5);
        item->SetResource(i);
        item->SetText(QStringLiteral("Task %1").arg(i));
        if (i > 0 && i % 7 == 0)
            view->Items()[i - 1]->SetLinkedItem(item);
    }
    view->EndUpdate();
    const int day = (ACount / 2) % 380;
    view->ScrollTo(ACount / 2 * 20, view->RowStart(std::max(0, day - 3)));
    return view;
}
