// Font of the drawing surface and of appearance objects. The height is in
// pixels (negative = character height); the size is in points at 96 dpi.
// The Qt font and its metrics are cached and rebuilt only after a change.
#pragma once

#include "graphics/graphicsobject.h"

#include <QFont>
#include <QFontMetricsF>

#include <optional>

class TKyrVexGraphicsFont : public TKyrVexGraphicsObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(int Size READ Size WRITE SetSize STORED false)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TKyrVexFontStyles Style READ Style WRITE SetStyle)
public:
    explicit TKyrVexGraphicsFont(QObject* AParent = nullptr);

    void Assign(const TKyrVexGraphicsFont& ASource);

    // The platform's default family ("Sans Serif" without an application).
    static QString DefaultName();

    QString Name() const { return FName; }
    int Height() const { return FHeight; }
    int Size() const;
    TColor Color() const { return FColor; }
    TKyrVexFontStyles Style() const { return FStyle; }

    void SetName(const QString& AValue);
    void SetHeight(int AValue);
    void SetSize(int AValue);
    void SetColor(TColor AValue) { SetValue(FColor, AValue); }
    void SetStyle(TKyrVexFontStyles AValue);

    // Pixel size of the Qt font: |Height|, at least 1.
    int PixelSize() const;
    const QFont& QtFont() const;
    const QFontMetricsF& Metrics() const;

private:
    void InvalidateCache();

    QString FName;
    int FHeight = -11;
    TColor FColor = gcBlack;
    TKyrVexFontStyles FStyle;
    mutable std::optional<QFont> FQtFont;
    mutable std::optional<QFontMetricsF> FMetrics;
};
