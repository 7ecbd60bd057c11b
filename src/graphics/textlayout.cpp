/*
 * Lays plain text out in a rectangle as a list of positioned lines through Place. Text with an
 * angle becomes a single line in a turned frame. Unwrapped text becomes one line, elided if
 * needed. Wrapped text becomes the lines QTextLayout breaks, and when trimming is on and they
 * would not all fit, the last kept line is elided. Elide puts a static least-recently-used cache
 * in front of ElideUncached, and Wrap returns start, length and width spans that Place and Measure
 * turn into strings. All widths come from the caller's QFontMetricsF, so results depend on it
 * matching the font passed alongside.
 */
#include "graphics/textlayout.h"

#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <cmath>
#include <list>

namespace {

// The one-character ellipsis added by word trimming; its width is reserved before any word end is
// tried.
const QString Ellipsis(QChar(0x2026));

// Gives the start coordinate of a span of ASize inside [AStart, AEnd]. For example, with start 0,
// end 100 and size 40, centre gives 30 and trailing gives 60. A span larger than the room gives a
// start before AStart for centre and trailing.
qreal Aligned(TKyrVexGraphicsTextAlign AAlign, qreal AStart, qreal AEnd, qreal ASize)
{
    switch (AAlign) {
    case gtaCenter: return AStart + (AEnd - AStart - ASize) / 2;
    case gtaTrailing: return AEnd - ASize;
    case gtaLeading: break;
    }
    return AStart;
}

} // namespace

QString TKyrVexTextLayout::SingleLine(const QString& AText)
{
    // Text with no CR or LF is returned as it is, with no copy made.
    if (!AText.contains(QLatin1Char('\n')) && !AText.contains(QLatin1Char('\r')))
        return AText;
    QString result = AText;
    // CRLF pairs are replaced first, so each such break becomes one space rather than two.
    result.replace(QLatin1String("\r\n"), QLatin1String(" "));
    result.replace(QLatin1Char('\n'), QLatin1Char(' '));
    result.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return result;
}

QString TKyrVexTextLayout::Elide(const QFont& AFont, const QFontMetricsF& AMetrics, const QString& AText,
                                 qreal AWidth, TKyrVexGraphicsTextTrimming ATrimming)
{
    // Text that already fits, or a request with no trimming, never touches the cache.
    if (ATrimming == gttNone || AMetrics.horizontalAdvance(AText) <= AWidth)
        return AText;
    struct TEntry {
        QString Text;
        QString FontKey;
        qreal Width;
        TKyrVexGraphicsTextTrimming Trimming;
        QString Result;
    };
    // Most recently used last; bounded.
    static std::list<TEntry> cache;
    const QString fontKey = AFont.key();
    // A linear scan over at most ElisionCacheCapacity entries. A hit is moved to the back, so the
    // front always holds the least recently used entry.
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (it->Width == AWidth && it->Trimming == ATrimming && it->Text == AText && it->FontKey == fontKey) {
            cache.splice(cache.end(), cache, it);
            return cache.back().Result;
        }
    }
    QString result = ElideUncached(AMetrics, AText, AWidth, ATrimming);
    // When the cache is full, the front entry is dropped before the new one is added, so the size
    // never exceeds the capacity.
    if (cache.size() >= static_cast<size_t>(ElisionCacheCapacity))
        cache.pop_front();
    cache.push_back({AText, fontKey, AWidth, ATrimming, result});
    return result;
}

