// The list under the keyboard: navigation over selectable rows with its events,
// pages at either end, keys before anything is focused, Shift ranges, opening and
// closing by arrow and pad keys, Space on check boxes and radio buttons, Ctrl+A,
// Enter and F2 on release, and lookup by typing.

#include "listinput.h"

using namespace listtest;

namespace {

class ListKeys : public ListInput {
protected:
    // "1" (1.1, 1.2), "2" collapsed (2.1, 2.2), "3" (3.1 disabled, 3.2)
    void SetUp() override
    {
        ListInput::SetUp();
        // Creates three roots with two children each. The second child index addresses "3.1" under
        // the third root, which is disabled, and "2" starts collapsed. Structure order is 1, 1.1,
        // 1.2, 2, 2.1, 2.2, 3, 3.1, 3.2.
        FillTree(list, 3, 2, 0);
        list.Nodes().Items(2)->Nodes().Items(0)->SetEnabled(false);
        list.CollapseVirtualNode(Node("2"));
    }
    // Selects by code, then empties the log so each test sees only the events of its own keys.
    void Focus(const QString& text)
    {
        list.SelectVirtualNode(&Node(text));
        TakeLog();
    }
};

TEST_F(ListKeys, ArrowsMoveFocusAndSelectionOverSelectableRowsWithTheirEvents)
{
    Focus("1.2");
    Key(list, Qt::Key_Down);
    // The event order for a move is: unselect the old row, select the new one, then the focus
    // event.
    EXPECT_EQ(TakeLog(), QStringList({"BeforeUnSelect 1.2", "AfterUnSelect 1.2", "BeforeSelect 2", "AfterSelect 2", "Focus 2"}));
    Key(list, Qt::Key_Down); // over the hidden 2.1 and 2.2
    Key(list, Qt::Key_Down); // over the disabled 3.1
    EXPECT_EQ(Focused(), "3.2");
    EXPECT_EQ(Selected(), QStringList({"3.2"}));
    TakeLog();
    // Down on the last row neither moves nor fires anything; the next test shows that pages do not
    // wrap either.
    Key(list, Qt::Key_Down); // nothing behind the last row
    EXPECT_TRUE(TakeLog().isEmpty());
    Key(list, Qt::Key_Up);
    // Up from "3.2" also skips the disabled "3.1".
    EXPECT_EQ(Focused(), "3");
    Key(list, Qt::Key_Home);
    EXPECT_EQ(Focused(), "1");
    Key(list, Qt::Key_End);
    EXPECT_EQ(Focused(), "3.2");
}

TEST_F(ListKeys, WithoutSelectionFollowingFocusOnlyTheFocusMoves)
{
    list.Interaction().SetSelectionFollowsFocus(false);
    Focus("1");
    Key(list, Qt::Key_Down);
    // Only the Focus event fires, and the selection stays on "1".
    EXPECT_EQ(TakeLog(), QStringList({"Focus 1.1"}));
    EXPECT_EQ(Selected(), QStringList({"1"}));
}

TEST_F(ListKeys, KeysBeforeAnyFocusGoToTheFirstOrLastRowOrDoNothing)
{
    ASSERT_EQ(list.FocusedVirtualNode(), nullptr);
    for (const int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Space}) {
        // Space carries a typed " " as a real key press would. Left, Right and Space on an
        // unfocused list do nothing and fire no events.
        Key(list, key, Qt::NoModifier, key == Qt::Key_Space ? " " : "");
        EXPECT_TRUE(TakeLog().isEmpty()) << key;
    }
    EXPECT_EQ(list.FocusedVirtualNode(), nullptr);
    struct Case {
        int key;
        const char* focused;
    };
    for (const Case c : {Case{Qt::Key_Down, "1"}, Case{Qt::Key_PageDown, "1"}, Case{Qt::Key_Up, "3.2"}, Case{Qt::Key_PageUp, "3.2"}}) {
        // Clearing the selection before each key puts every case back at the start, so each key is
        // the first one on a list without focus.
        list.SelectVirtualNode(nullptr);
        Key(list, c.key);
        EXPECT_EQ(Focused(), c.focused) << c.key;
    }
}

TEST_F(ListKeys, PagesEndAtTheLastAndFirstRowInsteadOfWrappingAround)
{
    FillTree(list, 40, 0, 0); // roots "1" to "40" behind the 9 rows of the tree: 49 structure rows, 9 on screen
    Focus("30");
    Key(list, Qt::Key_PageDown);
    // A page is 8 rows here, one less than the 9 rows on screen, so "30" moves to "38".
    EXPECT_EQ(Focused(), "38"); // 8 rows on
    Key(list, Qt::Key_PageDown);
    // 38 + 8 = 46 lies past the last root, so the focus stops on "40" instead of wrapping to the
    // first row.
    EXPECT_EQ(Focused(), "40"); // past the end: the last row, not the first
    Key(list, Qt::Key_PageDown);
    EXPECT_EQ(Focused(), "40");
    EXPECT_EQ(list.GetLastVisibleVirtualNode(), &Node("40"));
    // 1.1 is only one row from the top, so a page up stops at the first row, "1".
    Focus("1.1");
    Key(list, Qt::Key_PageUp);
    EXPECT_EQ(Focused(), "1");
}

