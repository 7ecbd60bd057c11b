// The list's data model: columns, groups, nodes and values, the data hooks with
// their events, virtual mode, HTML templates and the update protocol.

#include "listtesttree.h"

#include <gtest/gtest.h>

using namespace listtest;

// A fresh column's name is "Column" plus its index with no space, its width is 100, it is visible
// and it has no editor. Name lookups compare case-sensitively, so "column1" gives -1.
TEST(ListColumns, NewColumnsAreNamedAfterTheirPosition)
{
    TKyrVexGanttListData list;
    TKyrVexGanttListColumn& first = list.Columns().Add();
    TKyrVexGanttListColumn& second = list.Columns().Add();
    EXPECT_EQ(first.Name(), "Column0");
    // The shown text of the first column is "Column 0", with a space, unlike its name "Column0".
    EXPECT_EQ(list.GetColumnText(0), "Column 0");
    EXPECT_EQ(second.Name(), "Column1");
    EXPECT_EQ(first.Width(), 100);
    EXPECT_TRUE(first.Visible());
    EXPECT_EQ(first.EditorType(), TKyrVexGanttListColumnEditorType::tcetNone);
    EXPECT_EQ(list.FindColumnByName("Column1"), &second);
    EXPECT_EQ(list.FindColumnIndexByName("column1"), -1); // case-sensitive

    // With empty text, the shown text falls back to the name, "Column1". With the name also empty,
    // it falls back to "Column " plus the index, "Column 1".
    second.SetText("");
    EXPECT_EQ(list.GetColumnText(1), "Column1");
    second.SetName("");
    EXPECT_EQ(list.GetColumnText(1), "Column 1");
    // Index 7 lies past the two columns and still reads as visible; hiding an existing column is
    // what makes the answer false.
    EXPECT_TRUE(list.IsColumnVisible(7));
    second.SetVisible(false);
    EXPECT_FALSE(list.IsColumnVisible(1));
}

// The source column is built with a null owner, so it sits in no list. Assign must carry each
// published property across, including the nested filtering, fill, stroke and font objects and the
// public Tag.
TEST(ListColumns, AssignCopiesEveryPublishedProperty)
{
    TKyrVexGanttListData list;
    TKyrVexGanttListColumn prepared(nullptr);
    prepared.SetText("Start Date");
    prepared.SetName("StartDate");
    prepared.SetWidth(140);
    prepared.SetMinimumWidth(90);
    prepared.SetVisible(false);
    prepared.SetEditorType(TKyrVexGanttListColumnEditorType::tcetComboBox);
    prepared.SetEditorItems({"a", "b"});
    prepared.SetWordWrapping(true);
    prepared.SetSorting(TKyrVexGanttListColumnSorting::tcsRecursive);
    prepared.Filtering().SetEnabled(true);
    prepared.Filtering().SetDropDownHeight(300);
    prepared.SetHTMLTemplate("<b><#x></b>");
    prepared.TopFill().SetColor(0x112233);
    prepared.BottomStroke().SetColor(0x445566);
    prepared.BottomFont().SetSize(17);
    prepared.Tag = 5;

    TKyrVexGanttListColumn& column = list.Columns().Add();
    column.Assign(prepared);
    EXPECT_EQ(column.Text(), "Start Date");
    EXPECT_EQ(column.Name(), "StartDate");
    EXPECT_EQ(column.Width(), 140);
    EXPECT_EQ(column.MinimumWidth(), 90);
    EXPECT_FALSE(column.Visible());
    EXPECT_EQ(column.EditorType(), TKyrVexGanttListColumnEditorType::tcetComboBox);
    EXPECT_EQ(column.EditorItems(), QStringList({"a", "b"}));
    EXPECT_TRUE(column.WordWrapping());
    EXPECT_EQ(column.Sorting(), TKyrVexGanttListColumnSorting::tcsRecursive);
    EXPECT_TRUE(column.Filtering().Enabled());
    EXPECT_EQ(column.Filtering().DropDownHeight(), 300);
    EXPECT_EQ(column.HTMLTemplate(), "<b><#x></b>");
    EXPECT_EQ(column.TopFill().Color(), 0x112233);
    EXPECT_EQ(column.BottomStroke().Color(), 0x445566);
    EXPECT_EQ(column.BottomFont().Size(), 17);
    EXPECT_EQ(column.Tag, 5);
}