QString TKyrVexTextLayout::ElideUncached(const QFontMetricsF& AMetrics, const QString& AText, qreal AWidth,
                                         TKyrVexGraphicsTextTrimming ATrimming)
{
    // Word trimming looks for the longest prefix ending at a word end whose width, plus the
    // ellipsis, fits in AWidth.
    if (ATrimming == gttWord) {
        const qreal room = AWidth - AMetrics.horizontalAdvance(Ellipsis);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Word, AText);
        qsizetype best = -1;
        // Boundaries only grow; stop at the first word end that no longer fits.
        for (qsizetype position = finder.toNextBoundary(); position > 0; position = finder.toNextBoundary()) {
            // Only boundaries that end a word are candidates, so the kept prefix ends on a word's
            // last character and not in the blanks after it.
            if (!(finder.boundaryReasons() & QTextBoundaryFinder::EndOfItem))
                continue;
            if (AMetrics.horizontalAdvance(AText.left(position)) > room)
                break;
            best = position;
        }
        // When not even the first word fits, control falls through to character elision at the
        // right.
        if (best > 0)
            return AText.left(best) + Ellipsis;
    }
    // Qt's right elision also adds the ellipsis itself; it serves character trimming and the word
    // fallback.
    return AMetrics.elidedText(AText, Qt::ElideRight, AWidth, Qt::TextSingleLine);
}

QList<TKyrVexTextLayout::TWrappedLine> TKyrVexTextLayout::Wrap(const QFont& AFont, const QString& AText,
                                                               qreal AWidth)
{
    // Each line keeps only its start, length and natural width; callers cut the text out
    // themselves. Qt's wrap mode breaks inside a word only when the word alone is wider than the
    // line.
    QList<TWrappedLine> lines;
    QTextLayout layout(AText, AFont);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    // Each line takes at least one character, so the text length bounds the loop.
    for (qsizetype guard = 0; guard <= AText.size(); ++guard) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // A zero or negative width is raised to 1, so layout still makes progress one character at
        // a time.
        line.setLineWidth(qMax<qreal>(AWidth, 1));
        lines.append({line.textStart(), line.textLength(), line.naturalTextWidth()});
    }
    layout.endLayout();
    return lines;
}

QSizeF TKyrVexTextLayout::Measure(const QFont& AFont, const QFontMetricsF& AMetrics, const QString& AText,
                                  qreal AWidth, bool AWordWrapping)
{
    // Unwrapped text is measured as its single-line form, one line high.
    if (!AWordWrapping)
        return {AMetrics.horizontalAdvance(SingleLine(AText)), AMetrics.height()};
    const QList<TWrappedLine> lines = Wrap(AFont, AText, AWidth);
    qreal width = 0;
    for (const TWrappedLine& line : lines)
        width = qMax(width, line.Width);
    // The height is at least one line, so empty text still measures one line high.
    return {width, AMetrics.height() * static_cast<qreal>(qMax<qsizetype>(1, lines.size()))};
}

