#pragma once
// Cache items: the rectangles of the rows that intersect the viewport (and of the
// header and group cells), computed once per layout; and the node cache that
// builds them from the visible rows and places them on the control for drawing
// and hit-testing (the display list). Scrolling only re-places the items.

#include "list/ganttlistnodestructure.h"
#include "list/ganttlisttypes.h"

#include <QPointF>
#include <QRectF>
#include <functional>
#include <memory>
#include <vector>

class TKyrVexGanttListCacheItem {
public:
    static std::unique_ptr<TKyrVexGanttListCacheItem> CreateNode(const QRectF& rect, TKyrVexGanttListVirtualNode* node);
    static std::unique_ptr<TKyrVexGanttListCacheItem> CreateColumnTop(const QRectF& rect, int column);
    static std::unique_ptr<TKyrVexGanttListCacheItem> CreateColumnBottom(const QRectF& rect, int column);
    static std::unique_ptr<TKyrVexGanttListCacheItem> CreateGroupTop(const QRectF& rect, int group, int startColumn, int endColumn);
    static std::unique_ptr<TKyrVexGanttListCacheItem> CreateGroupBottom(const QRectF& rect, int group, int startColumn, int endColumn);
    ~TKyrVexGanttListCacheItem();
    TKyrVexGanttListCacheItem(const TKyrVexGanttListCacheItem&) = delete;
    TKyrVexGanttListCacheItem& operator=(const TKyrVexGanttListCacheItem&) = delete;

    // The sub-rectangles of one cell of a row, in list coordinates (layout of the row drawing).
    struct CellRects {
        QRectF Text, Title, Bitmap, Expand, Check, Extra, TitleExtra;
    };

    QRectF Rect;     // list coordinates, before scrolling
    QRectF DrawRect; // on the control, after scrolling
    TKyrVexGanttListCacheItemKind Kind = TKyrVexGanttListCacheItemKind::ikNode;
    TKyrVexGanttListVirtualNode* Node = nullptr; // node items; cleared when the node goes
    int Column = -1;
    int Group = -1;
    int StartColumn = -1;
    int EndColumn = -1;
    int Row = -1; // node items: the visible index of the row
    int Col = -1;
    // Node items only: one entry per displayed column from the first displayed one.
    std::vector<CellRects> Cells;
    double TitleHeight = 0;
    // Shift from list coordinates to the control, for the cells.
    QPointF DrawOffset;
    QRectF ToDrawRect(const QRectF& listRect) const { return listRect.translated(DrawOffset); }

private:
    TKyrVexGanttListCacheItem(TKyrVexGanttListCacheItemKind kind, const QRectF& rect) : Rect(rect), Kind(kind) {}
};

// Lays one row out: fills the item's cells for item.Rect and answers the height the
// row needs (its current height when rows are not measured).
using TKyrVexGanttListRowLayout = std::function<double(TKyrVexGanttListVirtualNode& node, TKyrVexGanttListCacheItem& item)>;

class TKyrVexGanttListNodeCache {
public:
    TKyrVexGanttListNodeCache() = default;
    TKyrVexGanttListNodeCache(const TKyrVexGanttListNodeCache&) = delete;
    TKyrVexGanttListNodeCache& operator=(const TKyrVexGanttListNodeCache&) = delete;

    // Lays out the rows that intersect a viewport of viewportHeight scrolled to
    // position; rows are rowWidth wide. Measured heights go back to the structure.
    void Update(TKyrVexGanttListNodeStructure& structure, double position, double viewportHeight, double rowWidth,
                const TKyrVexGanttListRowLayout& layout);
    void Clear();
    // Places the items in the content area at the integral scroll offsets and lists
    // those that intersect it.
    void UpdateDisplayList(const QRectF& contentArea, double horizontalPosition, double verticalPosition);

    const std::vector<std::unique_ptr<TKyrVexGanttListCacheItem>>& Items() const { return FItems; }
    const std::vector<TKyrVexGanttListCacheItem*>& DisplayList() const { return FDisplay; }
    // The first and last rows actually on screen, nil when none is.
    TKyrVexGanttListVirtualNode* FirstDisplayedVirtualNode() const;
    TKyrVexGanttListVirtualNode* LastDisplayedVirtualNode() const;

private:
    std::vector<std::unique_ptr<TKyrVexGanttListCacheItem>> FItems;
    std::vector<TKyrVexGanttListCacheItem*> FDisplay;
};
