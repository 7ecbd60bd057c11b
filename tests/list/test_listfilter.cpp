// The list's filter conditions: joining, prefix and suffix, values that mean
// themselves, ancestors of matches, and the search by expression.
#include "listtesttree.h"

#include <gtest/gtest.h>

namespace {

using namespace listtest;
using Op = TKyrVexGanttListFilterOperation;

// Roots with the given column-0 texts.
void FillRoots(TKyrVexGanttListData& list, const QStringList& texts)
{
    // The guard batches the column and node additions into one update.
    const TKyrVexGanttListUpdateGuard update(list);
    list.Columns().Add();
    for (const QString& text : texts)
        list.Nodes().Add().SetTextValues({text});
}

// The condition is returned by reference so a test can change its operation, prefix or suffix
// later.
TKyrVexGanttListFilterData& AddCondition(TKyrVexGanttListData& list, const QString& condition, Op operation)
{
    TKyrVexGanttListFilterData& added = list.Filter().Add();
    added.SetCondition(condition);
    added.SetOperation(operation);
    return added;
}

TEST(ListFilter, ConditionsJoinInOrderByTheirOperation)
{
    RecordingList list;
    FillRoots(list, {"Abz", "Ab", "xz", "Az"});
    AddCondition(list, "A*", Op::tfoNONE);
    // "A*" AND "*z" keeps Abz and Az. With OR, Ab (first only) and xz (second only) join them.
    // With XOR, only those two remain.
    TKyrVexGanttListFilterData& second = AddCondition(list, "*z", Op::tfoAND);
    list.ApplyFilter();
    EXPECT_EQ(VisibleTexts(list), "Abz Az");
    second.SetOperation(Op::tfoOR);
    list.ApplyFilter();
    EXPECT_EQ(VisibleTexts(list), "Abz Ab xz Az");
    second.SetOperation(Op::tfoXOR);
    list.ApplyFilter();
    EXPECT_EQ(VisibleTexts(list), "Ab xz");
}

TEST(ListFilter, AFailingShortConditionRejectsWhateverFollows)
{
    RecordingList list;
    FillRoots(list, {"a1", "b1", "a2"});
    AddCondition(list, "a*", Op::tfoSHORT);
    // b1 fails the short condition, and the following "*" OR cannot bring it back.
    AddCondition(list, "*", Op::tfoOR);
    list.ApplyFilter();
    EXPECT_EQ(VisibleTexts(list), "a1 a2");
}

TEST(ListFilter, AddSetsTheJoinAndRemovingAColumnLetsTheNewFirstStandAlone)
{
    RecordingList list;
    FillRoots(list, {"a", "b", "c"});
    EXPECT_EQ(list.Filter().Add().Operation(), Op::tfoNONE);
    EXPECT_EQ(list.Filter().Add().Operation(), Op::tfoAND);
    list.Filter().Clear();
    // GetColFilter returns the column's condition, and the second call yields the same object.
    TKyrVexGanttListFilterData& first = list.Filter().GetColFilter(1);
    first.SetCondition("*");
    TKyrVexGanttListFilterData& kept = list.Filter().GetColFilter(0);
    EXPECT_EQ(&list.Filter().GetColFilter(1), &first);
    kept.SetCondition("b");
    kept.SetOperation(Op::tfoOR); // after "*" this would let every node pass
    // Removing column 1's condition makes kept the first one and resets its join to none, so it
    // filters alone and only "b" passes.
    list.Filter().RemoveColumnFilter(1);
    EXPECT_FALSE(list.Filter().HasFilter(1));
    EXPECT_EQ(kept.Operation(), Op::tfoNONE);
    list.ApplyFilter();
    EXPECT_EQ(VisibleTexts(list), "b");
}

TEST(ListFilter, TheSuffixGoesWheneverTheTextEndsWithIt)
{
    struct Case {
        QString Prefix, Suffix, Condition, Text;
        bool Passes;
    };
    // With suffix "0", "100" loses its trailing "0" and becomes "10". "5 secs" loses its "s". "5
    // sec" has no trailing "s" and is compared as it is. Prefix "$" is removed only from the
    // start, so "12$" fails.
    const Case cases[] = {
        {"", "0", "10", "100", true},          // the suffix also occurs earlier
        {"", "s", "5 sec", "5 secs", true},
        {"", "s", "5 sec", "5 sec", true},     // no suffix to remove
        {"$", "", "12", "$12", true},
        {"$", "", "12", "12$", false},
    };
    for (const Case& c : cases) {
        RecordingList list;
        FillRoots(list, {c.Text});
        TKyrVexGanttListFilterData& condition = AddCondition(list, "\"" + c.Condition + "\"", Op::tfoNONE);
        condition.SetPrefix(c.Prefix);
        condition.SetSuffix(c.Suffix);
        list.ApplyFilter();
        EXPECT_EQ(list.GetVisibleRowCount() == 1, c.Passes) << c.Text.toStdString();
    }
}

TEST(ListFilter, ALiteralConditionMeansItsOwnCharacters)
{
    const QStringList values{"R&D", "Hello!", "a*b", "x?", "(draft)", ">5", "=x", "say \"hi\"", "a b"};
    RecordingList list;
    FillRoots(list, values + QStringList{"R", "D", "Hello", "axxb", "xy", "draft", "7", "x", "say hi", "A B", "ab"});
    for (const QString& value : values) {
        list.Filter().Clear();
        TKyrVexGanttListFilterData& condition = AddCondition(list, value, Op::tfoNONE);
        // Without the literal flag, extra texts such as axxb for a*b or 7 for >5 could match as
        // well; with it, each value matches only itself.
        condition.SetLiteral(true);
        list.ApplyFilter();
        EXPECT_EQ(VisibleTexts(list), value);
    }
}

TEST(ListFilter, CellTextsAreTestedWithoutMarkupAndBlanks)
{
    RecordingList list;
    FillRoots(list, {"  padded  ", "<b>bold</b> &amp; more", "plain"});
    // Markup is removed, entities are read and the blanks are trimmed before the test. The visible
    // texts still show the raw cell contents.
    AddCondition(list, "padded|\"bold & more\"", Op::tfoNONE);
    list.ApplyFilter();
    EXPECT_EQ(VisibleTexts(list), "  padded   <b>bold</b> &amp; more");
}

TEST(ListFilter, AMatchingChildIsShownWithItsAncestors)
{
    RecordingList list;
    FillTree(list, 3, 2, 2);
    AddCondition(list, "2.1.2", Op::tfoNONE);
    list.ApplyFilter();
    // FillTree(3, 2, 2) gives 3 roots, 6 children and 12 grandchildren, 21 rows in all. A
    // grandchild match brings in its parent and root.
    EXPECT_EQ(VisibleTexts(list), "2 2.1 2.1.2");
    // RemoveFilter shows all rows again but keeps the condition; RemoveFilters deletes every
    // condition.
    list.RemoveFilter();
    EXPECT_EQ(list.GetVisibleRowCount(), 21);
    EXPECT_EQ(list.Filter().Count(), 1);
    list.RemoveFilters();
    EXPECT_EQ(list.Filter().Count(), 0);
    EXPECT_FALSE(list.FilterApplied());
}

TEST(ListFilter, ApplyingDropsSelectionAndFocus)
{
    RecordingList list;
    FillRoots(list, {"a", "b"});
    list.SetSelectedVirtualNodes({list.GetNodeForRow(1)});
    list.SetFocusedVirtualNode(list.GetNodeForRow(1));
    list.AddFilter(0, "b", true);
    EXPECT_TRUE(list.SelectedVirtualNodes().empty());
    EXPECT_EQ(list.FocusedVirtualNode(), nullptr);
    EXPECT_EQ(VisibleTexts(list), "b");
}

TEST(ListFilter, FindByTextUsesExpressionsOverRootsOrAllNodes)
{
    RecordingList list;
    FillTree(list, 3, 2, 0);
    EXPECT_EQ(list.FindVirtualNodeByTextAndColumn("2.*", 0, true, true)->GetText(0), "2.1");
    EXPECT_EQ(list.FindVirtualNodeByTextAndColumn("2.*", 0, false, true), nullptr);
    EXPECT_EQ(list.FindVirtualNodeByTextAndColumn(">1&<3", 0, false, true)->GetText(0), "2");
    // FindNodeByTextAndColumn returns the node itself, so the result is compared with the node
    // object at its place in the tree.
    EXPECT_EQ(list.FindNodeByTextAndColumn("3.2", 0, true, true), list.Nodes().Items(2)->Nodes().Items(1));
}

} // namespace