// A new group covers one column. After the first group's start moves to 3 while its end still
// reads 0, the next group starts and ends at 4, one past that start.
TEST(ListGroups, NewGroupsStartBehindThePreviousOne)
{
    TKyrVexGanttListData list;
    for (int i = 0; i < 6; ++i)
        list.Columns().Add();
    TKyrVexGanttListGroup& first = list.Groups().Add();
    EXPECT_EQ(first.StartColumn(), 0);
    EXPECT_EQ(first.EndColumn(), 0);
    first.SetStartColumn(3);
    TKyrVexGanttListGroup& second = list.Groups().Add();
    EXPECT_EQ(second.StartColumn(), 4);
    EXPECT_EQ(second.EndColumn(), 4);
    // A group with no text or name is shown as "Group " plus its index. Once the text is cleared,
    // the name "Dates" is shown instead and is found at index 1.
    EXPECT_EQ(list.GetGroupText(1), "Group 1");
    second.SetText("");
    second.SetName("Dates");
    EXPECT_EQ(list.GetGroupText(1), "Dates");
    EXPECT_EQ(list.FindGroupIndexByName("Dates"), 1);

    // End column 40 lies past the six columns (0 to 5), so after UpdateColumns the group's
    // displayed range is (4, 5), cut at the last column.
    second.SetEndColumn(40);
    list.UpdateColumns();
    EXPECT_EQ(list.DisplayGroups()[1], std::make_pair(4, 5));
}

TEST(ListNodes, ValuesAreCreatedOnWriteAndReadsOfMissingValuesAreEmpty)
{
    TKyrVexGanttListData list;
    list.Columns().Add();
    TKyrVexGanttListNode& node = list.Nodes().Add();
    // Three values are created although the list has one column, so the value count is not bounded
    // by the columns.
    node.SetTextValues({"a", "b", "c"});
    EXPECT_EQ(node.Values().Count(), 3);
    EXPECT_EQ(node.GetText(2), "c");
    // Reads past the values create nothing: index 5 gives empty text, -1 a null value, and 9 reads
    // as unchecked with no check type.
    EXPECT_EQ(list.GetNodeText(&node, 5), "");
    EXPECT_EQ(node.GetValue(-1), nullptr);
    EXPECT_FALSE(node.GetChecked(9));
    EXPECT_EQ(node.GetCheckType(9), TKyrVexGanttListNodeCheckType::tvntNone);
}

TEST(ListNodes, HooksAnswerForMissingValuesWithoutCreatingThem)
{
    TKyrVexGanttListData list;
    FillTree(list, 1, 0, 0);
    TKyrVexGanttListVirtualNode& entry = *list.GetFirstRootVirtualNode();
    // Column 4 has no value on this single-value node, yet the hooks answer with an expanded title
    // and empty text, and the node still holds one value afterwards.
    EXPECT_TRUE(list.GetVirtualNodeTitleExpanded(entry, 4));
    EXPECT_EQ(list.GetVirtualNodeTitle(entry, 4), "");
    EXPECT_EQ(entry.Node->Values().Count(), 1);
}

TEST(ListNodes, HTMLTemplatesFillPlaceholdersFromTheValueItems)
{
    TKyrVexGanttListData list;
    FillTree(list, 1, 0, 0);
    // Placeholders have the form "<#" name ">"; "<#open" has no closing bracket and stays in the
    // output as written.
    list.Columns().Items(0)->SetHTMLTemplate("<b><#name></b>|<#missing>|<#state> tail <#open");
    TKyrVexGanttListNode& node = *list.Nodes().Items(0);
    // Items are "name=value" pairs: "name" fills with "Build", "missing" has no item and fills
    // with nothing, and "state" gets "late".
    node.GetValue(0)->SetHTMLTemplateItems({"name=Build", "state=late"});
    // The hook receives each placeholder's value by reference before it is inserted; here only
    // "state" is rewritten, to "LATE".
    list.OnGetHTMLTemplateValue = [](TKyrVexGanttListData&, TKyrVexGanttListVirtualNode&, int, const QString& name, QString& value) {
        if (name == "state")
            value = value.toUpper();
    };
    // The template applies to the virtual node's text, while the value keeps its own text.
    EXPECT_EQ(node.VirtualNode->GetText(0), "<b>Build</b>||LATE tail <#open");
    EXPECT_EQ(node.GetStrippedHTMLText(0).trimmed(), "Build||LATE tail"); // "<#open" reads as a tag
    EXPECT_EQ(node.GetText(0), "1"); // the value itself keeps its text
}

