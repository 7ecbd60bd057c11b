#pragma once
// The filter drop-down of the list's headers: a pop-up list box of a column's values,
// reused for every column and filled again at each opening. A click on a value waits
// 100 ms (the filter timer), then reports the chosen value for the column in the
// list box's tag and closes. Like any pop-up it closes on a click outside.

#include <QFrame>
#include <QTimer>
#include <functional>

class QListWidget;

class TKyrVexGanttListFilterDropDown : public QFrame {
public:
    explicit TKyrVexGanttListFilterDropDown(QWidget* owner);

    QListWidget& ListBox() const { return *FListBox; }
    const QTimer& FilterTimer() const { return FFilterTimer; }
    // The column the values belong to (the list box's tag).
    int Column() const { return FColumn; }

    // Fills the list box with no item chosen, in a font 16 pixels high.
    void Fill(int column, const QStringList& values);
    // Opens at a screen point with the given size, the list box focused.
    void Open(const QPoint& globalTopLeft, const QSize& size);

    // Told when the timer fires: the column and the chosen text (empty when none).
    std::function<void(int, const QString&)> OnChosen;

private:
    void TimerFired();

    QListWidget* FListBox;
    QTimer FFilterTimer;
    int FColumn = -1;
};
