// Inline editing through real key, mouse and focus events: which cells open, how
// the edit, memo and combo box commit or cancel, Tab from cell to cell, and the
// editor following its row.
#include "listinput.h"

#include "list/ganttlistcombobox.h"
#include "list/ganttlistedit.h"
#include "list/ganttlistmemo.h"

#include <QFocusEvent>
#include <QPlainTextEdit>

namespace {

using namespace listtest;
using EditorType = TKyrVexGanttListColumnEditorType;

// Sends only the key press, synchronously through sendEvent, so the editor's handler has run when
// this returns; leaving out the release lets a test send it to another widget, such as the list
// after the editor has closed.
void Press(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(&widget, &press);
}

// The release alone. Tests send it to the list to check that a key whose press closed the editor
// does not reopen it.
void Release(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(&widget, &release);
}

// Columns: 0 edit, 1 none, 2 combo box (Low, High), 3 memo; roots n1 … n20.
class ListEditor : public ::testing::Test {
protected:
    // Columns and 20 roots are built inside one update guard. The event handlers are attached only
    // after that, so nothing from filling the list reaches the log.
    void SetUp() override
    {
        list.ColumnsAppearance().SetTopSize(25);
        list.SetFixedHeight(20);
        // With a 25-pixel header and 20-pixel rows, the 205-pixel height shows about nine rows.
        // This is why n18 and n20 start out of view.
        list.resize(420, 205);
        {
            const TKyrVexGanttListUpdateGuard update(list);
            for (const EditorType type : {EditorType::tcetEdit, EditorType::tcetNone, EditorType::tcetComboBox, EditorType::tcetMemo})
                list.Columns().Add().SetEditorType(type);
            list.Columns().Items(2)->SetEditorItems({"Low", "High"});
            // Odd rows get "odd" in column 2, which is not one of the combo box items; even rows
            // get "High", which is item 1.
            for (int n = 1; n <= 20; ++n)
                list.Nodes().Add().SetTextValues({QStringLiteral("n%1").arg(n), "x", n % 2 ? "odd" : "High", "memo"});
        }
        list.show();
        const auto node = [](TKyrVexGanttListVirtualNode& n) { return n.GetText(0); };
        // The close handler reports whatever allowClose holds, so a test can refuse a close. Each
        // log line uses the node's text at the moment of the event, so an AfterUpdate already
        // shows the stored new text.
        list.OnCloseInplaceEditor = [&, node](TKyrVexCustomGanttList&, TKyrVexGanttListVirtualNode& n, int column,
                                              TKyrVexGanttListInplaceEditor&, bool cancelled, bool& canClose) {
            log << QStringLiteral("Close %1 %2%3").arg(node(n)).arg(column).arg(cancelled ? " cancelled" : "");
            canClose = allowClose;
        };
        list.OnBeforeUpdateNode = [&, node](TKyrVexCustomGanttList&, TKyrVexGanttListVirtualNode& n, int column, QString& text,
                                            bool& canUpdate) {
            // The log records the text the list proposes to store and whether canUpdate is already
            // false when the handler runs.
            log << QStringLiteral("BeforeUpdate %1 %2 '%3'%4").arg(node(n)).arg(column).arg(text, canUpdate ? "" : " refused");
        };
        list.OnAfterUpdateNode = [&, node](TKyrVexCustomGanttList&, TKyrVexGanttListVirtualNode& n, int column) {
            log << QStringLiteral("AfterUpdate %1 %2").arg(node(n)).arg(column);
        };
        list.OnNodeChanged = [&, node](TKyrVexCustomGanttList&, TKyrVexGanttListVirtualNode& n) { log << "Changed " + node(n); };
    }

