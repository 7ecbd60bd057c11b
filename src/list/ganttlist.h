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
//
// Interaction: hit tests read only the rectangles of the rows on screen. A press
// records what it hit; the release decides: a header edge sizes its column, an
// expand glyph or check box toggles with events, a drag on rows scrolls (and a
// quick one flings), anything else is a click that runs the selection rule.
// Keys move the focus (and with it the selection) over selectable nodes, open and
// close nodes, and typed characters look a node up. Every user step raises its
// before- and after-events; selection set by code raises none. Handlers may change
// the list: a gesture stops as soon as the node structure changed under it.
//
// Sorting, filtering, editing: a header click sorts the node collections by the
// column and rebuilds the structure once; the filter button opens a drop-down of the
// column's values, whose choice becomes a filter condition. One cell at a time is
// edited by an inline editor made by a factory; its keys and its loss of focus reach
// the list through an event filter, and it follows its row while the list scrolls.

#include "list/ganttlistappearance.h"
#include "list/ganttlistclipboardformat.h"
#include "list/ganttlistnodecache.h"
#include "list/ganttlistcolumngrid.h"
#include "list/ganttlistdata.h"
#include "list/ganttlistfling.h"
#include "list/ganttlistinplaceeditor.h"
#include "list/ganttlistinteraction.h"
#include "graphics/scrollbarpair.h"

#include "graphics/customcontrol.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class TKyrVexCustomGanttList;
class TKyrVexGanttListFilterDropDown;
class QDrag;
class QListWidget;

enum class TKyrVexGanttListScrollMode { smPixelScrolling, smNodeScrolling };
enum class TKyrVexGanttListScrollUpdate { suContinuous, suOnce };
enum class TKyrVexGanttListColumnEmptySpace { tcesTopLeft, tcesTopRight, tcesBottomLeft, tcesBottomRight };
enum class TKyrVexGanttListGroupEmptySpace { tgesTopLeft, tgesTopRight, tgesBottomLeft, tgesBottomRight };

// Every list event gets the list first; var parameters are references.
template <typename... Args> using TKyrVexGanttListEvent = std::function<void(TKyrVexCustomGanttList& sender, Args...)>;

// A check box under the pointer: nil and -1 when none.
struct TKyrVexGanttListNodeCheck {
    TKyrVexGanttListVirtualNode* ANode = nullptr;
    int AColumn = -1;
};

