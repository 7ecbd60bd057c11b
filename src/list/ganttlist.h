#pragma once
// The task list control: the list's data and node structure on the control base.
//
// Geometry: the control is divided into bands (group and column headers above and
// below the rows) and the content area the rows scroll in; two scroll bars of its
// own sit along the bottom and right edges. Only the rows in view are laid out
// (the node cache) and painted; scrolling re-runs the cache for the new range.
//
// Drawing: the layers of Draw are the column backgrounds, the rows of the display
// list, the header and group cells and the separator lines. Every step offers a
// before-event that may veto or replace it and an after-event.

#include "list/ganttlistappearance.h"
#include "list/ganttlistnodecache.h"
#include "list/ganttlistcolumngrid.h"
#include "list/ganttlistdata.h"
#include "graphics/scrollbarpair.h"

#include "graphics/customcontrol.h"

#include <array>
#include <functional>
#include <memory>

class TKyrVexCustomGanttList;

enum class TKyrVexGanttListScrollMode { smPixelScrolling, smNodeScrolling };
enum class TKyrVexGanttListScrollUpdate { suContinuous, suOnce };
enum class TKyrVexGanttListColumnEmptySpace { tcesTopLeft, tcesTopRight, tcesBottomLeft, tcesBottomRight };
enum class TKyrVexGanttListGroupEmptySpace { tgesTopLeft, tgesTopRight, tgesBottomLeft, tgesBottomRight };

// Every list event gets the list first; var parameters are references.
template <typename... Args> using TKyrVexGanttListEvent = std::function<void(TKyrVexCustomGanttList& sender, Args...)>;

// The bands of the control, in control coordinates.
struct TKyrVexGanttListBands {
    QRectF Bounds; // the control less the visible scroll bars
    QRectF GroupsTop, ColumnsTop, ColumnsBottom, GroupsBottom;
    QRectF Content;
};

class TKyrVexCustomGanttList : public TKyrVexCustomControl, public TKyrVexGanttListData {
    Q_OBJECT
public:
    using VirtualNode = TKyrVexGanttListVirtualNode;
    using Kind = TKyrVexGanttListCacheItemKind;

    explicit TKyrVexCustomGanttList(QWidget* parent = nullptr);
    ~TKyrVexCustomGanttList() override;

    // The control's update bracket is the list's.
    void BeginUpdate() override { TKyrVexGanttListData::BeginUpdate(); }
    void EndUpdate() override { TKyrVexGanttListData::EndUpdate(); }
    using TKyrVexCustomControl::IsDestroying;
    // Loading settings into the control, or the list's own loading state.
    bool IsLoading() const override { return TKyrVexCustomControl::IsLoading() || TKyrVexGanttListData::IsLoading(); }

    // ------------------------------------------------------------ appearance
    TKyrVexGanttListColumnsAppearance& ColumnsAppearance() { return FColumnsAppearance; }
    TKyrVexGanttListGroupsAppearance& GroupsAppearance() { return FGroupsAppearance; }
    TKyrVexGanttListNodesAppearance& NodesAppearance() { return FNodesAppearance; }
    // Column separators across the whole content area (null colour: none).
    TKyrVexGraphicsStroke& ColumnStroke() const { return *FColumnStroke; }
    bool CompactMode() const { return FCompactMode; }
    void SetCompactMode(bool compact);
    int SortColumn() const { return FSortColumn; }
    void SetSortColumn(int column);
    // Rows per wheel notch.
    double MouseWheelDelta() const { return FMouseWheelDelta; }
    void SetMouseWheelDelta(double delta) { FMouseWheelDelta = delta; }
    // The cell under an open inline editor keeps its text unpainted.
    void SetEditedCell(VirtualNode* node, int column);

    // ------------------------------------------------------------ scroll bars
    QScrollBar* HorizontalScrollBar() const { return FScrollBars.Horizontal(); }
    QScrollBar* VerticalScrollBar() const { return FScrollBars.Vertical(); }
    bool HorizontalScrollBarVisible() const { return FHorizontalScrollBarVisible; }
    void SetHorizontalScrollBarVisible(bool visible);
    bool VerticalScrollBarVisible() const { return FVerticalScrollBarVisible; }
    void SetVerticalScrollBarVisible(bool visible);
    bool StretchScrollBars() const { return FStretchScrollBars; }
    void SetStretchScrollBars(bool stretch);
    // Kept for settings; the list always scrolls by pixels and continuously.
    TKyrVexGanttListScrollMode ScrollMode() const { return FScrollMode; }
    void SetScrollMode(TKyrVexGanttListScrollMode mode) { FScrollMode = mode; }
    TKyrVexGanttListScrollUpdate ScrollUpdate() const { return FScrollUpdate; }
    void SetScrollUpdate(TKyrVexGanttListScrollUpdate update) { FScrollUpdate = update; }

