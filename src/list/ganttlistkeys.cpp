// The keyboard: navigation keys move the focus over selectable nodes (and, when the
// selection follows the focus, the selection with it, as a range with Shift), the
// arrow and pad keys open and close the focused node, Space clicks and checks it,
// Ctrl+A selects all, Enter or F2 on release edits it; typed characters look a
// node up by the start of one of its texts.

#include "list/ganttlist.h"

#include "graphics/htmltext.h"

#include <QKeyEvent>

namespace {
// Virtual-key numbers of the numeric pad and letters.
constexpr quint16 PadAsterisk = 106;
constexpr quint16 PadPlus = 107;
constexpr quint16 PadMinus = 109;
constexpr quint16 PadSlash = 111;

bool EmptiesLookup(quint16 key)
{
    switch (key) {
    case VK_TAB:
    case VK_ESCAPE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
        return true;
    default:
        return false;
    }
}

// Characters that end a lookup instead of extending it ("!" to "(", "-" and ".").
bool EmptiesLookup(char16_t code)
{
    return code == 0 || code == 9 || code == 27 || (code >= 33 && code <= 40) || code == 45 || code == 46;
}
} // namespace

void TKyrVexCustomGanttList::keyPressEvent(QKeyEvent* event)
{
    FKeyModifiers = event->modifiers();
    TKyrVexCustomControl::keyPressEvent(event);
}

void TKyrVexCustomGanttList::keyReleaseEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    FKeyModifiers = event->modifiers();
    TKyrVexCustomControl::keyReleaseEvent(event);
}

void TKyrVexCustomGanttList::focusInEvent(QFocusEvent* event)
{
    TKyrVexCustomControl::focusInEvent(event);
    update(); // the focus rectangle
}

void TKyrVexCustomGanttList::focusOutEvent(QFocusEvent* event)
{
    TKyrVexCustomControl::focusOutEvent(event);
    update();
}

void TKyrVexCustomGanttList::HandleKeyDown(quint16& key, TKyrVexShiftState shift)
{
    // Pad keys carry the keypad modifier; "*" on the main row must not expand everything.
    const bool pad = FKeyModifiers.testFlag(Qt::KeypadModifier);
    const quint16 padKey = pad && (key == PadAsterisk || key == PadPlus || key == PadMinus || key == PadSlash) ? key : 0;
    if (EmptiesLookup(key) || padKey)
        FLookupString.clear();
    const bool ctrl = shift.testFlag(ssCtrl);
    if (ctrl && (key == 'A' || key == 'C' || key == 'V' || key == 'X')) {
        if (key == 'A' && FInteraction.MultiSelect()) {
            bool allow = true;
            Raise(OnBeforeSelectAllNodes, allow);
            if (allow) {
                SelectAllNodes();
                Raise(OnAfterSelectAllNodes);
            }
        }
        ClipboardKey(key);
        return;
    }

    VirtualNode* focused = FocusedVirtualNode();
    VirtualNode* target = focused;
    bool up = false;
    bool down = false;
    const int generation = Structure().Generation();
    const bool siblingCtrl = FInteraction.MultiSelect() && FInteraction.MultiSelectStyle().testFlag(msSiblingOnly) && ctrl;
    // Without a focused node only the moves have somewhere to go; Space and the
    // open and close keys do nothing.
    switch (padKey ? padKey : key) {
    case VK_SPACE:
        if (!focused)
            return;
        Raise(OnNodeClick, *focused);
        break;
    case VK_PRIOR:
        up = true;
        target = PageTarget(false);
        break;
    case VK_NEXT:
        down = true;
        target = PageTarget(true);
        break;
    case VK_HOME:
        up = true;
        target = GetNextSelectableVirtualNode(nullptr);
        break;
    case VK_END:
        up = true;
        target = GetPreviousSelectableVirtualNode(nullptr);
        break;
    case VK_UP:
        if (siblingCtrl)
            return;
        up = true;
        target = GetPreviousSelectableVirtualNode(focused);
        break;
    case VK_DOWN:
        if (siblingCtrl)
            return;
        down = true;
        target = GetNextSelectableVirtualNode(focused);
        break;
    case VK_LEFT:
    case PadMinus:
    case PadSlash:
    case VK_RIGHT:
    case PadPlus:
    case PadAsterisk: {
        if (!focused)
            return;
        const quint16 action = padKey ? padKey : key;
        const bool expand = action == VK_RIGHT || action == PadPlus || action == PadAsterisk;
        SetExpandedWithEvents(*focused, expand, action == PadSlash || action == PadAsterisk);
        break;
    }
    default:
        return;
    }
    if (!target || StructureChangedSince(generation))
        return;
    const bool space = key == VK_SPACE;
    if ((FInteraction.SelectionFollowsFocus() && (up || down)) || (space && ctrl))
        MoveSelectionByKey(*target, up, down, shift);
    else if (space)
        ToggleCheckWithEvents(*target, 0);
    if (StructureChangedSince(generation))
        return;
    FocusWithEvent(*target);
    if (StructureChangedSince(generation))
        return;
    using Position = TKyrVexGanttListNodeScrollPosition;
    ScrollToVirtualNode(*target, true, down ? Position::tvnspBottom : Position::tvnspTop);
    update();
}

