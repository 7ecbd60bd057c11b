// Hints, the inplace editor, the editing dialog and inserting over the
// selection, driven by real input on an offscreen timeline.

#include "interactiontesting.h"

#include <gtest/gtest.h>

#include "timeline/gantthtmltext.h"
#include "timeline/gantttimelineeditingdialog.h"
#include "timeline/gantttimelinememo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QToolTip>

namespace {

using TEvents = std::vector<std::string>;

// The editing events in the order they came.
struct TEditingLog
{
    // Each handler appends one name, and tests compare whole sequences, so both the count and the
    // order of events matter.
    TEvents Events;

    // The handlers are assigned outright. A test that later assigns its own handler for an event
    // replaces the logging one, so that event no longer shows up in Events.
    void Watch(TKyrVexCustomGanttTimeline& AView)
    {
        using T = TKyrVexCustomGanttTimeline;
        AView.OnBeforeOpenInplaceEditor = [this](T*, TDateTime, TDateTime, int, TKyrVexGanttTimelineItem*, bool&) {
            Events.push_back("BeforeOpenInplace");
        };
        AView.OnAfterOpenInplaceEditor = [this](T*, TDateTime, TDateTime, int, TKyrVexGanttTimelineItem*, QWidget*,
                                                const QRect&) { Events.push_back("AfterOpenInplace"); };
        // The cancelled flag decides which name is logged, so accept and cancel can be told apart.
        AView.OnCloseInplaceEditor = [this](T*, TDateTime, TDateTime, int, TKyrVexGanttTimelineItem*, bool ACancelled,
                                            bool&) { Events.push_back(ACancelled ? "CloseInplaceCancelled" : "CloseInplace"); };
        AView.OnBeforeUpdateItem = [this](T*, TDateTime, TDateTime, int, TKyrVexGanttTimelineItem*, QString&, QString&,
                                          bool&) { Events.push_back("BeforeUpdate"); };
        AView.OnAfterUpdateItem = [this](T*, TDateTime, TDateTime, int, TKyrVexGanttTimelineItem*) {
            Events.push_back("AfterUpdate");
        };
        AView.OnItemChanged = [this](T*, TKyrVexGanttTimelineItem*) { Events.push_back("ItemChanged"); };
        AView.OnBeforeOpenUpdateDialog = [this](T*, TDateTime, TDateTime, int, TKyrVexGanttTimelineItem*, bool&) {
            Events.push_back("BeforeOpenDialog");
        };
        AView.OnAfterOpenUpdateDialog = [this](T*, TDateTime, TDateTime, int, TKyrVexGanttTimelineItem*) {
            Events.push_back("AfterOpenDialog");
        };
        // A null item gets the "(no item)" suffix; the dialog tests see it after the item was
        // deleted while the dialog was open.
        AView.OnCloseUpdateDialog = [this](T*, TDateTime, TDateTime, int, TKyrVexGanttTimelineItem* AItem,
                                           bool ACancelled, bool&) {
            Events.push_back(std::string(ACancelled ? "CloseDialogCancelled" : "CloseDialog")
                             + (AItem ? "" : "(no item)"));
        };
        AView.OnBeforeInsertItem = [this](T*, TDateTime, TDateTime, int, QString&, QString&, bool&) {
            Events.push_back("BeforeInsert");
        };
        AView.OnAfterInsertItem = [this](T*, TDateTime, TDateTime, int, TKyrVexGanttTimelineItem*) {
            Events.push_back("AfterInsert");
        };
        // Logged with the same scheme as the update dialog, including the "(no item)" suffix when
        // no item is passed.
        AView.OnCloseInsertDialog = [this](T*, TDateTime, TDateTime, int, TKyrVexGanttTimelineItem* AItem,
                                           bool ACancelled, bool&) {
            Events.push_back(std::string(ACancelled ? "CloseInsertCancelled" : "CloseInsert")
                             + (AItem ? "" : "(no item)"));
        };
        AView.OnAfterSelectItem = [this](T*, TKyrVexGanttTimelineItem*) { Events.push_back("AfterSelect"); };
        // Deletes from the dialog are logged apart from other delete modes.
        AView.OnAfterDeleteItem = [this](T*, int, const QString&, TKyrVexGanttTimelineItemDeleteMode AMode) {
            Events.push_back(AMode == pidmDialog ? "AfterDelete(dialog)" : "AfterDelete");
        };
    }
};

class TimelineEditing : public ::testing::Test
{
protected:
    // The window must be active before focus and key tests run; the assert stops the test if
    // activation never arrives.
    void SetUp() override
    {
        view = MakeDaySlotTimeline();
        input.Widget = view.get();
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        // Watching starts only after the view is built, so setup work is not logged.
        log.Watch(*view);
    }

    // The active item on position 1 from 3 to 6 March, with a title and a text.
    TKyrVexGanttTimelineItem* AddActive()
    {
        TKyrVexGanttTimelineItem* item = view->AddItem(At(2024, 3, 3), At(2024, 3, 6));
        item->SetResource(1);
        item->SetTitle("Title");
        item->SetText("Text");
        view->SelectItem(item);
        return item;
    }
    // Null when no editor is open or when the editor is not a memo, such as a widget from a custom
    // factory.
    TKyrVexGanttTimelineMemo* Memo() const { return qobject_cast<TKyrVexGanttTimelineMemo*>(view->InplaceEditor()); }
    // The key goes down in the editor and comes up wherever the focus is then, as on a desktop.
    void KeyThroughEditor(Qt::Key AKey)
    {
        QTest::keyPress(view->InplaceEditor(), AKey);
        QTest::keyRelease(QApplication::focusWidget(), AKey);
    }
    // Editors close with deleteLater, so this flushes pending deletions; a QPointer to the editor
    // then reads null.
    static void RunDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    static QPointF Middle(const TKyrVexGanttTimelineItem* AItem) { return AItem->GetFirstRect().center(); }

