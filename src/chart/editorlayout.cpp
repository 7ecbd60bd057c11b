/*
 * Static helpers that create and place controls by coordinates, taking each height from the
 * control's size hint.
 */
#include "chart/editorlayout.h"

#include <QLabel>

QLabel* TKyrVexEditorLayout::NewLabel(QWidget& parent, const QString& text, int left, int top)
{
    auto* label = new QLabel(&parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    // The size hint is read after the text is set, so the label fits its text.
    label->setGeometry(QRect(QPoint(left, top), label->sizeHint()));
    return label;
}

void TKyrVexEditorLayout::Place(QWidget& control, int left, int top, int width)
{
    control.setGeometry(left, top, width, control.sizeHint().height());
}

int TKyrVexEditorLayout::Bottom(const QWidget& control)
{
    // The first row below the control, used as the next control's top.
    return control.y() + control.height();
}

int TKyrVexEditorLayout::Right(const QWidget& control)
{
    return control.x() + control.width();
}