TEST_F(ListKeys, ShiftArrowsGrowAndShrinkARange)
{
    list.Interaction().SetMultiSelect(true);
    Focus("1");
    Key(list, Qt::Key_Down, Qt::ShiftModifier);
    Key(list, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), QStringList({"1", "1.1", "1.2"}));
    // Shift+arrows extend the range from the anchor "1". Unlike Shift+click, they log no Click
    // events.
    EXPECT_EQ(TakeLog().filter("Click").size(), 0) << "keys fire no click events";
    Key(list, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), QStringList({"1", "1.1"}));
    EXPECT_EQ(Focused(), "1.1");
    // A plain move leaves only the target selected.
    Key(list, Qt::Key_Down);
    EXPECT_EQ(Selected(), QStringList({"1.2"}));
}

TEST_F(ListKeys, ArrowAndPadKeysOpenAndCloseTheFocusedNodeWithEvents)
{
    Focus("2");
    Key(list, Qt::Key_Right);
    EXPECT_EQ(TakeLog(), QStringList({"BeforeExpand 2", "AfterExpand 2"}));
    // The main row's "-" carries no KeypadModifier, so it leaves "2" expanded; only the pad's "-"
    // collapses.
    Key(list, Qt::Key_Minus, Qt::NoModifier, "-"); // the main row's "-" is not the pad's
    EXPECT_TRUE(Node("2").Expanded);
    Key(list, Qt::Key_Minus, Qt::KeypadModifier, "-");
    EXPECT_FALSE(Node("2").Expanded);
    Key(list, Qt::Key_Plus, Qt::KeypadModifier, "+");
    EXPECT_TRUE(Node("2").Expanded);
    Key(list, Qt::Key_Left);
    EXPECT_FALSE(Node("2").Expanded);
    EXPECT_EQ(TakeLog(), QStringList({"BeforeCollapse 2", "AfterCollapse 2", "BeforeExpand 2", "AfterExpand 2",
                                      "BeforeCollapse 2", "AfterCollapse 2"}));
    list.CollapseAllVirtual();
    Focus("1");
    // After CollapseAllVirtual, pad "*" expands only the focused "1"; "2" and "3" stay collapsed.
    Key(list, Qt::Key_Asterisk, Qt::KeypadModifier, "*");
    EXPECT_EQ(VisibleTexts(list), "1 1.1 1.2 2 3");
}

