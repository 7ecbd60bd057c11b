// Placement of plain text in a rectangle: alignment, wrapping, trimming and
// rotation. Pure geometry over QFontMetricsF, shared by every backend so that
// what is recorded is what is painted.
#pragma once

#include "graphics/graphicscontext.h"

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QSizeF>

struct TKyrVexTextLine {
    QString Text;
    QPointF Position; // top-left of the line box (in the turned frame when Angle != 0)
    qreal Width = 0;
};

struct TKyrVexTextPlacement {
    QList<TKyrVexTextLine> Lines;
    // With an angle, lines are placed in a frame turned by Angle about Origin.
    QPointF Origin;
    float Angle = 0;
    // Whether any line leaves the rectangle, so that drawing must clip.
    bool Overflows = false;
};

class TKyrVexTextLayout
{
public:
    static TKyrVexTextPlacement Place(const QFont& AFont, const QFontMetricsF& AMetrics, const QString& AText,
                                      const QRectF& ARect, const TKyrVexGraphicsTextOptions& AOptions);
    // Size of the text on one line, or wrapped within AWidth.
    static QSizeF Measure(const QFont& AFont, const QFontMetricsF& AMetrics, const QString& AText, qreal AWidth,
                          bool AWordWrapping);
    // The text shortened with "…" so that it fits AWidth: after the last whole
    // character, or after the last whole word (characters when no word fits).
    // Results are kept in a small LRU cache keyed by (text, font, width, mode).
    static QString Elide(const QFont& AFont, const QFontMetricsF& AMetrics, const QString& AText, qreal AWidth,
                         TKyrVexGraphicsTextTrimming ATrimming);
    static constexpr int ElisionCacheCapacity = 128;
    // Line breaks read as spaces on a single line.
    static QString SingleLine(const QString& AText);

private:
    static QString ElideUncached(const QFontMetricsF& AMetrics, const QString& AText, qreal AWidth,
                                 TKyrVexGraphicsTextTrimming ATrimming);
    struct TWrappedLine {
        qsizetype Start = 0;
        qsizetype Length = 0;
        qreal Width = 0;
    };
    static QList<TWrappedLine> Wrap(const QFont& AFont, const QString& AText, qreal AWidth);
};