TEST(ListNodes, EventsChangeTheCollectionAnswers)
{
    TKyrVexGanttListData list;
    FillTree(list, 3, 0, 0);
    list.OnGetNodeText = [](TKyrVexGanttListData&, TKyrVexGanttListVirtualNode& node, int, TKyrVexGanttListNodeTextMode, QString& text) {
        text += QStringLiteral("@%1").arg(node.Row);
    };
    list.OnIsNodeVisible = [](TKyrVexGanttListData&, TKyrVexGanttListVirtualNode& node, bool& visible) { visible = node.Row != 1; };
    // Clearing the node list makes the next read build it again through the two hooks just
    // assigned.
    list.ClearNodeList();
    // The second root, at row 1, is hidden; the third keeps row 2 in its suffix, so hiding does
    // not renumber rows.
    EXPECT_EQ(VisibleTexts(list), "1@0 3@2");
}

TEST(ListNodes, AssigningTheCountEventDiscardsTheCollection)
{
    TKyrVexGanttListData list;
    FillTree(list, 4, 2, 0);
    // The count hook defines the tree: three roots for the null parent, two children for each
    // level-0 node and none deeper, giving 3 + 3 × 2 = 9 nodes.
    list.OnGetNumberOfNodes = [](TKyrVexGanttListData&, TKyrVexGanttListVirtualNode* parent, int& count) {
        count = parent ? (parent->Level < 1 ? 2 : 0) : 3;
    };
    list.OnGetNodeText = [](TKyrVexGanttListData&, TKyrVexGanttListVirtualNode& node, int, TKyrVexGanttListNodeTextMode, QString& text) {
        text = QStringLiteral("L%1I%2").arg(node.Level).arg(node.Index);
    };
    list.ClearNodeList();
    // Assigning the hook empties the node collection, so the hook alone now sizes the list.
    EXPECT_EQ(list.Nodes().Count(), 0);
    EXPECT_EQ(list.GetTotalNodeCount(), 9);
    EXPECT_EQ(VisibleTexts(list), "L0I0 L0I1 L0I2"); // nothing is expanded in virtual mode
    // ExpandAllVirtual opens every level, so all 3 + 6 rows become visible.
    list.ExpandAllVirtual();
    EXPECT_EQ(list.GetVisibleRowCount(), 9);
}

TEST(ListNodes, VirtualModeReadsTheDataOfLaterSiblingsAgainAfterARemoval)
{
    TKyrVexGanttListData list;
    list.Columns().Add();
    std::vector<QString> items{"a", "b", "c", "d"};
    // Both hooks read the vector by reference, so a change to it shows in the next fetch.
    list.OnGetNumberOfNodes = [&items](TKyrVexGanttListData&, TKyrVexGanttListVirtualNode* parent, int& count) {
        count = parent ? 0 : static_cast<int>(items.size());
    };
    list.OnGetNodeData = [&items](TKyrVexGanttListData&, TKyrVexGanttListVirtualNode& node) {
        node.AppData().DataString = items[static_cast<std::size_t>(node.Index)];
    };
    list.UpdateGanttList();
    // The vector loses "b" before the row is removed, so that re-read indices 1 and 2 map to "c"
    // and "d".
    items.erase(items.begin() + 1);
    list.RemoveVirtualNode(*list.GetNodeForRow(1));
    QStringList shown;
    for (int row = 0; row < list.GetTotalNodeCount(); ++row)
        shown << list.GetNodeForRow(row)->AppData().DataString;
    // The later nodes, now at indices 1 and 2, show "c" and "d" from the shortened vector.
    EXPECT_EQ(shown.join(' '), "a c d");
}

