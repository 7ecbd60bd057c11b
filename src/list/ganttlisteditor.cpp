// Inline editing: which columns are editable, opening an editor over a cell, keeping
// it over its row, closing it with or without storing, and Tab from cell to cell.
// The editor's keys and its loss of focus come through an event filter, so that the
// list decides before the editor sees them; a closed editor is freed later by the
// event loop, never inside its own handler.
#include "list/ganttlist.h"
#include "list/ganttlistcombobox.h"
#include "list/ganttlistedit.h"
#include "list/ganttlistmemo.h"

#include "graphics/keys.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <cmath>

namespace {

// Hands the events of the editor widget to the list first.
class EditorEventFilter : public QObject {
public:
    explicit EditorEventFilter(std::function<bool(QEvent&)> handler) : FHandler(std::move(handler)) {}

protected:
    // The handler's result is returned as is, so true swallows the event before the editor widget
    // sees it; the watched object is ignored, so one filter can serve every editor the list opens.
    bool eventFilter(QObject*, QEvent* event) override { return FHandler(*event); }

private:
    // In this file the handler is a lambda that forwards to EditorEvent of the list that created
    // the filter.
    std::function<bool(QEvent&)> FHandler;
};

// tcetNone and any value not listed give an empty class, which EditVirtualNode replaces with the
// one-line editor.
TKyrVexGanttListInplaceEditorClass EditorClassOf(TKyrVexGanttListColumnEditorType type)
{
    using Type = TKyrVexGanttListColumnEditorType;
    switch (type) {
    case Type::tcetEdit:
        return KyrVexGanttListEditorClass<TKyrVexGanttListEdit>();
    case Type::tcetComboBox:
        return KyrVexGanttListEditorClass<TKyrVexGanttListComboBox>();
    case Type::tcetMemo:
        return KyrVexGanttListEditorClass<TKyrVexGanttListMemo>();
    case Type::tcetNone:
        break;
    }
    return {};
}

} // namespace

// ---------------------------------------------------------------- editable columns

bool TKyrVexCustomGanttList::IsColumnEditable(int column) const
{
    // A column index with no item is not editable; one with an item is editable if it has an
    // editor type other than tcetNone or a custom editor.
    const TKyrVexGanttListColumn* item = Columns().Items(column);
    return item && (item->EditorType() != TKyrVexGanttListColumnEditorType::tcetNone || item->CustomEditor());
}

int TKyrVexCustomGanttList::FirstEditableColumn() const
{
    // Starting from -1 makes NextEditableColumn scan from column 0.
    return NextEditableColumn(-1);
}

int TKyrVexCustomGanttList::LastEditableColumn() const
{
    // Starting from Count makes PreviousEditableColumn scan from the last column.
    return PreviousEditableColumn(Columns().Count());
}

int TKyrVexCustomGanttList::NextEditableColumn(int column) const
{
    // Any negative column scans from 0; -1 means nothing after it is editable. With columns 1 and
    // 3 editable: Next(1) is 3, and Next(3) is -1.
    for (int next = std::max(column + 1, 0); next < Columns().Count(); ++next)
        if (IsColumnEditable(next))
            return next;
    return -1;
}

int TKyrVexCustomGanttList::PreviousEditableColumn(int column) const
{
    // A column past the end is clamped, so the scan starts at the last column.
    for (int previous = std::min(column - 1, Columns().Count() - 1); previous >= 0; --previous)
        if (IsColumnEditable(previous))
            return previous;
    return -1;
}

// ---------------------------------------------------------------- opening

void TKyrVexCustomGanttList::EditNode(TKyrVexGanttListNode* node, int column)
{
    // A node without a virtual node cannot be edited and is ignored.
    if (node && node->VirtualNode)
        EditVirtualNode(*node->VirtualNode, column);
}

