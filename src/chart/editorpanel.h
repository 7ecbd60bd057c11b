// A plain panel of the editor dialogs: a fill, a stroke on chosen sides and a corner
// rounding. It holds other controls and has no behaviour of its own.
#pragma once

#include <QColor>
#include <QWidget>

class TKyrVexEditorPanel : public QWidget
{
public:
    explicit TKyrVexEditorPanel(QWidget* parent = nullptr);

    // An invalid colour draws nothing.
    void SetFill(const QColor& color);
    void SetStroke(const QColor& color, Qt::Edges sides);
    void SetRounding(int rounding);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor FFill;
    QColor FStroke;
    Qt::Edges FStrokeSides = {};
    int FRounding = 0;
};
