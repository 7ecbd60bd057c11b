// Hints and item editing of the timeline: the hint texts with the platform's
// tooltip or the view's own panel, anchors in item texts, the inplace editor,
// the editing dialog (or a custom editor form) and inserting over the cell
// selection.
#include "timeline/gantttimeline.h"

#include "timeline/gantthtmltext.h"
#include "timeline/gantttimelineeditingdialog.h"
#include "timeline/gantttimelinememo.h"

#include <QCheckBox>
#include <QDesktopServices>
#include "graphics/htmltext.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFrame>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolTip>
#include <QUrl>

#include <cmath>
#include <memory>

namespace {

// The hint panel's size before its first use and the label's place in it.
constexpr int HintPanelWidth = 350;
constexpr int HintPanelHeight = 300;
constexpr int HintLabelMargin = 5;
// The panel sits this far below the pointer.
constexpr int HintPanelOffset = 20;

// The window title given to a custom editor form.
const char* const ItemEditorFormCaption = "GanttTimeline Item Editor";

int Round(double AValue)
{
    // nearbyint follows the current rounding mode, which by default rounds halves to even: 2.5
    // gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(AValue));
}

// The resource an edit on position APosition gives an item: that position's resource, except
// where positions are days, which name no resource: there the item keeps its own (a new one the first).
int EditedResource(const TKyrVexCustomGanttTimeline& AView, int APosition, const TKyrVexGanttTimelineItem* AItem)
{
    const TKyrVexGanttTimelineMode mode = AView.GetEffectiveMode();
    if (mode == pmMultiDay || mode == pmMultiMonth)
        return AItem ? AItem->Resource() : 0;
    // Example: in pmMultiDay an existing item keeps its resource and a new one gets 0. In the
    // other modes the position's resource is used.
    return AView.PositionToResource(APosition);
}

} // namespace

// ---- hints ------------------------------------------------------------------------------

bool TKyrVexCustomGanttTimeline::event(QEvent* AEvent)
{
    // Only tooltip events are handled here. With AlternativeHints on, the panel shows hints, so
    // the text stays empty and the tooltip is hidden. The method returns true either way, so the
    // base class shows no tooltip of its own.
    if (AEvent->type() != QEvent::ToolTip)
        return TKyrVexGanttTimelineData::event(AEvent);
    const auto* help = static_cast<QHelpEvent*>(AEvent);
    const QString text = FItemsAppearance.AlternativeHints() ? QString() : HintText(help->pos().x(), help->pos().y());
    if (text.isEmpty()) {
        QToolTip::hideText();
        AEvent->ignore();
    } else {
        QToolTip::showText(help->globalPos(), text, this);
    }
    return true;
}

QString TKyrVexCustomGanttTimeline::HintText(double X, double Y)
{
    const TKyrVexGanttTimelineMode mode = GetEffectiveMode();
    const auto entryHint = [](const auto& AEntries, int AIndex) {
        return AIndex >= 0 && AIndex < AEntries.Count() ? AEntries[AIndex]->Hint : QString();
    };
    // Strips take precedence in a fixed order: the group strip, then the full-day strip, then the
    // position strip. The hovered item comes last. Each hook may replace the default hint.
    TKyrVexGanttTimelineCacheItemKind kind = ikCell;
    if (const int group = StripEntryAt(X, Y, false, true, false, &kind); group >= 0) {
        // The mode picks the source of the group strip hint: pmMultiResDay gives none,
        // pmMultiDayRes uses resources and every other mode uses groups.
        QString hint = mode == pmMultiResDay   ? QString()
                       : mode == pmMultiDayRes ? entryHint(Resources(), group)
                                               : entryHint(Groups(), group);
        if (OnGetGroupHint)
            OnGetGroupHint(this, group, kind, hint);
        return hint;
    }
    if (const int fullDay = StripEntryAt(X, Y, false, false, true, &kind); fullDay >= 0) {
        QString hint;
        if (OnGetFullDayHint)
            OnGetFullDayHint(this, fullDay, kind, hint);
        return hint;
    }
    if (const int position = StripEntryAt(X, Y, true, false, false, &kind); position >= 0) {
        QString hint;
        // Day modes name no resource. In pmMultiResDay positions repeat the resources, so with 3
        // resources position 7 maps to resource 1. max(1, …) keeps the modulo away from zero when
        // there are no resources.
        if (mode != pmMultiDay && mode != pmMultiDayRes && mode != pmMultiMonth)
            hint = entryHint(Resources(),
                             mode == pmMultiResDay ? position % std::max(1, Resources().Count()) : position);
        if (OnGetPositionHint)
            OnGetPositionHint(this, position, kind, hint);
        return hint;
    }
    // FHintItem is set by UpdateHint only when the pointer is over no strip.
    if (!FHintItem)
        return {};
    QString hint = FHintItem->Hint();
    if (OnGetItemHint)
        OnGetItemHint(this, FHintItem, hint);
    return hint;
}

