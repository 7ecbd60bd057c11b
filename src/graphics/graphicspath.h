// A recorded figure (arrow heads, event-marker diamonds, focus outlines): an
// ordered list of points, each with its kind. Cubic curves occupy three
// gppCurveTo points (two control points, then the end point).
#pragma once

#include "graphics/graphicstypes.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>

struct TKyrVexGraphicsPathPoint {
    QPointF Point;
    TKyrVexGraphicsPathPointKind Kind = gppLineTo;
    bool operator==(const TKyrVexGraphicsPathPoint&) const = default;
};

class TKyrVexGraphicsPath
{
public:
    void MoveTo(QPointF APoint);
    void LineTo(QPointF APoint);
    void CurveTo(QPointF AControl1, QPointF AControl2, QPointF APoint);
    void QuadCurveTo(QPointF AControl, QPointF APoint);
    // A cubic curve whose first control point mirrors the previous curve's last one.
    void SmoothCurveTo(QPointF AControl2, QPointF APoint);
    void ClosePath();

    void AddLine(QPointF AFrom, QPointF ATo);
    void AddRectangle(const QRectF& ARect);
    void AddEllipse(const QRectF& ARect);
    // Angles in degrees, clockwise from the positive x axis.
    void AddArc(QPointF ACenter, QPointF ARadius, float AStartAngle, float ASweepAngle);
    void AddPolygon(const QPolygonF& APolygon);
    void AddPath(const TKyrVexGraphicsPath& APath);
    void Clear();

    bool IsEmpty() const { return FPoints.isEmpty(); }
    const QList<TKyrVexGraphicsPathPoint>& Points() const { return FPoints; }
    QPointF StartPoint() const { return FStartPoint; }
    QPointF LastPoint() const;
    QRectF GetBounds() const;

    bool Clippable() const { return FClippable; }
    void SetClippable(bool AValue) { FClippable = AValue; }

    // Replaces curves by line segments.
    void Flatten();
    QPolygonF FlattenToPolygon() const;
    void ApplyMatrix(const QTransform& AMatrix);

    bool IsPointVisible(QPointF APoint) const;
    bool IsRectVisible(const QRectF& ARect) const;

    // With AOpen, closing points are skipped (the figure drawn as an open line).
    QPainterPath ToPainterPath(bool AOpen = false) const;
    void Append(const QPainterPath& APath);

    bool operator==(const TKyrVexGraphicsPath&) const = default;

private:
    QPointF FStartPoint;
    bool FClippable = true;
    QList<TKyrVexGraphicsPathPoint> FPoints;
};
