/*
 * Builds the recorded figure and converts it to and from QPainterPath. Builder calls append points
 * directly and insert an implicit move when the list is empty. Ellipses and arcs are first built
 * as a QPainterPath and copied in through Append. Bounds, hit tests and flattening rebuild a
 * QPainterPath on every call; nothing is cached.
 */
#include "graphics/graphicspath.h"

void TKyrVexGraphicsPath::MoveTo(QPointF APoint)
{
    // Only the first move sets the start point. Later moves begin new subpaths but leave the start
    // point unchanged.
    if (FPoints.isEmpty())
        FStartPoint = APoint;
    FPoints.append({APoint, gppMoveTo});
}

void TKyrVexGraphicsPath::LineTo(QPointF APoint)
{
    if (FPoints.isEmpty()) {
        MoveTo(APoint);
        return;
    }
    FPoints.append({APoint, gppLineTo});
}

void TKyrVexGraphicsPath::CurveTo(QPointF AControl1, QPointF AControl2, QPointF APoint)
{
    // On an empty path, the first control point also serves as the curve's start.
    if (FPoints.isEmpty())
        MoveTo(AControl1);
    FPoints.append({AControl1, gppCurveTo});
    FPoints.append({AControl2, gppCurveTo});
    FPoints.append({APoint, gppCurveTo});
}

void TKyrVexGraphicsPath::QuadCurveTo(QPointF AControl, QPointF APoint)
{
    const QPointF start = LastPoint();
    // This raises the quadratic curve to a cubic: each cubic control lies two thirds of the way
    // from an end point to the quadratic control. Example: start (0,0), control (3,3) and end
    // (6,0) give controls (2,2) and (4,2).
    CurveTo(start + (AControl - start) * 2.0 / 3.0, APoint + (AControl - APoint) * 2.0 / 3.0, APoint);
}

void TKyrVexGraphicsPath::SmoothCurveTo(QPointF AControl2, QPointF APoint)
{
    const QPointF last = LastPoint();
    QPointF control1 = last;
    const qsizetype n = FPoints.size();
    // This reflects the previous curve's second control point through the current point. Example:
    // current point (4,0) and that control at (3,1) give (5,-1). With no preceding curve, the
    // first control is the current point itself.
    if (n >= 3 && FPoints[n - 2].Kind == gppCurveTo)
        control1 = last * 2 - FPoints[n - 2].Point;
    CurveTo(control1, AControl2, APoint);
}

void TKyrVexGraphicsPath::ClosePath()
{
    // Does nothing on an empty path or directly after another close, so repeated calls add only
    // one closing point.
    if (!FPoints.isEmpty() && FPoints.last().Kind != gppClose)
        FPoints.append({LastPoint(), gppClose});
}

void TKyrVexGraphicsPath::AddLine(QPointF AFrom, QPointF ATo)
{
    MoveTo(AFrom);
    LineTo(ATo);
}

void TKyrVexGraphicsPath::AddRectangle(const QRectF& ARect)
{
    MoveTo(ARect.topLeft());
    LineTo(ARect.topRight());
    LineTo(ARect.bottomRight());
    LineTo(ARect.bottomLeft());
    ClosePath();
}

void TKyrVexGraphicsPath::AddEllipse(const QRectF& ARect)
{
    QPainterPath path;
    path.addEllipse(ARect);
    Append(path);
}

void TKyrVexGraphicsPath::AddArc(QPointF ACenter, QPointF ARadius, float AStartAngle, float ASweepAngle)
{
    // Qt counts angles counter-clockwise; ours run clockwise.
    const QRectF bounds(ACenter - ARadius, ACenter + ARadius);
    QPainterPath path;
    // arcMoveTo starts a new subpath at the arc's start, so the arc is not joined to the current
    // point.
    path.arcMoveTo(bounds, -AStartAngle);
    path.arcTo(bounds, -AStartAngle, -ASweepAngle);
    Append(path);
}

