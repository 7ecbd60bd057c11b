// The small HTML subset of texts (bold, italic, underline, strike-out, font
// colour/face/size, line breaks, sub/sup, anchors, entities) on QTextDocument.
// Plain texts never come here. Laid-out documents are kept in a small LRU
// cache keyed by (text, font, width, alignment, link style).
#pragma once

#include "graphics/graphicscontext.h"

#include <QFont>
#include <QSizeF>

class QPainter;

class TKyrVexHTMLText
{
public:
    // A text counts as HTML when it contains "</" or "/>", or "<BR>" in any case.
    static bool IsHTML(const QString& AText);
    // For HTML texts: tags dropped, <br> read as a space, &nbsp; &lt; &gt; &amp;
    // decoded, nothing trimmed. Other texts are returned unchanged.
    static QString GetStrippedHTMLText(const QString& AText);

    struct TLayout {
        QString Text;
        QFont Font;
        qreal Width = -1; // -1: no wrapping
        TKyrVexGraphicsTextAlign HorizontalAlign = gtaLeading;
        TKyrVexGraphicsHTMLStyle Style;
    };

    static QSizeF Measure(const TLayout& ALayout);
    static int LineCount(const TLayout& ALayout);
    // Draws the document with its top-left at AOrigin, clipped to AClip (relative to AOrigin).
    static void Draw(QPainter& APainter, const TLayout& ALayout, QPointF AOrigin, const QSizeF& AClip,
                     TColor ATextColor);
    // The href of the anchor under APoint (relative to the document's top-left), or empty.
    static QString AnchorAt(const TLayout& ALayout, QPointF APoint);

    // Bound of the document cache.
    static constexpr int CacheCapacity = 256;
    static void ClearCache();
};
