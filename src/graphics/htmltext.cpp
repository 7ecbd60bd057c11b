/*
 * Lays out and paints HTML texts through QTextDocument, keeping laid-out documents in one
 * process-wide least-recently-used list. Every public query except IsHTML and GetStrippedHTMLText
 * goes through Document(), which builds a key from all layout inputs. On a hit it moves the entry
 * to the back of the list; otherwise it builds, fills and appends a new document, dropping the
 * front entry once CacheCapacity is reached. Image tags are resolved against the layout's bitmap
 * container only when a document is built. ClearCache empties the list and is also registered to
 * run at application shutdown.
 */
#include "graphics/htmltext.h"

#include "graphics/bitmapcontainer.h"
#include "graphics/graphicscolor.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <list>
#include <memory>

namespace {

struct TCacheEntry {
    QString Key;
    std::unique_ptr<QTextDocument> Document;
};

// Least recently used first; bounded by CacheCapacity.
std::list<TCacheEntry>& Cache()
{
    // The function-local static is created on first use and the lambda runs once with it, so the
    // post routine is registered exactly once however often Cache() is called.
    static std::list<TCacheEntry> cache;
    static const bool cleanupRegistered = [] {
        // Documents must go before the application's fonts do.
        qAddPostRoutine(&TKyrVexHTMLText::ClearCache);
        return true;
    }();
    Q_UNUSED(cleanupRegistered);
    return cache;
}

QString CacheKey(const TKyrVexHTMLText::TLayout& ALayout)
{
    // Separators keep neighbouring fields from running together. The container pointer joins the
    // key, so the same text with different containers gives separate documents; the free-form text
    // goes last.
    return ALayout.Font.key() + QLatin1Char('\x1f') + QString::number(ALayout.Width) + QLatin1Char('\x1f')
           + QString::number(ALayout.HorizontalAlign) + QLatin1Char('\x1f')
           + QString::number(ALayout.Style.URLColor) + (ALayout.Style.URLUnderline ? u'u' : u'n')
           + QString::number(reinterpret_cast<quintptr>(ALayout.Style.BitmapContainer), 16)
           + QLatin1Char('\x1f') + ALayout.Text;
}

// Image tags name pictures of the container; the document asks for them by that name.
void AddImages(QTextDocument& ADocument, const QString& AText, const TKyrVexBitmapContainer& AContainer)
{
    // Only single- or double-quoted src values are matched; a name with no picture in the
    // container is skipped.
    static const QRegularExpression image(QStringLiteral("<img[^>]*\\bsrc\\s*=\\s*[\"']([^\"']+)[\"']"),
                                          QRegularExpression::CaseInsensitiveOption);
    for (auto it = image.globalMatch(AText); it.hasNext();) {
        const QString name = it.next().captured(1);
        const TKyrVexGraphicsPicture picture = AContainer.FindBitmap(name);
        if (!picture.IsEmpty())
            ADocument.addResource(QTextDocument::ImageResource, QUrl(name), picture.ToImage());
    }
}

QTextDocument& Document(const TKyrVexHTMLText::TLayout& ALayout)
{
    std::list<TCacheEntry>& cache = Cache();
    const QString key = CacheKey(ALayout);
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (it->Key == key) {
            // A hit is spliced to the back, making it the most recently used entry. Splicing moves
            // the node without copying it, so the returned reference stays valid until that entry
            // is evicted or the cache is cleared.
            cache.splice(cache.end(), cache, it);
            return *cache.back().Document;
        }
    }
    auto document = std::make_unique<QTextDocument>();
    document->setDocumentMargin(0);
    document->setDefaultFont(ALayout.Font);
    document->setDefaultStyleSheet(
        QStringLiteral("a{color:%1;text-decoration:%2}")
            .arg(KyrVexToQColor(ALayout.Style.URLColor).name(),
                 ALayout.Style.URLUnderline ? QStringLiteral("underline") : QStringLiteral("none")));
    QTextOption option = document->defaultTextOption();
    // A negative width means no wrapping, and setTextWidth below receives the same negative value,
    // so the document is not bounded either.
    option.setWrapMode(ALayout.Width < 0 ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    switch (ALayout.HorizontalAlign) {
    case gtaLeading: option.setAlignment(Qt::AlignLeft); break;
    case gtaCenter: option.setAlignment(Qt::AlignHCenter); break;
    case gtaTrailing: option.setAlignment(Qt::AlignRight); break;
    }
    document->setDefaultTextOption(option);
    document->setHtml(ALayout.Text);
    if (ALayout.Style.BitmapContainer)
        AddImages(*document, ALayout.Text, *ALayout.Style.BitmapContainer);
    document->setTextWidth(ALayout.Width);
    // Eviction happens before the push, so the list never holds more than CacheCapacity entries.
    if (cache.size() >= static_cast<size_t>(TKyrVexHTMLText::CacheCapacity))
        cache.pop_front();
    cache.push_back({key, std::move(document)});
    return *cache.back().Document;
}

} // namespace