void TKyrVexGraphicsPath::AddPolygon(const QPolygonF& APolygon)
{
    for (qsizetype i = 0; i < APolygon.size(); ++i) {
        if (i == 0)
            MoveTo(APolygon[i]);
        else
            LineTo(APolygon[i]);
    }
    if (!APolygon.isEmpty())
        ClosePath();
}

void TKyrVexGraphicsPath::AddPath(const TKyrVexGraphicsPath& APath)
{
    // Points are appended as they are, curve triples included; APath's clippable flag is not taken
    // over.
    if (FPoints.isEmpty())
        FStartPoint = APath.FStartPoint;
    FPoints.append(APath.FPoints);
}

void TKyrVexGraphicsPath::Clear()
{
    FPoints.clear();
    FStartPoint = {};
}

QPointF TKyrVexGraphicsPath::LastPoint() const
{
    return FPoints.isEmpty() ? FStartPoint : FPoints.last().Point;
}

QRectF TKyrVexGraphicsPath::GetBounds() const
{
    return ToPainterPath().boundingRect();
}

void TKyrVexGraphicsPath::Flatten()
{
    TKyrVexGraphicsPath flat;
    flat.FClippable = FClippable;
    // Closed subpaths come back with their start point repeated at the end, so the flat path keeps
    // the shape but holds no close points.
    const QList<QPolygonF> polygons = ToPainterPath().toSubpathPolygons();
    for (const QPolygonF& polygon : polygons) {
        for (qsizetype i = 0; i < polygon.size(); ++i) {
            if (i == 0)
                flat.MoveTo(polygon[i]);
            else
                flat.LineTo(polygon[i]);
        }
    }
    *this = flat;
}

QPolygonF TKyrVexGraphicsPath::FlattenToPolygon() const
{
    return ToPainterPath().toFillPolygon();
}

void TKyrVexGraphicsPath::ApplyMatrix(const QTransform& AMatrix)
{
    FStartPoint = AMatrix.map(FStartPoint);
    for (TKyrVexGraphicsPathPoint& point : FPoints)
        point.Point = AMatrix.map(point.Point);
}

bool TKyrVexGraphicsPath::IsPointVisible(QPointF APoint) const
{
    return ToPainterPath().contains(APoint);
}

bool TKyrVexGraphicsPath::IsRectVisible(const QRectF& ARect) const
{
    return ToPainterPath().intersects(ARect);
}

QPainterPath TKyrVexGraphicsPath::ToPainterPath(bool AOpen) const
{
    QPainterPath path;
    const qsizetype count = FPoints.size();
    for (qsizetype i = 0; i < count; ++i) {
        const TKyrVexGraphicsPathPoint& point = FPoints[i];
        switch (point.Kind) {
        case gppMoveTo:
            path.moveTo(point.Point);
            break;
        case gppLineTo:
            path.lineTo(point.Point);
            break;
        case gppCurveTo:
            // A curve needs this point and the next two; the index then skips past the two points
            // it consumed.
            if (i + 2 < count) {
                path.cubicTo(point.Point, FPoints[i + 1].Point, FPoints[i + 2].Point);
                i += 2;
            } else {
                path.lineTo(point.Point); // a truncated curve degrades to a line
            }
            break;
        case gppClose:
            if (!AOpen)
                path.closeSubpath();
            break;
        }
    }
    return path;
}

void TKyrVexGraphicsPath::Append(const QPainterPath& APath)
{
    for (int i = 0; i < APath.elementCount(); ++i) {
        const QPainterPath::Element element = APath.elementAt(i);
        const QPointF point(element.x, element.y);
        // QPainterPath stores a cubic as one curve element followed by two data elements, which
        // matches the three-point curve layout used here.
        if (element.isMoveTo())
            MoveTo(point);
        else if (element.isLineTo())
            LineTo(point);
        else
            FPoints.append({point, gppCurveTo});
    }
}
