#pragma once
// The interaction settings of the task list: how nodes are selected, which click
// or key opens the inline editor, whether header edges size columns, touch-style
// scrolling with its fling, and keyboard lookup. The list reads them on every
// input; only switching ColumnSizing on reaches back (it stops stretching all
// columns equally, so that a dragged width is kept).

#include <QFlags>
#include <functional>

enum TMultiSelectStyles { msControlSelect = 0x1, msShiftSelect = 0x2, msVisibleOnly = 0x4, msSiblingOnly = 0x8 };
Q_DECLARE_FLAGS(TMultiSelectStyle, TMultiSelectStyles)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMultiSelectStyle)

enum class TKyrVexGanttListMouseEditMode { tmemDoubleClick, tmemSingleClick, tmemSingleClickOnSelectedNode };
enum class TKyrVexGanttListClipboardMode { tcmNone, tcmTextOnly, tcmFull };
enum class TKyrVexGanttListDragDropMode { tdmNone, tdmMove, tdmCopy };

// Finding a node by typing the start of one of its texts.
class TKyrVexGanttListLookup {
public:
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled) { FEnabled = enabled; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool sensitive) { FCaseSensitive = sensitive; }
    // Typed characters accumulate (false: each replaces the text).
    bool Incremental() const { return FIncremental; }
    void SetIncremental(bool incremental) { FIncremental = incremental; }
    // -1: every column.
    int Column() const { return FColumn; }
    void SetColumn(int column) { FColumn = column; }
    bool RootNodesOnly() const { return FRootNodesOnly; }
    void SetRootNodesOnly(bool rootsOnly) { FRootNodesOnly = rootsOnly; }
    // Only nodes whose structure row lies between the first and last rows on screen.
    bool VisibleNodesOnly() const { return FVisibleNodesOnly; }
    void SetVisibleNodesOnly(bool visibleOnly) { FVisibleNodesOnly = visibleOnly; }
    // Opens the ancestors of a found node.
    bool AutoExpand() const { return FAutoExpand; }
    void SetAutoExpand(bool autoExpand) { FAutoExpand = autoExpand; }
    // Selects a found node and scrolls it into view.
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool autoSelect) { FAutoSelect = autoSelect; }

private:
    bool FEnabled = true;
    bool FCaseSensitive = false;
    bool FIncremental = true;
    int FColumn = -1;
    bool FRootNodesOnly = false;
    bool FVisibleNodesOnly = false;
    bool FAutoExpand = false;
    bool FAutoSelect = true;
};

class TKyrVexGanttListInteraction {
public:
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool multiSelect) { FMultiSelect = multiSelect; }
    TMultiSelectStyle MultiSelectStyle() const { return FMultiSelectStyle; }
    void SetMultiSelectStyle(TMultiSelectStyle style) { FMultiSelectStyle = style; }
    // Keyboard moves of the focus also move the selection.
    bool SelectionFollowsFocus() const { return FSelectionFollowsFocus; }
    void SetSelectionFollowsFocus(bool follows) { FSelectionFollowsFocus = follows; }
    bool ExtendedSelectable() const { return FExtendedSelectable; }
    void SetExtendedSelectable(bool selectable) { FExtendedSelectable = selectable; }
    bool ExtendedEditable() const { return FExtendedEditable; }
    void SetExtendedEditable(bool editable) { FExtendedEditable = editable; }
    TKyrVexGanttListMouseEditMode MouseEditMode() const { return FMouseEditMode; }
    void SetMouseEditMode(TKyrVexGanttListMouseEditMode mode) { FMouseEditMode = mode; }
    // Enter or F2 opens the inline editor.
    bool KeyboardEdit() const { return FKeyboardEdit; }
    void SetKeyboardEdit(bool keyboardEdit) { FKeyboardEdit = keyboardEdit; }
    // No editing, and check boxes do not react to clicks.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }
    bool ExpandCollapseOnDblClick() const { return FExpandCollapseOnDblClick; }
    void SetExpandCollapseOnDblClick(bool toggle) { FExpandCollapseOnDblClick = toggle; }
    // Header edges can be dragged; switching it on stops stretching all columns equally.
    bool ColumnSizing() const { return FColumnSizing; }
    void SetColumnSizing(bool sizing);
    bool ColumnAutoSizeOnDblClick() const { return FColumnAutoSizeOnDblClick; }
    void SetColumnAutoSizeOnDblClick(bool autoSize) { FColumnAutoSizeOnDblClick = autoSize; }
    TKyrVexGanttListClipboardMode ClipboardMode() const { return FClipboardMode; }
    void SetClipboardMode(TKyrVexGanttListClipboardMode mode) { FClipboardMode = mode; }
    bool Reorder() const { return FReorder; }
    void SetReorder(bool reorder) { FReorder = reorder; }
    TKyrVexGanttListDragDropMode DragDropMode() const { return FDragDropMode; }
    void SetDragDropMode(TKyrVexGanttListDragDropMode mode) { FDragDropMode = mode; }
    // Dragging on rows scrolls, and a quick drag flings.
    bool TouchScrolling() const { return FTouchScrolling; }
    void SetTouchScrolling(bool touch) { FTouchScrolling = touch; }
    // Rows per wheel notch.
    float MouseWheelDelta() const { return FMouseWheelDelta; }
    void SetMouseWheelDelta(float delta) { FMouseWheelDelta = delta; }
    // Damping of the fling; 0 or less switches the animation off.
    float AnimationFactor() const { return FAnimationFactor; }
    void SetAnimationFactor(float factor) { FAnimationFactor = factor; }
    // Stored only: the list never opens an anchor itself (OnNodeAnchorClick does).
    bool AutoOpenURL() const { return FAutoOpenURL; }
    void SetAutoOpenURL(bool open) { FAutoOpenURL = open; }
    // The pointer becomes a hand over anchors.
    bool URLDetectionOnMouseMove() const { return FURLDetectionOnMouseMove; }
    void SetURLDetectionOnMouseMove(bool detect) { FURLDetectionOnMouseMove = detect; }
    TKyrVexGanttListLookup& Lookup() { return FLookup; }
    const TKyrVexGanttListLookup& Lookup() const { return FLookup; }

    // Set by the list: told when ColumnSizing is switched on.
    std::function<void()> OnColumnSizingOn;

private:
    bool FMultiSelect = false;
    TMultiSelectStyle FMultiSelectStyle = TMultiSelectStyle(msControlSelect | msShiftSelect);
    bool FSelectionFollowsFocus = true;
    bool FExtendedSelectable = false;
    bool FExtendedEditable = false;
    TKyrVexGanttListMouseEditMode FMouseEditMode = TKyrVexGanttListMouseEditMode::tmemSingleClickOnSelectedNode;
    bool FKeyboardEdit = true;
    bool FReadOnly = false;
    bool FExpandCollapseOnDblClick = true;
    bool FColumnSizing = false;
    bool FColumnAutoSizeOnDblClick = false;
    TKyrVexGanttListClipboardMode FClipboardMode = TKyrVexGanttListClipboardMode::tcmNone;
    bool FReorder = false;
    TKyrVexGanttListDragDropMode FDragDropMode = TKyrVexGanttListDragDropMode::tdmNone;
    bool FTouchScrolling = true;
    float FMouseWheelDelta = 1;
    float FAnimationFactor = 2.5f;
    bool FAutoOpenURL = true;
    bool FURLDetectionOnMouseMove = true;
    TKyrVexGanttListLookup FLookup;
};