void TKyrVexCustomGanttTimeline::UpdateHint(float X, float Y, TKyrVexGanttTimelineItem* AHovered)
{
    if (FItemsAppearance.AlternativeHints()) {
        QString text;
        // The watch notices whether OnGetItemHint deleted the hovered item. Without text, or while
        // kinetic scrolling animates, the panel is hidden.
        TKyrVexGanttTimelineItemWatch item(*this, AHovered);
        if (AHovered) {
            text = AHovered->Hint();
            if (OnGetItemHint)
                OnGetItemHint(this, AHovered, text);
        }
        if (!item.Item() || text.isEmpty() || KineticScroll().IsAnimating()) {
            HideHintPopup();
            return;
        }
        QWidget* panel = GetHintPopup();
        TKyrVexGanttHTMLText* label = HintLabel();
        label->SetText(text);
        // The panel sits 20 pixels below the pointer and wraps the auto-sized label with a 5-pixel
        // margin. A label of 120×30 gives a panel of 130×40.
        panel->setGeometry(Round(X), Round(Y + HintPanelOffset), label->width() + 2 * HintLabelMargin,
                           label->height() + 2 * HintLabelMargin);
        panel->show();
        panel->raise();
        return;
    }
    const int group = XYToGroup(X, Y);
    const int fullDay = XYToFullDay(X, Y);
    const int position = XYToPosition(X, Y);
    bool changed = group != FHintGroup || fullDay != FHintFullDay || position != FHintPosition;
    // The item is recorded only when the pointer is over no strip, because a strip hint takes
    // precedence in HintText.
    if (group < 0 && fullDay < 0 && position < 0 && AHovered != FHintItem) {
        FHintItem = AHovered;
        changed = true;
    }
    FHintGroup = group;
    FHintFullDay = fullDay;
    FHintPosition = position;
    // The tooltip shown is for what was hovered before: it is asked afresh.
    if (changed && QToolTip::isVisible())
        QToolTip::hideText();
}

QWidget* TKyrVexCustomGanttTimeline::GetHintPopup()
{
    // The panel is created once, as a child of the view, and later calls reuse it. Both panel and
    // label ignore the mouse, so showing them does not take the hover away from the view.
    if (FHintPanel)
        return FHintPanel;
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    panel->setBackgroundRole(QPalette::ToolTipBase);
    panel->setFocusPolicy(Qt::NoFocus);
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    panel->resize(HintPanelWidth, HintPanelHeight);
    panel->hide();
    auto* label = new TKyrVexGanttHTMLText(panel);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->SetAllowFocus(false);
    // The label starts wide with wrapping off and auto-size on, so its size follows the text and
    // UpdateHint sizes the panel from it.
    label->resize(10000, label->height());
    label->SetWordWrapping(false);
    label->SetHorizontalTextAlign(gtaLeading);
    label->SetAutoSize(true);
    label->move(HintLabelMargin, HintLabelMargin);
    FHintPanel = panel;
    FHintLabel = label;
    return panel;
}

TKyrVexGanttHTMLText* TKyrVexCustomGanttTimeline::HintLabel()
{
    // Ensures the label exists, since it is made together with the panel.
    GetHintPopup();
    return FHintLabel;
}

void TKyrVexCustomGanttTimeline::HideHintPopup()
{
    if (FHintPanel)
        FHintPanel->hide();
}

// ---- anchors ---------------------------------------------------------------------------

QString TKyrVexCustomGanttTimeline::XYToItemAnchor(double X, double Y)
{
    return ItemAnchorAt(X, Y, false);
}

QString TKyrVexCustomGanttTimeline::XYToItemTitleAnchor(double X, double Y)
{
    return ItemAnchorAt(X, Y, true);
}

QString TKyrVexCustomGanttTimeline::ItemAnchorAt(double X, double Y, bool ATitle)
{
    const TKyrVexGanttTimelineCacheItem* piece = XYToCacheItem(X, Y);
    TKyrVexGanttTimelineItem* item = piece ? piece->FItem : nullptr;
    // Plain texts have no anchors; only markup is laid out again.
    if (!item || !TKyrVexHTMLText::IsHTML(ATitle ? item->Title() : item->Text()))
        return {};
    // In title mode the editor covers the title; in the other modes it covers the text. That part
    // has no anchor to hit.
    if (item == InplaceEditorItem() && (FInplaceEditorMode == piemTitle) == ATitle)
        return {}; // under the editor
    // A 1×1 scratch canvas lays the text out with the same rectangles and font as painting.
    // DrawItemText in hit-test mode then returns the anchor under X and Y.
    const auto scratch = TKyrVexGraphics::CreateBitmapCanvas(1, 1);
    const TKyrVexGanttTimelineItemState state = ItemState(item);
    const TItemTextRects rects = ItemTextRects(*scratch, item, state, ItemContentRect(*piece, ItemZones(*piece)));
    if (ATitle && rects.TitleBand.height() <= 0)
        return {};
    ApplyItemTextFont(*scratch, item, state, ATitle);
    return DrawItemText(*scratch, item, ATitle ? rects.TitleTextRect : rects.TextRect,
                        ATitle ? rects.Title : rects.Text, ATitle, true, X, Y);
}

