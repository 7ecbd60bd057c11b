// The clipboard: copy writes the selected nodes as the list's text, cut copies and
// removes them, paste reads the text into new nodes under the focused node.
//
// Cut and paste change many nodes at once. Going through the structure node by node
// would renumber it once per node (quadratic), so both forget the structure, change
// the collections and let the end of the update build it once; selection and focus
// are carried over by their collection nodes.

#include "list/ganttlist.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <algorithm>
#include <unordered_set>

namespace {

Q_LOGGING_CATEGORY(lcClipboard, "kyrvex.list.clipboard")

using Node = TKyrVexGanttListNode;

// Keeps the selection and the focus by their collection nodes across a rebuild of
// the structure, and puts them back on the new entries once the update has ended.
// Declared before the update guard, so that it restores after the rebuild.
class SelectionKeeper {
public:
    explicit SelectionKeeper(TKyrVexGanttListData& list) : FList(list)
    {
        for (TKyrVexGanttListVirtualNode* node : list.SelectedVirtualNodes())
            if (node->Node)
                FSelected.push_back(node->Node);
        if (TKyrVexGanttListVirtualNode* focused = list.FocusedVirtualNode())
            FFocused = focused->Node;
    }
    ~SelectionKeeper()
    {
        std::vector<TKyrVexGanttListVirtualNode*> entries;
        for (Node* node : FSelected)
            if (node->VirtualNode)
                entries.push_back(node->VirtualNode);
        FList.SetSelectedVirtualNodes(entries);
        if (FFocused && FFocused->VirtualNode)
            FList.SetFocusedVirtualNode(FFocused->VirtualNode);
    }
    SelectionKeeper(const SelectionKeeper&) = delete;
    SelectionKeeper& operator=(const SelectionKeeper&) = delete;

    // The nodes about to be removed: nothing of them is kept.
    void Forget(const std::unordered_set<const Node*>& removed)
    {
        const auto gone = [&removed](const Node* node) {
            for (; node; node = node->GetParent())
                if (removed.count(node))
                    return true;
            return false;
        };
        std::erase_if(FSelected, gone);
        if (gone(FFocused))
            FFocused = nullptr;
    }

private:
    TKyrVexGanttListData& FList;
    std::vector<Node*> FSelected;
    Node* FFocused = nullptr;
};

// Appends every node of from to to, in order, in time linear in their number.
void TransferNodes(TKyrVexGanttListNodes& from, TKyrVexGanttListNodes& to)
{
    std::vector<std::unique_ptr<Node>> taken;
    taken.reserve(std::size_t(from.Count()));
    while (from.Count() > 0)
        taken.push_back(from.Extract(from.Count() - 1)); // from the back: nothing moves up
    for (auto it = taken.rbegin(); it != taken.rend(); ++it)
        to.Adopt(std::move(*it), to.Count());
}

// Takes the given nodes out of one collection in a single pass: every node is
// taken from the back and the others are put back in order.
void RemoveFromCollection(TKyrVexGanttListNodes& nodes, const std::unordered_set<const Node*>& removed)
{
    std::vector<std::unique_ptr<Node>> taken;
    while (nodes.Count() > 0) {
        std::unique_ptr<Node> node = nodes.Extract(nodes.Count() - 1);
        if (!removed.count(node.get()))
            taken.push_back(std::move(node));
        // a removed node goes here, with its subtree
    }
    for (auto it = taken.rbegin(); it != taken.rend(); ++it)
        nodes.Adopt(std::move(*it), nodes.Count());
}

void Log(const TKyrVexGanttListClipboardReading& reading)
{
    for (const QString& problem : reading.Problems)
        qCWarning(lcClipboard).noquote() << "Clipboard text:" << problem;
    if (reading.ProblemCount > reading.Problems.size())
        qCWarning(lcClipboard).noquote() << "Clipboard text:" << reading.ProblemCount - reading.Problems.size()
                                          << "more problems not listed";
}

} // namespace

void TKyrVexCustomGanttList::ClipboardKey(quint16 key)
{
    const TKyrVexGanttListClipboardMode mode = FInteraction.ClipboardMode();
    if (mode == TKyrVexGanttListClipboardMode::tcmNone)
        return;
    const bool textOnly = mode == TKyrVexGanttListClipboardMode::tcmTextOnly;
    bool allow = true;
    switch (key) {
    case 'C':
        Raise(OnBeforeCopyToClipboard, allow);
        if (allow) {
            CopyToClipboard(textOnly);
            Raise(OnAfterCopyToClipboard);
        }
        break;
    case 'X':
        Raise(OnBeforeCutToClipboard, allow);
        if (allow) {
            CutToClipboard(textOnly);
            Raise(OnAfterCutToClipboard);
        }
        break;
    case 'V':
        Raise(OnBeforePasteFromClipboard, allow);
        if (allow) {
            PasteFromClipboard();
            Raise(OnAfterPasteFromClipboard);
        }
        break;
    default:
        break;
    }
}