void TKyrVexCustomGanttList::EditVirtualNode(VirtualNode& node, int column)
{
    const TKyrVexGanttListColumn* item = Columns().Items(column);
    if (!item || !IsColumnEditable(column))
        return;
    // With a custom editor the class starts empty, so OnGetInplaceEditor may supply one; if it
    // stays empty, the one-line editor is used.
    TKyrVexGanttListInplaceEditorClass editorClass = item->CustomEditor() ? nullptr : EditorClassOf(item->EditorType());
    // Each handler raised below may rebuild the structure, leaving node dangling, so the
    // generation is compared after each one and the method gives up on any change.
    const int generation = Structure().Generation();
    bool allow = true;
    Raise(OnBeforeOpenInplaceEditor, node, column, allow);
    if (!allow || StructureChangedSince(generation))
        return;
    Raise(OnGetInplaceEditor, node, column, editorClass);
    if (StructureChangedSince(generation))
        return;
    // An open editor is committed first, so that no edit is lost.
    if (IsEditing())
        StopEditing();
    // Committing may have changed the structure, opened another editor from a handler, or hidden
    // the node's row.
    if (StructureChangedSince(generation) || IsEditing() || !node.HasVisibleRow())
        return;
    // A cell opened by code may be out of view; its rectangles are then stale.
    if (!InplaceEditorRect(node, column))
        ScrollToVirtualNode(node, false, TKyrVexGanttListNodeScrollPosition::tvnspTop, true);

    // The editor belongs to the list as its Qt parent; an empty class falls back to the one-line
    // editor.
    FInplaceEditor = editorClass ? editorClass(this) : new TKyrVexGanttListEdit(this);
    FInplaceWidget = &FInplaceEditor->Widget();
    // The filter is created once and installed on every later editor.
    if (!FEditorEventFilter)
        FEditorEventFilter = std::make_unique<EditorEventFilter>([this](QEvent& event) { return EditorEvent(event); });
    FInplaceWidget->installEventFilter(FEditorEventFilter.get());
    FUpdateNode = &node;
    FUpdateNodeColumn = column;
    // With the editor now set, this call also raises OnGetInplaceEditorRect and moves the widget
    // onto the cell.
    const std::optional<QRect> rect = InplaceEditorRect(node, column);
    if (!rect) {
        // Still no rectangle after scrolling: the editor is discarded unopened.
        DropInplaceEditor();
        return;
    }
    FInplaceWidget->show();
    // Items are only filled in for a combo box on a column whose own type is the combo box.
    if (auto* combo = dynamic_cast<TKyrVexGanttListComboBox*>(FInplaceEditor);
        combo && item->EditorType() == TKyrVexGanttListColumnEditorType::tcetComboBox)
        combo->SetItems(item->EditorItems());
    Raise(OnCustomizeInplaceEditor, node, column, *FInplaceEditor);
    // The widget pointer is empty if the handler closed the editor.
    if (StructureChangedSince(generation) || !FInplaceWidget)
        return;
    FInplaceEditor->SetText(GetVirtualNodeText(node, column, TKyrVexGanttListNodeTextMode::tntmEditing));
    // Only from here on do EditorEvent and PlaceInplaceEditor act on this editor, so focus moves
    // before this line commit nothing.
    FInplaceEditorActive = true;
    // An editor that takes no focus is left unfocused, but still gets its caret placed.
    if (FInplaceWidget->focusPolicy() != Qt::NoFocus)
        FInplaceWidget->setFocus(Qt::OtherFocusReason);
    FInplaceEditor->PlaceCaret();
    SetEditedCell(&node, column);
    Raise(OnAfterOpenInplaceEditor, node, column, *FInplaceEditor, *rect);
}

std::optional<QRect> TKyrVexCustomGanttList::InplaceEditorRect(VirtualNode& node, int column)
{
    // A cell that is not displayed, or a node with no cache, has no rectangle; EditVirtualNode
    // then scrolls to it.
    const TKyrVexGanttListCacheItem::CellRects* cell = DisplayedCell(node, column);
    if (!cell || !node.Cache)
        return std::nullopt;
    // The text area shrinks by two scaled pixels on each side and is cut to the content band.
    const double inset = ScalePaintValue(2.0);
    const QRectF text = node.Cache->ToDrawRect(cell->Text).adjusted(inset, inset, -inset, -inset).intersected(FBands.Content);
    if (text.isEmpty())
        return std::nullopt;
    const int left = static_cast<int>(std::floor(text.left()));
    const int top = static_cast<int>(std::floor(text.top()));
    // Left and top are floored; right and bottom are rounded and less 1, as QRect's corners are
    // inclusive: x from 10.4 to 110.6 gives left 10, right 110, width 101.
    QRect rect(QPoint(left, top), QPoint(static_cast<int>(std::nearbyint(text.right())) - 1,
                                         static_cast<int>(std::nearbyint(text.bottom())) - 1));
    // Without an editor this is only a test of whether the cell is shown.
    if (FInplaceEditor && FInplaceWidget) {
        Raise(OnGetInplaceEditorRect, node, column, *FInplaceEditor, rect);
        // The editor keeps its own height, centred in the rectangle.
        const int height = FInplaceEditor->OwnHeight();
        // The own height is centred: a rectangle 30 high and an editor 22 high puts the editor 4
        // pixels below the top.
        FInplaceWidget->setGeometry(height > 0 ? QRect(rect.left(), rect.top() + (rect.height() - height) / 2, rect.width(), height)
                                               : rect);
    }
    return rect;
}