void TKyrVexCustomGanttTimeline::RaiseAnchorClick(TKyrVexGanttTimelineItem* AItem)
{
    // The stored anchor is taken and cleared, so one press raises at most one click.
    const QString anchor = std::exchange(FDownAnchor, QString());
    if (anchor.isEmpty() || !AItem)
        return;
    // The handler is chosen by where the press happened. With no handler, the anchor is opened as
    // a URL when AutoOpenURL is set.
    if (const auto& event = FDownAnchorInTitle ? OnItemTitleAnchorClick : OnItemAnchorClick)
        event(this, AItem, anchor);
    else
        OpenAnchor(anchor);
}

void TKyrVexCustomGanttTimeline::OpenAnchor(const QString& AAnchor) const
{
    if (FInteraction.AutoOpenURL())
        QDesktopServices::openUrl(QUrl(AAnchor));
}

QString TKyrVexCustomGanttTimeline::XYToPositionAnchor(double X, double Y)
{
    return StripAnchorAt(X, Y, false);
}

QString TKyrVexCustomGanttTimeline::XYToGroupAnchor(double X, double Y)
{
    return StripAnchorAt(X, Y, true);
}

QString TKyrVexCustomGanttTimeline::StripAnchorAt(double X, double Y, bool AGroups)
{
    const TKyrVexGanttTimelineCacheItem* piece = StripPieceAt(X, Y, !AGroups, AGroups, false);
    if (!piece)
        return {};
    const QString text = StripText(*piece);
    if (!TKyrVexHTMLText::IsHTML(text))
        return {};
    const auto scratch = TKyrVexGraphics::CreateBitmapCanvas(1, 1);
    // The strip piece's font is the same one painting uses, so the hit test matches what is on
    // screen.
    scratch->Font().Assign(StripLook(piece->FKind).Font);
    return DrawStripText(*scratch, *piece, text, true, X, Y);
}

bool TKyrVexCustomGanttTimeline::RaiseStripAnchorClick(double X, double Y)
{
    // Positions are checked before groups. The first anchor found wins and true tells the caller
    // the click was used.
    for (const bool groups : {false, true}) {
        const QString anchor = StripAnchorAt(X, Y, groups);
        if (anchor.isEmpty())
            continue;
        TKyrVexGanttTimelineCacheItemKind kind = ikCell;
        const int index = StripEntryAt(X, Y, !groups, groups, false, &kind);
        if (const auto& event = groups ? OnGroupAnchorClick : OnPositionAnchorClick)
            event(this, index, kind, anchor);
        else
            OpenAnchor(anchor);
        return true;
    }
    return false;
}

// ---- starting to edit -----------------------------------------------------------------

void TKyrVexCustomGanttTimeline::EditItem(int AItemIndex)
{
    if (AItemIndex >= 0 && AItemIndex < Items().Count())
        EditItem(Items()[AItemIndex]);
}

void TKyrVexCustomGanttTimeline::EditItem(TKyrVexGanttTimelineItem* AItem)
{
    // Only editable items of this view's own collection open an editor. Update modes other than
    // inplace and dialog do nothing.
    if (!AItem || AItem->Collection() != &Items() || !AItem->Editable())
        return;
    if (FInteraction.UpdateMode() == pumInplace)
        OpenInplaceEditor(AItem);
    else if (FInteraction.UpdateMode() == pumDialog)
        OpenUpdateDialog(AItem);
}

TKyrVexCustomGanttTimeline::TEditStart TKyrVexCustomGanttTimeline::AskToOpen(const TCanOpenEditorEvent& AEvent,
                                                                             TKyrVexGanttTimelineItem* AItem)
{
    // The times and position start as the item's own values. The handler may change them or clear
    // CanOpen to veto.
    TEditStart edit{AItem->StartTime(), AItem->EndTime(), ItemToStartCell(AItem).Col};
    if (AEvent)
        AEvent(this, edit.StartTime, edit.EndTime, edit.Position, AItem, edit.CanOpen);
    return edit;
}