TKyrVexTextPlacement TKyrVexTextLayout::Place(const QFont& AFont, const QFontMetricsF& AMetrics,
                                              const QString& AText, const QRectF& ARect,
                                              const TKyrVexGraphicsTextOptions& AOptions)
{
    TKyrVexTextPlacement placement;
    const qreal lineHeight = AMetrics.height();

    // A nonzero angle is laid out as if it were a quarter turn. The text's length runs along the
    // rectangle's height, and the line height runs across its width.
    if (AOptions.Angle != 0) {
        // One line along the rectangle's height; the vertical alignment places it across.
        const QString text = SingleLine(AText);
        const qreal w = AMetrics.horizontalAdvance(text);
        const qreal h = lineHeight;
        // A negative angle means the text runs upwards, so its start lies at the lower end of its
        // span.
        const bool upwards = AOptions.Angle < 0;
        qreal along = 0;
        qreal across = 0;
        // along is the vertical coordinate where the line starts. For example, with rectangle top
        // 0, height 100 and a centred line of width 40, along is 30 going downwards and 70 going
        // upwards.
        switch (AOptions.HorizontalAlign) {
        case gtaLeading: along = upwards ? ARect.bottom() : ARect.top(); break;
        case gtaCenter: along = ARect.top() + (ARect.height() - w) / 2 + (upwards ? w : 0); break;
        case gtaTrailing: along = upwards ? ARect.top() + w : ARect.bottom() - w; break;
        }
        // across is the x of the line box's top edge. Upward text's box lies to the right of it
        // and downward text's to the left, hence the mirrored leading and trailing cases.
        switch (AOptions.VerticalAlign) {
        case gtaLeading: across = upwards ? ARect.left() : ARect.right(); break;
        case gtaCenter: across = ARect.left() + ARect.width() / 2 + (upwards ? -h / 2 : h / 2); break;
        case gtaTrailing: across = upwards ? ARect.right() - h : ARect.left() + h; break;
        }
        placement.Origin = QPointF(across, along);
        placement.Angle = AOptions.Angle;
        placement.Lines.append({text, QPointF(0, 0), w});
        // Rotated, the line's length is tested against the height and its line height against the
        // width.
        placement.Overflows = w > ARect.height() || h > ARect.width();
        return placement;
    }

    if (!AOptions.WordWrapping) {
        QString text = SingleLine(AText);
        qreal w = AMetrics.horizontalAdvance(text);
        // The text is remeasured after elision, because the shortened string is what gets drawn
        // and aligned.
        if (AOptions.Trimming != gttNone && w > ARect.width()) {
            text = Elide(AFont, AMetrics, text, ARect.width(), AOptions.Trimming);
            w = AMetrics.horizontalAdvance(text);
        }
        const QPointF position(Aligned(AOptions.HorizontalAlign, ARect.left(), ARect.right(), w),
                               Aligned(AOptions.VerticalAlign, ARect.top(), ARect.bottom(), lineHeight));
        placement.Lines.append({text, position, w});
        // Overflow can still be true after trimming, for example when the ellipsis alone is wider
        // than the rectangle.
        placement.Overflows = w > ARect.width() || lineHeight > ARect.height();
        return placement;
    }

    const QList<TWrappedLine> wrapped = Wrap(AFont, AText, ARect.width());
    qsizetype count = wrapped.size();
    bool elideLast = false;
    if (AOptions.Trimming != gttNone) {
        // The number of whole lines that fit, at least one. The 1e-6 stops an exact multiple from
        // flooring one short; for example, height 60 over line height 20 gives 3 even if the
        // division yields 2.9999999.
        const qsizetype fitting = qMax<qsizetype>(1, static_cast<qsizetype>(std::floor(ARect.height() / lineHeight + 1e-6)));
        if (count > fitting) {
            count = fitting;
            elideLast = true;
        }
    }
    const qreal block = lineHeight * static_cast<qreal>(count);
    qreal top = ARect.top();
    // A centred block never starts above the rectangle, because the offset is clamped at 0. A
    // trailing block can start above it, which the final overflow test reports.
    if (AOptions.VerticalAlign == gtaCenter)
        top = ARect.top() + qMax<qreal>(0, (ARect.height() - block) / 2);
    else if (AOptions.VerticalAlign == gtaTrailing)
        top = ARect.bottom() - block;
    for (qsizetype i = 0; i < count; ++i) {
        const TWrappedLine& line = wrapped[i];
        QString text;
        // The last kept line takes all remaining text from its start, flattened to one line and
        // elided, so the ellipsis shows that more follows.
        if (elideLast && i == count - 1)
            text = Elide(AFont, AMetrics, SingleLine(AText.mid(line.Start)), ARect.width(), AOptions.Trimming);
        else
            text = AText.mid(line.Start, line.Length);
        // Trailing blanks and breaks do not count for alignment.
        while (!text.isEmpty() && text.back().isSpace())
            text.chop(1);
        // The width is remeasured only when the drawn text differs from the span Wrap measured,
        // through elision or chopped blanks; otherwise Wrap's natural width is reused.
        const qreal w = (elideLast && i == count - 1) || text.size() != line.Length
                            ? AMetrics.horizontalAdvance(text)
                            : line.Width;
        const QPointF position(Aligned(AOptions.HorizontalAlign, ARect.left(), ARect.right(), w),
                               top + lineHeight * static_cast<qreal>(i));
        placement.Lines.append({text, position, w});
        placement.Overflows = placement.Overflows || w > ARect.width();
    }
    // After the loop, the block as a whole is tested against the rectangle's top and bottom edges.
    placement.Overflows = placement.Overflows || top < ARect.top() || top + block > ARect.bottom();
    return placement;
}
