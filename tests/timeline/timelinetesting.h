#pragma once
// Helpers shared by the timeline tests: moments, a fixed clock and a view
// set up in one update.

#include "timeline/gantttimeline.h"

#include <memory>
#include <ostream>

// Readable QString values in test failure messages.
inline void PrintTo(const QString& AText, std::ostream* AStream)
{
    *AStream << '"' << AText.toStdString() << '"';
}

inline TDateTime At(int y, int m, int d, int h = 0, int n = 0, int s = 0)
{
    return TKyrVexDateTime::EncodeDate(y, m, d) + TKyrVexDateTime::EncodeTime(h, n, s);
}

// Tuesday 5 March 2024, 10:15.
inline TDateTime FixedNow()
{
    return At(2024, 3, 5, 10, 15);
}

struct TTimelineSetup
{
    TKyrVexGanttTimelineMode Mode = pmDayPeriod;
    int Unit = 1;
    TKyrVexGanttTimelineDisplayUnitType UnitType = pduDay;
    int Resources = 0;
    int Positions = 3;
    TDateTime Start = At(2024, 3, 1, 10);
    TDateTime End = At(2024, 3, 11, 8);
    TKyrVexGanttTimelineOrientationMode Orientation = pomHorizontal;
    double PositionSize = 20;
    double Gap = 10; // the items' default
};

// Hour slots over one day, three positions 60 pixels broad, an item gap of 6.
inline TTimelineSetup HourSlotsOver(TDateTime ADay)
{
    TTimelineSetup setup;
    setup.UnitType = pduHour;
    setup.Start = ADay;
    setup.End = ADay + 1;
    setup.PositionSize = 60;
    setup.Gap = 6;
    return setup;
}

inline std::unique_ptr<TKyrVexGanttTimeline> MakeTimeline(const TTimelineSetup& ASetup)
{
    auto view = std::make_unique<TKyrVexGanttTimeline>(nullptr, &FixedNow);
    view->SetLocale(QLocale(QLocale::German, QLocale::Germany));
    view->resize(800, 600);
    view->BeginUpdate();
    view->SetOrientationMode(ASetup.Orientation);
    view->SetMode(ASetup.Mode);
    view->TimeLine().SetDisplayUnit(ASetup.Unit);
    view->TimeLine().SetDisplayUnitType(ASetup.UnitType);
    view->PositionsAppearance().SetStretch(false);
    view->PositionsAppearance().SetSize(ASetup.PositionSize);
    view->ItemsAppearance().SetGap(ASetup.Gap);
    for (int i = 0; i < ASetup.Resources; ++i)
        view->Resources().Add();
    view->Positions().SetCount(ASetup.Positions);
    view->ModeSettings().SetStartTime(ASetup.Start);
    view->ModeSettings().SetEndTime(ASetup.End);
    view->EndUpdate();
    return view;
}