QRect TKyrVexCustomGanttTimeline::InplaceEditorRect(TKyrVexGanttTimelineItem* AItem)
{
    const auto& pieces = AItem->FCacheList;
    // The piece that was pressed is used when this item is the pressed one; otherwise the item's
    // EndPiece(false).
    const TKyrVexGanttTimelineCacheItem* piece =
        AItem == FDownItem && FDownCacheItemIdx >= 0 && FDownCacheItemIdx < static_cast<int>(pieces.size())
            ? pieces[static_cast<size_t>(FDownCacheItemIdx)]
            : AItem->EndPiece(false);
    if (!piece)
        return {};
    // The piece's rectangles follow the current scroll position.
    const QPointF shift = ItemPieceDrawRect(piece).topLeft() - piece->FDrawRect.topLeft();
    const TKyrVexGanttTimelineItemZones zones = ItemZones(*piece);
    QRectF content = ItemContentRect(*piece, zones);
    QRectF rect;
    if (FInplaceEditorMode == piemItem) {
        // Less the size areas the active item shows, along the time axis.
        if (AItem == FActiveItem && !FReadOnly && AItem->Sizeable() && FItemsAppearance.ShowSizeArea()) {
            const bool horizontal = IsTimeAxisHorizontal();
            if (!zones.SizeStart.isEmpty())
                horizontal ? content.setLeft(zones.SizeStart.right()) : content.setTop(zones.SizeStart.bottom());
            if (!zones.SizeEnd.isEmpty())
                horizontal ? content.setRight(zones.SizeEnd.left()) : content.setBottom(zones.SizeEnd.top());
        }
        rect = content;
    } else {
        const auto scratch = TKyrVexGraphics::CreateBitmapCanvas(1, 1);
        const TItemTextRects rects = ItemTextRects(*scratch, AItem, ItemState(AItem), content);
        rect = FInplaceEditorMode == piemTitle ? rects.TitleBand : rects.TextRect;
    }
    rect = rect.translated(shift).intersected(GetContentClipRect());
    if (rect.isEmpty())
        return {};
    // The edges are floored and the bottom-right corner is pulled in by 1, because QRect's corners
    // are inclusive. A left of 10.4 and a right of 50.7 give left 10, right 49 and width 40.
    const QPoint topLeft(static_cast<int>(std::floor(rect.left())), static_cast<int>(std::floor(rect.top())));
    const QPoint bottomRight(static_cast<int>(std::floor(rect.right())), static_cast<int>(std::floor(rect.bottom())));
    return QRect(topLeft, bottomRight - QPoint(1, 1));
}

void TKyrVexCustomGanttTimeline::OpenInplaceEditor(TKyrVexGanttTimelineItem* AItem)
{
    // Full-day items are never edited in place.
    if (IsFullDayItem(AItem))
        return;
    // Each handler may delete the item, so the watch is checked after every call into user code.
    TKyrVexGanttTimelineItemWatch watch(*this, AItem);
    const auto [start, end, position, canOpen] = AskToOpen(OnBeforeOpenInplaceEditor, AItem);
    if (!canOpen || !watch.Item())
        return;
    TInplaceEditorFactory factory;
    if (OnGetInplaceEditor)
        OnGetInplaceEditor(this, start, end, position, AItem, factory);
    if (!watch.Item())
        return;
    // Any open editor is dropped without saving before the new rectangle is measured.
    DropInplaceEditor();
    const QRect rect = InplaceEditorRect(AItem);
    // An item with no piece on screen has nowhere to be edited.
    if (rect.isEmpty())
        return;
    // Without a factory, or when it returns null, the built-in memo is used. A factory editor is
    // reparented to the view.
    QWidget* editor = factory ? factory(this) : nullptr;
    if (!editor)
        editor = new TKyrVexGanttTimelineMemo(this);
    else if (editor->parentWidget() != this)
        editor->setParent(this);
    FInplaceEditor = editor;
    editor->setGeometry(rect);
    const bool title = FInplaceEditorMode == piemTitle;
    if (auto* memo = qobject_cast<TKyrVexGanttTimelineMemo*>(editor)) {
        const TKyrVexGanttTimelineItemStateLook& look = FItemsAppearance.Look(pisActive);
        memo->setFont((title ? look.TitleFont : look.Font).QtFont());
    }
    QString value = title ? AItem->Title() : AItem->Text();
    if (const auto& getText = title ? OnGetItemTitleText : OnGetItemText)
        getText(this, AItem, pgtmEditing, value);
    // The value is set through the "text" property, so a factory editor has to expose one.
    editor->setProperty("text", value);
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    SetInplaceEditorItem(watch.Item());
    // The after-open hook runs only while the item exists and this editor is still the current
    // one.
    if (OnAfterOpenInplaceEditor && watch.Item() && FInplaceEditor == editor)
        OnAfterOpenInplaceEditor(this, start, end, position, AItem, editor, rect);
}