    std::unique_ptr<TKyrVexGanttTimeline> view;
    TInput input;
    TEditingLog log;
};

// ---- starting to edit --------------------------------------------------------------------------

struct TNoEditorCase
{
    const char* Name;
    bool Editable;
    TKyrVexGanttTimelineUpdateMode Mode;
};

class TimelineNoEditor : public TimelineEditing, public ::testing::WithParamInterface<TNoEditorCase>
{
};

// Each case blocks editing, either because the item is not editable or because the update mode is
// none. Neither the valid item nor an out-of-range index may open anything or raise an event.
TEST_P(TimelineNoEditor, OpensNothingAndRaisesNoEvent)
{
    TKyrVexGanttTimelineItem* item = AddActive();
    item->SetEditable(GetParam().Editable);
    view->Interaction().SetUpdateMode(GetParam().Mode);
    view->EditItem(item);
    view->EditItem(item->Index() + 7); // outside the collection
    EXPECT_FALSE(view->IsEditing());
    EXPECT_EQ(log.Events, TEvents{});
}

INSTANTIATE_TEST_SUITE_P(, TimelineNoEditor,
                         ::testing::Values(TNoEditorCase{"NotEditable", false, pumInplace},
                                           TNoEditorCase{"NotEditableDialog", false, pumDialog},
                                           TNoEditorCase{"UpdateModeNone", true, pumNone}),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

struct TMouseEditCase
{
    // Used as the suffix of the generated test name.
    const char* Name;
    TKyrVexGanttTimelineMouseEditMode Mode;
    bool FirstClickOpens;  // a click on an item that is not yet active
    bool SecondClickOpens; // a click on the active item
    bool DoubleClickOpens;
};

class TimelineMouseEdit : public TimelineEditing, public ::testing::WithParamInterface<TMouseEditCase>
{
};

TEST_P(TimelineMouseEdit, OpensTheEditorOnItsClick)
{
    const TMouseEditCase& c = GetParam();
    view->Interaction().SetMouseEditMode(c.Mode);
    TKyrVexGanttTimelineItem* item = view->AddItem(At(2024, 3, 3), At(2024, 3, 6));
    // The first click makes the item active; CancelEditing after each check makes the next click
    // start with no editor open.
    input.Click(Middle(item));
    EXPECT_EQ(view->ActiveItem(), item);
    EXPECT_EQ(view->IsEditing(), c.FirstClickOpens) << "first click";
    view->CancelEditing();
    input.Click(Middle(item));
    EXPECT_EQ(view->IsEditing(), c.SecondClickOpens) << "click on the active item";
    view->CancelEditing();
    input.DoubleClick(Middle(item));
    EXPECT_EQ(view->IsEditing(), c.DoubleClickOpens) << "double click";
}

INSTANTIATE_TEST_SUITE_P(, TimelineMouseEdit,
                         ::testing::Values(TMouseEditCase{"DoubleClick", pmemDoubleClick, false, false, true},
                                           TMouseEditCase{"SingleClick", pmemSingleClick, true, true, true},
                                           TMouseEditCase{"SingleClickOnSelected", pmemSingleClickOnSelectedItem,
                                                          false, true, true}),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(TimelineEditing, ReadOnlyOrAnotherItemKeepsTheMouseFromEditing)
{
    view->Interaction().SetMouseEditMode(pmemDoubleClick);
    TKyrVexGanttTimelineItem* item = AddActive();
    view->SetReadOnly(true);
    // Read-only blocks even the double click that opens the editor under pmemDoubleClick.
    input.DoubleClick(Middle(item));
    EXPECT_FALSE(view->IsEditing());
}

// ---- the inplace memo ------------------------------------------------------------------------

struct TEditedPartCase
{
    const char* Name;
    TKyrVexGanttTimelineInplaceEditorMode Mode;
    const char* ShownText;
    const char* Title;
    const char* Text;
};

class TimelineEditedPart : public TimelineEditing, public ::testing::WithParamInterface<TEditedPartCase>
{
};

TEST_P(TimelineEditedPart, TheMemoShowsAndWritesItsPartOnly)
{
    const TEditedPartCase& c = GetParam();
    // In piemItem mode the memo edits the text, as in piemText; only piemTitle edits the title.
    view->SetInplaceEditorMode(c.Mode);
    TKyrVexGanttTimelineItem* item = AddActive();
    view->EditItem(item);
    ASSERT_NE(Memo(), nullptr);
    EXPECT_EQ(Memo()->Text(), QString(c.ShownText));
    EXPECT_EQ(Memo()->textCursor().position(), Memo()->Text().size()) << "the caret after the last character";
    EXPECT_TRUE(Memo()->hasFocus());
    EXPECT_EQ(view->InplaceEditorItem(), item);
    // One typed "+" after the caret at the end appends it to the edited part only.
    QTest::keyClicks(Memo(), "+");
    view->StopEditing();
    EXPECT_EQ(item->Title(), QString(c.Title));
    EXPECT_EQ(item->Text(), QString(c.Text));
    EXPECT_EQ(view->InplaceEditorItem(), nullptr);
    EXPECT_TRUE(view->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(, TimelineEditedPart,
                         ::testing::Values(TEditedPartCase{"Text", piemText, "Text", "Title", "Text+"},
                                           TEditedPartCase{"Title", piemTitle, "Title", "Title+", "Text"},
                                           TEditedPartCase{"Item", piemItem, "Text", "Title", "Text+"}),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(TimelineEditing, TheItemModeEditorCoversTheBarLessItsMoveAndSizeAreas)
{
    view->SetInplaceEditorMode(piemItem);
    TKyrVexGanttTimelineItem* item = AddActive();
    const QRectF bar = item->GetFirstRect();
    const auto& look = view->ItemsAppearance();
    view->EditItem(item);
    ASSERT_NE(view->InplaceEditor(), nullptr);
    // The bar is inset by SizeAreaSize on the left and right and by MoveAreaSize + 1 at the top.
    // QRect built from two points includes both corners, so each right and bottom edge gets -1
    // after flooring.
    const QRect expected(QPoint(int(std::floor(bar.left() + look.SizeAreaSize())),
                                int(std::floor(bar.top() + look.MoveAreaSize() + 1))),
                         QPoint(int(std::floor(bar.right() - look.SizeAreaSize())) - 1,
                                int(std::floor(bar.bottom())) - 1));
    EXPECT_EQ(view->InplaceEditor()->geometry(), expected);
}

TEST_F(TimelineEditing, EscapeCancelsAndTheViewIgnoresThatKey)
{
    TKyrVexGanttTimelineItem* item = AddActive();
    view->EditItem(item);
    // A QPointer is kept so the memo's later deletion can be observed.
    QPointer<QWidget> memo = view->InplaceEditor();
    QTest::keyClicks(memo, " changed");
    // Escape cancels: the text typed before it is discarded, and the release that reaches the view
    // must do nothing.
    KeyThroughEditor(Qt::Key_Escape);
    EXPECT_EQ(item->Text(), "Text");
    EXPECT_EQ(item->Title(), "Title");
    EXPECT_FALSE(view->IsEditing());
    EXPECT_TRUE(view->hasFocus());
    RunDeferredDeletes();
    EXPECT_TRUE(memo.isNull()) << "closed with deleteLater";
    EXPECT_EQ(log.Events, (TEvents{"BeforeOpenInplace", "AfterOpenInplace", "CloseInplaceCancelled"}));
}

TEST_F(TimelineEditing, F2OpensOnTheActiveItemAndF2InTheMemoAcceptsWithoutReopening)
{
    TKyrVexGanttTimelineItem* item = AddActive();
    // Tap sends press and release; the editor opens on the release.
    input.Tap(Qt::Key_F2);
    ASSERT_NE(Memo(), nullptr) << "F2 on release edits the active item";
    QTest::keyClicks(Memo(), "!");
    // F2 inside the memo accepts the edit; the release of that key reaches the view and must not
    // reopen the editor.
    KeyThroughEditor(Qt::Key_F2);
    EXPECT_EQ(item->Text(), "Text!");
    EXPECT_FALSE(view->IsEditing()) << "the release of the closing F2 opens nothing";
    EXPECT_EQ(log.Events, (TEvents{"BeforeOpenInplace", "AfterOpenInplace", "BeforeUpdate", "AfterUpdate",
                                   "ItemChanged", "CloseInplace"}));
    // A key after the accepted edit is handled normally again, so Return opens the editor.
    input.Tap(Qt::Key_Return);
    EXPECT_TRUE(view->IsEditing()) << "the next key works again";
}

TEST_F(TimelineEditing, KeyboardEditOffOrReadOnlyKeepsTheKeysFromEditing)
{
    AddActive();
    view->Interaction().SetKeyboardEdit(false);
    // With keyboard editing off, F2 opens nothing.
    input.Tap(Qt::Key_F2);
    EXPECT_FALSE(view->IsEditing());
    view->Interaction().SetKeyboardEdit(true);
    view->SetReadOnly(true);
    // Read-only blocks Space as well, even with keyboard editing back on.
    input.Tap(Qt::Key_Space);
    EXPECT_FALSE(view->IsEditing());
}

TEST_F(TimelineEditing, MovingTheFocusAwayAcceptsTheTypedText)
{
    TKyrVexGanttTimelineItem* item = AddActive();
    QLineEdit elsewhere(view.get());
    elsewhere.show();
    view->EditItem(item);
    QTest::keyClicks(Memo(), " typed");
    // Moving the focus to another widget accepts the typed text and closes the editor.
    elsewhere.setFocus();
    EXPECT_EQ(item->Text(), "Text typed");
    EXPECT_FALSE(view->IsEditing());
}

TEST_F(TimelineEditing, APressOnTheGridAcceptsTheEditor)
{
    TKyrVexGanttTimelineItem* item = AddActive();
    view->EditItem(item);
    QTest::keyClicks(Memo(), " pressed");
    // A click near the bottom-right of the content area lands on the grid away from the item and
    // accepts the editor.
    input.Click(view->GetContentRect().bottomRight() - QPointF(5, 5));
    EXPECT_EQ(item->Text(), "Text pressed");
    EXPECT_FALSE(view->IsEditing());
}

TEST_F(TimelineEditing, HandlersMayRefuseTheUpdateAndKeepTheEditorOpen)
{
    TKyrVexGanttTimelineItem* item = AddActive();
    // This replaces the logging handler and refuses every update, so the item's text can never
    // change.
    view->OnBeforeUpdateItem = [](auto*, TDateTime, TDateTime, int, auto*, QString&, QString&, bool& ACanUpdate) {
        ACanUpdate = false;
    };
    int closes = 0;
    view->OnCloseInplaceEditor = [&](auto*, TDateTime, TDateTime, int, auto*, bool, bool& ACanClose) {
        // The first close gets false and each later close gets true, so only the second
        // StopEditing closes.
        ACanClose = ++closes > 1;
    };
    view->EditItem(item);
    QTest::keyClicks(Memo(), " refused");
    view->StopEditing();
    EXPECT_TRUE(view->IsEditing()) << "the first close is refused";
    view->StopEditing();
    EXPECT_FALSE(view->IsEditing());
    // The text stays unchanged because the update was refused both times.
    EXPECT_EQ(item->Text(), "Text");
}

TEST_F(TimelineEditing, ACustomEditorFromTheFactoryIsFilledAndReadByItsTextProperty)
{
    TKyrVexGanttTimelineItem* item = AddActive();
    view->OnGetInplaceEditor = [](auto*, TDateTime, TDateTime, int, auto*,
                                  TKyrVexCustomGanttTimeline::TInplaceEditorFactory& AFactory) {
        // The factory builds a QLineEdit instead of the memo; its text property is filled with the
        // item's text and read back on StopEditing.
        AFactory = [](QWidget* AParent) { return new QLineEdit(AParent); };
    };
    view->EditItem(item);
    auto* edit = qobject_cast<QLineEdit*>(view->InplaceEditor());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "Text");
    edit->setText("From a line edit");
    view->StopEditing();
    EXPECT_EQ(item->Text(), "From a line edit");
}

TEST_F(TimelineEditing, DeletingTheEditedItemClosesItsEditorWithoutACrash)
{
    TKyrVexGanttTimelineItem* item = AddActive();
    view->EditItem(item);
    QPointer<QWidget> memo = view->InplaceEditor();
    // The item is deleted while its editor is open; the editor must close and drop its item
    // pointer.
    view->Items().Delete(item->Index());
    EXPECT_FALSE(view->IsEditing());
    EXPECT_EQ(view->InplaceEditorItem(), nullptr);
    RunDeferredDeletes();
    EXPECT_TRUE(memo.isNull());
    // F2 after the deletion must not reopen an editor, since there is no active item left.
    input.Tap(Qt::Key_F2);
    EXPECT_FALSE(view->IsEditing());
}

TEST_F(TimelineEditing, AHandlerDeletingTheItemWhileTheEditorClosesLeavesNoDanglingEditor)
{
    TKyrVexGanttTimelineItem* item = AddActive();
    // This handler deletes the item during the update that closing the editor starts.
    view->OnBeforeUpdateItem = [&](TKyrVexCustomGanttTimeline* AView, TDateTime, TDateTime, int,
                                   TKyrVexGanttTimelineItem* AItem, QString&, QString&, bool&) {
        AView->Items().Delete(AItem->Index());
    };
    view->EditItem(item);
    KeyThroughEditor(Qt::Key_F2);
    RunDeferredDeletes();
    EXPECT_EQ(view->Items().Count(), 0);
    EXPECT_FALSE(view->IsEditing());
}

TEST(TimelineEditingDays, WherePositionsAreDaysAnEditKeepsTheItemsResource)
{
    // In multi-day mode positions are days while the item keeps resource 1 of three.
    TTimelineSetup setup;
    setup.Mode = pmMultiDay;
    setup.Resources = 3;
    setup.UnitType = pduHour;
    setup.Start = At(2024, 3, 4);
    setup.End = At(2024, 3, 9);
    setup.PositionSize = 120;
    auto view = MakeTimeline(setup);
    view->show();
    TKyrVexGanttTimelineItem* item = view->AddItem(At(2024, 3, 6, 9), At(2024, 3, 6, 15));
    item->SetResource(1);
    // The item's start cell is column 2, the third day, which differs from its resource.
    ASSERT_EQ(view->ItemToStartCell(item).Col, 2) << "the third day";
    // Both update modes are checked, and StopEditing must not write the day index into the
    // resource.
    for (const TKyrVexGanttTimelineUpdateMode mode : {pumInplace, pumDialog}) {
        view->Interaction().SetUpdateMode(mode);
        view->EditItem(item);
        ASSERT_TRUE(view->IsEditing());
        view->StopEditing();
        EXPECT_EQ(item->Resource(), 1) << "not the day's index";
        EXPECT_DOUBLE_EQ(item->StartTime(), At(2024, 3, 6, 9));
    }
}

TEST_F(TimelineEditing, ClearingTheItemsClosesTheEditor)
{
    view->EditItem(AddActive());
    // Clearing the items closes an open editor.
    view->Items().Clear();
    EXPECT_FALSE(view->IsEditing());
}

// ---- the editing dialog ----------------------------------------------------------------------

class TimelineDialog : public TimelineEditing
{
protected:
    void SetUp() override
    {
        TimelineEditing::SetUp();
        // Every test of this fixture edits through the dialog.
        view->Interaction().SetUpdateMode(pumDialog);
    }
    TKyrVexGanttTimelineEditingDialog& Dialog() { return view->GetEditingDialog(); }
};

TEST_F(TimelineDialog, ShowsTheItemAndOKWritesTheChangedValuesBack)
{
    TKyrVexGanttTimelineItem* item = AddActive();
    item->SetStartTime(At(2024, 3, 3, 8, 30));
    view->EditItem(item);
    ASSERT_TRUE(view->IsEditingDialogActive());
    TKyrVexGanttTimelineEditingDialog& dialog = Dialog();
    EXPECT_TRUE(dialog.isVisible());
    // The dialog opens at a fixed size of 350x300.
    EXPECT_EQ(dialog.FEditingDialog->size(), QSize(350, 300));
    EXPECT_EQ(dialog.FStartDateEdit->date(), QDate(2024, 3, 3));
    EXPECT_EQ(dialog.FStartTimeEdit->time(), QTime(8, 30));
    EXPECT_EQ(dialog.FEndDateEdit->date(), QDate(2024, 3, 6));
    EXPECT_EQ(dialog.FTitleEdit->text(), "Title");
    EXPECT_EQ(dialog.FTextMemo->toPlainText(), "Text");
    EXPECT_EQ(dialog.FResourcesComboBox->currentIndex(), 1);
    EXPECT_TRUE(dialog.FResourcesComboBox->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.FButtonRemove->isVisibleTo(&dialog));
    // The start date picker gets the focus when the dialog opens.
    EXPECT_TRUE(dialog.FStartDateEdit->hasFocus());

    dialog.FTitleEdit->setText("New title");
    dialog.FEndDateEdit->setDate(QDate(2024, 3, 9));
    dialog.FResourcesComboBox->setCurrentIndex(2);
    // The title, end date, resource and full-day flag are all changed before OK, and all of them
    // must reach the item.
    dialog.FFullDayCheckBox->setChecked(true);
    QTest::mouseClick(dialog.FButtonOK, Qt::LeftButton);
    EXPECT_FALSE(view->IsEditingDialogActive());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(item->Title(), "New title");
    // The text was left alone in the dialog and stays unchanged.
    EXPECT_EQ(item->Text(), "Text");
    EXPECT_DOUBLE_EQ(item->StartTime(), At(2024, 3, 3, 8, 30));
    EXPECT_DOUBLE_EQ(item->EndTime(), At(2024, 3, 9));
    EXPECT_EQ(item->Resource(), 2);
    EXPECT_TRUE(item->FullDay());
    EXPECT_EQ(log.Events, (TEvents{"BeforeOpenDialog", "AfterOpenDialog", "BeforeUpdate", "AfterUpdate",
                                   "ItemChanged", "CloseDialog"}));
    EXPECT_TRUE(view->hasFocus());
}

TEST_F(TimelineDialog, AnEndBeforeTheStartPutsThatPickerBack)
{
    TKyrVexGanttTimelineItem* item = AddActive();
    view->EditItem(item);
    TKyrVexGanttTimelineEditingDialog& dialog = Dialog();
    // An end before or equal to the start is rejected, and the picker goes back to the last valid
    // end.
    dialog.FEndDateEdit->setDate(QDate(2024, 3, 2));
    EXPECT_EQ(dialog.FEndDateEdit->date(), QDate(2024, 3, 6)) << "before the start: back";
    dialog.FEndDateEdit->setDate(QDate(2024, 3, 3));
    EXPECT_EQ(dialog.FEndDateEdit->date(), QDate(2024, 3, 6)) << "equal to the start: back";
    dialog.FStartTimeEdit->setTime(QTime(12, 0));
    EXPECT_EQ(dialog.FStartTimeEdit->time(), QTime(12, 0)) << "still before the end: kept";
    // Moving the end to the 4th at 01:00 is still after the 12:00 start on the 3rd, so both values
    // stick.
    dialog.FEndDateEdit->setDate(QDate(2024, 3, 4));
    dialog.FEndTimeEdit->setTime(QTime(1, 0));
    EXPECT_EQ(dialog.FEndDateEdit->date(), QDate(2024, 3, 4));
    EXPECT_EQ(dialog.FEndTimeEdit->time(), QTime(1, 0));
    // A start on the 4th at 12:00 would fall after the 01:00 end, so the start date goes back to
    // the 3rd.
    dialog.FStartDateEdit->setDate(QDate(2024, 3, 4));
    EXPECT_EQ(dialog.FStartDateEdit->date(), QDate(2024, 3, 3)) << "12:00 on the 4th is after the end";
}

TEST_F(TimelineDialog, TheBackgroundAndEscapeCancel)
{
    TKyrVexGanttTimelineItem* item = AddActive();
    view->EditItem(item);
    Dialog().FTitleEdit->setText("Lost");
    // A click at (3, 3) on the dialog's background cancels it, just as Escape does.
    QTest::mouseClick(&Dialog(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(view->IsEditingDialogActive());
    EXPECT_EQ(item->Title(), "Title");

    view->EditItem(item);
    Dialog().FTitleEdit->setText("Lost again");
    // Escape is pressed in the title edit and released wherever the focus is then.
    QTest::keyPress(Dialog().FTitleEdit, Qt::Key_Escape);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(view->IsEditingDialogActive());
    EXPECT_EQ(item->Title(), "Title");
    EXPECT_EQ(log.Events, (TEvents{"BeforeOpenDialog", "AfterOpenDialog", "CloseDialogCancelled", "BeforeOpenDialog",
                                   "AfterOpenDialog", "CloseDialogCancelled"}));
}

TEST_F(TimelineDialog, RemoveDeletesTheItemAndClosesCancelled)
{
    TKyrVexGanttTimelineItem* item = AddActive();
    view->EditItem(item);
    // Remove deletes the item and closes the dialog as cancelled with no item left.
    QTest::mouseClick(Dialog().FButtonRemove, Qt::LeftButton);
    EXPECT_EQ(view->Items().Count(), 0);
    EXPECT_FALSE(view->IsEditingDialogActive());
    EXPECT_EQ(log.Events, (TEvents{"BeforeOpenDialog", "AfterOpenDialog", "AfterDelete(dialog)",
                                   "CloseDialogCancelled(no item)"}));
}

TEST_F(TimelineDialog, AnItemDeletedWhileTheDialogIsOpenIsNotWrittenTo)
{
    TKyrVexGanttTimelineItem* item = AddActive();
    view->EditItem(item);
    // The item is deleted behind the open dialog; OK must close it without writing to the deleted
    // item.
    view->Items().Delete(item->Index());
    QTest::mouseClick(Dialog().FButtonOK, Qt::LeftButton);
    EXPECT_FALSE(view->IsEditingDialogActive());
    EXPECT_EQ(view->Items().Count(), 0);
    EXPECT_EQ(log.Events, (TEvents{"BeforeOpenDialog", "AfterOpenDialog", "CloseDialog(no item)"}));
}

TEST_F(TimelineDialog, AFixedResourceOrAnUndeletableItemHidesItsRow)
{
    TKyrVexGanttTimelineItem* item = AddActive();
    const auto titleTop = [this] {
        // Events are processed first so the layout has settled before the title row is measured.
        QApplication::processEvents(); // the layout settles
        return Dialog().FTitleEdit->mapTo(Dialog().FEditingDialog, QPoint()).y();
    };
    view->EditItem(item);
    const int withResource = titleTop();
    view->CancelEditing();
    // A fixed resource hides the resource row and an undeletable item hides Remove.
    item->SetFixedResource(true);
    item->SetDeletable(false);
    view->EditItem(item);
    EXPECT_FALSE(Dialog().FResourcesComboBox->isVisibleTo(&Dialog()));
    EXPECT_FALSE(Dialog().FButtonRemove->isVisibleTo(&Dialog()));
    // The rows below the hidden resource row move up, so the title edit ends up higher.
    EXPECT_LT(titleTop(), withResource) << "the rows below moved up";
}

TEST_F(TimelineDialog, ACustomContentPanelReplacesTheRowsAndWritesToTheItem)
{
    TKyrVexGanttTimelineItem* item = AddActive();
    item->DataString = "kept in the item";
    QLineEdit* panel = new QLineEdit;
    TEvents calls;
    // The handler hands over the panel; Dialog shows it instead of the built-in rows and calls
    // init, then toPanel, then toItem on OK.
    view->OnGetCustomContentPanel = [&](auto*, TKyrVexGanttTimelineItem*, QWidget*& APanel) { APanel = panel; };
    view->OnInitializeCustomContentPanel = [&](auto*, TKyrVexGanttTimelineItem*, QWidget*) { calls.push_back("init"); };
    view->OnItemToCustomContentPanel = [&](auto*, TKyrVexGanttTimelineItem* AItem, QWidget* APanel) {
        calls.push_back("toPanel");
        static_cast<QLineEdit*>(APanel)->setText(AItem->DataString);
    };
    view->OnCustomContentPanelToItem = [&](auto*, QWidget* APanel, TKyrVexGanttTimelineItem* AItem) {
        calls.push_back("toItem");
        AItem->DataString = static_cast<QLineEdit*>(APanel)->text();
    };
    view->EditItem(item);
    EXPECT_TRUE(panel->isVisibleTo(&Dialog()));
    EXPECT_FALSE(Dialog().FContentPanel->isVisibleTo(&Dialog()));
    EXPECT_EQ(panel->text(), "kept in the item");
    panel->setText("from the panel");
    QTest::mouseClick(Dialog().FButtonOK, Qt::LeftButton);
    EXPECT_EQ(item->DataString, "from the panel");
    // The hidden built-in rows write nothing, so title and start keep their values.
    EXPECT_EQ(item->Title(), "Title") << "the hidden rows keep the item's values";
    EXPECT_DOUBLE_EQ(item->StartTime(), At(2024, 3, 3));
    EXPECT_EQ(calls, (TEvents{"init", "toPanel", "toItem"}));

    // Without the handler the built-in rows return and the custom panel is hidden.
    view->OnGetCustomContentPanel = nullptr;
    view->EditItem(item);
    EXPECT_TRUE(Dialog().FContentPanel->isVisibleTo(&Dialog())) << "the rows come back";
    EXPECT_FALSE(panel->isVisibleTo(&Dialog()));
}

TEST_F(TimelineDialog, ACustomFormReplacesTheDialogAndHandsItsValuesBack)
{
    TKyrVexGanttTimelineItem* item = AddActive();
    QString caption;
    view->SetCustomItemEditorForm([&](QWidget* AParent) {
        auto* form = new QDialog(AParent);
        // The zero-delay timer runs inside EditItem, since caption is read right after EditItem
        // returns. The form gets the item's title in the "title" property and hands the changed
        // value back on accept.
        QTimer::singleShot(0, form, [form, &caption] {
            caption = form->windowTitle();
            form->setProperty("title", form->property("title").toString() + " from the form");
            form->accept();
        });
        return form;
    });
    view->EditItem(item);
    EXPECT_EQ(caption, "GanttTimeline Item Editor");
    EXPECT_FALSE(view->IsEditingDialogActive());
    EXPECT_EQ(item->Title(), "Title from the form");
    // The end date is not changed by the form and stays as it was.
    EXPECT_DOUBLE_EQ(item->EndTime(), At(2024, 3, 6));
}

// ---- inserting -------------------------------------------------------------------------------

TEST_F(TimelineEditing, AnInsertOverFreeCellsCreatesAndSelectsTheItem)
{
    view->DefaultItem().SetTitle("New");
    // Cells are (resource, column) with one column per day. Columns 4..6 on resource 2 give a
    // three-day span starting four days after the first day of the period.
    view->SelectCells({2, 4}, {2, 6});
    view->InsertItemAtSelection(false);
    ASSERT_EQ(view->Items().Count(), 1);
    const TKyrVexGanttTimelineItem* item = view->Items()[0];
    EXPECT_DOUBLE_EQ(item->StartTime(), At(2024, 3, 5));
    EXPECT_DOUBLE_EQ(item->EndTime(), At(2024, 3, 8));
    EXPECT_EQ(item->Resource(), 2);
    EXPECT_EQ(item->Title(), "New");
    EXPECT_EQ(view->ActiveItem(), item);
    // The insert raises BeforeInsert and AfterInsert, and the new item is then selected.
    EXPECT_EQ(log.Events, (TEvents{"BeforeInsert", "AfterInsert", "AfterSelect"}));
}

TEST_F(TimelineEditing, AnInsertOverANonOverlappableItemCreatesNothing)
{
    // With overlap off, the blocker on resource 2 lies inside the selected days, so the insert is
    // refused before any event.
    view->ModeSettings().SetOverlappableItems(false);
    TKyrVexGanttTimelineItem* blocker = view->AddItem(At(2024, 3, 6), At(2024, 3, 7));
    blocker->SetResource(2);
    view->SelectCells({2, 4}, {2, 6});
    view->InsertItemAtSelection(false);
    EXPECT_EQ(view->Items().Count(), 1);
    EXPECT_EQ(log.Events, TEvents{});
}

TEST_F(TimelineEditing, TheMouseInsertModeOpensTheInsertDialogOverAClickedCell)
{
    view->Interaction().SetMouseInsertMode(pmimDialogAfterSelection);
    view->Interaction().SetUpdateMode(pumDialog);
    const QRectF content = view->GetContentRect();
    // Columns are 25 px wide and rows 40 px high, so this point is inside column 4 of row 2.
    input.Click(content.topLeft() + QPointF(4 * 25 + 10, 2 * 40 + 10));
    ASSERT_TRUE(view->IsEditingDialogActive());
    EXPECT_FALSE(view->GetEditingDialog().FButtonRemove->isVisibleTo(&view->GetEditingDialog()));
    view->GetEditingDialog().FTitleEdit->setText("Inserted");
    QTest::mouseClick(view->GetEditingDialog().FButtonOK, Qt::LeftButton);
    ASSERT_EQ(view->Items().Count(), 1);
    EXPECT_EQ(view->Items()[0]->Title(), "Inserted");
    EXPECT_DOUBLE_EQ(view->Items()[0]->StartTime(), At(2024, 3, 5));
    EXPECT_EQ(view->Items()[0]->Resource(), 2);
    // The insert dialog closes after the item was inserted and selected.
    EXPECT_EQ(log.Events, (TEvents{"BeforeInsert", "AfterInsert", "AfterSelect", "CloseInsert"}));
}

TEST_F(TimelineEditing, TheInsertKeyInsertsOverTheSelection)
{
    view->Interaction().SetKeyboardInsertMode(pkimSelection);
    // Column 10 is the last day of the period, so the item starts on that day.
    view->SelectCells({1, 10}, {1, 10});
    input.Tap(Qt::Key_Insert);
    ASSERT_EQ(view->Items().Count(), 1);
    EXPECT_DOUBLE_EQ(view->Items()[0]->StartTime(), At(2024, 3, 11));
}

TEST_F(TimelineEditing, AddItemAtSelectionRaisesNoEvent)
{
    // With nothing selected AddItemAtSelection returns null.
    view->ClearSelection();
    EXPECT_EQ(view->AddItemAtSelection(), nullptr) << "without a selection";
    // Columns 0..1 on resource 3 end at the start of the third day; unlike InsertItemAtSelection
    // no event is raised.
    view->SelectCells({3, 0}, {3, 1});
    TKyrVexGanttTimelineItem* item = view->AddItemAtSelection();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Resource(), 3);
    EXPECT_DOUBLE_EQ(item->EndTime(), At(2024, 3, 3));
    EXPECT_EQ(log.Events, TEvents{});
}

// ---- hints ------------------------------------------------------------------------------------

class TimelineHints : public TimelineEditing
{
protected:
    // Asks the view for its tooltip as the platform does after a pause.
    void AskForToolTip(QPointF APoint)
    {
        // The event carries both the local and the global position, as a real tooltip request
        // does.
        QHelpEvent help(QEvent::ToolTip, APoint.toPoint(), view->mapToGlobal(APoint.toPoint()));
        QCoreApplication::sendEvent(view.get(), &help);
    }
};

TEST_F(TimelineHints, TheToolTipShowsTheHoveredItemsHintAndGoesWhenTheItemChanges)
{
    // Alternative hints are off, so the platform tooltip is used instead of the view's own panel.
    view->ItemsAppearance().SetAlternativeHints(false);
    TKyrVexGanttTimelineItem* first = view->AddItem(At(2024, 3, 3), At(2024, 3, 6));
    first->SetHint("First hint");
    TKyrVexGanttTimelineItem* second = view->AddItem(At(2024, 3, 10), At(2024, 3, 12));
    second->SetHint("Second");
    // The handler adds a suffix only for the second item's hint, showing that HintText passes
    // through it.
    view->OnGetItemHint = [](auto*, TKyrVexGanttTimelineItem* AItem, QString& AHint) {
        if (AItem->Hint() == "Second")
            AHint += " (asked)";
    };
    input.Move(Middle(first));
    EXPECT_EQ(view->HintItem(), first);
    AskForToolTip(Middle(first));
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "First hint");
    input.Move(Middle(second));
    // Waiting gives the tooltip time to fade after the hovered item changes.
    RunEventLoop(400); // the tip fades out
    EXPECT_FALSE(QToolTip::isVisible()) << "hidden when the hovered item changes";
    EXPECT_EQ(view->HintText(Middle(second).x(), Middle(second).y()), "Second (asked)");
}

TEST_F(TimelineHints, AnItemWithoutAHintShowsNone)
{
    view->ItemsAppearance().SetAlternativeHints(false);
    TKyrVexGanttTimelineItem* item = view->AddItem(At(2024, 3, 3), At(2024, 3, 6));
    input.Move(Middle(item));
    AskForToolTip(Middle(item));
    EXPECT_FALSE(QToolTip::isVisible());
}

struct TStripHintCase
{
    const char* Name;
    TKyrVexGanttTimelineMode Mode;
    const char* Expected;
};

class TimelineStripHints : public TimelineHints, public ::testing::WithParamInterface<TStripHintCase>
{
};

TEST_P(TimelineStripHints, APositionGivesItsResourceHintByMode)
{
    // The positions strip is laid out at the top so that PositionTop is not empty.
    view->PositionsAppearance().SetLayouts(pplTop);
    for (int i = 0; i < 4; ++i)
        view->Resources().Add()->Hint = QString("Resource %1").arg(i);
    view->SetMode(GetParam().Mode);
    const TKyrVexGanttTimelineAreas areas = view->GetAreas();
    ASSERT_FALSE(areas.PositionTop.isEmpty());
    // A point near the left of the top strip. The position under it is read back with XYToPosition
    // rather than assumed, and %p in the expected text is replaced with that index.
    const QPointF point(areas.PositionTop.left() + 2, areas.PositionTop.top() + 1.5 * view->ColumnStart(1) + 1);
    const int position = view->XYToPosition(point.x(), point.y());
    ASSERT_GE(position, 0);
    QString expected = GetParam().Expected;
    expected.replace("%p", QString::number(position));
    EXPECT_EQ(view->HintText(point.x(), point.y()), expected);
}

INSTANTIATE_TEST_SUITE_P(, TimelineStripHints,
                         ::testing::Values(TStripHintCase{"DayPeriod", pmDayPeriod, "Resource %p"},
                                           TStripHintCase{"MultiDay", pmMultiDay, ""}),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(TimelineHints, TheOwnPanelFollowsThePointerWithTheHintAsHTML)
{
    TKyrVexGanttTimelineItem* item = view->AddItem(At(2024, 3, 3), At(2024, 3, 6));
    item->SetHint("<b>Bold</b> hint");
    const QPointF at = Middle(item);
    input.Move(at);
    QWidget* panel = view->GetHintPopup();
    ASSERT_TRUE(panel->isVisible());
    // The panel sits at the pointer, 20 px lower, with each coordinate rounded to the nearest
    // pixel.
    EXPECT_EQ(panel->pos(), QPoint(int(std::nearbyint(at.x())), int(std::nearbyint(at.y() + 20))));
    // The panel is the label plus 10 px in each dimension.
    EXPECT_EQ(panel->size(), view->HintLabel()->size() + QSize(10, 10));
    EXPECT_TRUE(view->HintLabel()->IsMarkup());
    // While the own panel serves the hint, HintText is empty so no platform tooltip competes with
    // it.
    EXPECT_EQ(view->HintText(at.x(), at.y()), QString()) << "no platform tooltip while the panel serves";
    input.Press(at, Qt::NoModifier, Qt::RightButton);
    EXPECT_FALSE(panel->isVisible()) << "a right press hides it";
    input.Release(at, Qt::NoModifier, Qt::RightButton);
    // A move after the right button is released shows the panel again.
    input.Move(at + QPointF(1, 0));
    EXPECT_TRUE(panel->isVisible());
    input.Move(view->GetContentRect().bottomRight() - QPointF(5, 5));
    EXPECT_FALSE(panel->isVisible()) << "no item, no panel";
}

// ---- anchors in item texts -------------------------------------------------------------------

struct TItemAnchorCase
{
    const char* Name;
    bool InTitle;
};

class TimelineItemAnchors : public TimelineEditing, public ::testing::WithParamInterface<TItemAnchorCase>
{
};

TEST_P(TimelineItemAnchors, AClickOnAnAnchorReportsItAndTheCursorShowsIt)
{
    const bool inTitle = GetParam().InTitle;
    view->Interaction().SetUpdateMode(pumNone);
    TKyrVexGanttTimelineItem* item = view->AddItem(At(2024, 3, 3), At(2024, 3, 13));
    item->SetResource(1);
    // The same anchor goes into either the title or the text, chosen by the case.
    const QString link = "<a href=\"https://example.org\">Link</a>";
    (inTitle ? item->SetTitle(link) : item->SetText(link));
    QStringList text;
    QStringList title;
    view->OnItemAnchorClick = [&](auto*, TKyrVexGanttTimelineItem*, const QString& AAnchor) { text << AAnchor; };
    view->OnItemTitleAnchorClick = [&](auto*, TKyrVexGanttTimelineItem*, const QString& AAnchor) { title << AAnchor; };
    const QRectF bar = item->GetFirstRect();
    QPointF onAnchor(-1, -1);
    // The bar is scanned 1 px down and 2 px across until a point reports an anchor, so the test
    // needs no knowledge of text layout.
    for (double y = bar.top(); y < bar.bottom() && onAnchor.x() < 0; y += 1)
        for (double x = bar.left(); x < bar.right() && onAnchor.x() < 0; x += 2)
            if (!(inTitle ? view->XYToItemTitleAnchor(x, y) : view->XYToItemAnchor(x, y)).isEmpty())
                onAnchor = {x, y};
    ASSERT_GE(onAnchor.x(), 0) << "the anchor is somewhere on the bar";
    input.Move(onAnchor);
    EXPECT_EQ(view->cursor().shape(), Qt::PointingHandCursor);
    input.Click(onAnchor);
    // Only the handler for the part that holds the anchor may fire.
    EXPECT_EQ(inTitle ? title : text, QStringList{"https://example.org"});
    EXPECT_TRUE((inTitle ? text : title).isEmpty());
    // A point near the bar's bottom-right lies off the anchor, so the pointing-hand cursor goes
    // away.
    input.Move(bar.bottomRight() - QPointF(2, 2));
    EXPECT_NE(view->cursor().shape(), Qt::PointingHandCursor) << "off the anchor";
}

INSTANTIATE_TEST_SUITE_P(, TimelineItemAnchors,
                         ::testing::Values(TItemAnchorCase{"Text", false}, TItemAnchorCase{"Title", true}),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(TimelineEditing, APlainTextHasNoAnchor)
{
    TKyrVexGanttTimelineItem* item = view->AddItem(At(2024, 3, 3), At(2024, 3, 13));
    // An unclosed anchor with no other markup is plain text, so no point on the bar may report an
    // anchor.
    item->SetText("<a href=\"https://example.org\">Link, never closed");
    const QRectF bar = item->GetFirstRect();
    for (double y = bar.top(); y < bar.bottom(); y += 2)
        for (double x = bar.left(); x < bar.right(); x += 4)
            ASSERT_EQ(view->XYToItemAnchor(x, y), QString());
}

TEST_F(TimelineEditing, AClickOnAPositionAnchorReportsItInsteadOfTheClick)
{
    view->PositionsAppearance().SetLayouts(pplTop);
    // Every position's text becomes an anchor whose target carries its index.
    view->OnGetPositionText = [](auto*, int AIndex, QString& AText) {
        AText = QString("<a href=\"pos:%1\">Position %1</a>").arg(AIndex);
    };
    QStringList anchors;
    std::vector<int> clicks;
    view->OnPositionAnchorClick = [&](auto*, int, TKyrVexGanttTimelineCacheItemKind, const QString& AAnchor) {
        anchors << AAnchor;
    };
    view->OnPositionClick = [&](auto*, int AIndex, TKyrVexGanttTimelineCacheItemKind) { clicks.push_back(AIndex); };
    const QRectF strip = view->GetAreas().PositionTop;
    ASSERT_FALSE(strip.isEmpty());
    QPointF onAnchor(-1, -1);
    // The scan starts where position 2's row begins and covers 40 px, so the anchor found belongs
    // to position 2.
    const double rowTop = strip.top() + view->ColumnStart(2);
    for (double y = rowTop; y < rowTop + 40 && onAnchor.x() < 0; y += 1)
        for (double x = strip.left(); x < strip.right() && onAnchor.x() < 0; x += 1)
            if (!view->XYToPositionAnchor(x, y).isEmpty())
                onAnchor = {x, y};
    ASSERT_GE(onAnchor.x(), 0);
    input.Move(onAnchor);
    EXPECT_EQ(view->cursor().shape(), Qt::PointingHandCursor);
    input.Click(onAnchor);
    EXPECT_EQ(anchors, QStringList{"pos:2"});
    // A click on an anchor is reported as an anchor click and not as a position click.
    EXPECT_TRUE(clicks.empty());
}

// ---- the HTML label ---------------------------------------------------------------------------

struct TAnchorCase
{
    const char* Name;
    const char* Text;
    bool Reports;
};

class HTMLTextAnchors : public ::testing::TestWithParam<TAnchorCase>
{
};

TEST_P(HTMLTextAnchors, APressReportsAnAnchorOnlyInMarkup)
{
    TKyrVexGanttHTMLText label;
    label.resize(300, 60);
    // URLs are not opened automatically; presses only reach OnAnchorClick.
    label.SetAutoOpenURL(false);
    label.SetText(GetParam().Text);
    QStringList reported;
    label.OnAnchorClick = [&](TKyrVexGanttHTMLText*, const QString& AAnchor) { reported << AAnchor; };
    label.show();
    // Clicks every 4 px over the whole label, so any anchor area is hit.
    for (int y = 0; y < label.height(); y += 4)
        for (int x = 0; x < label.width(); x += 4)
            QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(x, y));
    EXPECT_EQ(!reported.isEmpty(), GetParam().Reports);
    for (const QString& anchor : reported)
        EXPECT_EQ(anchor, "https://example.org");
}

INSTANTIATE_TEST_SUITE_P(
    , HTMLTextAnchors,
    ::testing::Values(TAnchorCase{"CapitalLineBreak", "<A HREF=\"https://example.org\">link link link<BR>", true},
                      TAnchorCase{"ClosingTag", "<a href=\"https://example.org\">link link link</a>", true},
                      TAnchorCase{"NoMarkerAtAll", "<a href=\"https://example.org\">link link link", false}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST(HTMLText, AutoSizeFitsTheTextWithItsSpacing)
{
    TKyrVexGanttHTMLText label;
    label.SetText("A fairly long line of text");
    label.SetAutoSizeSpacing(4);
    label.SetAutoSize(true);
    // The size is taken after auto-size is switched on, so it already includes the 4 px spacing.
    const QSize one = label.size();
    label.SetText("A fairly long line of text, and longer");
    EXPECT_GT(label.width(), one.width());
    // A longer single line only widens the label; its height stays the same.
    EXPECT_EQ(label.height(), one.height());
    EXPECT_GT(one.height(), 8);
}

// ---- pictures for a person ---------------------------------------------------------------------

TEST_F(TimelineEditing, ScreenshotsOfTheDialogAndAHint)
{
    // Images go to the folder given by the environment variable, or to the current directory.
    const QString folder = qEnvironmentVariableIsSet("KYRVEX_SCREENSHOT_DIR")
                               ? qEnvironmentVariable("KYRVEX_SCREENSHOT_DIR")
                               : QDir::currentPath();
    TKyrVexGanttTimelineItem* item = AddActive();
    item->SetHint("<b>Design review</b><br>3 to 6 March, <font color=\"#c00000\">position 1</font>");
    TKyrVexGanttTimelineItem* other = view->AddItem(At(2024, 3, 8), At(2024, 3, 12));
    other->SetResource(2);
    other->SetTitle("Build");
    other->SetText("Second item");
    input.Move(Middle(item));
    // The hint panel must be showing before the grab, so it appears in the image.
    ASSERT_TRUE(view->GetHintPopup()->isVisible());
    const QString hintFile = QDir(folder).filePath("timeline_hint.png");
    ASSERT_TRUE(view->grab().save(hintFile));

    // The pointer leaves the item so the hint panel does not cover the dialog.
    input.Move(view->GetContentRect().bottomRight() - QPointF(5, 5));
    view->Interaction().SetUpdateMode(pumDialog);
    view->EditItem(item);
    ASSERT_TRUE(view->IsEditingDialogActive());
    const QString dialogFile = QDir(folder).filePath("timeline_editing_dialog.png");
    ASSERT_TRUE(view->grab().save(dialogFile));
    EXPECT_FALSE(QImage(dialogFile).isNull());
    EXPECT_FALSE(QImage(hintFile).isNull());
}
} // namespace