    double GetHorizontalScrollPosition() const { return HorizontalScrollBar()->value(); }
    double GetVerticalScrollPosition() const { return VerticalScrollBar()->value(); }
    // Sets both positions, refreshes the rows in view and tells OnHScroll/OnVScroll.
    void Scroll(double vertical, double horizontal);
    void SaveScrollPosition();
    void RestoreScrollPosition();
    void ScrollToVirtualNode(VirtualNode& node, bool scrollIfNotVisible = false,
                             TKyrVexGanttListNodeScrollPosition where = TKyrVexGanttListNodeScrollPosition::tvnspTop,
                             bool force = false);
    void ScrollToVirtualNodeRow(int structRow, bool scrollIfNotVisible = false,
                                TKyrVexGanttListNodeScrollPosition where = TKyrVexGanttListNodeScrollPosition::tvnspTop,
                                bool force = false);
    void ScrollToNode(TKyrVexGanttListNode* node, bool scrollIfNotVisible = false,
                      TKyrVexGanttListNodeScrollPosition where = TKyrVexGanttListNodeScrollPosition::tvnspTop,
                      bool force = false);
    void ScrollToTop();
    void ScrollToBottom();
    // Structure rows of the first and last row on screen; setting TopRow scrolls that row to the top.
    int TopRow() const { return GetFirstVisibleVirtualNodeRow(); }
    void SetTopRow(int structRow);
    int BottomRow() const { return GetLastVisibleVirtualNodeRow(); }

    // ------------------------------------------------------------ geometry
    TKyrVexGanttListBands GetBands() const { return FBands; }
    QRectF GetContentRect() const { return FBands.Content; }
    // The content area limited to the rows and columns, one pixel in from each side.
    QRectF GetNodeRect() const;
    double GetColumnWidth(int column) const { return FGrid.Width(column); }
    double GetColumnPosition(int column) const { return FGrid.Position(column); }
    double GetTotalColumnWidth() const { return FGrid.TotalWidth(); }
    double GetTotalColumnNodeWidth() const { return FGrid.TotalWidth(); }
    double GetTotalRowHeight() const { return TKyrVexGanttListData::GetTotalRowHeight(); }
    int StartCol() const { return FStartCol; }
    int StopCol() const { return FStopCol; }
    int StartRow() const { return FStartRow; }
    int StopRow() const { return FStopRow; }
    double StartX() const { return FStartX; }
    double StopX() const { return FStopX; }
    double StartY() const { return FStartY; }
    double StopY() const { return FStopY; }
    double StartOffset() const { return FStartOffset; }
    // The columns rows are laid out and drawn for.
    int FirstDisplayedColumn() const;
    int LastDisplayedColumn() const;
    // Fits one column to its header and the rows in view (only while columns do not stretch).
    void AutoSizeColumn(int column);

    // ------------------------------------------------------------ rows on screen
    // The rows actually on screen (from the node display list); nil when none.
    VirtualNode* GetFirstVisibleVirtualNode() const { return FNodeCache.FirstDisplayedVirtualNode(); }
    VirtualNode* GetLastVisibleVirtualNode() const { return FNodeCache.LastDisplayedVirtualNode(); }
    // Their structure rows, 0 when there is none.
    int GetFirstVisibleVirtualNodeRow() const;
    int GetLastVisibleVirtualNodeRow() const;
    // Number of rows on screen (counted by visible index, first and last included).
    int GetVisibleNodeCount() const;

    const TKyrVexGanttListNodeCache& NodeCache() const { return FNodeCache; }
    // The header or group cells of one band kind on screen.
    const std::vector<TKyrVexGanttListCacheItem*>& HeaderDisplayList(Kind kind) const;

    // ------------------------------------------------------------ events
    TKyrVexGanttListEvent<float> OnVScroll;
    TKyrVexGanttListEvent<float> OnHScroll;
    TKyrVexGanttListEvent<int, double, double&, bool&> OnBeforeSizeColumn; // column, old, new, allow
    TKyrVexGanttListEvent<int, double> OnAfterSizeColumn;

