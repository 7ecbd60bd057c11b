// A picture the surface can place: a raster image or a vector (SVG) document.
// Cheap to copy: copies share the image data and the vector renderer.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <memory>

class QPainter;

class TKyrVexGraphicsPicture
{
public:
    TKyrVexGraphicsPicture() = default;
    explicit TKyrVexGraphicsPicture(const QImage& AImage);

    // An SVG document; an invalid document gives an empty picture.
    static TKyrVexGraphicsPicture FromSvg(const QByteArray& ADocument);
    // SVG or any raster format Qt reads, told by content.
    static TKyrVexGraphicsPicture FromData(const QByteArray& AData);
    static TKyrVexGraphicsPicture FromFile(const QString& AFileName);

    bool IsEmpty() const;
    bool IsVector() const { return FVector != nullptr; }
    // Logical size: the image's size, or the vector document's default size.
    QSizeF Size() const;
    qreal Width() const { return Size().width(); }
    qreal Height() const { return Size().height(); }
    const QImage& Image() const { return FImage; }
    QByteArray SvgDocument() const;
    // The picture as an image of its own size (vector pictures rasterised).
    QImage ToImage() const;

    // Draws the picture's ASource part into ADestination. Vector pictures are
    // rasterised once per (device size, pixel ratio) and drawn from that cache.
    void Draw(QPainter& APainter, const QRectF& ASource, const QRectF& ADestination, qreal AOpacity) const;

    bool operator==(const TKyrVexGraphicsPicture& AOther) const;
    bool operator!=(const TKyrVexGraphicsPicture& AOther) const { return !(*this == AOther); }

private:
    struct TVector;
    QImage FImage;
    std::shared_ptr<TVector> FVector;
};
