// The answers of the list's data hooks: in collection mode from the nodes and
// their values, else (or after them) from the events; and the texts, titles and
// icons the display draws. The update protocol and the changes of the structure
// and the collections live in ganttlistdata.cpp.
#include "list/ganttlistdata.h"

#include <algorithm>

// ---------------------------------------------------------------- data hooks

TKyrVexGanttListNodeValue* TKyrVexGanttListData::ExistingValue(const VirtualNode& node, int column)
{
    // Hooks read without appending values: a missing value has its own answer.
    return node.Node ? node.Node->Values().Items(column) : nullptr;
}

// Starts from the collection: the root nodes when parent is null, the parent's children when it
// has a collection node, and 0 when it has none. The adapter is told of the question, and then the
// event may change the count.
int TKyrVexGanttListData::GetNumberOfNodes(VirtualNode* parent)
{
    int count = parent ? (parent->Node ? parent->Node->Nodes().Count() : 0) : Nodes().Count();
    if (FAdapter && FAdapter->Active())
        FAdapter->NumberOfNodesAsked(parent);
    if (OnGetNumberOfNodes)
        OnGetNumberOfNodes(*this, parent, count);
    return count;
}

bool TKyrVexGanttListData::LinkVirtualNode(VirtualNode& node, VirtualNode* parent)
{
    // A parent without a collection node has no sibling list, so the virtual node is linked to
    // nothing.
    const TKyrVexGanttListNodes* siblings = parent ? (parent->Node ? &parent->Node->Nodes() : nullptr) : &Nodes();
    TKyrVexGanttListNode* linked = siblings ? siblings->Items(node.Index) : nullptr;
    const bool changed = node.Node != linked;
    // The old node's back-link is cleared only while it still points at this virtual node, so a
    // link that another virtual node has since taken over is kept.
    if (changed && node.Node && node.Node->VirtualNode == &node)
        node.Node->VirtualNode = nullptr;
    node.Node = linked;
    if (linked)
        linked->VirtualNode = &node;
    // Without a data event, true means the row's data may differ. That is the case when the link
    // changed, or when an extended or checked event can give a new answer anyway. With a data
    // event the answer is always true.
    if (!OnGetNodeData)
        return changed || OnIsNodeExtended || OnIsNodeChecked;
    OnGetNodeData(*this, node);
    return true;
}

bool TKyrVexGanttListData::IsVirtualNodeExpanded(VirtualNode& node)
{
    // Defaults without a collection node: not expanded, enabled, not extended. The event has the
    // last word in each hook.
    bool expanded = node.Node && node.Node->Expanded();
    if (OnIsNodeExpanded)
        OnIsNodeExpanded(*this, node, expanded);
    return expanded;
}

bool TKyrVexGanttListData::IsVirtualNodeEnabled(VirtualNode& node)
{
    bool enabled = !node.Node || node.Node->Enabled();
    if (OnIsNodeEnabled)
        OnIsNodeEnabled(*this, node, enabled);
    return enabled;
}

bool TKyrVexGanttListData::IsVirtualNodeExtended(VirtualNode& node)
{
    bool extended = node.Node && node.Node->Extended();
    if (OnIsNodeExtended)
        OnIsNodeExtended(*this, node, extended);
    return extended;
}

bool TKyrVexGanttListData::IsVirtualNodeVisible(VirtualNode& node)
{
    // Visibility comes from the event alone; without one every node is visible.
    bool visible = true;
    if (OnIsNodeVisible)
        OnIsNodeVisible(*this, node, visible);
    return visible;
}

void TKyrVexGanttListData::ReadVirtualNodeCheckStates(VirtualNode& node, int columnCount)
{
    // Reset sizes the states to the column count, with a negative count becoming 0, before any
    // early return. A row is therefore never left with the previous size.
    node.CheckStates.Reset(static_cast<std::size_t>(std::max(0, columnCount)));
    // Most rows have no checked cell: answer without touching their values.
    if (!OnIsNodeChecked && (!node.Node || node.Node->Values().CheckedCount() == 0))
        return;
    // Each column goes through IsVirtualNodeChecked, so the event can check a cell that has no
    // stored value.
    for (int column = 0; column < columnCount; ++column)
        node.CheckStates.Set(static_cast<std::size_t>(column), IsVirtualNodeChecked(node, column));
}