    // Row layout.
    TKyrVexGanttListEvent<VirtualNode&, int, double&, double&> OnGetNodeIconSize; // column, width, height
    TKyrVexGanttListEvent<VirtualNode&, int, double&> OnGetNodeExtraSize;
    TKyrVexGanttListEvent<VirtualNode&, int, double&> OnGetNodeTitleExtraSize;
    TKyrVexGanttListEvent<VirtualNode&, double&> OnGetNodeHeight;

    // Row drawing.
    TKyrVexGanttListEvent<VirtualNode&, TColor&> OnGetNodeColor, OnGetNodeSelectedColor, OnGetNodeDisabledColor;
    TKyrVexGanttListEvent<VirtualNode&, TColor&> OnGetNodeStrokeColor, OnGetNodeSelectedStrokeColor, OnGetNodeDisabledStrokeColor;
    TKyrVexGanttListEvent<VirtualNode&, TKyrVexGraphicsSides&> OnGetNodeSides;
    TKyrVexGanttListEvent<VirtualNode&, float&, TKyrVexGraphicsCorners&> OnGetNodeRounding;
    TKyrVexGanttListEvent<TKyrVexGraphics&, const QRectF&, VirtualNode&, bool&, bool&> OnBeforeDrawNode; // allow, default draw
    TKyrVexGanttListEvent<TKyrVexGraphics&, const QRectF&, VirtualNode&> OnAfterDrawNode;
    TKyrVexGanttListEvent<VirtualNode&, int, TColor&> OnGetNodeTextColor, OnGetNodeSelectedTextColor, OnGetNodeDisabledTextColor;
    TKyrVexGanttListEvent<VirtualNode&, int, TColor&> OnGetNodeTitleColor, OnGetNodeSelectedTitleColor, OnGetNodeDisabledTitleColor;
    TKyrVexGanttListEvent<VirtualNode&, int, TKyrVexGraphicsTextTrimming&> OnGetNodeTrimming, OnGetNodeTitleTrimming;
    TKyrVexGanttListEvent<VirtualNode&, int, bool&> OnGetNodeWordWrapping, OnGetNodeTitleWordWrapping;
    TKyrVexGanttListEvent<VirtualNode&, int, TKyrVexGraphicsTextAlign&> OnGetNodeHorizontalTextAlign, OnGetNodeVerticalTextAlign;
    TKyrVexGanttListEvent<VirtualNode&, int, TKyrVexGraphicsTextAlign&> OnGetNodeTitleHorizontalTextAlign, OnGetNodeTitleVerticalTextAlign;
    // Cell parts: rectangle, column, node, then allow.
    TKyrVexGanttListEvent<TKyrVexGraphics&, const QRectF&, int, VirtualNode&, bool&> OnBeforeDrawNodeCheck, OnBeforeDrawNodeIcon;
    TKyrVexGanttListEvent<TKyrVexGraphics&, const QRectF&, int, VirtualNode&> OnAfterDrawNodeCheck, OnAfterDrawNodeIcon;
    TKyrVexGanttListEvent<TKyrVexGraphics&, const QRectF&, int, VirtualNode&, const TKyrVexGraphicsPicture&, bool&> OnBeforeDrawNodeExpand;
    TKyrVexGanttListEvent<TKyrVexGraphics&, const QRectF&, int, VirtualNode&> OnAfterDrawNodeExpand;
    TKyrVexGanttListEvent<TKyrVexGraphics&, const QRectF&, int, VirtualNode&, QString&, bool&> OnBeforeDrawNodeText, OnBeforeDrawNodeTitle;
    TKyrVexGanttListEvent<TKyrVexGraphics&, const QRectF&, int, VirtualNode&, const QString&> OnAfterDrawNodeText, OnAfterDrawNodeTitle;
    TKyrVexGanttListEvent<TKyrVexGraphics&, const QRectF&, int, VirtualNode&, bool&> OnBeforeDrawNodeExtra, OnBeforeDrawNodeTitleExtra;
    TKyrVexGanttListEvent<TKyrVexGraphics&, const QRectF&, int, VirtualNode&> OnDrawNodeExtra, OnDrawNodeTitleExtra;
    TKyrVexGanttListEvent<TKyrVexGraphics&, const QRectF&, int, VirtualNode&> OnAfterDrawNodeExtra, OnAfterDrawNodeTitleExtra;

