#pragma once
// The link between a timeline and an outside store of items. Every hook does
// nothing here; a store overrides the ones it needs. The view calls them when
// the user inserts, changes, deletes or selects items.

#include "graphics/customcomponent.h"

class TKyrVexGanttTimelineItem;

class TKyrVexGanttTimelineAdapter : public TKyrVexCustomComponent
{
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)

public:
    using TKyrVexCustomComponent::TKyrVexCustomComponent;

    bool Active() const { return FActive; }
    void SetActive(bool AValue) { FActive = AValue; }

    virtual void LoadItems() {}
    virtual void GetItems() {}
    virtual void DeleteItem(TKyrVexGanttTimelineItem*) {}
    virtual void InsertItem(TKyrVexGanttTimelineItem*) {}
    virtual void UpdateItem(TKyrVexGanttTimelineItem*) {}
    virtual void AfterUpdateItem(TKyrVexGanttTimelineItem*) {}
    virtual void SelectItem(TKyrVexGanttTimelineItem*) {}
    virtual void UpdateItems() {}

private:
    bool FActive = false;
};