    // Node looks a root up by its text, so it no longer finds a renamed row. Text indexes the
    // roots by position (n1 is item 0), which survives a rename but not a reorder.
    TKyrVexGanttListVirtualNode& Node(int n) { return *FindByText(list, QStringLiteral("n%1").arg(n)); }
    QString Text(int n, int column) { return list.Nodes().Items(n - 1)->GetText(column); }
    QWidget* Editor() const { return list.GetInplaceEditor() ? &list.GetInplaceEditor()->Widget() : nullptr; }
    QString EditedCell() const
    {
        // For example "n1:0" while column 0 of n1 is being edited; empty when nothing is being
        // edited.
        return list.IsEditing() ? QStringLiteral("%1:%2").arg(list.UpdateNode()->GetText(0)).arg(list.UpdateNodeColumn()) : QString();
    }
    QPointF CellPoint(int n, int column)
    {
        const TKyrVexGanttListCacheItem& item = *Node(n).Cache;
        // Centre of the cell's text rectangle, taken from the node's cache item and turned into
        // draw coordinates; this is where the mouse helpers click.
        return item.ToDrawRect(item.Cells[static_cast<std::size_t>(column)].Text).center();
    }
    // Hands over the events gathered so far and empties the log, so each check sees only what
    // happened since the previous take.
    QStringList TakeLog() { return std::exchange(log, {}); }

    TKyrVexCustomGanttList list;
    QStringList log;
    bool allowClose = true;
};

TEST_F(ListEditor, AListWithoutEditorTypesNeverOpensAnEditor)
{
    for (const auto& column : list.Columns())
        column->SetEditorType(EditorType::tcetNone);
    // Every way of opening an editor is tried in turn: a click, a second click, a double click,
    // F2, Enter and a direct call.
    Click(list, CellPoint(1, 0));
    Click(list, CellPoint(1, 0));
    DoubleClick(list, CellPoint(2, 0));
    Key(list, Qt::Key_F2);
    Key(list, Qt::Key_Return);
    list.EditVirtualNode(Node(3), 0);
    EXPECT_FALSE(list.IsEditing());
    EXPECT_EQ(Editor(), nullptr);
}

TEST_F(ListEditor, F2OpensTheFirstEditableColumnAndEnterCommits)
{
    Click(list, CellPoint(1, 0));
    Key(list, Qt::Key_F2);
    ASSERT_EQ(EditedCell(), "n1:0");
    auto* edit = dynamic_cast<TKyrVexGanttListEdit*>(Editor());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "n1");
    // The cursor starts at the end of the text: position 2 of "n1".
    EXPECT_EQ(edit->cursorPosition(), 2);
    // Focus is only checked when the window is active, because it cannot move in an inactive
    // window.
    EXPECT_TRUE(edit->hasFocus() || !list.window()->isActiveWindow());
    edit->setText("first");
    Press(*edit, Qt::Key_Return);
    EXPECT_FALSE(list.IsEditing());
    EXPECT_EQ(Text(1, 0), "first");
    // The order is close, then BeforeUpdate with the proposed text, then AfterUpdate and Changed,
    // which already see the stored "first".
    EXPECT_EQ(TakeLog(), (QStringList{"Close n1 0", "BeforeUpdate n1 0 'first'", "AfterUpdate first 0", "Changed first"}));
    // The release of that Enter reaches the list and must not open the editor again.
    Release(list, Qt::Key_Return);
    EXPECT_FALSE(list.IsEditing());
    Key(list, Qt::Key_Return);
    EXPECT_TRUE(list.IsEditing());
}

TEST_F(ListEditor, EscapeStoresNothingYetTheCloseAndUpdateEventsFire)
{
    list.EditVirtualNode(Node(2), 0);
    auto* edit = dynamic_cast<TKyrVexGanttListEdit*>(Editor());
    ASSERT_NE(edit, nullptr);
    edit->setText("lost");
    Press(*edit, Qt::Key_Escape);
    Release(list, Qt::Key_Escape);
    EXPECT_FALSE(list.IsEditing());
    EXPECT_EQ(Text(2, 0), "n2");
    // Escape still fires close and BeforeUpdate, but BeforeUpdate gets the old text with canUpdate
    // already false, and no AfterUpdate or Changed follows.
    EXPECT_EQ(TakeLog(), (QStringList{"Close n2 0 cancelled", "BeforeUpdate n2 0 'n2' refused"}));
}