// ---- closing the inplace editor -----------------------------------------------------------

void TKyrVexCustomGanttTimeline::CloseInplaceEditor(bool ACancel, bool AByKey)
{
    // FClosing blocks re-entry, for example from focus changes caused while closing.
    if (FClosing || !FInplaceEditor)
        return;
    const QScopedValueRollback<bool> closing(FClosing, true);
    TKyrVexGanttTimelineItemWatch item(*this, FUpdateItem);
    const TDateTime start = item.Item() ? item.Item()->StartTime() : 0;
    const TDateTime end = item.Item() ? item.Item()->EndTime() : 0;
    // Times and position are captured before the edit. Only the edited title or text changes, and
    // the resource comes from EditedResource.
    const int position = item.Item() ? ItemToStartCell(item.Item()).Col : -1;
    if (!ACancel && item.Item()) {
        TKyrVexGanttTimelineItem* edited = item.Item();
        QString title = edited->Title();
        QString text = edited->Text();
        (FInplaceEditorMode == piemTitle ? title : text) = FInplaceEditor->property("text").toString();
        bool canUpdate = true;
        if (OnBeforeUpdateItem)
            OnBeforeUpdateItem(this, start, end, position, edited, title, text, canUpdate);
        if (canUpdate && item.Item()) {
            edited->BeginUpdate();
            edited->SetTitle(title);
            edited->SetText(text);
            edited->SetStartTime(start);
            edited->SetEndTime(end);
            if (!edited->FixedResource())
                edited->SetResource(EditedResource(*this, position, edited));
            edited->EndUpdate();
            RaiseItemUpdated(edited, position);
        }
    }
    bool canClose = true;
    // A veto of the close keeps the editor open, but an update already applied above stays.
    if (OnCloseInplaceEditor)
        OnCloseInplaceEditor(this, start, end, position, item.Item(), ACancel, canClose);
    if (!canClose)
        return;
    DropInplaceEditor();
    if (CanFocus())
        setFocus(Qt::OtherFocusReason);
    if (AByKey)
        FInplaceEditorClosed = true;
}

void TKyrVexCustomGanttTimeline::DropInplaceEditor()
{
    QWidget* editor = FInplaceEditor;
    if (!editor)
        return;
    // The member is cleared first, so re-entrant calls see no editor. deleteLater defers freeing
    // to the event loop.
    FInplaceEditor = nullptr;
    if (auto* memo = qobject_cast<TKyrVexGanttTimelineMemo*>(editor))
        memo->Detach();
    editor->hide();
    // The editor may be inside its own event handler.
    editor->deleteLater();
    SetInplaceEditorItem(nullptr);
}

void TKyrVexCustomGanttTimeline::RaiseItemUpdated(TKyrVexGanttTimelineItem* AItem, int APosition)
{
    TKyrVexGanttTimelineItemWatch item(*this, AItem);
    // The item is watched because each hook, and the adapter, may delete it.
    if (OnAfterUpdateItem)
        OnAfterUpdateItem(this, AItem->StartTime(), AItem->EndTime(), APosition, AItem);
    if (item.Item() && OnItemChanged)
        OnItemChanged(this, item.Item());
    if (!item.Item() || !Adapter())
        return;
    // The store learns of the item and of every linked item that followed it.
    Adapter()->UpdateItem(item.Item());
    TKyrVexGanttTimelineItem* linked = item.Item() ? item.Item()->LinkedItem() : nullptr;
    // The walk stops at a null link, on returning to the first item, or after Items().Count()
    // steps. The last one ends a cycle that does not pass through the first item.
    for (int steps = 0; linked && linked != item.Item() && steps < Items().Count(); ++steps) {
        // The next link is watched before UpdateItem runs, since the adapter call may delete the
        // current linked item.
        TKyrVexGanttTimelineItemWatch next(*this, linked->LinkedItem());
        if (Adapter())
            Adapter()->UpdateItem(linked);
        if (!item.Item())
            return;
        linked = next.Item();
    }
}

void TKyrVexCustomGanttTimeline::StopEditing()
{
    // An open dialog takes precedence over an inplace editor.
    if (FEditorDialogActive)
        CloseEditingDialog(false);
    else if (FInplaceEditor)
        CloseInplaceEditor(false);
}

void TKyrVexCustomGanttTimeline::CancelEditing()
{
    if (FEditorDialogActive)
        CloseEditingDialog(true);
    else if (FInplaceEditor)
        CloseInplaceEditor(true);
}

bool TKyrVexCustomGanttTimeline::IsEditing() const
{
    return FInplaceEditor || FEditorDialogActive;
}

