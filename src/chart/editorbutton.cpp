/*
 * Draws a flat, rounded button of one of three kinds, choosing fill, outline and text colour from
 * its kind, hover flag, pressed and enabled state and the theme given to SetTheme. Enter and leave
 * events keep the hover flag and request a repaint. paintEvent asks CurrentLook for the colours,
 * then draws the shape, a focus ring and either the icon or the text.
 */
#include "chart/editorbutton.h"

#include <QEnterEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

TKyrVexEditorButton::TKyrVexEditorButton(TKyrVexEditorButtonKind kind, const QString& text, QWidget* parent)
    : QAbstractButton(parent)
    , FKind(kind)
{
    setText(text);
    // Strong focus lets Tab reach the button, and the dotted ring drawn in paintEvent then shows
    // it.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    if (kind == TKyrVexEditorButtonKind::Primary) {
        // The bold font also widens the size hint, which measures the text with the widget's own
        // font metrics.
        QFont bold = font();
        bold.setBold(true);
        setFont(bold);
    }
}

void TKyrVexEditorButton::SetTheme(const TKyrVexEditorTheme& theme)
{
    FTheme = theme;
    update();
}

QSize TKyrVexEditorButton::sizeHint() const
{
    if (FKind == TKyrVexEditorButtonKind::Glyph)
        return {27, 27};
    // Text buttons are at least 75 wide, with 10 pixels on each side of the text: text 40 wide
    // gives 75, text 70 wide gives 90.
    return {std::max(75, fontMetrics().horizontalAdvance(text()) + 20), 27};
}

void TKyrVexEditorButton::enterEvent(QEnterEvent* event)
{
    FHovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TKyrVexEditorButton::leaveEvent(QEvent* event)
{
    FHovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

TKyrVexEditorButton::TLook TKyrVexEditorButton::CurrentLook() const
{
    const QColor accent = TKyrVexEditorTheme::Accent();
    const bool pressed = isDown();
    // Pressing outranks hovering, so a pressed button under the cursor shows its pressed look.
    const bool hovered = FHovered && !pressed;
    // A fresh look has no brush and an invalid stroke colour, both of which paintEvent skips; each
    // case below sets only what it shows.
    TLook look;
    switch (FKind) {
    case TKyrVexEditorButtonKind::Primary:
        look.Text = Qt::white;
        look.Fill = accent;
        // For a primary button, disabled outranks pressed and hover and replaces the accent fill
        // with the page colour.
        if (!isEnabled()) {
            look.Fill = FTheme.Page;
            look.Text = FTheme.Text;
        } else if (pressed) {
            look.Fill = TKyrVexEditorTheme::Lighten(accent);
            look.Stroke = accent;
        } else if (hovered) {
            QLinearGradient gradient(0, 0, 0, height());
            gradient.setColorAt(0, accent);
            gradient.setColorAt(1, TKyrVexEditorTheme::Darken(accent));
            look.Fill = gradient;
            look.Stroke = accent;
        }
        break;
    case TKyrVexEditorButtonKind::Secondary:
        look.Text = pressed ? QColor(Qt::white) : hovered ? accent : FTheme.Text;
        if (pressed)
            look.Fill = TKyrVexEditorTheme::Lighten(accent);
        if (pressed || hovered)
            look.Stroke = accent;
        break;
    case TKyrVexEditorButtonKind::Glyph:
        look.Text = !isEnabled() ? QColor(120, 120, 120) : hovered ? accent : FTheme.Text;
        if (pressed)
            look.Fill = TKyrVexEditorTheme::Darken(accent);
        if (pressed || hovered)
            look.Stroke = accent;
        break;
    }
    return look;
}

void TKyrVexEditorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TLook look = CurrentLook();
    // Insetting by half a pixel puts the 1-pixel outline on pixel centres so it stays crisp.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, TKyrVexEditorTheme::Rounding, TKyrVexEditorTheme::Rounding);
    if (look.Fill.style() != Qt::NoBrush)
        painter.fillPath(path, look.Fill);
    if (look.Stroke.isValid())
        painter.strokePath(path, QPen(look.Stroke, 1));
    if (hasFocus() && FKind != TKyrVexEditorButtonKind::Glyph) {
        // A dotted inner ring marks the keyboard focus without a platform focus frame.
        QPainterPath ring;
        // The ring sits 2 pixels inside the outline with a radius 2 smaller (3 for the rounding of
        // 5), so the two curves stay parallel.
        ring.addRoundedRect(box.adjusted(2, 2, -2, -2), TKyrVexEditorTheme::Rounding - 2,
                            TKyrVexEditorTheme::Rounding - 2);
        painter.strokePath(ring, QPen(look.Text, 1, Qt::DotLine));
    }
    // An icon replaces the text entirely; the early return leaves the text undrawn.
    if (!icon().isNull()) {
        const QSize size = iconSize();
        // A 27 by 27 glyph button with a 24 by 24 icon gets its icon at (1, 1).
        const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        icon().paint(&painter, target, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        return;
    }
    painter.setPen(look.Text);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}