TEST_F(ListEditor, EnterInAMemoCommitsAndCtrlEnterBreaksTheLine)
{
    list.EditVirtualNode(Node(1), 3);
    auto* memo = dynamic_cast<TKyrVexGanttListMemo*>(Editor());
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->textCursor().position(), 4);
    // Ctrl+Enter inserts a line break instead of committing. The typed "z" then lands after it,
    // which gives "memo\nz".
    Press(*memo, Qt::Key_Return, Qt::ControlModifier);
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, "z");
    QCoreApplication::sendEvent(memo, &typed);
    EXPECT_TRUE(list.IsEditing());
    Press(*memo, Qt::Key_Return);
    EXPECT_FALSE(list.IsEditing());
    EXPECT_EQ(Text(1, 3), "memo\nz");
}

TEST_F(ListEditor, TabWalksTheEditableCellsAndOnToTheNextRow)
{
    list.EditVirtualNode(Node(1), 0);
    Press(*Editor(), Qt::Key_Tab);
    // Column 1 has no editor type, so Tab skips it.
    EXPECT_EQ(EditedCell(), "n1:2"); // column 1 is not editable
    Press(*Editor(), Qt::Key_Tab);
    EXPECT_EQ(EditedCell(), "n1:3");
    Press(*Editor(), Qt::Key_Tab);
    // After the last editable column, Tab wraps to column 0 of the next row, and focus and
    // selection move with it. Backtab walks back the same way.
    EXPECT_EQ(EditedCell(), "n2:0");
    EXPECT_EQ(list.FocusedVirtualNode(), &Node(2));
    EXPECT_EQ(list.SelectedVirtualNode(), &Node(2));
    Press(*Editor(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(EditedCell(), "n1:3");
    EXPECT_EQ(list.SelectedVirtualNode(), &Node(1));
}

TEST_F(ListEditor, TabOnTheLastCellStaysInTheList)
{
    list.EditVirtualNode(Node(20), 3);
    ASSERT_TRUE(list.IsEditing());
    Press(*Editor(), Qt::Key_Tab);
    // No next row exists, so Tab only commits and closes the editor.
    EXPECT_FALSE(list.IsEditing());
}

TEST_F(ListEditor, AComboBoxNeverLosesATextThatIsNotAmongItsItems)
{
    Click(list, CellPoint(1, 2));
    // The first click only focuses the row.
    Click(list, CellPoint(1, 2)); // a second click on the focused row opens the editor
    auto* combo = dynamic_cast<TKyrVexGanttListComboBox*>(Editor());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    // Index -1 because "odd" matches none of the items.
    EXPECT_EQ(combo->currentIndex(), -1);
    // Any press commits; with no choice the cell keeps its text.
    Click(list, CellPoint(5, 0));
    EXPECT_FALSE(list.IsEditing());
    EXPECT_EQ(Text(1, 2), "odd");
    // The text is unchanged, so only the close and BeforeUpdate events fire, with no AfterUpdate
    // or Changed.
    EXPECT_EQ(TakeLog(), (QStringList{"Close n1 2", "BeforeUpdate n1 2 'odd'"}));

    list.EditVirtualNode(Node(2), 2);
    combo = dynamic_cast<TKyrVexGanttListComboBox*>(Editor());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), "High");
    // Choosing item 0 and pressing Enter stores "Low" over the earlier "High".
    combo->setCurrentIndex(0);
    Press(*combo, Qt::Key_Return);
    EXPECT_EQ(Text(2, 2), "Low");
}

TEST_F(ListEditor, ARefusedCloseKeepsTheEditorOpen)
{
    list.EditVirtualNode(Node(1), 0);
    allowClose = false;
    Press(*Editor(), Qt::Key_Return);
    EXPECT_TRUE(list.IsEditing());
    // A refused close logs the close attempt and nothing else, and the editor stays open.
    EXPECT_EQ(TakeLog(), QStringList{"Close n1 0"});
    allowClose = true;
    list.CancelEditing();
    EXPECT_FALSE(list.IsEditing());
}