TKyrVexGanttListVirtualNode* TKyrVexCustomGanttList::PageTarget(bool down)
{
    const auto firstSelectable = [&] { return GetNextSelectableVirtualNode(nullptr); };
    const auto lastSelectable = [&] { return GetPreviousSelectableVirtualNode(nullptr); };
    const VirtualNode* focused = FocusedVirtualNode();
    if (!focused)
        return down ? firstSelectable() : lastSelectable();
    const int page = std::max(0, FStopRow - FStartRow);
    // A row past either end is no node: the page then ends at the last or first node.
    VirtualNode* node = FindVirtualNodeByRow(focused->Row + (down ? page : -page));
    if (node && IsVirtualNodeSelectable(*node))
        return node;
    VirtualNode* beyond = nullptr;
    if (node)
        beyond = down ? GetNextSelectableVirtualNode(node) : GetPreviousSelectableVirtualNode(node);
    if (beyond)
        return beyond;
    return down ? lastSelectable() : firstSelectable();
}

void TKyrVexCustomGanttList::MoveSelectionByKey(VirtualNode& target, bool up, bool down, TKyrVexShiftState shift)
{
    VirtualNode* focused = FocusedVirtualNode();
    const bool multi = FInteraction.MultiSelect();
    const int generation = Structure().Generation();
    if (!shift.testFlag(ssShift)) {
        const bool ctrl = shift.testFlag(ssCtrl);
        // A selected target would be toggled off by the rule: take it out first.
        if (!ctrl && &target != focused && !Selection().Empty())
            SetSelectedWithEvents(target, false, true);
        if (!StructureChangedSince(generation))
            ApplySelectionRule(&target, true, -1, ctrl && multi, false);
        return;
    }
    if (Selection().Count() > 1) {
        const int first = Selection().First()->Row;
        const int last = Selection().Last()->Row;
        const int row = target.Row;
        // Moving back into the selected range shrinks it.
        if ((up && row < last && row >= first) || (down && row > last && row <= first)) {
            const int step = row >= last ? 1 : -1;
            for (int r = last;; r += step) {
                if (VirtualNode* node = FindVirtualNodeByRow(r)) {
                    if (node == &target)
                        Selection().Remove(node);
                    else
                        SetSelectedWithEvents(*node, false, true);
                }
                if (r == row || StructureChangedSince(generation))
                    break;
            }
        }
    }
    if (focused && !StructureChangedSince(generation))
        SelectRowRange(focused->Row, target.Row, true, -1, multi, false);
}

void TKyrVexCustomGanttList::HandleKeyUp(quint16& key, TKyrVexShiftState shift)
{
    if (SkipsKeyRelease(key) || (key != VK_RETURN && key != VK_F2))
        return;
    VirtualNode* focused = FocusedVirtualNode();
    if (!focused || FCompactMode || !FInteraction.KeyboardEdit() || FInteraction.ReadOnly() || shift != TKyrVexShiftState()
        || !MayEdit(*focused))
        return;
    const int column = FirstEditableColumn();
    if (column >= 0 && GetVirtualNodeTitleExpanded(*focused, column))
        EditVirtualNode(*focused, column);
}

