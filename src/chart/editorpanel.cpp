/*
 * Paints a background from the fill, stroke sides and rounding set through its setters. Each
 * setter stores its value and requests a repaint.
 */
#include "chart/editorpanel.h"

#include <QPainter>
#include <QPainterPath>

TKyrVexEditorPanel::TKyrVexEditorPanel(QWidget* parent)
    : QWidget(parent)
{
}

void TKyrVexEditorPanel::SetFill(const QColor& color)
{
    FFill = color;
    update();
}

void TKyrVexEditorPanel::SetStroke(const QColor& color, Qt::Edges sides)
{
    FStroke = color;
    FStrokeSides = sides;
    update();
}

void TKyrVexEditorPanel::SetRounding(int rounding)
{
    FRounding = rounding;
    update();
}

void TKyrVexEditorPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half-pixel inset so 1-px strokes fall on pixel centres.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The fill follows the rounded outline, while the side strokes below are straight lines along
    // the inset box and do not follow the corners.
    if (FFill.isValid()) {
        QPainterPath path;
        path.addRoundedRect(box, FRounding, FRounding);
        painter.fillPath(path, FFill);
    }
    if (!FStroke.isValid() || !FStrokeSides)
        return;
    painter.setPen(QPen(FStroke, 1));
    if (FStrokeSides & Qt::LeftEdge)
        painter.drawLine(box.topLeft(), box.bottomLeft());
    if (FStrokeSides & Qt::RightEdge)
        painter.drawLine(box.topRight(), box.bottomRight());
    if (FStrokeSides & Qt::TopEdge)
        painter.drawLine(box.topLeft(), box.topRight());
    if (FStrokeSides & Qt::BottomEdge)
        painter.drawLine(box.bottomLeft(), box.bottomRight());
}
