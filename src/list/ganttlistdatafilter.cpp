// The list's filter conditions in force and the search by expression: both test a
// cell text as the drop-down lists it (drawing text, HTML removed, trimmed).
#include "list/ganttlistdata.h"

#include "graphics/htmltext.h"

// Stripping applies only when the text holds '<' or '&'. The result is trimmed in every case, so
// surrounding spaces never decide a match.
QString TKyrVexGanttListData::GetVirtualNodeFilterText(VirtualNode& node, int column)
{
    QString text = GetVirtualNodeText(node, column);
    // Stripping costs a parse; a text without markup has nothing to strip.
    if (text.contains(u'<') || text.contains(u'&'))
        text = TKyrVexHTMLText::GetStrippedHTMLText(text);
    return text.trimmed();
}

// Folds the conditions left to right into one result that starts as true, so an empty filter
// passes every node. Each condition's operation says how its match joins the result so far.
// Example: A with tfoAND misses and B with tfoOR matches, giving true && false = false, then false
// || true = true.
bool TKyrVexGanttListData::MatchFilter(VirtualNode& node)
{
    bool result = true;
    for (const auto& condition : FFilter) {
        const bool matches = condition->Matches(GetVirtualNodeFilterText(node, condition->Column()));
        switch (condition->Operation()) {
        // tfoSHORT rejects the node at the first miss without reading later conditions. A hit
        // resets the result to true, so earlier misses no longer count.
        case TKyrVexGanttListFilterOperation::tfoSHORT:
            if (!matches)
                return false;
            result = true;
            break;
        // tfoNONE throws away everything folded so far and keeps only this condition's match.
        case TKyrVexGanttListFilterOperation::tfoNONE:
            result = matches;
            break;
        case TKyrVexGanttListFilterOperation::tfoAND:
            result = result && matches;
            break;
        case TKyrVexGanttListFilterOperation::tfoXOR:
            result = result != matches;
            break;
        case TKyrVexGanttListFilterOperation::tfoOR:
            result = result || matches;
            break;
        }
    }
    return result;
}

void TKyrVexGanttListData::ApplyFilter()
{
    // The flag goes to the structure before the node list is cleared, so the list is not left
    // holding rows from before the change.
    FStructure.SetFilterApplied(true);
    ClearNodeList();
}

void TKyrVexGanttListData::RemoveFilter()
{
    FStructure.SetFilterApplied(false);
    ClearNodeList();
}

// Clears the conditions first, so nothing remains to test once the flag is off.
void TKyrVexGanttListData::RemoveFilters()
{
    FFilter.Clear();
    RemoveFilter();
}

// The column is narrowed to qint16. Each added condition reapplies the whole filter at once, so
// adding three conditions clears the node list three times.
void TKyrVexGanttListData::AddFilter(int column, const QString& condition, bool caseSensitive)
{
    TKyrVexGanttListFilterData& added = FFilter.Add();
    added.SetColumn(static_cast<qint16>(column));
    added.SetCondition(condition);
    added.SetCaseSensitive(caseSensitive);
    ApplyFilter();
}

void TKyrVexGanttListData::ClearFilters()
{
    // With no conditions there is nothing to remove, and the node list is left as it is.
    if (FFilter.Count() > 0)
        RemoveFilters();
}

TKyrVexGanttListVirtualNode* TKyrVexGanttListData::FindVirtualNodeByTextAndColumn(const QString& text, int column,
                                                                                 bool recurse, bool caseSensitive)
{
    // The expression is built once and tested against every candidate text.
    const TKyrVexGanttListFilterExpression expression(text, caseSensitive);
    if (recurse) {
        // Recursive search walks every structure row in row order and returns the first match, so
        // a parent is found before its children.
        for (int row = 0; row < FStructure.GetTotalVirtualNodeCount(); ++row)
            if (VirtualNode* node = FStructure.GetNodeForStructRow(row); expression.Match(GetVirtualNodeFilterText(*node, column)))
                return node;
        return nullptr;
    }
    // Without recursion, only the roots are tested, following the sibling chain from the first
    // root.
    for (VirtualNode* root = FStructure.GetFirstRootVirtualNode(); root; root = FStructure.GetNextSiblingVirtualNode(*root))
        if (expression.Match(GetVirtualNodeFilterText(*root, column)))
            return root;
    return nullptr;
}

TKyrVexGanttListNode* TKyrVexGanttListData::FindNodeByTextAndColumn(const QString& text, int column, bool recurse,
                                                                   bool caseSensitive)
{
    const VirtualNode* node = FindVirtualNodeByTextAndColumn(text, column, recurse, caseSensitive);
    // A match that has no collection node behind it also gives nullptr.
    return node ? node->Node : nullptr;
}