bool TKyrVexGanttListData::IsVirtualNodeChecked(VirtualNode& node, int column)
{
    const TKyrVexGanttListNodeValue* value = ExistingValue(node, column);
    bool checked = value && value->Checked();
    if (OnIsNodeChecked)
        OnIsNodeChecked(*this, node, column, checked);
    return checked;
}

TKyrVexGanttListNodeCheckType TKyrVexGanttListData::GetVirtualNodeCheckType(VirtualNode& node, int column)
{
    const TKyrVexGanttListNodeValue* value = ExistingValue(node, column);
    // A cell without a stored value has no check type unless the event gives it one.
    TKyrVexGanttListNodeCheckType type = value ? value->CheckType() : TKyrVexGanttListNodeCheckType::tvntNone;
    if (OnGetNodeCheckType)
        OnGetNodeCheckType(*this, node, column, type);
    return type;
}

bool TKyrVexGanttListData::VirtualNodeMatchesFilter(VirtualNode& node)
{
    return MatchFilter(node);
}

void TKyrVexGanttListData::VirtualNodeExpandedChanged(VirtualNode& node)
{
    // Copies the virtual node's expanded state back into the collection node, which has no effect
    // when it has none.
    if (node.Node)
        node.Node->FExpanded = node.Expanded;
}

void TKyrVexGanttListData::VirtualNodeCheckedChanged(VirtualNode& node, int column)
{
    // The column must lie within the check states that ReadVirtualNodeCheckStates sized.
    if (node.Node)
        node.Node->Values().UpdateChecked(column, node.CheckStates[static_cast<std::size_t>(column)]);
}

void TKyrVexGanttListData::VirtualNodesClearing()
{
    // Once every virtual node goes, the selection and focus would point at freed nodes, so both
    // are dropped first.
    FSelection.Clear();
    FFocusedVirtualNode = nullptr;
}

void TKyrVexGanttListData::VirtualNodesRemoving(std::span<const std::unique_ptr<VirtualNode>> nodes)
{
    // The focus is cleared when it is among the removed nodes.
    if (FFocusedVirtualNode)
        for (const auto& node : nodes)
            if (node.get() == FFocusedVirtualNode)
                FFocusedVirtualNode = nullptr;
    // Each removed node is looked up in the selection, not the selection searched per node.
    for (const auto& node : nodes)
        FSelection.Remove(node.get());
}

// ---------------------------------------------------------------- texts

QString TKyrVexGanttListData::ExpandHTMLTemplate(VirtualNode& node, int column, const QString& htmlTemplate,
                                                 const TKyrVexGanttListNodeValue* value)
{
    // Replaces each "<#name>" with the value of the first template item that starts with "name=";
    // the event may then change that value. Example: the template "From <#start> on" with the
    // items {"start=5", "start=9"} gives "From 5 on". A name with no item gives an empty text
    // unless the event fills it.
    static const QString open = QStringLiteral("<#");
    QString result;
    qsizetype position = 0;
    for (;;) {
        const qsizetype start = htmlTemplate.indexOf(open, position);
        if (start < 0)
            break;
        const qsizetype end = htmlTemplate.indexOf(QLatin1Char('>'), start + open.size());
        // A "<#" without a closing '>' stops the scan, and the rest is appended as literal text
        // after the loop.
        if (end < 0)
            break;
        result += QStringView(htmlTemplate).mid(position, start - position);
        const QString name = htmlTemplate.mid(start + open.size(), end - start - open.size());
        QString itemValue;
        if (value) {
            const QString prefix = name + QLatin1Char('=');
            for (const QString& item : value->HTMLTemplateItems())
                if (item.startsWith(prefix)) {
                    itemValue = item.mid(prefix.size());
                    break;
                }
        }
        if (OnGetHTMLTemplateValue)
            OnGetHTMLTemplateValue(*this, node, column, name, itemValue);
        result += itemValue;
        // Scanning goes on after the '>', so a '>' in the copied text between markers is kept.
        position = end + 1;
    }
    result += QStringView(htmlTemplate).mid(position);
    return result;
}