TEST(ListNodes, SettingExpandedToTheCurrentStateChangesNothing)
{
    RecordingList list;
    FillTree(list, 2, 2, 0);
    TKyrVexGanttListNode& root = *list.Nodes().Items(0);
    root.SetExpanded(true); // already expanded: must not collapse
    // Two roots with two children each give six visible rows, so both roots start expanded.
    EXPECT_EQ(list.GetVisibleRowCount(), 6);
    // Collapsing the first root hides its two children, leaving four rows; Expand then restores
    // six.
    root.SetExpanded(false);
    EXPECT_EQ(VisibleTexts(list), "1 2 2.1 2.2");
    root.Expand();
    EXPECT_EQ(list.GetVisibleRowCount(), 6);
}

TEST(ListNodes, ChangesOfABuiltListRefreshOnlyTheirNode)
{
    RecordingList list;
    FillTree(list, 2, 0, 0);
    TKyrVexGanttListNode& node = *list.Nodes().Items(1);
    // Calculated is set by hand so the test can see the text change clear it again.
    node.VirtualNode->Calculated = true;
    list.ResetCounts();
    node.SetText(0, "changed");
    // On a built list, a text change sends one node refresh and no full refresh.
    EXPECT_EQ(list.Refreshes(TKyrVexGanttListRefresh::Node), 1);
    EXPECT_EQ(list.Refreshes(TKyrVexGanttListRefresh::Full), 0);
    EXPECT_FALSE(node.VirtualNode->Calculated);

    node.SetExtended(true);
    // The node's extended flag is mirrored onto its virtual node.
    EXPECT_TRUE(node.VirtualNode->Extended);

    list.ResetCounts();
    node.SetTextValues({"x", "y", "z"}); // one notice for the row
    // AllRefreshes counts every kind, so three values written in one call give exactly one
    // refresh.
    EXPECT_EQ(list.AllRefreshes(), 1);
}

TEST(ListNodes, UpdateCheckedDoesNotRefresh)
{
    RecordingList list;
    FillTree(list, 1, 0, 0);
    TKyrVexGanttListNode& node = *list.Nodes().Items(0);
    list.ResetCounts();
    // UpdateChecked writes the state into both the value and the virtual node's CheckStates, with
    // no refresh and no update bracket left open.
    node.Values().UpdateChecked(0, true);
    EXPECT_EQ(list.AllRefreshes(), 0);
    EXPECT_TRUE(node.GetChecked(0));
    EXPECT_TRUE(node.VirtualNode->CheckStates[0]);
    EXPECT_EQ(list.UpdateCount(), 0);
}

TEST(ListNodes, AssignCopiesContentAndChildrenAndShowsThemAsExpanded)
{
    TKyrVexGanttListData list;
    FillTree(list, 2, 2, 0);
    TKyrVexGanttListNode& target = *list.Nodes().Items(1);
    TKyrVexGanttListNode& source = *list.Nodes().Items(0);
    source.Tag = 7;
    source.Data.DBKey = "k1";
    // Assign copies the tag and the first root's values and children into the second root, whose
    // copied children are shown as if expanded.
    target.Assign(source);
    EXPECT_EQ(target.Tag, 7);
    EXPECT_EQ(StructureTexts(list), "1 1.1 1.2 1 1.1 1.2");
    EXPECT_EQ(VisibleTexts(list), "1 1.1 1.2 1 1.1 1.2");
    // The lookup for "k1" answers with the source at index 0.
    EXPECT_EQ(list.FindNodeByDBKey("k1"), &source);

    // A source inside the node's own subtree is copied before it would be replaced.
    target.Assign(*target.Nodes().Items(0));
    // The target becomes a childless "1.1", so its former children "1.1" and "1.2" are gone.
    EXPECT_EQ(StructureTexts(list), "1 1.1 1.2 1.1");
}

TEST(ListUpdates, NestedBracketsRefreshOnceAtTheOutermostEnd)
{
    RecordingList list;
    list.BeginUpdate();
    // Changes made inside nested brackets trigger no refresh until the bracket count returns to
    // zero.
    list.BeginUpdate();
    list.Columns().Add();
    list.Nodes().Add().SetText(0, "a");
    list.EndUpdate();
    // After the inner EndUpdate the count is still one, so nothing has refreshed and the node list
    // is not built yet.
    EXPECT_EQ(list.AllRefreshes(), 0);
    EXPECT_FALSE(list.NodeListBuild());
    list.EndUpdate();
    // The outer EndUpdate sends one full refresh and builds the node list.
    EXPECT_EQ(list.Refreshes(TKyrVexGanttListRefresh::Full), 1);
    EXPECT_TRUE(list.NodeListBuild());
    list.EndUpdate(); // unbalanced: ignored
    // The count stays at zero rather than going negative.
    EXPECT_EQ(list.UpdateCount(), 0);
}