// ---------------------------------------------------------------- lookup

void TKyrVexCustomGanttList::HandleKeyPress(QChar& key)
{
    const TKyrVexGanttListLookup& lookup = FInteraction.Lookup();
    // Ctrl and Alt turn letters into control codes (Ctrl+A is "\x01"): no lookup.
    if (!lookup.Enabled() || (FKeyModifiers & (Qt::ControlModifier | Qt::AltModifier)))
        return;
    const char16_t code = key.unicode();
    if (EmptiesLookup(code)) {
        FLookupString.clear();
        return;
    }
    if (code < 32 || code == 127)
        return;
    if (lookup.Incremental())
        FLookupString += key;
    else
        FLookupString = QString(key);
    if (OnCustomLookup)
        Raise(OnCustomLookup, FLookupString);
    else
        LookupNode(FLookupString, lookup.RootNodesOnly(), lookup.Column(), lookup.CaseSensitive(), lookup.AutoSelect(),
                   lookup.AutoExpand());
}

QString TKyrVexCustomGanttList::LookupText(VirtualNode& node, int column)
{
    QString text = GetVirtualNodeText(node, column);
    // Stripping costs a parse; plain text has nothing to strip.
    if (text.contains(QLatin1Char('<')))
        text = TKyrVexHTMLText::GetStrippedHTMLText(text);
    return text;
}

TKyrVexGanttListVirtualNode* TKyrVexCustomGanttList::LookupNode(const QString& text, bool rootNodesOnly, int column,
                                                               bool caseSensitive, bool autoSelect, bool autoExpand)
{
    if (text.isEmpty())
        return nullptr;
    const Qt::CaseSensitivity sensitivity = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int columns = Columns().Count();
    const bool oneColumn = column >= 0 && column < columns;
    const bool onScreenOnly = FInteraction.Lookup().VisibleNodesOnly();
    const int firstRow = GetFirstVisibleVirtualNodeRow();
    const int lastRow = GetLastVisibleVirtualNodeRow();
    const auto matches = [&](VirtualNode& node) {
        if (onScreenOnly && (node.Row < firstRow || node.Row > lastRow))
            return false;
        for (int c = oneColumn ? column : 0; c < (oneColumn ? column + 1 : columns); ++c)
            if (LookupText(node, c).startsWith(text, sensitivity))
                return true;
        return false;
    };
    VirtualNode* found = nullptr;
    if (rootNodesOnly) {
        for (VirtualNode* root = GetFirstRootVirtualNode(); root && !found; root = GetNextSiblingVirtualNode(*root))
            if (matches(*root))
                found = root;
    } else {
        for (int row = 0; row < GetTotalVirtualNodeCount() && !found; ++row)
            if (matches(*GetNodeForRow(row)))
                found = GetNodeForRow(row);
    }
    if (!found)
        return nullptr;
    const int generation = Structure().Generation();
    if (autoExpand) {
        std::vector<VirtualNode*> ancestors;
        for (VirtualNode* ancestor = GetParentVirtualNode(*found); ancestor; ancestor = GetParentVirtualNode(*ancestor))
            ancestors.push_back(ancestor);
        for (auto it = ancestors.rbegin(); it != ancestors.rend() && !StructureChangedSince(generation); ++it)
            SetExpandedWithEvents(**it, true, false);
    }
    // A node without a row (inside a collapsed one) is neither selected nor scrolled to.
    if (!autoSelect || StructureChangedSince(generation) || !IsVirtualNodeSelectable(*found))
        return StructureChangedSince(generation) ? nullptr : found;
    // By the user's events, so that whoever follows the selection (the chart) follows this one.
    if (!(Selection().Count() == 1 && Selection().Contains(found))) {
        Selection().Remove(found);
        ApplySelectionRule(found, true, -1, false, false);
    }
    if (!StructureChangedSince(generation))
        FocusWithEvent(*found);
    if (StructureChangedSince(generation))
        return nullptr;
    ScrollToVirtualNode(*found, true, TKyrVexGanttListNodeScrollPosition::tvnspTop);
    update();
    return found;
}
