/*
 * Holds a picture as either a bitmap or a parsed SVG document. Vector data lives in a shared
 * TVector, so copies of a picture share one renderer and one cached raster, and equality between
 * vector pictures means identity of that shared object. Draw rasterises the vector at the device
 * resolution it is painted at. It reuses that raster until the size, the source rectangle or the
 * scale changes.
 */
#include "graphics/graphicspicture.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

// The cache fields record the parameters the raster was last rendered with. The initial empty size
// never matches a real target, so the first Draw always renders.
struct TKyrVexGraphicsPicture::TVector {
    QByteArray Document;
    QSvgRenderer Renderer;
    QImage Raster;
    QSize RasterSize;
    QRectF RasterSource;
    qreal RasterRatio = 0;
};

TKyrVexGraphicsPicture::TKyrVexGraphicsPicture(const QImage& AImage)
    : FImage(AImage)
{
}

TKyrVexGraphicsPicture TKyrVexGraphicsPicture::FromSvg(const QByteArray& ADocument)
{
    TKyrVexGraphicsPicture result;
    auto vector = std::make_shared<TVector>();
    // If loading fails or the document is invalid, the result has neither a vector nor an image,
    // so IsEmpty reports true.
    if (!vector->Renderer.load(ADocument) || !vector->Renderer.isValid())
        return result;
    vector->Document = ADocument;
    result.FVector = std::move(vector);
    return result;
}

TKyrVexGraphicsPicture TKyrVexGraphicsPicture::FromData(const QByteArray& AData)
{
    // Only the first 512 bytes are searched for the SVG tag. Anything else goes to QImage, which
    // yields a null image for unknown formats.
    if (AData.left(512).contains("<svg"))
        return FromSvg(AData);
    return TKyrVexGraphicsPicture(QImage::fromData(AData));
}

TKyrVexGraphicsPicture TKyrVexGraphicsPicture::FromFile(const QString& AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return FromData(file.readAll());
}

bool TKyrVexGraphicsPicture::IsEmpty() const
{
    return FVector ? FVector->Renderer.defaultSize().isEmpty() : FImage.isNull();
}

QSizeF TKyrVexGraphicsPicture::Size() const
{
    if (FVector)
        return FVector->Renderer.defaultSize();
    return FImage.deviceIndependentSize();
}

QByteArray TKyrVexGraphicsPicture::SvgDocument() const
{
    return FVector ? FVector->Document : QByteArray();
}

QImage TKyrVexGraphicsPicture::ToImage() const
{
    if (!FVector)
        return FImage;
    const QSize size = Size().toSize();
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    FVector->Renderer.render(&painter, QRectF(QPointF(), Size()));
    return image;
}

void TKyrVexGraphicsPicture::Draw(QPainter& APainter, const QRectF& ASource, const QRectF& ADestination,
                                  qreal AOpacity) const
{
    if (IsEmpty() || ADestination.isEmpty() || AOpacity <= 0)
        return;
    const qreal oldOpacity = APainter.opacity();
    APainter.setOpacity(oldOpacity * AOpacity);
    if (FVector) {
        // The device ratio is compared at paint time: it changes when a window moves screens.
        const qreal ratio = APainter.device() ? APainter.device()->devicePixelRatioF() : 1.0;
        // The scale is the length of the transformed x axis, so rotation does not change it.
        // Example: a 100x50 destination at ratio 2 and scale 1.5 needs a 300x150 raster.
        const qreal scale = std::hypot(APainter.worldTransform().m11(), APainter.worldTransform().m12());
        const QSize deviceSize(qMax(1, qRound(ADestination.width() * ratio * scale)),
                               qMax(1, qRound(ADestination.height() * ratio * scale)));
        TVector& vector = *FVector;
        const QRectF source = ASource.isEmpty() ? QRectF(QPointF(), Size()) : ASource;
        if (vector.RasterSize != deviceSize || vector.RasterSource != source
            || !qFuzzyCompare(vector.RasterRatio, ratio * scale)) {
            vector.Raster = QImage(deviceSize, QImage::Format_ARGB32_Premultiplied);
            vector.Raster.fill(Qt::transparent);
            QPainter rasterPainter(&vector.Raster);
            rasterPainter.setRenderHint(QPainter::Antialiasing);
            const QSizeF full = Size();
            // Render the whole document so that ASource maps onto the raster.
            const qreal sx = deviceSize.width() / source.width();
            const qreal sy = deviceSize.height() / source.height();
            vector.Renderer.render(&rasterPainter,
                                   QRectF(-source.left() * sx, -source.top() * sy, full.width() * sx,
                                          full.height() * sy));
            vector.RasterSize = deviceSize;
            vector.RasterSource = source;
            vector.RasterRatio = ratio * scale;
        }
        APainter.drawImage(ADestination, vector.Raster);
    } else {
        const QRectF source = ASource.isEmpty() ? QRectF(FImage.rect()) : ASource;
        APainter.drawImage(ADestination, FImage, source);
    }
    APainter.setOpacity(oldOpacity);
}

bool TKyrVexGraphicsPicture::operator==(const TKyrVexGraphicsPicture& AOther) const
{
    if (FVector || AOther.FVector)
        return FVector == AOther.FVector;
    // Bitmaps compare equal only when they share data by cacheKey or when both are null.
    return FImage.cacheKey() == AOther.FImage.cacheKey() || (FImage.isNull() && AOther.FImage.isNull());
}
