#pragma once
// The inline drop-down list of fixed choices. A text that is not among its items
// selects none; with none chosen it has no text to store, so committing keeps the
// cell as it was. It stays open when it loses the focus (to its own list, too).

#include "list/ganttlistinplaceeditor.h"

#include <QComboBox>

class TKyrVexGanttListComboBox : public QComboBox, public TKyrVexGanttListInplaceEditor {
public:
    explicit TKyrVexGanttListComboBox(QWidget* parent) : QComboBox(parent) { setEditable(false); }

    QWidget& Widget() override { return *this; }
    QString Text() const override { return currentText(); }
    void SetText(const QString& text) override { setCurrentIndex(findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive)); }
    bool HasText() const override { return currentIndex() >= 0; }
    bool CommitsOnFocusLoss() const override { return false; }
    int OwnHeight() const override { return sizeHint().height(); }
    // Replaces the choices; none is chosen afterwards.
    void SetItems(const QStringList& items)
    {
        clear();
        addItems(items);
        setCurrentIndex(-1);
    }
};