TEST_F(ListEditor, LosingTheFocusCommitsExceptToTheEditorsOwnPopup)
{
    list.EditVirtualNode(Node(1), 0);
    auto* edit = dynamic_cast<TKyrVexGanttListEdit*>(Editor());
    ASSERT_NE(edit, nullptr);
    edit->setText("kept");
    // Focus that leaves for a popup, such as the editor's own drop-down, does not end the edit;
    // any other reason commits.
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(edit, &popup);
    EXPECT_TRUE(list.IsEditing());
    QFocusEvent away(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(edit, &away);
    EXPECT_FALSE(list.IsEditing());
    EXPECT_EQ(Text(1, 0), "kept");
}

TEST_F(ListEditor, TheEditorFollowsItsRowOutOfViewAndBack)
{
    list.EditVirtualNode(Node(2), 0);
    QWidget* editor = Editor();
    ASSERT_NE(editor, nullptr);
    const QRect placed = editor->geometry();
    const QRectF cell = Node(2).Cache->ToDrawRect(Node(2).Cache->Cells[0].Text);
    EXPECT_NEAR(placed.center().y(), cell.center().y(), 1);
    // A 200-pixel scroll moves row 2 out of view. The editor is hidden while the edit goes on, and
    // scrolling back restores its exact geometry.
    list.Scroll(200, 0);
    EXPECT_TRUE(editor->isHidden());
    EXPECT_TRUE(list.IsEditing());
    list.Scroll(0, 0);
    EXPECT_FALSE(editor->isHidden());
    EXPECT_EQ(editor->geometry(), placed);
}

TEST_F(ListEditor, ACellOpenedByCodeOutOfViewIsScrolledIntoView)
{
    list.EditVirtualNode(Node(18), 0);
    ASSERT_TRUE(list.IsEditing());
    EXPECT_FALSE(Editor()->isHidden());
    // A positive scroll position shows the list scrolled down to reach n18.
    EXPECT_GT(list.GetVerticalScrollPosition(), 0);
}

TEST_F(ListEditor, ASingleClickOpensTheCellUnderThePointer)
{
    list.Interaction().SetMouseEditMode(TKyrVexGanttListMouseEditMode::tmemSingleClick);
    Click(list, CellPoint(3, 3));
    EXPECT_EQ(EditedCell(), "n3:3");
    // The click commits the open cell first; column 1 has no editor, so nothing new opens.
    Click(list, CellPoint(4, 1)); // commits, and column 1 has no editor
    EXPECT_FALSE(list.IsEditing());
}

TEST_F(ListEditor, ADoubleClickOpensTheCellAndItsOwnPressKeepsItOpen)
{
    list.Interaction().SetMouseEditMode(TKyrVexGanttListMouseEditMode::tmemDoubleClick);
    DoubleClick(list, CellPoint(2, 3));
    EXPECT_EQ(EditedCell(), "n2:3");
    Click(list, CellPoint(5, 0));
    EXPECT_FALSE(list.IsEditing());
}

TEST_F(ListEditor, ARebuildUnderAnOpenEditorClosesItWithoutTouchingTheFreedNode)
{
    list.EditVirtualNode(Node(3), 0);
    ASSERT_TRUE(list.IsEditing());
    // The sort rebuilds the rows, which ends the edit silently: no close or update events are
    // logged, and the later StopEditing has nothing to do. Descending text order puts "n9 n8 n7"
    // first, because "n20" sorts before "n3" as text.
    list.Sort(0, false, false, TKyrVexGanttListNodesSortMode::nsmDescending);
    EXPECT_FALSE(list.IsEditing());
    list.StopEditing();
    EXPECT_TRUE(TakeLog().isEmpty());
    EXPECT_EQ(VisibleTexts(list).left(8), "n9 n8 n7");
}

TEST_F(ListEditor, AnOpenEditorIsDrawnToAPicture)
{
    list.EditVirtualNode(Node(2), 0);
    ASSERT_TRUE(list.IsEditing());
    dynamic_cast<TKyrVexGanttListEdit*>(Editor())->setText("edited text");
    // The picture is saved in the current directory for a person to look at.
    EXPECT_TRUE(list.grab().save(QStringLiteral("list_editor.png")));
}

} // namespace
