// The chart's drawing switches (Appearance.Options). Every switch but DrawHoverItem
// reports a change; DrawHoverItem is read when the mouse moves, so it is stored silently.
#pragma once

#include "chart/ganttpersistent.h"

// Takes the constructors of TKyrVexGanttOptionsObject unchanged; it is one of the nested parts the
// chart appearance watches and copies through SetNested.
class TKyrVexGanttChartAppearanceOptions : public TKyrVexGanttOptionsObject
{
public:
    using TKyrVexGanttOptionsObject::TKyrVexGanttOptionsObject;

    // All nine switches, without a report of their own.
    void Assign(const TKyrVexGanttChartAppearanceOptions& ASource);

    bool DrawParentTasks() const { return FDrawParentTasks; }
    // Every setter except SetDrawHoverItem goes through the inherited Store, the same helper the
    // chart appearance uses for its sizes.
    void SetDrawParentTasks(bool AValue) { Store(FDrawParentTasks, AValue); }
    bool UseDefaultAppearance() const { return FUseDefaultAppearance; }
    void SetUseDefaultAppearance(bool AValue) { Store(FUseDefaultAppearance, AValue); }
    bool UseParentAppearance() const { return FUseParentAppearance; }
    void SetUseParentAppearance(bool AValue) { Store(FUseParentAppearance, AValue); }
    bool DrawUnscheduledTasks() const { return FDrawUnscheduledTasks; }
    void SetDrawUnscheduledTasks(bool AValue) { Store(FDrawUnscheduledTasks, AValue); }
    bool ShowProgress() const { return FShowProgress; }
    void SetShowProgress(bool AValue) { Store(FShowProgress, AValue); }
    bool DrawTaskName() const { return FDrawTaskName; }
    void SetDrawTaskName(bool AValue) { Store(FDrawTaskName, AValue); }
    bool DrawTasksByState() const { return FDrawTasksByState; }
    void SetDrawTasksByState(bool AValue) { Store(FDrawTasksByState, AValue); }
    bool DrawSelectionGrip() const { return FDrawSelectionGrip; }
    void SetDrawSelectionGrip(bool AValue) { Store(FDrawSelectionGrip, AValue); }
    bool DrawHoverItem() const { return FDrawHoverItem; }
    void SetDrawHoverItem(bool AValue) { FDrawHoverItem = AValue; }

private:
    // Seven switches start on; only DrawTasksByState and DrawHoverItem start off.
    bool FDrawParentTasks = true;
    bool FUseDefaultAppearance = true;
    bool FUseParentAppearance = true;
    bool FDrawUnscheduledTasks = true;
    bool FShowProgress = true;
    bool FDrawTaskName = true;
    bool FDrawTasksByState = false;
    bool FDrawSelectionGrip = true;
    bool FDrawHoverItem = false;
};