// ---- editing dialog ---------------------------------------------------------------------

TKyrVexGanttTimelineEditingDialog& TKyrVexCustomGanttTimeline::GetEditingDialog()
{
    // The dialog is created once. Its close requests map to removing the item, cancelling or
    // accepting.
    if (!FEditingDialog) {
        FEditingDialog = new TKyrVexGanttTimelineEditingDialog(this);
        FEditingDialog->OnClose = [this](TKyrVexGanttTimelineEditingDialog::TCloseRequest ARequest, bool AByKey) {
            if (ARequest == TKyrVexGanttTimelineEditingDialog::crRemove)
                CloseEditingDialogAndRemoveItem();
            else
                CloseEditingDialog(ARequest == TKyrVexGanttTimelineEditingDialog::crCancel, AByKey);
        };
    }
    return *FEditingDialog;
}

void TKyrVexCustomGanttTimeline::OpenUpdateDialog(TKyrVexGanttTimelineItem* AItem)
{
    TKyrVexGanttTimelineItemWatch item(*this, AItem);
    const auto [start, end, position, canOpen] = AskToOpen(OnBeforeOpenUpdateDialog, AItem);
    // The texts are fetched in editing mode, and the item is checked after each hook.
    if (!canOpen || !item.Item())
        return;
    QString title = AItem->Title();
    QString text = AItem->Text();
    if (OnGetItemTitleText)
        OnGetItemTitleText(this, AItem, pgtmEditing, title);
    if (OnGetItemText && item.Item())
        OnGetItemText(this, AItem, pgtmEditing, text);
    if (!item.Item())
        return;
    OpenEditingDialog(start, end, position, title, text, AItem);
    if (OnAfterOpenUpdateDialog && item.Item())
        OnAfterOpenUpdateDialog(this, start, end, position, AItem);
}

void TKyrVexCustomGanttTimeline::OpenEditingDialog(TDateTime AStartTime, TDateTime AEndTime, int AResource,
                                                   const QString& ATitle, const QString& AText,
                                                   TKyrVexGanttTimelineItem* AUpdateItem)
{
    // Only one dialog is open at a time. Any inplace editor is dropped without saving.
    if (FEditorDialogActive)
        return;
    DropInplaceEditor();
    FInsertResource = AResource;
    FDialogItem = AUpdateItem;
    // A null AUpdateItem means an insert, and closing will create the item.
    FDialogUpdates = AUpdateItem != nullptr;
    if (FCustomItemEditorForm) {
        RunCustomItemEditorForm(AStartTime, AEndTime, AResource, ATitle, AText);
        return;
    }
    TKyrVexGanttTimelineEditingDialog& dialog = GetEditingDialog();
    dialog.SetTimes(AStartTime, AEndTime);
    dialog.FTitleEdit->setText(ATitle);
    dialog.FTextMemo->setPlainText(AText);
    dialog.FFullDayCheckBox->setChecked(AUpdateItem && AUpdateItem->FullDay());
    const TKyrVexGanttTimelineMode mode = GetEffectiveMode();
    dialog.FResourcesComboBox->clear();
    // Resource modes list resources; the other modes list positions.
    if (mode == pmMultiResDay || mode == pmMultiDayRes) {
        for (const auto& resource : Resources())
            dialog.FResourcesComboBox->addItem(resource->GetText());
    } else {
        for (int p = 0; p < ColumnCount(); ++p)
            dialog.FResourcesComboBox->addItem(GetPositionText(p));
    }
    dialog.FResourcesComboBox->setCurrentIndex(PositionToResource(AResource));
    // The resource choice is hidden in day modes and for items with a fixed resource.
    dialog.SetResourceVisible(mode != pmMultiDay && mode != pmMultiMonth
                              && !(AUpdateItem && AUpdateItem->FixedResource()));
    // The remove button is shown only for an existing item that may be deleted.
    dialog.FButtonRemove->setVisible(AUpdateItem && IsItemDeletable(AUpdateItem));
    QWidget* panel = nullptr;
    if (OnGetCustomContentPanel)
        OnGetCustomContentPanel(this, AUpdateItem, panel);
    dialog.SetCustomContent(panel);
    if (panel && OnInitializeCustomContentPanel)
        OnInitializeCustomContentPanel(this, AUpdateItem, panel);
    if (panel && OnItemToCustomContentPanel)
        OnItemToCustomContentPanel(this, AUpdateItem, panel);
    dialog.FitToView();
    dialog.show();
    dialog.raise();
    FEditorDialogActive = true;
    // The start date gets focus only when no custom panel was supplied.
    if (!panel)
        dialog.FStartDateEdit->setFocus(Qt::OtherFocusReason);
}