QString TKyrVexGanttListData::GetVirtualNodeText(VirtualNode& node, int column, TKyrVexGanttListNodeTextMode mode)
{
    const TKyrVexGanttListNodeValue* value = ExistingValue(node, column);
    // A non-empty template replaces the stored text entirely. The template may come from the
    // column or from the event, and the adapter and the text event come after it.
    QString text = value ? value->Text() : QString();
    const TKyrVexGanttListColumn* item = Columns().Items(column);
    QString htmlTemplate = item ? item->HTMLTemplate() : QString();
    if (OnGetHTMLTemplate)
        OnGetHTMLTemplate(*this, node, column, htmlTemplate);
    if (!htmlTemplate.isEmpty())
        text = ExpandHTMLTemplate(node, column, htmlTemplate, value);
    if (FAdapter && FAdapter->Active())
        FAdapter->NodeTextAsked(node, column);
    if (OnGetNodeText)
        OnGetNodeText(*this, node, column, mode, text);
    return text;
}

QString TKyrVexGanttListData::GetVirtualNodeTitle(VirtualNode& node, int column)
{
    const TKyrVexGanttListNodeValue* value = ExistingValue(node, column);
    QString title = value ? value->Title() : QString();
    if (OnGetNodeTitle)
        OnGetNodeTitle(*this, node, column, title);
    return title;
}

bool TKyrVexGanttListData::GetVirtualNodeTitleExpanded(VirtualNode& node, int column)
{
    const TKyrVexGanttListNodeValue* value = ExistingValue(node, column);
    // With no stored value the title counts as expanded, so the cell's text is drawn.
    bool expanded = !value || value->TitleExpanded();
    if (OnGetNodeExpanded)
        OnGetNodeExpanded(*this, node, column, expanded);
    return expanded;
}

TKyrVexGraphicsPicture TKyrVexGanttListData::GetVirtualNodeIcon(VirtualNode& node, int column, bool large)
{
    const TKyrVexGanttListNodeValue* value = ExistingValue(node, column);
    TKyrVexGraphicsPicture icon;
    if (value) {
        // A named bitmap from the container wins. The value's own icon is used when there is no
        // container, no name, or no bitmap of that name.
        const QString name = value->IconName(node.Expanded, large);
        if (FBitmapContainer && !name.isEmpty())
            icon = FBitmapContainer->FindBitmap(name);
        if (icon.IsEmpty())
            icon = value->Icon(node.Expanded, large);
    }
    if (OnGetNodeIcon)
        OnGetNodeIcon(*this, node, column, large, icon);
    return icon;
}

QString TKyrVexGanttListData::GetColumnText(int column)
{
    const TKyrVexGanttListColumn* item = Columns().Items(column);
    QString text;
    // Falls back from the text to the name to "Column N": column 2 with both empty shows "Column
    // 2". A missing column gives an empty text for the adapter and the event.
    if (item)
        text = !item->Text().isEmpty() ? item->Text()
             : !item->Name().isEmpty() ? item->Name()
                                       : QStringLiteral("Column %1").arg(column);
    if (FAdapter && FAdapter->Active())
        FAdapter->ColumnTextAsked(column);
    if (OnGetColumnText)
        OnGetColumnText(*this, column, text);
    return text;
}

QString TKyrVexGanttListData::GetGroupText(int group)
{
    const TKyrVexGanttListGroup* item = Groups().Items(group);
    QString text = item ? item->DisplayText() : QString();
    if (OnGetGroupText)
        OnGetGroupText(*this, group, text);
    return text;
}

void TKyrVexGanttListData::SetBitmapContainer(TKyrVexBitmapContainer* container)
{
    // Setting the same container again does not redraw.
    if (FBitmapContainer == container)
        return;
    FBitmapContainer = container;
    UpdateGanttList();
}
