// The chart's appearance (Appearance): row and header sizes, the list and splitter
// widths, the three bar looks (scheduled, unscheduled, parent), the drawing switches,
// the dependency line, and the nested timeline, task list and splitter appearances.
//
// Notifications: a size, or a change inside any nested appearance or the switches,
// raises OnChanged; TaskListWidth raises OnTaskListWidthSet with the new width instead.
// The dependency line is read at the next paint and reports nothing.
#pragma once

#include "chart/ganttchartappearanceoptions.h"
#include "chart/ganttitemappearance.h"
#include "chart/ganttsplitterappearance.h"
#include "chart/gantttasklistappearance.h"
#include "chart/gantttimelineappearance.h"

#include <functional>

using TKyrVexGanttChartValueChanged = std::function<void(QObject* ASender, int AValue)>;

class TKyrVexGanttChartAppearance : public TKyrVexGanttOptionsObject
{
public:
    explicit TKyrVexGanttChartAppearance(QObject* AParent = nullptr);

    TKyrVexGanttChartValueChanged OnTaskListWidthSet;

    // Everything but the splitter appearance, as one change.
    void Assign(const TKyrVexGanttChartAppearance& ASource);
    // Sizes, the bar looks' fonts and rounding, and the timeline and list fonts and sizes.
    void ChangeScale(int ANumerator, int ADenominator);

    int HeaderHeight() const { return FHeaderHeight; }
    void SetHeaderHeight(int AValue) { Store(FHeaderHeight, AValue); }
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int AValue) { Store(FItemHeight, AValue); }
    int SplitterWidth() const { return FSplitterWidth; }
    void SetSplitterWidth(int AValue) { Store(FSplitterWidth, AValue); }
    int TaskListWidth() const { return FTaskListWidth; }
    void SetTaskListWidth(int AValue);

// Setting a nested appearance or the switches copies it and reports once.
#define KYRVEX_GANTT_NESTED(Type, Name)                 \
    Type& Name() { return F##Name; }                    \
    const Type& Name() const { return F##Name; }        \
    void Set##Name(const Type& AValue) { SetNested(F##Name, AValue); }

    KYRVEX_GANTT_NESTED(TKyrVexGanttItemAppearance, DefaultItemAppearance)
    KYRVEX_GANTT_NESTED(TKyrVexGanttItemAppearance, UnscheduledItemAppearance)
    KYRVEX_GANTT_NESTED(TKyrVexGanttItemAppearance, DefaultParentAppearance)
    KYRVEX_GANTT_NESTED(TKyrVexGanttChartAppearanceOptions, Options)
    KYRVEX_GANTT_NESTED(TKyrVexGanttTimeLineAppearance, TimeLineAppearance)
    KYRVEX_GANTT_NESTED(TKyrVexGanttTaskListAppearance, TaskListAppearance)
#undef KYRVEX_GANTT_NESTED
    // Copied without a report of their own (a change inside the splitter appearance still reports).
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsStroke, DependencyLine, TKyrVexCustomGraphicsStroke)
    KYRVEX_GANTT_OWNED(TKyrVexGanttSplitterAppearance, SplitterAppearance, TKyrVexGanttSplitterAppearance)

protected:
    virtual void DoTaskListWidthSet(int AValue);

private:
    template <class T>
    void SetNested(T& ATarget, const T& ASource)
    {
        TKyrVexUpdateGuard guard(*this);
        ATarget.Assign(ASource);
        Changed();
    }

    int FHeaderHeight = 52;
    int FItemHeight = 30;
    int FSplitterWidth = 6;
    int FTaskListWidth = 300;
    TKyrVexGanttItemAppearance FDefaultItemAppearance;
    TKyrVexGanttItemAppearance FUnscheduledItemAppearance{KyrVexRGB(203, 204, 205), KyrVexRGB(203, 204, 205)};
    TKyrVexGanttItemAppearance FDefaultParentAppearance{gcNull, KyrVexRGB(90, 129, 230)};
    TKyrVexGanttChartAppearanceOptions FOptions;
    TKyrVexGraphicsStroke FDependencyLine{gskSolid, KyrVexRGB(46, 95, 223)};
    TKyrVexGanttTimeLineAppearance FTimeLineAppearance;
    TKyrVexGanttTaskListAppearance FTaskListAppearance;
    TKyrVexGanttSplitterAppearance FSplitterAppearance;
};
