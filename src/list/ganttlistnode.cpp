/*
 * Implements a node's cell values, the per-node value collection, the node itself and the
 * collections that hold child or root nodes. A value setter stores only a differing value and then
 * reports upward: from the value to its values collection, from the collection to its node, and
 * from the node to the list through NodeChanged, while check changes go to NodeValueCheckedChanged
 * instead. The values collection keeps FCheckedCount in step with its values' Checked flags and
 * drops every report while FSilent is set, which bulk edits use to send one notice at the end.
 * Node collections tell the list of insertions through Adopt, of single removals through Extract
 * and of clearing through NodeChildrenClearing.
 */
#include "list/ganttlistnode.h"

#include "list/ganttlistdata.h"

#include <QTextDocumentFragment>

namespace {

// Holds a values collection silent for a scope, restoring the previous state.
class SilentValues {
public:
    // Saving the previous flag lets guards nest: when SetEach holds the flag and GetValue takes it
    // again, the inner guard saves true and restores true, and only the outer guard puts back
    // false.
    explicit SilentValues(bool& silent) : FSilent(silent), FWas(silent) { FSilent = true; }
    ~SilentValues() { FSilent = FWas; }
    SilentValues(const SilentValues&) = delete;
    SilentValues& operator=(const SilentValues&) = delete;

private:
    // A reference to the collection's own flag, so the guard must end before that collection is
    // destroyed.
    bool& FSilent;
    bool FWas;
};

// Answers whether the field really changed, so setters report only real changes; T needs
// operator==.
template <typename T>
bool Store(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

// ---------------------------------------------------------------- value

TKyrVexGanttListNodeValue::TKyrVexGanttListNodeValue(TKyrVexGanttListNodeValues* collection)
    : FCollection(collection)
{
}

// A value without a collection stores its changes but reports nothing.
void TKyrVexGanttListNodeValue::Changed()
{
    if (FCollection)
        FCollection->Changed();
}

void TKyrVexGanttListNodeValue::SetText(const QString& text)
{
    if (Store(FText, text))
        Changed();
}

void TKyrVexGanttListNodeValue::SetTitle(const QString& title)
{
    if (Store(FTitle, title))
        Changed();
}

void TKyrVexGanttListNodeValue::SetTitleExpanded(bool expanded)
{
    if (Store(FTitleExpanded, expanded))
        Changed();
}

void TKyrVexGanttListNodeValue::SetCheckType(TKyrVexGanttListNodeCheckType type)
{
    if (Store(FCheckType, type))
        Changed();
}

// Reports through CheckedChanged and not Changed. The count moves even while the collection is
// silent, because only the notice is suppressed; for example, false to true adds 1. A value
// without a collection stores the flag and counts nothing.
void TKyrVexGanttListNodeValue::SetChecked(bool checked)
{
    if (!Store(FChecked, checked) || !FCollection)
        return;
    // The count is updated before the notice so that the list reads the new count.
    FCollection->FCheckedCount += checked ? 1 : -1;
    FCollection->CheckedChanged();
}

TKyrVexGanttListNodeValue::Extras& TKyrVexGanttListNodeValue::EnsureExtras()
{
    if (!FExtras)
        FExtras = std::make_unique<Extras>();
    return *FExtras;
}

// Slot maps the pair to 0 to 3: collapsed small 0, collapsed large 1, expanded small 2, expanded
// large 3. Reading never allocates Extras.
TKyrVexGraphicsPicture TKyrVexGanttListNodeValue::Icon(bool expanded, bool large) const
{
    return FExtras ? FExtras->Icons[Slot(expanded, large)] : TKyrVexGraphicsPicture();
}

// Pictures are not compared, so this always allocates Extras and always reports a change.
void TKyrVexGanttListNodeValue::SetIcon(bool expanded, bool large, const TKyrVexGraphicsPicture& icon)
{
    EnsureExtras().Icons[Slot(expanded, large)] = icon;
    Changed();
}

QString TKyrVexGanttListNodeValue::IconName(bool expanded, bool large) const
{
    return FExtras ? FExtras->IconNames[Slot(expanded, large)] : QString();
}

void TKyrVexGanttListNodeValue::SetIconName(bool expanded, bool large, const QString& name)
{
    // Comparing through the getter means that setting an empty name on a value without Extras
    // allocates nothing.
    if (IconName(expanded, large) != name) {
        EnsureExtras().IconNames[Slot(expanded, large)] = name;
        Changed();
    }
}

QStringList TKyrVexGanttListNodeValue::HTMLTemplateItems() const
{
    return FExtras ? FExtras->HTMLTemplateItems : QStringList();
}

void TKyrVexGanttListNodeValue::SetHTMLTemplateItems(const QStringList& items)
{
    if (HTMLTemplateItems() != items) {
        EnsureExtras().HTMLTemplateItems = items;
        Changed();
    }
}

// Allocates Extras on first call; AppDataIfAny reads without allocating.
TKyrVexGanttListAppData& TKyrVexGanttListNodeValue::AppData()
{
    return EnsureExtras().Data;
}

const TKyrVexGanttListAppData* TKyrVexGanttListNodeValue::AppDataIfAny() const
{
    return FExtras ? &FExtras->Data : nullptr;
}

// The count moves from this value's old flag to the source's before the flag is overwritten:
// unchecked here and checked in the source adds 1. Extras is deep-copied so the two values share
// nothing, FCollection is kept, and Changed follows even when nothing differed.
void TKyrVexGanttListNodeValue::Assign(const TKyrVexGanttListNodeValue& source)
{
    if (FCollection && FChecked != source.FChecked)
        FCollection->FCheckedCount += source.FChecked ? 1 : -1;
    FText = source.FText;
    FTitle = source.FTitle;
    FTitleExpanded = source.FTitleExpanded;
    FCheckType = source.FCheckType;
    FChecked = source.FChecked;
    FExtras = source.FExtras ? std::make_unique<Extras>(*source.FExtras) : nullptr;
    Tag = source.Tag;
    Changed();
}

// ---------------------------------------------------------------- values

TKyrVexGanttListData* TKyrVexGanttListNodeValues::GanttList() const
{
    return FNode.GanttList();
}

void TKyrVexGanttListNodeValues::Changed()
{
    if (!FSilent)
        FNode.Changed();
}

// Check changes of a node outside a list are counted but not reported.
void TKyrVexGanttListNodeValues::CheckedChanged()
{
    if (FSilent)
        return;
    if (TKyrVexGanttListData* list = GanttList())
        list->NodeValueCheckedChanged(FNode);
}

TKyrVexGanttListNodeValue& TKyrVexGanttListNodeValues::Add()
{
    // The new value is bound to this collection so that its changes and checks report here.
    TKyrVexGanttListNodeValue& value = PlaceItem(std::make_unique<TKyrVexGanttListNodeValue>(this), Count());
    Changed();
    return value;
}

// An index that Items does not answer does nothing. A checked value lowers the count before it is
// taken out.
void TKyrVexGanttListNodeValues::Delete(int index)
{
    const TKyrVexGanttListNodeValue* value = Items(index);
    if (!value)
        return;
    if (value->Checked())
        --FCheckedCount;
    TakeItem(index);
    Changed();
}

void TKyrVexGanttListNodeValues::Clear()
{
    DestroyAll();
    FCheckedCount = 0;
    Changed();
}

// Goes through GetValue, so an index past the end silently appends values up to it and a negative
// index does nothing. The list's FUpdateCount is raised only around the check change, so the check
// notice arrives while updates are held.
void TKyrVexGanttListNodeValues::UpdateChecked(int index, bool checked)
{
    TKyrVexGanttListNodeValue* value = FNode.GetValue(index);
    if (!value)
        return;
    TKyrVexGanttListData* list = GanttList();
    if (list)
        ++list->FUpdateCount;
    value->SetChecked(checked);
    if (list)
        --list->FUpdateCount;
}

// Inside the guard, Add and each value Assign report nothing. The count is reset to 0 and rebuilt
// by value Assign, where each new unchecked value copying a checked source adds 1.
void TKyrVexGanttListNodeValues::Assign(const TKyrVexGanttListNodeValues& source)
{
    {
        const SilentValues silent(FSilent);
        DestroyAll();
        FCheckedCount = 0;
        for (const auto& value : source)
            Add().Assign(*value);
    }
    // Sent after the guard's scope has ended; inside it, FSilent would still swallow this notice.
    Changed();
}

// ---------------------------------------------------------------- node

TKyrVexGanttListNode::TKyrVexGanttListNode(TKyrVexGanttListNodes* collection)
    : FCollection(collection)
    , FValues(std::make_unique<TKyrVexGanttListNodeValues>(*this))
    , FNodes(std::make_unique<TKyrVexGanttListNodes>(nullptr, this))
{
}

// Clears the structure entry's back pointer only when the entry still points at this node.
TKyrVexGanttListNode::~TKyrVexGanttListNode()
{
    if (VirtualNode && VirtualNode->Node == this)
        VirtualNode->Node = nullptr;
}

TKyrVexGanttListData* TKyrVexGanttListNode::GanttList() const
{
    return FCollection ? FCollection->GanttList() : nullptr;
}

TKyrVexGanttListNode* TKyrVexGanttListNode::ParentCollectionNode() const
{
    return FCollection ? FCollection->Owner() : nullptr;
}

void TKyrVexGanttListNode::Changed()
{
    if (TKyrVexGanttListData* list = GanttList())
        list->NodeChanged(*this);
}

// No equality check, so the list is told even when the flag does not change.
void TKyrVexGanttListNode::SetExpanded(bool expanded)
{
    FExpanded = expanded;
    if (TKyrVexGanttListData* list = GanttList())
        list->NodeExpandedChanged(*this);
}

void TKyrVexGanttListNode::SetEnabled(bool enabled)
{
    if (Store(FEnabled, enabled))
        Changed();
}

void TKyrVexGanttListNode::SetExtended(bool extended)
{
    if (Store(FExtended, extended))
        Changed();
}

// Growth runs silent, so reading a missing column notifies nobody. For example, with 1 value and
// column 3, three values are appended, Count becomes 4 and Items(3) is answered.
TKyrVexGanttListNodeValue* TKyrVexGanttListNode::GetValue(int column)
{
    if (column < 0)
        return nullptr;
    if (column >= FValues->Count()) {
        const SilentValues silent(FValues->FSilent);
        while (FValues->Count() <= column)
            FValues->Add();
    }
    return FValues->Items(column);
}

QString TKyrVexGanttListNode::GetText(int column)
{
    const TKyrVexGanttListNodeValue* value = GetValue(column);
    return value ? value->Text() : QString();
}

void TKyrVexGanttListNode::SetText(int column, const QString& text)
{
    if (TKyrVexGanttListNodeValue* value = GetValue(column))
        value->SetText(text);
}

// Like every getter here, even a read creates the missing values.
bool TKyrVexGanttListNode::GetChecked(int column)
{
    const TKyrVexGanttListNodeValue* value = GetValue(column);
    return value && value->Checked();
}

void TKyrVexGanttListNode::SetChecked(int column, bool checked)
{
    if (TKyrVexGanttListNodeValue* value = GetValue(column))
        value->SetChecked(checked);
}

TKyrVexGanttListNodeCheckType TKyrVexGanttListNode::GetCheckType(int column)
{
    const TKyrVexGanttListNodeValue* value = GetValue(column);
    return value ? value->CheckType() : TKyrVexGanttListNodeCheckType::tvntNone;
}

void TKyrVexGanttListNode::SetCheckType(int column, TKyrVexGanttListNodeCheckType type)
{
    if (TKyrVexGanttListNodeValue* value = GetValue(column))
        value->SetCheckType(type);
}

TKyrVexGraphicsPicture TKyrVexGanttListNode::GetExpandedIcon(int column, bool large)
{
    const TKyrVexGanttListNodeValue* value = GetValue(column);
    return value ? value->Icon(true, large) : TKyrVexGraphicsPicture();
}

void TKyrVexGanttListNode::SetExpandedIcon(int column, const TKyrVexGraphicsPicture& icon, bool large)
{
    if (TKyrVexGanttListNodeValue* value = GetValue(column))
        value->SetIcon(true, large, icon);
}

TKyrVexGraphicsPicture TKyrVexGanttListNode::GetCollapsedIcon(int column, bool large)
{
    const TKyrVexGanttListNodeValue* value = GetValue(column);
    return value ? value->Icon(false, large) : TKyrVexGraphicsPicture();
}

void TKyrVexGanttListNode::SetCollapsedIcon(int column, const TKyrVexGraphicsPicture& icon, bool large)
{
    if (TKyrVexGanttListNodeValue* value = GetValue(column))
        value->SetIcon(false, large, icon);
}

QString TKyrVexGanttListNode::GetExpandedIconName(int column, bool large)
{
    const TKyrVexGanttListNodeValue* value = GetValue(column);
    return value ? value->IconName(true, large) : QString();
}

void TKyrVexGanttListNode::SetExpandedIconName(int column, const QString& name, bool large)
{
    if (TKyrVexGanttListNodeValue* value = GetValue(column))
        value->SetIconName(true, large, name);
}

QString TKyrVexGanttListNode::GetCollapsedIconName(int column, bool large)
{
    const TKyrVexGanttListNodeValue* value = GetValue(column);
    return value ? value->IconName(false, large) : QString();
}

void TKyrVexGanttListNode::SetCollapsedIconName(int column, const QString& name, bool large)
{
    if (TKyrVexGanttListNodeValue* value = GetValue(column))
        value->SetIconName(false, large, name);
}

// GetValue cannot answer null for column 0 or above, so the dereference holds. Check counts still
// move during the loop; only the notices are held back.
template <typename Value, typename Setter>
void TKyrVexGanttListNode::SetEach(const QList<Value>& values, Setter setter)
{
    // One notice for the whole row instead of one per cell.
    {
        const SilentValues silent(FValues->FSilent);
        for (int column = 0; column < values.size(); ++column)
            setter(*GetValue(column), values[column]);
    }
    Changed();
}

void TKyrVexGanttListNode::SetTextValues(const QStringList& texts)
{
    SetEach(texts, [](TKyrVexGanttListNodeValue& value, const QString& text) { value.SetText(text); });
}

// SetEach's silence also swallows each CheckedChanged, so one check notice for the whole row is
// sent here.
void TKyrVexGanttListNode::SetCheckStates(const QList<bool>& states)
{
    SetEach(states, [](TKyrVexGanttListNodeValue& value, bool checked) { value.SetChecked(checked); });
    if (TKyrVexGanttListData* list = GanttList())
        list->NodeValueCheckedChanged(*this);
}

void TKyrVexGanttListNode::SetCheckTypes(const QList<TKyrVexGanttListNodeCheckType>& types)
{
    SetEach(types, [](TKyrVexGanttListNodeValue& value, TKyrVexGanttListNodeCheckType type) { value.SetCheckType(type); });
}

void TKyrVexGanttListNode::SetExpandedIcons(const QList<TKyrVexGraphicsPicture>& icons, bool large)
{
    SetEach(icons, [large](TKyrVexGanttListNodeValue& value, const TKyrVexGraphicsPicture& icon) { value.SetIcon(true, large, icon); });
}

void TKyrVexGanttListNode::SetCollapsedIcons(const QList<TKyrVexGraphicsPicture>& icons, bool large)
{
    SetEach(icons, [large](TKyrVexGanttListNodeValue& value, const TKyrVexGraphicsPicture& icon) { value.SetIcon(false, large, icon); });
}

void TKyrVexGanttListNode::SetExpandedIconNames(const QStringList& names, bool large)
{
    SetEach(names, [large](TKyrVexGanttListNodeValue& value, const QString& name) { value.SetIconName(true, large, name); });
}

void TKyrVexGanttListNode::SetCollapsedIconNames(const QStringList& names, bool large)
{
    SetEach(names, [large](TKyrVexGanttListNodeValue& value, const QString& name) { value.SetIconName(false, large, name); });
}

// Once the structure is built, the text comes from the list through the virtual node; otherwise
// the node's own value is used. The HTML is then reduced to plain text.
QString TKyrVexGanttListNode::GetStrippedHTMLText(int column)
{
    TKyrVexGanttListData* list = GanttList();
    const QString text = list && VirtualNode ? list->GetVirtualNodeText(*VirtualNode, column) : GetText(column);
    return QTextDocumentFragment::fromHtml(text).toPlainText();
}

void TKyrVexGanttListNode::Expand(bool recurse)
{
    if (TKyrVexGanttListData* list = GanttList())
        list->ExpandNode(this, recurse);
}

void TKyrVexGanttListNode::Collapse(bool recurse)
{
    if (TKyrVexGanttListData* list = GanttList())
        list->CollapseNode(this, recurse);
}

// Navigation walks the collections, which hold the same tree as the structure and
// answer also while the structure is not built.

TKyrVexGanttListNode* TKyrVexGanttListNode::GetParent() const
{
    return ParentCollectionNode();
}

int TKyrVexGanttListNode::GetChildCount() const
{
    return FNodes->Count();
}

TKyrVexGanttListNode* TKyrVexGanttListNode::GetFirstChild() const
{
    return FNodes->Items(0);
}

TKyrVexGanttListNode* TKyrVexGanttListNode::GetLastChild() const
{
    return FNodes->Items(FNodes->Count() - 1);
}

// A root's collection is the list's Nodes, so roots have siblings too; past the last node Items
// answers null.
TKyrVexGanttListNode* TKyrVexGanttListNode::GetNextSibling() const
{
    return FCollection ? FCollection->Items(Index() + 1) : nullptr;
}

TKyrVexGanttListNode* TKyrVexGanttListNode::GetPreviousSibling() const
{
    return FCollection ? FCollection->Items(Index() - 1) : nullptr;
}

TKyrVexGanttListNode* TKyrVexGanttListNode::GetNextChild(const TKyrVexGanttListNode* start) const
{
    return start && start->FCollection == FNodes.get() ? start->GetNextSibling() : nullptr;
}

TKyrVexGanttListNode* TKyrVexGanttListNode::GetPreviousChild(const TKyrVexGanttListNode* start) const
{
    return start && start->FCollection == FNodes.get() ? start->GetPreviousSibling() : nullptr;
}

// Walks in pre-order: first child, else the nearest next sibling of this node or one of its
// ancestors. For the last node in the tree, the answer is null.
TKyrVexGanttListNode* TKyrVexGanttListNode::GetNext() const
{
    if (TKyrVexGanttListNode* child = GetFirstChild())
        return child;
    for (const TKyrVexGanttListNode* node = this; node; node = node->GetParent())
        if (TKyrVexGanttListNode* sibling = node->GetNextSibling())
            return sibling;
    return nullptr;
}

// The reverse of GetNext: the deepest last descendant of the previous sibling, else the parent.
TKyrVexGanttListNode* TKyrVexGanttListNode::GetPrevious() const
{
    TKyrVexGanttListNode* node = GetPreviousSibling();
    if (!node)
        return GetParent();
    while (TKyrVexGanttListNode* last = node->GetLastChild())
        node = last;
    return node;
}

void TKyrVexGanttListNode::MoveTo(TKyrVexGanttListNode* destination, int index)
{
    if (TKyrVexGanttListData* list = GanttList())
        list->MoveNode(this, destination, index);
}

void TKyrVexGanttListNode::CopyTo(TKyrVexGanttListNode* destination, int index)
{
    if (TKyrVexGanttListData* list = GanttList())
        list->CopyNode(this, destination, index);
}

void TKyrVexGanttListNode::RemoveChildren()
{
    FNodes->Clear();
}

// FExpanded is set directly, bypassing SetExpanded, so the list hears nothing of it here. The
// children are rebuilt recursively, and each Add notifies the list when this node is attached.
void TKyrVexGanttListNode::CopyContent(const TKyrVexGanttListNode& source)
{
    Tag = source.Tag;
    Data = source.Data;
    FExpanded = source.FExpanded;
    FEnabled = source.FEnabled;
    FExtended = source.FExtended;
    FValues->Assign(*source.FValues);
    FNodes->Clear();
    for (const auto& child : *source.FNodes)
        FNodes->Add().CopyContent(*child);
}

void TKyrVexGanttListNode::Assign(const TKyrVexGanttListNode& source)
{
    if (&source == this)
        return;
    TKyrVexGanttListData* list = GanttList();
    if (!list) {
        CopyContent(source);
        return;
    }
    // A source inside this subtree would be destroyed by the copy: copy it first.
    std::unique_ptr<TKyrVexGanttListNodes> snapshot;
    const TKyrVexGanttListNode* from = &source;
    for (const TKyrVexGanttListNode* node = source.GetParent(); node; node = node->GetParent())
        if (node == this) {
            // The snapshot collection has no list and no owner, so copying into it reports
            // nothing.
            snapshot = std::make_unique<TKyrVexGanttListNodes>(nullptr, nullptr);
            snapshot->Add().CopyContent(source);
            from = snapshot->Items(0);
            break;
        }
    // Copied while detached, then put back once: the rows follow the copied Expanded.
    const TKyrVexGanttListUpdateGuard update(*list);
    TKyrVexGanttListNodes* home = FCollection;
    const int at = Index();
    std::unique_ptr<TKyrVexGanttListNode> self = home->Extract(at);
    CopyContent(*from);
    home->Adopt(std::move(self), at);
}

// ---------------------------------------------------------------- nodes

TKyrVexGanttListNodes::TKyrVexGanttListNodes(TKyrVexGanttListData* list, TKyrVexGanttListNode* owner)
    : FList(list)
    , FOwner(owner)
{
}

TKyrVexGanttListNodes::~TKyrVexGanttListNodes()
{
    DestroyAll();
}

// A child collection asks its owner, and so on up to the roots' collection, whose FList answers.
TKyrVexGanttListData* TKyrVexGanttListNodes::GanttList() const
{
    return FOwner ? FOwner->GanttList() : FList;
}

TKyrVexGanttListNode& TKyrVexGanttListNodes::Add()
{
    return Insert(Count());
}

TKyrVexGanttListNode& TKyrVexGanttListNodes::Insert(int index)
{
    return Adopt(std::make_unique<TKyrVexGanttListNode>(this), index);
}

// FCollection is set before placing so that, during NodeInserted, the node already resolves its
// list through this collection.
TKyrVexGanttListNode& TKyrVexGanttListNodes::Adopt(std::unique_ptr<TKyrVexGanttListNode> node, int index)
{
    node->FCollection = this;
    TKyrVexGanttListNode& placed = PlaceItem(std::move(node), index);
    if (TKyrVexGanttListData* list = GanttList())
        list->NodeInserted(placed);
    return placed;
}

// NodeRemoving runs while the node is still in place, and its result is handed to NodeRemoved
// after the take. Clearing FCollection detaches the whole subtree from the list.
std::unique_ptr<TKyrVexGanttListNode> TKyrVexGanttListNodes::Extract(int index)
{
    TKyrVexGanttListNode* node = Items(index);
    if (!node)
        return nullptr;
    TKyrVexGanttListData* list = GanttList();
    const TKyrVexGanttListRemoval removal = list ? list->NodeRemoving(*node) : TKyrVexGanttListRemoval{};
    std::unique_ptr<TKyrVexGanttListNode> taken = TakeItem(index);
    taken->FCollection = nullptr;
    if (list)
        list->NodeRemoved(removal);
    return taken;
}

void TKyrVexGanttListNodes::Delete(int index)
{
    Extract(index).reset();
}

// The list is warned before the children are destroyed and updated once after, instead of once per
// child.
void TKyrVexGanttListNodes::Clear()
{
    TKyrVexGanttListData* list = GanttList();
    if (list)
        list->NodeChildrenClearing(*this);
    DestroyAll();
    if (list)
        list->UpdateGanttList();
}
