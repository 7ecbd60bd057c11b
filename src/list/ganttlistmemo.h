#pragma once
// The multi-line inline editor: Enter and F2 commit, Ctrl+Enter starts a new line,
// Esc cancels; the caret opens at the end of the last line, and leaving it commits.

#include "list/ganttlistinplaceeditor.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

class TKyrVexGanttListMemo : public QPlainTextEdit, public TKyrVexGanttListInplaceEditor {
public:
    explicit TKyrVexGanttListMemo(QWidget* parent) : QPlainTextEdit(parent) { setTabChangesFocus(true); }

    QWidget& Widget() override { return *this; }
    QString Text() const override { return toPlainText(); }
    void SetText(const QString& text) override { setPlainText(text); }
    void PlaceCaret() override { moveCursor(QTextCursor::End); }
    bool EnterCloses(Qt::KeyboardModifiers modifiers) const override { return !(modifiers & Qt::ControlModifier); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Ctrl+Enter reaches the memo only to break the line.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && (event->modifiers() & Qt::ControlModifier)) {
            insertPlainText(QStringLiteral("\n"));
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
};
