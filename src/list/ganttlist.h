#pragma once
// The task list control: the list's data and node structure on the control base.
// It keeps the node cache of the rows on screen and repaints on every change the
// data reports. Scroll bars, bands and column layout, and the drawing of rows,
// build on this class.

#include "list/listcache.h"
#include "list/listdata.h"

#include "graphics/kyrvexcustomcontrol.h"

class TKyrVexCustomGanttList : public TKyrVexCustomControl, public TKyrVexGanttListData {
    Q_OBJECT
public:
    explicit TKyrVexCustomGanttList(QWidget* parent = nullptr);
    ~TKyrVexCustomGanttList() override;

    // The control's update bracket is the list's.
    void BeginUpdate() override { TKyrVexGanttListData::BeginUpdate(); }
    void EndUpdate() override { TKyrVexGanttListData::EndUpdate(); }
    using TKyrVexCustomControl::IsDestroying;
    // Loading settings into the control, or the list's own loading state.
    bool IsLoading() const override { return TKyrVexCustomControl::IsLoading() || TKyrVexGanttListData::IsLoading(); }

    // The rows actually on screen (from the node display list); nil when none.
    TKyrVexGanttListVirtualNode* GetFirstVisibleVirtualNode() const { return FNodeCache.FirstDisplayedVirtualNode(); }
    TKyrVexGanttListVirtualNode* GetLastVisibleVirtualNode() const { return FNodeCache.LastDisplayedVirtualNode(); }
    // Their structure rows, 0 when there is none.
    int GetFirstVisibleVirtualNodeRow() const;
    int GetLastVisibleVirtualNodeRow() const;
    // Number of rows on screen (counted by visible index, first and last included).
    int GetVisibleNodeCount() const;

    const TKyrVexGanttListNodeCache& NodeCache() const { return FNodeCache; }
    // The area the rows are shown in.
    QRectF GetContentRect() const;

protected:
    void RefreshDisplay(TKyrVexGanttListRefresh refresh) override;
    // Lays one row out for the cache and answers its height; rows keep their
    // height until the row drawing measures them.
    virtual double LayoutRow(TKyrVexGanttListVirtualNode& node, TKyrVexGanttListCacheItem& item);
    void UpdateControlAfterResize() override;

private:
    void UpdateNodeCache();

    TKyrVexGanttListNodeCache FNodeCache;
};