    // Column backgrounds: rectangle, column, allow, default draw.
    TKyrVexGanttListEvent<TKyrVexGraphics&, const QRectF&, int, bool&, bool&> OnBeforeDrawColumn, OnBeforeDrawNodeColumn;
    TKyrVexGanttListEvent<TKyrVexGraphics&, const QRectF&, int> OnAfterDrawColumn, OnAfterDrawNodeColumn;
    // Header cells: rectangle, column, band kind, then allow and default draw.
    TKyrVexGanttListEvent<TKyrVexGraphics&, const QRectF&, int, Kind, bool&, bool&> OnBeforeDrawColumnHeader;
    TKyrVexGanttListEvent<TKyrVexGraphics&, const QRectF&, int, Kind> OnAfterDrawColumnHeader;
    TKyrVexGanttListEvent<TKyrVexGraphics&, const QRectF&, int, int, TKyrVexGanttListNodesSortKind, bool&> OnBeforeDrawSortIndicator;
    TKyrVexGanttListEvent<TKyrVexGraphics&, const QRectF&, int, int, TKyrVexGanttListNodesSortKind> OnAfterDrawSortIndicator;
    TKyrVexGanttListEvent<int, Kind, TKyrVexGraphicsTextTrimming&> OnGetColumnTrimming;
    TKyrVexGanttListEvent<int, Kind, bool&> OnGetColumnWordWrapping;
    TKyrVexGanttListEvent<int, Kind, TKyrVexGraphicsTextAlign&> OnGetColumnHorizontalTextAlign, OnGetColumnVerticalTextAlign;
    TKyrVexGanttListEvent<TKyrVexGraphics&, const QRectF&, int, Kind, QString&, bool&> OnBeforeDrawColumnText;
    TKyrVexGanttListEvent<TKyrVexGraphics&, const QRectF&, int, Kind, const QString&> OnAfterDrawColumnText;
    // Group cells: rectangle, group, start and end column, band kind, then allow and default draw.
    TKyrVexGanttListEvent<TKyrVexGraphics&, const QRectF&, int, int, int, Kind, bool&, bool&> OnBeforeDrawGroup;
    TKyrVexGanttListEvent<TKyrVexGraphics&, const QRectF&, int, int, int, Kind> OnAfterDrawGroup;
    TKyrVexGanttListEvent<TKyrVexGraphics&, const QRectF&, int, Kind, QString&, bool&> OnBeforeDrawGroupText;
    TKyrVexGanttListEvent<TKyrVexGraphics&, const QRectF&, int, Kind, const QString&> OnAfterDrawGroupText;
    // Empty spaces of the bands beside the columns: rectangle, space, allow, default draw.
    TKyrVexGanttListEvent<TKyrVexGraphics&, const QRectF&, TKyrVexGanttListColumnEmptySpace, bool&, bool&> OnBeforeDrawColumnEmptySpace;
    TKyrVexGanttListEvent<TKyrVexGraphics&, const QRectF&, TKyrVexGanttListColumnEmptySpace> OnAfterDrawColumnEmptySpace;
    TKyrVexGanttListEvent<TKyrVexGraphics&, const QRectF&, TKyrVexGanttListGroupEmptySpace, bool&, bool&> OnBeforeDrawGroupEmptySpace;
    TKyrVexGanttListEvent<TKyrVexGraphics&, const QRectF&, TKyrVexGanttListGroupEmptySpace> OnAfterDrawGroupEmptySpace;

protected:
    void RefreshDisplay(TKyrVexGanttListRefresh refresh) override;
    // Lays one row out for the cache and answers its height.
    virtual double LayoutRow(VirtualNode& node, TKyrVexGanttListCacheItem& item);
    void UpdateControlAfterResize() override;
    void VirtualNodesRemoving(std::span<const std::unique_ptr<VirtualNode>> nodes) override;
    void HandleMouseWheel(TKyrVexShiftState shift, int wheelDelta, bool& handled) override;
    void Draw(TKyrVexGraphics& g, const QRectF& rect) override;

    // Screen scale for glyphs and check boxes (the surface itself paints unscaled).
    bool IsScaledScreen() const { return devicePixelRatioF() > 1; }
    double CheckStartSize() const;

private:
    template <typename Event, typename... Args> void Raise(const Event& event, Args&&... args)
    {
        if (event)
            event(*this, std::forward<Args>(args)...);
    }

    // --- layout (ganttlist.cpp)
    void LoadColumnGrid();
    TKyrVexGanttListBands ComputeBands(bool horizontalShown, bool verticalShown) const;
    // Decides the bars, stretches the columns and sets the ranges.
    void UpdateScrollBars();
    void UpdateVisibleCells();
    void UpdateNodeCache();
    void UpdateHeaderCaches();
    void UpdateDisplayLists();
    // Rows and header cells for the current positions, then a repaint.
    void UpdateAfterScroll();
    void OnBarMoved(QScrollBar* bar, int value);
    void AppearanceChanged();