QString TKyrVexCustomGanttList::NodesText(std::vector<VirtualNode*> tops, bool textOnly)
{
    // Row order, each node with its subtree, a node inside a subtree already written
    // skipped: whatever the selection order, every node is written once and the tops
    // (at level 0) paste as siblings.
    std::sort(tops.begin(), tops.end(), [](const VirtualNode* a, const VirtualNode* b) { return a->Row < b->Row; });
    TKyrVexGanttListClipboardFormat format(textOnly);
    const int columns = Columns().Count();
    QString lines;
    int writtenEnd = -1; // last structure row written
    for (const VirtualNode* top : tops) {
        if (top->Row <= writtenEnd || !top->Node)
            continue;
        writtenEnd = top->Row + top->TotalChildren;
        for (int row = top->Row; row <= writtenEnd; ++row) {
            const VirtualNode* node = GetNodeForRow(row);
            if (node && node->Node)
                format.WriteLine(lines, *node->Node, node->Level - top->Level, columns);
        }
    }
    return lines.isEmpty() ? QString() : TKyrVexGanttListClipboardFormat::Marker() + lines;
}

void TKyrVexCustomGanttList::CopyToClipboard(bool textOnly)
{
    if (OnCustomCopyToClipboard) {
        Raise(OnCustomCopyToClipboard);
        return;
    }
    const QString text = NodesText(SelectedVirtualNodes(), textOnly);
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void TKyrVexCustomGanttList::CutToClipboard(bool textOnly)
{
    if (OnCustomCutToClipboard) {
        Raise(OnCustomCutToClipboard);
        return;
    }
    if (OnGetNumberOfNodes) {
        // Virtual nodes only: each removal takes its descendants out of the selection,
        // so the last one left is always a live node.
        const TKyrVexGanttListUpdateGuard update(*this);
        CopyToClipboard(textOnly);
        while (VirtualNode* last = Selection().Last())
            RemoveVirtualNode(*last);
        return;
    }
    std::unordered_set<const Node*> removed;
    std::unordered_set<TKyrVexGanttListNodes*> collections;
    for (const VirtualNode* node : SelectedVirtualNodes())
        if (node->Node) {
            removed.insert(node->Node);
            collections.insert(node->Node->Collection());
        }
    SelectionKeeper keeper(*this);
    keeper.Forget(removed);
    const TKyrVexGanttListUpdateGuard update(*this);
    CopyToClipboard(textOnly);
    ClearNodeList();
    // A collection that is itself inside a removed subtree goes with it; the others lose their removed nodes.
    std::vector<TKyrVexGanttListNodes*> affected;
    for (TKyrVexGanttListNodes* collection : collections) {
        bool inside = false;
        for (const Node* owner = collection->Owner(); owner && !inside; owner = owner->GetParent())
            inside = removed.count(owner) > 0;
        if (!inside)
            affected.push_back(collection);
    }
    for (TKyrVexGanttListNodes* collection : affected)
        RemoveFromCollection(*collection, removed);
}

void TKyrVexCustomGanttList::PasteFromClipboard()
{
    if (OnCustomPasteFromClipboard) {
        Raise(OnCustomPasteFromClipboard);
        return;
    }
    if (OnGetNumberOfNodes)
        return; // a virtual list keeps no nodes to paste into
    const QString text = QGuiApplication::clipboard()->text();
    if (!text.contains(TKyrVexGanttListClipboardFormat::Marker()))
        return;
    TKyrVexGanttListNodes pasted(nullptr, nullptr);
    FClipboardReading = TKyrVexGanttListClipboardFormat::Read(text, pasted);
    Log(FClipboardReading);
    if (pasted.Count() == 0)
        return;
    Node* parent = FocusedVirtualNode() ? FocusedVirtualNode()->Node : nullptr;
    SaveScrollPosition();
    {
        SelectionKeeper keeper(*this);
        const TKyrVexGanttListUpdateGuard update(*this);
        ClearNodeList();
        TransferNodes(pasted, parent ? parent->Nodes() : Nodes());
        if (parent)
            parent->SetExpanded(true);
    }
    RestoreScrollPosition();
}

TKyrVexGanttListNodes& TKyrVexCustomGanttList::GetNodesFromClipboard()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (!text.contains(TKyrVexGanttListClipboardFormat::Marker()))
        return FCopyNodes;
    TKyrVexGanttListNodes read(nullptr, nullptr);
    FClipboardReading = TKyrVexGanttListClipboardFormat::Read(text, read);
    Log(FClipboardReading);
    if (!FClipboardReading.Refused) {
        FCopyNodes.Clear();
        TransferNodes(read, FCopyNodes);
    }
    return FCopyNodes;
}
