#pragma once
// The one-line inline editor: Enter and F2 commit, Esc cancels, the caret opens
// behind the last character, and leaving it commits.

#include "list/ganttlistinplaceeditor.h"

#include <QLineEdit>

class TKyrVexGanttListEdit : public QLineEdit, public TKyrVexGanttListInplaceEditor {
public:
    explicit TKyrVexGanttListEdit(QWidget* parent) : QLineEdit(parent) {}

    QWidget& Widget() override { return *this; }
    QString Text() const override { return text(); }
    void SetText(const QString& text) override { setText(text); }
    void PlaceCaret() override { end(false); }
    int OwnHeight() const override { return sizeHint().height(); }
};
