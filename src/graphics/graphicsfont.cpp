/*
 * Setters for name, height and style clear both caches before raising OnChanged, so a handler that
 * reads QtFont or Metrics sees the new values. Colour changes go through plain SetValue because
 * the colour does not affect the Qt font.
 */
#include "graphics/graphicsfont.h"

#include <QGuiApplication>

#include <cmath>

TKyrVexGraphicsFont::TKyrVexGraphicsFont(QObject* AParent)
    : TKyrVexGraphicsObject(AParent)
    , FName(DefaultName())
{
}

QString TKyrVexGraphicsFont::DefaultName()
{
    // QGuiApplication::font needs a GUI application. With no application, or a console-only one,
    // the fixed family is used instead.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QGuiApplication::font().family();
    return QStringLiteral("Sans Serif");
}

void TKyrVexGraphicsFont::Assign(const TKyrVexGraphicsFont& ASource)
{
    TKyrVexUpdateGuard guard(*this);
    FName = ASource.FName;
    FHeight = ASource.FHeight;
    FColor = ASource.FColor;
    FStyle = ASource.FStyle;
    // The caches are copied too, so the copy does not need to rebuild them.
    FQtFont = ASource.FQtFont;
    FMetrics = ASource.FMetrics;
}

int TKyrVexGraphicsFont::Size() const
{
    // Example: the default height -11 gives 11*72/96 = 8.25, which rounds to 8 points.
    return static_cast<int>(std::lround(-FHeight * 72.0 / 96.0));
}

void TKyrVexGraphicsFont::SetName(const QString& AValue)
{
    if (FName == AValue)
        return;
    FName = AValue;
    InvalidateCache();
    Changed();
}

void TKyrVexGraphicsFont::SetHeight(int AValue)
{
    if (FHeight == AValue)
        return;
    FHeight = AValue;
    InvalidateCache();
    Changed();
}

void TKyrVexGraphicsFont::SetSize(int AValue)
{
    // Example: 8 points gives 8*96/72 = 10.67, which rounds to 11 and is stored as height -11, so
    // Size and SetSize round-trip.
    SetHeight(-static_cast<int>(std::lround(AValue * 96.0 / 72.0)));
}

void TKyrVexGraphicsFont::SetStyle(TKyrVexFontStyles AValue)
{
    if (FStyle == AValue)
        return;
    FStyle = AValue;
    InvalidateCache();
    Changed();
}

int TKyrVexGraphicsFont::PixelSize() const
{
    return qMax(1, std::abs(FHeight));
}

const QFont& TKyrVexGraphicsFont::QtFont() const
{
    if (!FQtFont) {
        QFont font(FName);
        font.setPixelSize(PixelSize());
        font.setBold(FStyle.testFlag(fsBold));
        font.setItalic(FStyle.testFlag(fsItalic));
        font.setUnderline(FStyle.testFlag(fsUnderline));
        font.setStrikeOut(FStyle.testFlag(fsStrikeOut));
        FQtFont = font;
    }
    return *FQtFont;
}

const QFontMetricsF& TKyrVexGraphicsFont::Metrics() const
{
    if (!FMetrics)
        FMetrics.emplace(QtFont());
    return *FMetrics;
}

void TKyrVexGraphicsFont::InvalidateCache()
{
    FQtFont.reset();
    FMetrics.reset();
}