void TKyrVexCustomGanttList::PlaceInplaceEditor()
{
    // Nothing moves during an update, while the list is being destroyed, or before the editor is
    // active.
    if (!FInplaceEditorActive || !FInplaceWidget || !FUpdateNode || IsUpdating() || IsDestroying())
        return;
    if (InplaceEditorRect(*FUpdateNode, FUpdateNodeColumn)) {
        // When its cell scrolls back into view the editor reappears, and takes the focus only if
        // the list holds it.
        if (FInplaceWidget->isHidden()) {
            FInplaceWidget->show();
            if (hasFocus())
                FInplaceWidget->setFocus(Qt::OtherFocusReason);
        }
    } else if (!FInplaceWidget->isHidden()) {
        // Hiding the focused editor moves the focus away: that is no commit.
        const QScopedValueRollback<bool> detaching(FDetachingEditor, true);
        FInplaceWidget->hide();
    }
}

// ---------------------------------------------------------------- closing

void TKyrVexCustomGanttList::StopEditing()
{
    // Commits the open editor and gives the focus back to the list.
    if (IsEditing())
        CloseInplaceEditor(false, true);
}

void TKyrVexCustomGanttList::CancelEditing()
{
    // Discards the open editor and gives the focus back to the list.
    if (IsEditing())
        CloseInplaceEditor(true, true);
}

// Clears the editor state without storing anything; the widget is hidden under FDetachingEditor so
// its focus loss is no commit, and freed by deleteLater because this may run inside its own event.
void TKyrVexCustomGanttList::DropInplaceEditor()
{
    FInplaceEditorActive = false;
    FUpdateNode = nullptr;
    FUpdateNodeColumn = -1;
    if (QWidget* widget = FInplaceWidget.data()) {
        const QScopedValueRollback<bool> detaching(FDetachingEditor, true);
        widget->hide();
        widget->deleteLater();
    }
    FInplaceWidget = nullptr;
    FInplaceEditor = nullptr;
    if (FEditedNode)
        SetEditedCell(nullptr, -1);
}