    // --- row layout (ganttlistlayout.cpp)
    void LayoutCells(VirtualNode& node, TKyrVexGanttListCacheItem& item, double height, int first, int last);
    // The height the laid-out cells need (variable height mode).
    double MeasureRow(VirtualNode& node, const TKyrVexGanttListCacheItem& item, int first);
    double TitleHeightOf(VirtualNode& node, int first, int last);
    const TKyrVexGraphicsFont& CellFont(int column, bool extended) const;
    TKyrVexGraphicsTextAlign ColumnHorizontalAlign(int column) const;
    TKyrVexGraphicsTextAlign ColumnVerticalAlign(int column) const;
    bool ColumnWordWrapping(int column) const;
    TKyrVexGraphicsTextTrimming ColumnTrimming(int column) const;
    TKyrVexGraphicsPicture CellIcon(VirtualNode& node, int column);
    TKyrVexGraphics& MeasureCanvas() const;

    // --- drawing (ganttlistdraw.cpp)
    void DrawEmptySpaces(TKyrVexGraphics& g);
    void DrawColumnBackgrounds(TKyrVexGraphics& g);
    void DrawRow(TKyrVexGraphics& g, const TKyrVexGanttListCacheItem& item);
    void DrawRowBackground(TKyrVexGraphics& g, const TKyrVexGanttListCacheItem& item, VirtualNode& node, bool enabled,
                           bool selected, bool extended);
    void DrawCell(TKyrVexGraphics& g, const TKyrVexGanttListCacheItem& item, VirtualNode& node, int column,
                  const TKyrVexGanttListCacheItem::CellRects& cell, bool enabled, bool selected, bool extended);
    void DrawTreeLines(TKyrVexGraphics& g, const TKyrVexGanttListCacheItem& item, VirtualNode& node, const QRectF& expandRect);
    void DrawExpandGlyph(TKyrVexGraphics& g, VirtualNode& node, int column, const QRectF& expandRect);
    void DrawHeaderCell(TKyrVexGraphics& g, const TKyrVexGanttListCacheItem& item);
    void DrawSortIndicator(TKyrVexGraphics& g, const QRectF& rect, int column);
    void DrawGroupCell(TKyrVexGraphics& g, const TKyrVexGanttListCacheItem& item);
    void DrawSeparators(TKyrVexGraphics& g);
    bool IsSelected(const VirtualNode& node) const;
    bool IsLastSibling(const VirtualNode& node) const;

    TKyrVexGanttListColumnsAppearance FColumnsAppearance;
    TKyrVexGanttListGroupsAppearance FGroupsAppearance;
    TKyrVexGanttListNodesAppearance FNodesAppearance;
    std::unique_ptr<TKyrVexGraphicsStroke> FColumnStroke;
    TKyrVexScrollBarPair FScrollBars;
    TKyrVexGanttListColumnGrid FGrid;
    TKyrVexGanttListBands FBands;
    TKyrVexGanttListNodeCache FNodeCache;
    // Header and group cells per band kind (index = kind), and those on screen.
    std::array<std::vector<std::unique_ptr<TKyrVexGanttListCacheItem>>, 5> FHeaderCells;
    std::array<std::vector<TKyrVexGanttListCacheItem*>, 5> FHeaderDisplay;
    mutable std::unique_ptr<TKyrVexGraphics> FMeasureCanvas;

    int FStartCol = -1, FStopCol = -1, FStartRow = -1, FStopRow = -1;
    double FStartX = 0, FStopX = 0, FStartY = 0, FStopY = 0, FStartOffset = 0;
    bool FHorizontalScrollBarVisible = true;
    bool FVerticalScrollBarVisible = true;
    bool FStretchScrollBars = true;
    TKyrVexGanttListScrollMode FScrollMode = TKyrVexGanttListScrollMode::smPixelScrolling;
    TKyrVexGanttListScrollUpdate FScrollUpdate = TKyrVexGanttListScrollUpdate::suContinuous;
    bool FBlockScrollingUpdate = false;
    double FSaveHScrollPos = 0;
    double FSaveVScrollPos = 0;
    int FWheelRemainder = 0;
    double FMouseWheelDelta = 1;
    bool FCompactMode = false;
    int FSortColumn = -1;
    VirtualNode* FEditedNode = nullptr;
    int FEditedColumn = -1;
};