TEST(ListUpdates, ColumnChangesRefreshAsTheirKindRequires)
{
    RecordingList list;
    FillTree(list, 1, 0, 0);
    TKyrVexGanttListColumn& column = *list.Columns().Items(0);
    // Each case names a change and the full and node refresh counts it must cause.
    struct Case {
        const char* what;
        std::function<void()> change;
        int full;
        int node;
    };
    // Width, minimum width and filtering need a full refresh, and a template change only redraws
    // nodes. Name, editor and UpdateWidth cause no refresh.
    const Case cases[] = {
        {"width", [&] { column.SetWidth(70); }, 1, 0},
        {"minimum width", [&] { column.SetMinimumWidth(20); }, 1, 0},
        {"filtering", [&] { column.Filtering().SetButtonSize(12); }, 1, 0},
        {"template", [&] { column.SetHTMLTemplate("<#a>"); }, 0, 1},
        {"name", [&] { column.SetName("Other"); }, 0, 0},
        {"editor", [&] { column.SetEditorType(TKyrVexGanttListColumnEditorType::tcetEdit); }, 0, 0},
        {"sizing", [&] { column.UpdateWidth(33); }, 0, 0},
    };
    for (const Case& c : cases) {
        // Counts are reset per case, so each expectation sees only its own change.
        list.ResetCounts();
        c.change();
        EXPECT_EQ(list.Refreshes(TKyrVexGanttListRefresh::Full), c.full) << c.what;
        EXPECT_EQ(list.Refreshes(TKyrVexGanttListRefresh::Node), c.node) << c.what;
    }
    // UpdateWidth(33) stores the width even though it sends no refresh.
    EXPECT_EQ(column.Width(), 33);
}

TEST(ListUpdates, ChartRebuildKeepsTheShapeCountsAvailable)
{
    TKyrVexGanttListData list;
    FillTree(list, 3, 2, 1);
    // These FillTree arguments give 3 × (1 + 2 × 2) = 15 nodes.
    EXPECT_EQ(list.GetTotalNodeCount(), 3 * (1 + 2 * 2));
    EXPECT_EQ(list.GetNodeChildCount(list.Nodes().Items(2)), 2);
    // ClearNodes resets the total count, the collection and the built flag together.
    list.ClearNodes();
    EXPECT_EQ(list.GetTotalNodeCount(), 0);
    EXPECT_EQ(list.Nodes().Count(), 0);
    EXPECT_FALSE(list.NodeListBuild());
}

TEST(ListAdapter, IsToldWhenTheListAsks)
{
    // The adapter counts how often the list asks for node counts and for node texts.
    class CountingAdapter : public TKyrVexGanttListAdapter {
    public:
        void NumberOfNodesAsked(TKyrVexGanttListVirtualNode*) override { ++counts; }
        void NodeTextAsked(TKyrVexGanttListVirtualNode&, int) override { ++texts; }
        int counts = 0;
        int texts = 0;
    };
    // The list is held by unique_ptr so that it can be destroyed while the adapter is still alive.
    auto list = std::make_unique<TKyrVexGanttListData>();
    CountingAdapter adapter;
    adapter.SetGanttList(list.get());
    // SetGanttList links both ways: the list's Adapter() returns this adapter.
    EXPECT_EQ(list->Adapter(), &adapter);
    FillTree(*list, 2, 0, 0);
    // An inactive adapter is not told of the asks made while the tree is filled.
    EXPECT_EQ(adapter.counts, 0); // inactive
    adapter.SetActive(true);
    list->ClearNodeList();
    // Rebuilding a list of two childless roots makes three count asks.
    EXPECT_EQ(adapter.counts, 3);
    list->GetFirstRootVirtualNode()->GetText(0);
    // Reading one cell's text gives one text notice.
    EXPECT_EQ(adapter.texts, 1);
    list.reset();
    // Destroying the list clears the adapter's link to it.
    EXPECT_EQ(adapter.GanttList(), nullptr);
}