bool TKyrVexHTMLText::IsHTML(const QString& AText)
{
    // Every form needs an angle bracket; one quick scan settles plain texts.
    if (!AText.contains(QLatin1Char('<')) && !AText.contains(QLatin1Char('>')))
        return false;
    // Only closing, self-closing or <br> forms count, so "a < b" or a lone "<b>" stays plain text.
    return AText.contains(QLatin1String("</")) || AText.contains(QLatin1String("/>"))
           || AText.contains(QLatin1String("<br>"), Qt::CaseInsensitive);
}

QString TKyrVexHTMLText::GetStrippedHTMLText(const QString& AText)
{
    if (!IsHTML(AText))
        return AText;
    static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString result = AText;
    // Line breaks become spaces before the tag pass removes everything between angle brackets, so
    // "a<br>b" yields "a b" rather than "ab".
    result.replace(lineBreak, QStringLiteral(" "));
    result.remove(tag);
    result.replace(QLatin1String("&nbsp;"), QLatin1String(" "), Qt::CaseInsensitive);
    result.replace(QLatin1String("&lt;"), QLatin1String("<"), Qt::CaseInsensitive);
    result.replace(QLatin1String("&gt;"), QLatin1String(">"), Qt::CaseInsensitive);
    // Last, so that "&amp;lt;" stays "&lt;".
    result.replace(QLatin1String("&amp;"), QLatin1String("&"), Qt::CaseInsensitive);
    return result;
}

QSizeF TKyrVexHTMLText::Measure(const TLayout& ALayout)
{
    QTextDocument& document = Document(ALayout);
    // Without wrapping the natural width is used; with wrapping it is capped at the layout width.
    const qreal width = ALayout.Width < 0 ? document.idealWidth() : qMin(document.idealWidth(), ALayout.Width);
    return {width, document.size().height()};
}

int TKyrVexHTMLText::LineCount(const TLayout& ALayout)
{
    QTextDocument& document = Document(ALayout);
    int lines = 0;
    // Lines are summed over all blocks; a block without a layout adds nothing.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines += block.layout() ? block.layout()->lineCount() : 0;
    return lines;
}

void TKyrVexHTMLText::Draw(QPainter& APainter, const TLayout& ALayout, QPointF AOrigin, const QSizeF& AClip,
                           TColor ATextColor)
{
    QTextDocument& document = Document(ALayout);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, KyrVexToQColor(ATextColor));
    context.clip = QRectF(QPointF(), AClip);
    // Translating first makes both the clip and the document coordinates relative to AOrigin.
    // IntersectClip keeps the caller's own clip, and save/restore hands the painter back with its
    // transform and clip unchanged.
    APainter.save();
    APainter.translate(AOrigin);
    APainter.setClipRect(context.clip, Qt::IntersectClip);
    document.documentLayout()->draw(&APainter, context);
    APainter.restore();
}

QString TKyrVexHTMLText::AnchorAt(const TLayout& ALayout, QPointF APoint)
{
    // APoint must be relative to the document's top-left, the same origin Draw translates to; the
    // result is empty when no anchor is there.
    return Document(ALayout).documentLayout()->anchorAt(APoint);
}

void TKyrVexHTMLText::ClearCache()
{
    Cache().clear();
}
