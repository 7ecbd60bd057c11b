// The chart's interaction switches (Interaction), all on by default. Only the two that
// change which bars can move or size report a change; the others are read when the
// input arrives.
#pragma once

#include "chart/ganttpersistent.h"

class TKyrVexGanttChartInteraction : public TKyrVexGanttOptionsObject
{
public:
    using TKyrVexGanttOptionsObject::TKyrVexGanttOptionsObject;

    // Every switch except ShowEditorOnF2Press, without a report.
    void Assign(const TKyrVexGanttChartInteraction& ASource);

    bool SelectItemOnRowClick() const { return FSelectItemOnRowClick; }
    void SetSelectItemOnRowClick(bool AValue) { FSelectItemOnRowClick = AValue; }
    bool ShowEditorOnDoubleClick() const { return FShowEditorOnDoubleClick; }
    void SetShowEditorOnDoubleClick(bool AValue) { FShowEditorOnDoubleClick = AValue; }
    bool ShowEditorOnF2Press() const { return FShowEditorOnF2Press; }
    void SetShowEditorOnF2Press(bool AValue) { FShowEditorOnF2Press = AValue; }
    bool ShowEditorLockedProperty() const { return FShowEditorLockedProperty; }
    void SetShowEditorLockedProperty(bool AValue) { FShowEditorLockedProperty = AValue; }
    bool EnableMoveTasks() const { return FEnableMoveTasks; }
    void SetEnableMoveTasks(bool AValue) { Store(FEnableMoveTasks, AValue); }
    bool EnableSizeTasks() const { return FEnableSizeTasks; }
    void SetEnableSizeTasks(bool AValue) { Store(FEnableSizeTasks, AValue); }
    bool JumpToSelectedItemStartDate() const { return FJumpToSelectedItemStartDate; }
    void SetJumpToSelectedItemStartDate(bool AValue) { FJumpToSelectedItemStartDate = AValue; }

private:
    bool FSelectItemOnRowClick = true;
    bool FShowEditorOnDoubleClick = true;
    bool FShowEditorOnF2Press = true;
    bool FShowEditorLockedProperty = true;
    bool FEnableMoveTasks = true;
    bool FEnableSizeTasks = true;
    bool FJumpToSelectedItemStartDate = true;
};