void TKyrVexCustomGanttTimeline::RunCustomItemEditorForm(TDateTime AStartTime, TDateTime AEndTime, int AResource,
                                                         const QString& ATitle, const QString& AText)
{
    // QPointer guards both the form and the view, because exec runs a nested event loop in which
    // either may be destroyed.
    QPointer<QDialog> form = FCustomItemEditorForm(this);
    if (!form)
        return;
    const QPointer<TKyrVexCustomGanttTimeline> self(this);
    form->setWindowTitle(QString::fromLatin1(ItemEditorFormCaption));
    form->setProperty("startTime", AStartTime);
    form->setProperty("endTime", AEndTime);
    form->setProperty("resource", PositionToResource(AResource));
    form->setProperty("title", ATitle);
    form->setProperty("text", AText);
    form->setProperty("fullDay", FDialogItem && FDialogItem->FullDay());
    FEditorForm = form;
    FEditorDialogActive = true;
    // The close event may keep the form open: it runs again until it is let go.
    while (form && self && FEditorDialogActive)
        CloseEditingDialog(form->exec() != QDialog::Accepted);
    if (self)
        FEditorForm = nullptr;
    // When the form was already destroyed the QPointer is null and the delete does nothing.
    delete form.data();
}

TKyrVexCustomGanttTimeline::TDialogValues TKyrVexCustomGanttTimeline::ReadDialogValues() const
{
    TDialogValues values;
    if (FEditorForm) {
        values.StartTime = FEditorForm->property("startTime").toDouble();
        values.EndTime = FEditorForm->property("endTime").toDouble();
        values.Resource = FEditorForm->property("resource").toInt();
        values.Title = FEditorForm->property("title").toString();
        values.Text = FEditorForm->property("text").toString();
        values.FullDay = FEditorForm->property("fullDay").toBool();
        return values;
    }
    const TKyrVexGanttTimelineEditingDialog& dialog = *FEditingDialog;
    values.StartTime = dialog.StartTime();
    values.EndTime = dialog.EndTime();
    values.Title = dialog.FTitleEdit->text();
    values.Text = dialog.FTextMemo->toPlainText();
    values.FullDay = dialog.FFullDayCheckBox->isChecked();
    // isVisibleTo checks visibility against the dialog itself, so the answer holds even while the
    // dialog is hidden.
    const bool chosen = dialog.FResourcesComboBox->isVisibleTo(&dialog) && dialog.FResourcesComboBox->currentIndex() >= 0;
    // Without a visible choice the fallback is EditedResource. In day modes an update keeps the
    // item's resource and an insert gets 0.
    values.Resource = chosen ? dialog.FResourcesComboBox->currentIndex()
                             : EditedResource(*this, FInsertResource, FDialogUpdates ? FDialogItem : nullptr);
    return values;
}

void TKyrVexCustomGanttTimeline::ApplyDialogValues(const TDialogValues& AValues)
{
    if (!FDialogUpdates) {
        // InsertItem returns null when OnBeforeInsertItem vetoes, and WriteCustomContent then
        // writes nothing.
        FDialogItem = InsertItem(AValues.StartTime, AValues.EndTime, FInsertResource, AValues.Resource, AValues.Title,
                                 AValues.Text, AValues.FullDay);
        WriteCustomContent(FDialogItem);
        return;
    }
    // The item may have gone while the dialog was open: nothing is left to write to.
    TKyrVexGanttTimelineItemWatch item(*this, FDialogItem);
    if (!item.Item())
        return;
    const int position = ItemToStartCell(item.Item()).Col;
    QString title = AValues.Title;
    QString text = AValues.Text;
    bool canUpdate = true;
    if (OnBeforeUpdateItem)
        OnBeforeUpdateItem(this, AValues.StartTime, AValues.EndTime, position, item.Item(), title, text, canUpdate);
    if (!canUpdate || !item.Item())
        return;
    TKyrVexGanttTimelineItem* edited = item.Item();
    edited->BeginUpdate();
    edited->SetStartTime(AValues.StartTime);
    edited->SetEndTime(AValues.EndTime);
    if (!edited->FixedResource())
        edited->SetResource(AValues.Resource);
    edited->SetTitle(title);
    edited->SetText(text);
    edited->EndUpdate();
    // Full-day is set after EndUpdate, on its own.
    edited->SetFullDay(AValues.FullDay);
    WriteCustomContent(edited);
    if (item.Item())
        RaiseItemUpdated(edited, position);
}

void TKyrVexCustomGanttTimeline::WriteCustomContent(TKyrVexGanttTimelineItem* AItem)
{
    // Only the built-in dialog has a custom panel. A custom editor form has none.
    QWidget* panel = FEditingDialog && !FEditorForm ? FEditingDialog->CustomContent() : nullptr;
    if (AItem && panel && OnCustomContentPanelToItem)
        OnCustomContentPanelToItem(this, panel, AItem);
}

