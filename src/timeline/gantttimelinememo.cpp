/*
 * The timeline's multi-line inplace editor. It is created as a child of the view, with a box frame
 * and wrapping at the widget's width. It hands its closing keys and its loss of focus to the
 * view's CloseInplaceEditor, and passes every other key on to QPlainTextEdit.
 */
#include "timeline/gantttimelinememo.h"

#include "timeline/gantttimeline.h"

#include <QKeyEvent>
#include <QTextCursor>

TKyrVexGanttTimelineMemo::TKyrVexGanttTimelineMemo(TKyrVexCustomGanttTimeline* AView)
    : QPlainTextEdit(AView)
    , FView(AView)
{
    setFrameShape(QFrame::Box);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

void TKyrVexGanttTimelineMemo::SetText(const QString& AValue)
{
    setPlainText(AValue);
    moveCursor(QTextCursor::End);
}

void TKyrVexGanttTimelineMemo::keyPressEvent(QKeyEvent* AEvent)
{
    const bool escape = AEvent->key() == Qt::Key_Escape;
    // FView is a QPointer, so once the view is destroyed or Detach has run, Escape and F2 fall
    // through to the base editor like any other key.
    if (FView && (escape || AEvent->key() == Qt::Key_F2)) {
        AEvent->accept();
        FView->CloseInplaceEditor(escape, true);
        return;
    }
    QPlainTextEdit::keyPressEvent(AEvent);
}

void TKyrVexGanttTimelineMemo::focusOutEvent(QFocusEvent* AEvent)
{
    QPlainTextEdit::focusOutEvent(AEvent);
    // The memo's own context menu takes the focus for a moment; that is no leaving.
    if (FView && AEvent->reason() != Qt::PopupFocusReason && FView->InplaceEditor() == this)
        FView->CloseInplaceEditor(false);
}