TEST_F(ListKeys, SpaceClicksAndChecksButNeverUnchecksARadioButton)
{
    for (int child = 0; child < 2; ++child)
        list.Nodes().Items(0)->Nodes().Items(child)->SetCheckType(0, TKyrVexGanttListNodeCheckType::tvntRadioButton);
    list.Nodes().Items(0)->Nodes().Items(0)->SetChecked(0, true);
    Focus("1.1");
    // Space on an already checked radio button only clicks it; there is no uncheck and no check
    // event.
    Key(list, Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_EQ(TakeLog(), QStringList({"Click 1.1"}));
    EXPECT_TRUE(list.Nodes().Items(0)->Nodes().Items(0)->GetChecked(0));
    Focus("1.2");
    Key(list, Qt::Key_Space, Qt::NoModifier, " ");
    // Checking "1.2" clears its sibling "1.1". The log holds no event for "1.1", only 1.2's check
    // events in column 0.
    EXPECT_EQ(TakeLog(), QStringList({"Click 1.2", "BeforeCheck 1.2 0", "AfterCheck 1.2 0"}));
    EXPECT_FALSE(list.Nodes().Items(0)->Nodes().Items(0)->GetChecked(0));
    EXPECT_TRUE(list.Nodes().Items(0)->Nodes().Items(1)->GetChecked(0));
}

TEST_F(ListKeys, CtrlASelectsEveryRowThatMayBeSelected)
{
    // With single selection Ctrl+A selects nothing. "\x01" is the control character Ctrl+A
    // produces.
    Key(list, Qt::Key_A, Qt::ControlModifier, "\x01");
    EXPECT_TRUE(Selected().isEmpty()) << "single selection";
    list.Interaction().SetMultiSelect(true);
    Key(list, Qt::Key_A, Qt::ControlModifier, "\x01");
    EXPECT_EQ(TakeLog(), QStringList({"BeforeSelectAll", "AfterSelectAll"}));
    // All selectable rows are the visible, enabled ones: the hidden 2.1 and 2.2 and the disabled
    // 3.1 are left out.
    EXPECT_EQ(Selected(), QStringList({"1", "1.1", "1.2", "2", "3", "3.2"}));
    EXPECT_TRUE(list.LookupString().isEmpty()) << "Ctrl+A is no typed character";
}

TEST_F(ListKeys, EnterOrF2OnReleaseEditsTheFirstEditableColumnButNotOnAutoRepeat)
{
    // The added column is the one with an edit editor, so edits name column 1; entries read
    // "node:column".
    list.Columns().Add().SetEditorType(TKyrVexGanttListColumnEditorType::tcetEdit);
    Focus("1");
    // The last argument marks an auto-repeat press. No edit starts, because editing happens on
    // release.
    Key(list, Qt::Key_F2, Qt::NoModifier, {}, true);
    EXPECT_TRUE(list.edits.isEmpty()) << "a held key repeats presses, not releases";
    Key(list, Qt::Key_F2);
    Key(list, Qt::Key_Return, Qt::NoModifier, "\r");
    Key(list, Qt::Key_Return, Qt::ShiftModifier, "\r");
    // Of the three releases that follow, exactly two open the editor of node "1" in column 1.
    EXPECT_EQ(list.edits, QStringList({"1:1", "1:1"}));
}

TEST_F(ListKeys, TabLeavesTheListAndEmptiesTheLookup)
{
    Type(list, "x");
    EXPECT_EQ(list.LookupString(), "x");
    Key(list, Qt::Key_Tab);
    EXPECT_TRUE(list.LookupString().isEmpty());
}

// ---------------------------------------------------------------- lookup

class ListLookup : public ListKeys {
protected:
    void SetUp() override
    {
        // Adds column 1, then 40 roots "row 0" to "row 39" under one update guard. Only "row 30"
        // has "Abacus" in column 1; all others have "zz".
        ListKeys::SetUp();
        list.Columns().Add();
        const TKyrVexGanttListUpdateGuard update(list);
        for (int i = 0; i < 40; ++i)
            list.Nodes().Add().SetTextValues({QStringLiteral("row %1").arg(i), i == 30 ? "Abacus" : "zz"});
    }
};

TEST_F(ListLookup, TypingSelectsAndScrollsToTheFirstNodeStartingWithTheTextInAnyColumn)
{
    // Markup in the text does not block a match: "ab" finds "<b>Ab</b>stract" regardless of case.
    list.Nodes().Items(1)->Nodes().Items(1)->SetText(1, "<b>Ab</b>stract"); // inside the collapsed "2"
    Type(list, "ab");
    EXPECT_EQ(list.LookupString(), "ab");
    // "2.2" comes first in structure order but has no row: nothing is selected for "ab".
    EXPECT_TRUE(Selected().isEmpty());
    list.Interaction().Lookup().SetAutoExpand(true);
    // Escape empties the lookup, so the next "ab" searches again from scratch.
    Key(list, Qt::Key_Escape);
    Type(list, "ab");
    // With auto-expand on, the match's parent "2" is expanded before "2.2" is selected and
    // focused.
    EXPECT_EQ(Selected(), QStringList({"2.2"}));
    EXPECT_EQ(TakeLog(), QStringList({"BeforeExpand 2", "AfterExpand 2", "BeforeSelect 2.2", "AfterSelect 2.2", "Focus 2.2"}));
    list.Nodes().Items(1)->Nodes().Items(1)->SetText(1, "x");
    Key(list, Qt::Key_Minus, Qt::NoModifier, "-");
    // A typed "-" empties the lookup instead of being searched for.
    EXPECT_TRUE(list.LookupString().isEmpty());
    Type(list, "AB");
    EXPECT_EQ(Selected(), QStringList({"row 30"}));
    // The match is scrolled to the top of the view, not just into view.
    EXPECT_EQ(list.GetFirstVisibleVirtualNode(), &Node("row 30")) << "scrolled to the top of the view";
}

TEST_F(ListLookup, ANonIncrementalCaseSensitiveLookupInOneColumn)
{
    TKyrVexGanttListLookup& lookup = list.Interaction().Lookup();
    lookup.SetIncremental(false);
    lookup.SetCaseSensitive(true);
    lookup.SetColumn(1);
    Type(list, "a");
    // Case-sensitive in column 1, "a" matches nothing, because the only candidate is "Abacus".
    EXPECT_TRUE(Selected().isEmpty());
    Type(list, "A");
    // Not incremental: each character starts a new lookup, so the string is "A", not "aA".
    EXPECT_EQ(list.LookupString(), "A");
    EXPECT_EQ(Selected(), QStringList({"row 30"}));
}

TEST_F(ListLookup, ControlCharactersAndCtrlLettersAreNotSearched)
{
    Type(list, "r");
    Key(list, Qt::Key_Backspace, Qt::NoModifier, "\b");
    Key(list, Qt::Key_R, Qt::ControlModifier, "\x12");
    // Backspace ("\b") and Ctrl+R ("\x12") leave the lookup unchanged.
    EXPECT_EQ(list.LookupString(), "r");
    list.OnCustomLookup = [this](TKyrVexCustomGanttList&, const QString& text) { log << "Custom " + text; };
    TakeLog();
    // With OnCustomLookup set, the accumulated "ro" goes to the handler, and the list itself
    // selects nothing, since no Select events follow.
    Type(list, "o");
    EXPECT_EQ(TakeLog(), QStringList({"Custom ro"}));
}

} // namespace
