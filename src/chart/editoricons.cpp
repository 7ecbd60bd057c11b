/*
 * Renders the two button pictures by handing a drawing function to Render. Render paints into a
 * transparent pixmap of 24 logical units and wraps it as an icon. The ring and bar helpers both
 * draw in the accent colour around the picture's centre.
 */
#include "chart/editoricons.h"

#include "chart/editortheme.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {

QIcon Render(qreal devicePixelRatio, const std::function<void(QPainter&)>& draw)
{
    // At a ratio of 1.5 the pixmap is 36 pixels square, while the drawing still works in 24 units.
    const int pixels = qRound(TKyrVexEditorIcons::Size * devicePixelRatio);
    QPixmap pixmap(pixels, pixels);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    painter.end();
    return QIcon(pixmap);
}

// A ring of the given outer radius and width around the centre of the picture.
void DrawRing(QPainter& painter, qreal outerRadius, qreal width)
{
    const qreal centre = TKyrVexEditorIcons::Size / 2.0;
    // A pen is centred on its path, so the ellipse radius sits half a width inside the outer edge.
    // An outer radius of 12 with width 1.9 gives 11.05, and the ring just reaches the picture's
    // edge.
    const qreal radius = outerRadius - width / 2;
    painter.setPen(QPen(TKyrVexEditorTheme::Accent(), width));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(centre, centre), radius, radius);
}

// A bar with round ends, centred on the picture.
void FillBar(QPainter& painter, qreal length, qreal thickness, bool vertical)
{
    const qreal centre = TKyrVexEditorIcons::Size / 2.0;
    QRectF bar(0, 0, vertical ? thickness : length, vertical ? length : thickness);
    bar.moveCenter(QPointF(centre, centre));
    QPainterPath path;
    // A corner radius of half the thickness turns the short ends into semicircles.
    path.addRoundedRect(bar, thickness / 2, thickness / 2);
    painter.fillPath(path, TKyrVexEditorTheme::Accent());
}

} // namespace

QIcon TKyrVexEditorIcons::AddDependency(qreal devicePixelRatio)
{
    return Render(devicePixelRatio, [](QPainter& painter) {
        DrawRing(painter, 12, 1.9);
        FillBar(painter, 10.3, 1.9, false);
        FillBar(painter, 10.3, 1.9, true);
    });
}

QIcon TKyrVexEditorIcons::RemoveDependency(qreal devicePixelRatio)
{
    return Render(devicePixelRatio, [](QPainter& painter) {
        DrawRing(painter, 11, 2);
        FillBar(painter, 8, 2, false);
    });
}