void TKyrVexCustomGanttList::CloseInplaceEditor(bool cancel, bool takeFocus)
{
    // Guards against re-entry from handlers or from the focus loss the close itself causes.
    if (FClosing)
        return;
    const QScopedValueRollback<bool> closing(FClosing, true);
    if (FInplaceEditorActive && FUpdateNode && FInplaceWidget) {
        VirtualNode& node = *FUpdateNode;
        const int column = FUpdateNodeColumn;
        TKyrVexGanttListInplaceEditor& editor = *FInplaceEditor;
        const int generation = Structure().Generation();
        // A combo box with no item chosen offers the cell's own text and stores nothing.
        const QString original = GetVirtualNodeText(node, column, TKyrVexGanttListNodeTextMode::tntmEditing);
        // Esc, or an editor that has no text, leaves text equal to the cell's own text.
        const bool hasText = !cancel && editor.HasText();
        QString text = hasText ? editor.Text() : original;
        bool canClose = true;
        // A handler can veto by clearing canClose; the editor then stays open, but the refresh
        // below still runs.
        Raise(OnCloseInplaceEditor, node, column, editor, cancel, canClose);
        if (canClose && !StructureChangedSince(generation) && FInplaceWidget) {
            bool canUpdate = !cancel;
            const QString offered = text;
            Raise(OnBeforeUpdateNode, node, column, text, canUpdate);
            // Stored only if the editor had text or OnBeforeUpdateNode changed the text: an empty
            // combo box stores nothing unless the handler replaces the offered text.
            if (canUpdate && !cancel && (hasText || text != offered) && !StructureChangedSince(generation)) {
                // Without a node object nothing is written, but the update events are still
                // raised.
                if (node.Node) {
                    const TKyrVexGanttListUpdateGuard update(*this);
                    node.Node->SetText(column, text);
                }
                Raise(OnAfterUpdateNode, node, column);
                if (!StructureChangedSince(generation))
                    Raise(OnNodeChanged, node);
            }
            // Reached on commit, on Esc and on a vetoed update alike, whenever the close was not
            // vetoed.
            DropInplaceEditor();
        }
    }
    // Runs on every call, even with no editor open; heights are reset because stored text can
    // change a row's height, and the scroll position is kept across the refresh.
    Structure().ResetNodeHeights();
    SaveScrollPosition();
    RefreshDisplay(TKyrVexGanttListRefresh::Node);
    RestoreScrollPosition();
    update();
    // After a focus loss takeFocus is false, so the focus stays wherever it went.
    if (takeFocus)
        setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- keys and focus of the editor

bool TKyrVexCustomGanttList::EditorEvent(QEvent& event)
{
    // Without an active editor every event passes through untouched.
    if (!FInplaceEditorActive || !FInplaceEditor)
        return false;
    if (event.type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent&>(event).reason();
        // The editor's own context menu takes the focus for a moment.
        // The focus goes elsewhere: the list does not take it back.
        if (reason != Qt::PopupFocusReason && !FDetachingEditor && FInplaceEditor->CommitsOnFocusLoss())
            CloseInplaceEditor(false, false);
        // Focus loss is never swallowed, so the editor still sees it.
        return false;
    }
    if (event.type() != QEvent::KeyPress)
        return false;
    const auto& key = static_cast<QKeyEvent&>(event);
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    // Holds the virtual key that closes the editor; 0 means the key is left to the editor.
    quint16 closing = 0;
    bool cancel = false;
    switch (key.key()) {
    case Qt::Key_Escape:
        closing = VK_ESCAPE;
        cancel = true;
        break;
    case Qt::Key_F2:
        closing = VK_F2;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The editor decides from the modifiers whether Enter closes it.
        if (FInplaceEditor->EnterCloses(modifiers))
            closing = VK_RETURN;
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Ctrl+Tab and Alt+Tab are left to the editor.
        if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier)))
            closing = VK_TAB;
        break;
    default:
        break;
    }
    if (!closing)
        return false;
    const bool backward = key.key() == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier);
    // Saved now, because closing clears FUpdateNode and FUpdateNodeColumn.
    VirtualNode* node = FUpdateNode;
    const int column = FUpdateNodeColumn;
    const int generation = Structure().Generation();
    CloseInplaceEditor(cancel, true);
    // The release of this key reaches the list: it must not open the editor again.
    FSkipKeyRelease = closing;
    // Tab moves on only if the close was not vetoed and the structure is unchanged, so node is
    // still valid.
    if (closing == VK_TAB && !FInplaceEditorActive && !StructureChangedSince(generation))
        EditNextCell(*node, column, backward);
    // True swallows the key, so the editor never receives it.
    return true;
}

bool TKyrVexCustomGanttList::SkipsKeyRelease(quint16 key)
{
    // Only the one remembered key is skipped, once; a release of another key leaves it set.
    if (FSkipKeyRelease == 0 || FSkipKeyRelease != key)
        return false;
    FSkipKeyRelease = 0;
    return true;
}

void TKyrVexCustomGanttList::EditNextCell(VirtualNode& cell, int column, bool backward)
{
    // From the cell that was edited, which need not be the focused node.
    VirtualNode* node = &cell;
    // The row is left from an extended node or from its first or last editable column: with
    // columns 1 and 3 editable, Tab from 1 opens 3, and Tab from 3 moves to the next row.
    const bool leaveRow = node->Extended || (backward ? column <= FirstEditableColumn() : column >= LastEditableColumn());
    if (!leaveRow) {
        EditVirtualNode(*node, backward ? PreviousEditableColumn(column) : NextEditableColumn(column));
        return;
    }
    VirtualNode* target = backward ? GetPreviousSelectableVirtualNode(node) : GetNextSelectableVirtualNode(node);
    // Stops when there is no neighbour, or when it is an extended node that may not be edited.
    if (!target || (target->Extended && !FInteraction.ExtendedEditable()))
        return;
    const int generation = Structure().Generation();
    // Focusing raises events that may change the structure.
    FocusWithEvent(*target);
    if (StructureChangedSince(generation))
        return;
    SelectVirtualNode(target);
    ScrollToVirtualNode(*target, true,
                        backward ? TKyrVexGanttListNodeScrollPosition::tvnspTop : TKyrVexGanttListNodeScrollPosition::tvnspBottom);
    // Moving back into an extended row opens column 0; otherwise backward opens the last editable
    // column and forward the first.
    const int open = backward ? (target->Extended ? 0 : LastEditableColumn()) : FirstEditableColumn();
    EditVirtualNode(*target, open);
}
