/*
 * Renders one style primitive into a transparent premultiplied ARGB image at the given device
 * pixel ratio: a check box indicator, a radio button indicator or a push button panel. It uses the
 * widget's style and palette when a widget is given, and the application's style and palette
 * otherwise.
 */
#include "graphics/stylepicture.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

QImage KyrVexStylePicture(TKyrVexStylePictureKind AKind, const QSize& ASize, TKyrVexStylePictureState AState,
                          qreal ARatio, const QWidget* AWidget)
{
    // An empty or negative size is raised to at least 1 by 1, so the image always has pixels; for
    // example (0, 20) becomes (1, 20).
    const QSize size = ASize.expandedTo(QSize(1, 1));
    // The backing store is sized in device pixels, size times ratio. The ratio set on the next
    // line keeps painting in logical units.
    QImage image(size * ARatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ARatio);
    image.fill(Qt::transparent);
    QStyle* style = AWidget ? AWidget->style() : QApplication::style();
    if (!style)
        return image;
    QStyleOptionButton option;
    if (AWidget)
        option.initFrom(AWidget);
    else
        option.palette = QApplication::palette();
    option.rect = QRect(QPoint(), size);
    option.state = QStyle::State_None;
    if (AState.Enabled)
        option.state |= QStyle::State_Enabled;
    if (AState.Focused)
        option.state |= QStyle::State_HasFocus;
    QStyle::PrimitiveElement element = QStyle::PE_PanelButtonCommand;
    switch (AKind) {
    case TKyrVexStylePictureKind::CheckBox: element = QStyle::PE_IndicatorCheckBox; break;
    case TKyrVexStylePictureKind::RadioButton: element = QStyle::PE_IndicatorRadioButton; break;
    case TKyrVexStylePictureKind::Button: break;
    }
    // Buttons show pressed as sunken and unpressed as raised, while the indicators show checked
    // through on and off.
    if (AKind == TKyrVexStylePictureKind::Button)
        option.state |= AState.On ? QStyle::State_Sunken : QStyle::State_Raised;
    else
        option.state |= AState.On ? QStyle::State_On : QStyle::State_Off;
    QPainter painter(&image);
    style->drawPrimitive(element, &option, &painter, AWidget);
    return image;
}