void TKyrVexCustomGanttTimeline::CloseEditingDialog(bool ACancel, bool AByKey)
{
    if (!FEditorDialogActive)
        return;
    // The values are read before they are applied. Afterwards the item's real times replace them
    // for the close hook.
    TDialogValues values = ReadDialogValues();
    if (!ACancel)
        ApplyDialogValues(values);
    TKyrVexGanttTimelineItem* item = FDialogItem;
    if (item) {
        values.StartTime = item->StartTime();
        values.EndTime = item->EndTime();
    }
    // An update reports the item's start column; an insert reports the insert position.
    const int position = item ? ItemToStartCell(item).Col : FInsertResource;
    bool canClose = true;
    if (const auto& closeEvent = FDialogUpdates ? OnCloseUpdateDialog : OnCloseInsertDialog)
        closeEvent(this, values.StartTime, values.EndTime, position, item, ACancel, canClose);
    // A veto keeps the dialog open and FEditorDialogActive set.
    if (!canClose)
        return;
    if (FEditingDialog)
        FEditingDialog->hide();
    FEditorDialogActive = false;
    FDialogItem = nullptr;
    if (CanFocus())
        setFocus(Qt::OtherFocusReason);
    if (AByKey)
        FEditorDialogClosed = true;
}

void TKyrVexCustomGanttTimeline::CloseEditingDialogAndRemoveItem()
{
    if (!FEditorDialogActive)
        return;
    if (FDialogUpdates && FDialogItem)
        DeleteItem(FDialogItem, pidmDialog);
    CloseEditingDialog(true);
}

// ---- inserting ----------------------------------------------------------------------------

TKyrVexGanttTimelineItem* TKyrVexCustomGanttTimeline::AddItemAtSelection()
{
    if (FCellSelection.StartCell.Col < 0 || FCellSelection.StartCell.Row < 0)
        return nullptr;
    // No insert hooks, no dialog and no adapter call here; only the selection's times and resource
    // are applied.
    TKyrVexGanttTimelineItem* item = AddItem(SelectedStartDateTime(), SelectedEndDateTime());
    item->SetResource(SelectedResource());
    return item;
}

void TKyrVexCustomGanttTimeline::InsertItemAtSelection(bool ADialog)
{
    if (FCellSelection.StartCell.Col < 0 || FCellSelection.StartCell.Row < 0)
        return;
    const TDateTime start = SelectedStartDateTime();
    const TDateTime end = SelectedEndDateTime();
    const int position = FCellSelection.StartCell.Col;
    const QString title = DefaultItem().Title();
    const QString text = DefaultItem().Text();
    if (ADialog) {
        bool canOpen = true;
        if (OnBeforeOpenInsertDialog)
            OnBeforeOpenInsertDialog(this, start, end, position, canOpen);
        if (!canOpen)
            return;
        OpenEditingDialog(start, end, position, title, text, nullptr);
        if (OnAfterOpenInsertDialog)
            OnAfterOpenInsertDialog(this, start, end, position);
        return;
    }
    // The direct path adds nothing when HasItem reports an item already at the selection. Title
    // and text come from the default item.
    if (HasItem(start, end, position, -1, true))
        return;
    InsertItem(start, end, position, EditedResource(*this, position, nullptr), title, text, false);
}

TKyrVexGanttTimelineItem* TKyrVexCustomGanttTimeline::InsertItem(TDateTime AStartTime, TDateTime AEndTime,
                                                                  int APosition, int AResource, const QString& ATitle,
                                                                  const QString& AText, bool AFullDay)
{
    QString title = ATitle;
    QString text = AText;
    bool canInsert = true;
    if (OnBeforeInsertItem)
        OnBeforeInsertItem(this, AStartTime, AEndTime, APosition, title, text, canInsert);
    if (!canInsert)
        return nullptr;
    // The properties are set inside one BeginUpdate/EndUpdate, so the layout runs once.
    BeginUpdate();
    TKyrVexGanttTimelineItem* created = AddItem(AStartTime, AEndTime);
    created->SetResource(AResource);
    created->SetTitle(title);
    created->SetText(text);
    created->SetFullDay(AFullDay);
    EndUpdate();
    // The adapter and the after-insert hook may delete the new item, so the item is selected only
    // while it still exists.
    TKyrVexGanttTimelineItemWatch item(*this, created);
    if (Adapter())
        Adapter()->InsertItem(created);
    if (OnAfterInsertItem && item.Item())
        OnAfterInsertItem(this, AStartTime, AEndTime, APosition, item.Item());
    if (item.Item())
        UserSelectItem(item.Item(), false);
    return item.Item();
}