// An HTML anchor under the pointer: empty and -1 when none.
struct TKyrVexGanttListNodeAnchor {
    QString AAnchor;
    int AColumn = -1;
};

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

    // ------------------------------------------------------------ clipboard (ganttlistclipboard.cpp)
    // The selected nodes with their subtrees as clipboard text, each node once, in row
    // order; nothing selected leaves the clipboard alone. OnCustomCopyToClipboard replaces it.
    void CopyToClipboard(bool textOnly);
    // Copies, then removes exactly the selected nodes with their subtrees.
    void CutToClipboard(bool textOnly);
    // The clipboard's nodes become the last children of the focused node (roots without
    // one), which is expanded; selection and focus stay. Text without the marker does nothing.
    void PasteFromClipboard();
    // The clipboard's nodes, the first line's node as a root, read into CopyNodes
    // (replacing them); without list text CopyNodes stay as they are.
    TKyrVexGanttListNodes& GetNodesFromClipboard();
    TKyrVexGanttListNodes& CopyNodes() { return FCopyNodes; }
    // What the last paste or read refused or skipped.
    const TKyrVexGanttListClipboardReading& ClipboardReading() const { return FClipboardReading; }

    // ------------------------------------------------------------ reorder, drag and drop (ganttlistdragdrop.cpp)
    // The node a press picked up; nil when none, or when the structure changed since.
    VirtualNode* DragNode() const;
    bool DragModeStarted() const { return FDragModeStarted; }
    bool ReorderMode() const { return FReorderMode; }
    // The platform's drag over and drop as plain steps (a foreign source is refused):
    // whether a drop from source at point (control coordinates) is taken, kept as FAccepted.
    bool DragOverFrom(QObject* source, QPointF point);
    void DropFrom(QObject* source, QPointF point);

    // ------------------------------------------------------------ interaction
    TKyrVexGanttListInteraction& Interaction() { return FInteraction; }
    const TKyrVexGanttListInteraction& Interaction() const { return FInteraction; }
    // Milliseconds for the fling (a monotonic clock unless a test injects one).
    void SetTickSource(TKyrVexGanttListTickSource source);

    // ------------------------------------------------------------ selection and focus (no events)
    // Empties the selection, selects node when selectable and focuses it.
    void SelectVirtualNode(VirtualNode* node);
    void SelectNode(TKyrVexGanttListNode* node);
    // The same for the node at a structure row; a row outside the structure only empties the selection.
    void SelectVirtualNodeByRow(int structRow);
    // Empties the selection and selects the selectable nodes given; the focus stays.
    void SelectVirtualNodes(const std::vector<VirtualNode*>& nodes);
    void SelectNodes(const std::vector<TKyrVexGanttListNode*>& nodes);
    // Every selectable node that has a row, in row order.
    void SelectAllVirtualNodes();
    void SelectAllNodes() { SelectAllVirtualNodes(); }
    void UnSelectVirtualNode(VirtualNode* node);
    void UnSelectNode(TKyrVexGanttListNode* node);
    void UnSelectAllVirtualNodes();
    void UnSelectAllNodes() { UnSelectAllVirtualNodes(); }
    bool IsVirtualNodeSelected(const VirtualNode* node) const { return Selection().Contains(node); }
    // Enabled, not extended (unless ExtendedSelectable), and with a row.
    bool IsVirtualNodeSelectable(VirtualNode& node);
    int SelectedVirtualNodeCount() const { return Selection().Count(); }
    int SelectedNodeCount() const { return Selection().Count(); }
    // Position i of the selection (selection order); nil outside it.
    VirtualNode* GetSelVirtualNode(int i) const { return Selection().At(i); }
    TKyrVexGanttListNode* GetSelNode(int i) const;
    std::vector<TKyrVexGanttListNode*> SelectedNodes() const;
    // The first selected; setting it focuses the node, then selects it like SelectVirtualNode.
    VirtualNode* SelectedVirtualNode() const { return Selection().First(); }
    void SetSelectedVirtualNode(VirtualNode* node);
    TKyrVexGanttListNode* SelectedNode() const { return GetSelNode(0); }
    void SetSelectedNode(TKyrVexGanttListNode* node);
    TKyrVexGanttListNode* FocusedNode() const;
    void SetFocusedNode(TKyrVexGanttListNode* node);
    // Removes every selected node with its subtree.
    void RemoveSelectedVirtualNodes();
    void RemoveSelectedNodes() { RemoveSelectedVirtualNodes(); }
    // Walks structure rows forward from behind start (from the first root without one),
    // or backward from before start (from the last node), to the first selectable node.
    VirtualNode* GetNextSelectableVirtualNode(const VirtualNode* start);
    VirtualNode* GetPreviousSelectableVirtualNode(const VirtualNode* start);
    // The first node in structure order with a cell text (HTML removed) starting with
    // text; auto-select selects and focuses it through the user's events and scrolls to it.
    VirtualNode* LookupNode(const QString& text, bool rootNodesOnly, int column, bool caseSensitive, bool autoSelect,
                            bool autoExpand);
    const QString& LookupString() const { return FLookupString; }

    // ------------------------------------------------------------ hit tests (control coordinates)
    // The node of the row on screen under the point, nil when none.
    VirtualNode* XYToNode(float x, float y) const;
    bool XYToNodeExpand(VirtualNode& node, float x, float y);
    TKyrVexGanttListNodeCheck XYToNodeCheck(VirtualNode& node, float x, float y);
    // The column of the text rectangle under the point, -1 when none.
    int XYToNodeTextColumn(const VirtualNode& node, float x, float y) const;
    TKyrVexGanttListNodeAnchor XYToNodeAnchor(VirtualNode& node, float x, float y);
    TKyrVexGanttListNodeAnchor XYToNodeTitleAnchor(VirtualNode& node, float x, float y);
    bool XYToNodeExtra(const VirtualNode& node, float x, float y) const;
    bool XYToNodeTitleExtra(const VirtualNode& node, float x, float y) const;
    // Over the rows and headers (withRows) or over the top header band only.
    int XYToColumn(float x, float y, bool withRows) const;
    // The column whose right edge is within 4 pixels of x in the top header band.
    int XYToColumnSize(float x, float y) const;
    int XYToColumnFilter(float x, float y) const;
    int XYToColumnExpand(float x, float y) const;
    TKyrVexGanttListNodeAnchor XYToColumnAnchor(float x, float y);

    // ------------------------------------------------------------ sorting and filtering (ganttlistsort.cpp, ganttlistfilterdropdown.cpp)
    // Within one update: no sort column, no column sorted; the order of the nodes stays.
    void ClearSorting();
    // A click on a column's header: the sort indicator, then the column's sort.
    void SortByHeader(int column);
    // Opens the drop-down of a column's values below its filter button.
    void ShowFilterDropDown(int column);
    // The drop-down, made at its first opening (nil before).
    TKyrVexGanttListFilterDropDown* FilterDropDown() const { return FFilterDropDown.get(); }

    // ------------------------------------------------------------ inline editing (ganttlisteditor.cpp)
    // Opens the editor of a cell (nothing for a column that is not editable).
    virtual void EditVirtualNode(VirtualNode& node, int column);
    void EditNode(TKyrVexGanttListNode* node, int column);
    // Close with or without storing the text, when an editor is open.
    void StopEditing();
    void CancelEditing();
    bool IsEditing() const { return FInplaceEditorActive; }
    TKyrVexGanttListInplaceEditor* GetInplaceEditor() const { return FInplaceWidget ? FInplaceEditor : nullptr; }
    VirtualNode* UpdateNode() const { return FUpdateNode; }
    int UpdateNodeColumn() const { return FUpdateNodeColumn; }
    // A column with an editor type or a custom editor; -1 when there is none.
    bool IsColumnEditable(int column) const;
    int FirstEditableColumn() const;
    int LastEditableColumn() const;
    int NextEditableColumn(int column) const;
    int PreviousEditableColumn(int column) const;

    // ------------------------------------------------------------ events
    TKyrVexGanttListEvent<float> OnVScroll;
    TKyrVexGanttListEvent<float> OnHScroll;
    TKyrVexGanttListEvent<int, double, double&, bool&> OnBeforeSizeColumn; // column, old, new, allow
    TKyrVexGanttListEvent<int, double> OnAfterSizeColumn;

    // User interaction; allow parameters start true.
    TKyrVexGanttListEvent<VirtualNode&, bool&> OnBeforeSelectNode, OnBeforeUnSelectNode;
    TKyrVexGanttListEvent<VirtualNode&> OnAfterSelectNode, OnAfterUnSelectNode;
    TKyrVexGanttListEvent<bool&> OnBeforeSelectAllNodes;
    TKyrVexGanttListEvent<> OnAfterSelectAllNodes;
    TKyrVexGanttListEvent<VirtualNode&> OnNodeClick, OnNodeDblClick, OnFocusedNodeChanged;
    TKyrVexGanttListEvent<VirtualNode&, int> OnNodeValueClick; // column under the pointer (-1 by key)
    TKyrVexGanttListEvent<VirtualNode&> OnNodeMouseEnter, OnNodeMouseLeave;
    TKyrVexGanttListEvent<VirtualNode&, int, const QString&> OnNodeAnchorClick, OnNodeTitleAnchorClick; // column, anchor
    TKyrVexGanttListEvent<int, const QString&> OnColumnAnchorClick;

    // Sorting and the filter drop-down.
    TKyrVexGanttListEvent<int, TKyrVexGanttListNodesSortMode, bool&> OnBeforeSortNodes; // column, mode, allow
    TKyrVexGanttListEvent<int, TKyrVexGanttListNodesSortMode> OnAfterSortNodes, OnCustomColumnSort;
    TKyrVexGanttListEvent<int, QStringList&> OnNeedFilterDropDownData;
    TKyrVexGanttListEvent<int, QListWidget&> OnCustomizeFilterListBox;
    // Column, condition, and whether it is a value to equal rather than an expression.
    TKyrVexGanttListEvent<int, QString&, bool&> OnFilterSelect;

    // Inline editing; allow and can-close/can-update flags start true.
    TKyrVexGanttListEvent<VirtualNode&, int, bool&> OnBeforeOpenInplaceEditor;
    TKyrVexGanttListEvent<VirtualNode&, int, TKyrVexGanttListInplaceEditorClass&> OnGetInplaceEditor;
    TKyrVexGanttListEvent<VirtualNode&, int, TKyrVexGanttListInplaceEditor&, QRect&> OnGetInplaceEditorRect;
    TKyrVexGanttListEvent<VirtualNode&, int, TKyrVexGanttListInplaceEditor&> OnCustomizeInplaceEditor;
    TKyrVexGanttListEvent<VirtualNode&, int, TKyrVexGanttListInplaceEditor&, const QRect&> OnAfterOpenInplaceEditor;
    TKyrVexGanttListEvent<VirtualNode&, int, TKyrVexGanttListInplaceEditor&, bool, bool&> OnCloseInplaceEditor; // cancelled, can close
    TKyrVexGanttListEvent<VirtualNode&, int, QString&, bool&> OnBeforeUpdateNode; // text, can update
    TKyrVexGanttListEvent<VirtualNode&, int> OnAfterUpdateNode;
    TKyrVexGanttListEvent<VirtualNode&> OnNodeChanged;
    TKyrVexGanttListEvent<VirtualNode&, bool&> OnBeforeExpandNode, OnBeforeCollapseNode;
    TKyrVexGanttListEvent<VirtualNode&> OnAfterExpandNode, OnAfterCollapseNode;
    TKyrVexGanttListEvent<VirtualNode&, int, bool&> OnBeforeCheckNode, OnBeforeUnCheckNode; // column, allow
    TKyrVexGanttListEvent<VirtualNode&, int> OnAfterCheckNode, OnAfterUnCheckNode;
    // Replaces LookupNode for typed characters.
    TKyrVexGanttListEvent<const QString&> OnCustomLookup;

    // Clipboard, reorder, drag and drop; allow starts true. The node parameters are
    // read after the move, so they are the nodes' entries as they are now.
    TKyrVexGanttListEvent<bool&> OnBeforeCopyToClipboard, OnBeforeCutToClipboard, OnBeforePasteFromClipboard;
    TKyrVexGanttListEvent<> OnAfterCopyToClipboard, OnAfterCutToClipboard, OnAfterPasteFromClipboard;
    TKyrVexGanttListEvent<> OnCustomCopyToClipboard, OnCustomCutToClipboard, OnCustomPasteFromClipboard;
    TKyrVexGanttListEvent<VirtualNode*, VirtualNode*, bool&> OnBeforeReorderNode, OnBeforeDropNode; // from, to (nil: empty space)
    TKyrVexGanttListEvent<VirtualNode*, VirtualNode*> OnAfterReorderNode, OnAfterDropNode, OnCustomReorder;
    TKyrVexGanttListEvent<QObject*, bool&, QPointF> OnCustomDragOver; // source, accept, point
    TKyrVexGanttListEvent<QObject*, QPointF> OnCustomDragDrop;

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
    // The rows remembered under the pointer, pressed, dragged or edited go with the nodes.
    void VirtualNodesClearing() override;
    void ForgetRowPointers();
    void HandleMouseWheel(TKyrVexShiftState shift, int wheelDelta, bool& handled) override;
    void Draw(TKyrVexGraphics& g, const QRectF& rect) override;

    // Input (ganttlistmouse.cpp, ganttlistkeys.cpp).
    void HandleMouseDown(TKyrVexMouseButton button, TKyrVexShiftState shift, float x, float y) override;
    void HandleMouseMove(TKyrVexShiftState shift, float x, float y) override;
    void HandleMouseUp(TKyrVexMouseButton button, TKyrVexShiftState shift, float x, float y) override;
    void HandleDblClick(float x, float y) override;
    void HandleMouseLeave() override;
    void HandleKeyDown(quint16& key, TKyrVexShiftState shift) override;
    void HandleKeyPress(QChar& key) override;
    void HandleKeyUp(quint16& key, TKyrVexShiftState shift) override;
    // Keeps the modifiers of the key for the hooks (pad keys, Ctrl or Alt with a character).
    void keyPressEvent(QKeyEvent* event) override;
    // A held key repeats its press, never its release: editors must not open once per repeat.
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // One tick of the fling: the steps of the milliseconds since the last tick.
    void AnimationTick();
    const QTimer& AnimateTimer() const { return FAnimateTimer; }
    const TKyrVexGanttListFling& Fling() const { return FFling; }

    // Screen scale for glyphs and check boxes (the surface itself paints unscaled).
    bool IsScaledScreen() const { return devicePixelRatioF() > 1; }
    double CheckStartSize() const;

    // Drag and drop (ganttlistdragdrop.cpp).
    void HandleDragOver(QObject* source, QPointF point, bool& accept) override;
    void HandleDragDrop(QObject* source, QPointF point) override;
    // Runs the platform's drag (blocking until the drop); a test may stand in for the platform.
    virtual Qt::DropAction ExecDrag(QDrag& drag);
    // One auto-scroll step of a reorder held beyond the content's top or bottom.
    void DragTimerTick();
    const QTimer& DragTimer() const { return FDragTimer; }
    const QLabel* DragImage() const { return FDragBitmap.get(); }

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
    struct TextStyle {
        TKyrVexGraphicsTextAlign Horizontal;
        TKyrVexGraphicsTextAlign Vertical;
        bool Wrap;
        TKyrVexGraphicsTextTrimming Trimming;
    };
    // The alignment, wrapping and trimming of a text as drawn, after their events.
    TextStyle NodeTextStyleOf(VirtualNode& node, int column);
    TextStyle NodeTitleStyleOf(VirtualNode& node, int column);
    // The style after the four events that may change it (one per property).
    template <typename TrimmingEvent, typename WrappingEvent, typename AlignEvent>
    TextStyle OfferedNodeStyle(TextStyle style, VirtualNode& node, int column, const TrimmingEvent& trimming, const WrappingEvent& wrapping,
                               const AlignEvent& horizontal, const AlignEvent& vertical);
    TextStyle HeaderTextStyleOf(int column, Kind kind);
    const TKyrVexGraphicsFont& HeaderFont(int column, Kind kind) const;
    const TKyrVexGraphicsFont& TitleFont(int column, bool extended) const;
    float HeaderTextAngle(Kind kind) const;
    // The buttons at the right end of a header cell (empty when absent) and the width they take.
    struct HeaderButtons {
        QRectF Filter, Expand, Sort;
        double Reserved = 0;
    };
    HeaderButtons HeaderButtonsOf(const QRectF& cell, int column) const;
    static QRectF HeaderTextRect(const QRectF& cell, const HeaderButtons& buttons);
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

    // --- hit tests (ganttlisthittest.cpp)
    // The cell rectangles of a displayed column of a row on screen, nil when not displayed.
    const TKyrVexGanttListCacheItem::CellRects* DisplayedCell(const VirtualNode& node, int column) const;
    // Which cell part holds the point: the first displayed column whose rectangle does.
    template <typename Part> int CellColumnAt(const VirtualNode& node, float x, float y, Part part) const;
    // The header column whose button (filter or expand) holds the point, -1 when none.
    int HeaderButtonColumnAt(float x, float y, QRectF HeaderButtons::*button) const;
    QString TextAnchorAt(VirtualNode& node, int column, const QRectF& rect, const QString& text, bool title, float x, float y);

    // --- selection (ganttlistselect.cpp)
    // The selection rule: with events, keep the rest of the selection or not, and the click events.
    void ApplySelectionRule(VirtualNode* node, bool events, int column, bool keep, bool clickEvents);
    // The rule over the structure rows from fromRow (or the one after it) to toRow.
    void SelectRowRange(int fromRow, int toRow, bool skipFrom, int column, bool keep, bool clickEvents);
    // Selects or deselects between the before- and after-event; false when nothing changed.
    bool SetSelectedWithEvents(VirtualNode& node, bool select, bool events);
    // A node a range or key may take: enabled and not an extended one that may not be selected.
    bool IsRangeSelectable(VirtualNode& node);
    void FocusWithEvent(VirtualNode& node);
    // Expand, collapse and check by the user, between their events.
    void ToggleWithEvents(VirtualNode& node);
    void SetExpandedWithEvents(VirtualNode& node, bool expand, bool recurse);
    void ToggleCheckWithEvents(VirtualNode& node, int column);
    bool StructureChangedSince(int generation) const { return Structure().Generation() != generation; }

    // --- mouse (ganttlistmouse.cpp)
    void RecordPressHits(float x, float y);
    void ClearPressRecords();
    void SizeColumnTo(float x);
    void Hover(float x, float y);
    void TouchScroll(float x, float y);
    void ReleaseOnNode(TKyrVexShiftState shift, float x, float y);
    void StartFling(float x, float y);
    void StopFling();
    void ClickNode(TKyrVexShiftState shift, float x, float y);
    // The column an editor opens on, by click or key, when the node may be edited.
    bool MayEdit(VirtualNode& node);
    qint64 Tick() const { return FTickSource(); }
    // Node scrolling moves a tenth of a drag.
    double ScrollFactor() const;

    // --- keys (ganttlistkeys.cpp)
    // A page up or down from the focused node's structure row.
    VirtualNode* PageTarget(bool down);
    void MoveSelectionByKey(VirtualNode& target, bool up, bool down, TKyrVexShiftState shift);
    // A cell text as lookup compares it: drawing text without HTML.
    QString LookupText(VirtualNode& node, int column);

    // --- clipboard (ganttlistclipboard.cpp)
    // Ctrl+C, Ctrl+X and Ctrl+V with their events.
    void ClipboardKey(quint16 key);
    // The clipboard text of nodes with their subtrees, empty when nothing qualifies.
    QString NodesText(std::vector<VirtualNode*> tops, bool textOnly);
    // --- reorder, drag and drop (ganttlistdragdrop.cpp)
    // At a press on a selected node: picks it up for a reorder or a drag; true when a
    // platform drag ran (the press then records nothing else).
    bool StartDragOrReorder(TKyrVexShiftState shift, float x, float y);
    void MoveReorderImage(float y);
    // The end of a reorder at the release; false when none was under way (the press stays a click).
    bool FinishReorder(float x, float y);
    void ClearDragState();
    QPixmap RowPixmap(const TKyrVexGanttListCacheItem& item);

    // --- filter drop-down (ganttlistfilterdropdown.cpp)
    // The sorted distinct values of a column with "(All)" first.
    QStringList FilterValues(int column);
    // The timer fired after a choice: the new condition of the column.
    void FilterChosen(int column, const QString& value);

    // --- inline editing (ganttlisteditor.cpp)
    // Commits or cancels; the list takes the focus unless the editor lost it elsewhere.
    void CloseInplaceEditor(bool cancel, bool takeFocus);
    // The editor's rectangle over its cell, nothing when the row is not on screen.
    std::optional<QRect> InplaceEditorRect(VirtualNode& node, int column);
    // Keeps the editor over its row after a refresh, detached while the row is out of view.
    void PlaceInplaceEditor();
    // The keys and the focus loss of the editor, seen before the editor sees them.
    bool EditorEvent(QEvent& event);
    // After Tab or Shift+Tab closed the editor of a cell: the next or previous cell.
    void EditNextCell(VirtualNode& node, int column, bool backward);
    // Frees the editor with no events (its node is gone).
    void DropInplaceEditor();
    // The key release that belongs to a key that closed the editor (consumed once).
    bool SkipsKeyRelease(quint16 key);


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
    bool FCompactMode = false;
    int FSortColumn = -1;
    VirtualNode* FEditedNode = nullptr;
    int FEditedColumn = -1;

    // --- interaction state
    TKyrVexGanttListInteraction FInteraction;
    VirtualNode* FDownNode = nullptr; // kept after the release: the selection rule consults it
    int FDownColumn = -1;             // header column under the press
    int FDownColumnValue = -1;        // column under the press, rows included
    int FDownColumnFilter = -1;
    int FDownColumnExpand = -1;
    bool FDoNodeExpand = false;
    bool FDoNodeExtra = false;
    bool FDoNodeTitleExtra = false;
    TKyrVexGanttListNodeCheck FDoNodeCheck;
    TKyrVexGanttListNodeAnchor FDoNodeAnchor;
    TKyrVexGanttListNodeAnchor FDoNodeTitleAnchor;
    bool FIsMouseDown = false;
    bool FDblClicked = false;     // the next press belongs to a double click
    bool FScrolling = false;      // a drag scroll is under way
    bool FDoubleSelection = false; // the press is a plain click
    int FSizeColumn = -1;
    double FColumnSize = 0; // running width, unclamped
    double FSizeX = 0;
    double FDownX = 0, FDownY = 0; // the last point of a drag scroll
    double FMouseX = 0, FMouseY = 0; // the press point
    qint64 FTimeStart = 0, FTimeStop = 0;
    double FScrollVTo = 0, FScrollHTo = 0;
    VirtualNode* FPrevDSP = nullptr; // the row under the pointer at the last move
    QString FLookupString;
    Qt::KeyboardModifiers FKeyModifiers;
    TKyrVexGanttListFling FFling;
    // Reorder and drag and drop.
    VirtualNode* FDragNode = nullptr;
    int FDragGeneration = 0; // structure generation when the drag node was picked up
    bool FReorderMode = false;
    bool FReorderMoved = false; // the pointer left the press point: the release is no click
    bool FDragMode = false;
    bool FDragModeStarted = false;
    std::unique_ptr<QLabel> FDragBitmap;
    double FDragY = 0, FSaveDragY = 0;
    int FDragRow = -1;
    QTimer FDragTimer;
    bool FAccepted = false;
    TKyrVexGanttListNodes FCopyNodes{nullptr, nullptr};
    TKyrVexGanttListClipboardReading FClipboardReading;
    QTimer FAnimateTimer;
    QElapsedTimer FClock;
    TKyrVexGanttListTickSource FTickSource;

    // --- filter drop-down and inline editor state
    std::unique_ptr<TKyrVexGanttListFilterDropDown> FFilterDropDown;
    TKyrVexGanttListInplaceEditor* FInplaceEditor = nullptr; // valid while FInplaceWidget lives
    QPointer<QWidget> FInplaceWidget;
    std::unique_ptr<QObject> FEditorEventFilter;
    VirtualNode* FUpdateNode = nullptr;
    int FUpdateNodeColumn = -1;
    bool FInplaceEditorActive = false;
    bool FClosing = false;
    bool FDetachingEditor = false; // hiding the editor moves the focus: that is no commit
    int FSkipKeyRelease = 0;
};
