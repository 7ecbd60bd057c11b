/*
 * Gives each dependency one line of text and paints it. ItemText builds the text. paint reads the
 * display text of the index and splits it at its first tab, the separator ItemText puts in, into a
 * name column and a type column. The fill, border and text colour are chosen from the item's state
 * in one pass. The text is then drawn clipped to the item, with an 8-pixel margin on each side.
 */
#include "chart/ganttdependencyitemdelegate.h"

#include "chart/gantteditornumbers.h"
#include "model/gantttask.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

TKyrVexGanttDependencyItemDelegate::TKyrVexGanttDependencyItemDelegate(const TKyrVexEditorTheme& theme,
                                                                       QObject* parent)
    : QStyledItemDelegate(parent)
    , FTheme(theme)
{
}

QString TKyrVexGanttDependencyItemDelegate::ItemText(const TKyrVexGanttTaskDependency& dependency)
{
    const TKyrVexGanttTask* target = dependency.DependsOnTask();
    QString name = target ? target->Name() : QStringLiteral("(Not Assigned)");
    // A long name is cut to 37 characters plus three dots, so a cut name is exactly 40 long;
    // leftJustified then pads shorter names with blanks to 40.
    if (name.size() > NameLength)
        name = name.left(NameLength - 3) + QStringLiteral("...");
    QString text = name.leftJustified(NameLength) + QStringLiteral("\t ")
                 + TKyrVexGanttEditorNumbers::TypeText(dependency.DependencyType());
    // A delay of 0 adds nothing; any other value is appended after the type with its unit, in
    // parentheses.
    if (const TKyrVexGanttDuration& delay = dependency.Delay(); delay.Value() != 0)
        text += QStringLiteral(" (") + TKyrVexGanttEditorNumbers::ToText(delay.Value()) + QLatin1Char(' ')
              + TKyrVexGanttEditorNumbers::UnitText(delay.DurationType()) + QLatin1Char(')');
    return text;
}

QSize TKyrVexGanttDependencyItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width(), ItemHeight};
}

void TKyrVexGanttDependencyItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const
{
    const QColor accent = TKyrVexEditorTheme::Accent();
    const bool selected = option.state & QStyle::State_Selected;
    const bool hovered = option.state & QStyle::State_MouseOver;
    const bool enabled = option.state & QStyle::State_Enabled;

    QBrush fill = FTheme.ListBase;
    QColor stroke;
    QColor text = FTheme.Text;
    // Selected wins over hover: a vertical gradient from the accent to its darker shade, a lighter
    // border and white text. Hovering an enabled item leaves the background unfilled and draws
    // border and text in the accent.
    if (selected) {
        QLinearGradient gradient(option.rect.topLeft(), option.rect.bottomLeft());
        gradient.setColorAt(0, accent);
        gradient.setColorAt(1, TKyrVexEditorTheme::Darken(accent));
        fill = gradient;
        stroke = TKyrVexEditorTheme::Lighten(accent);
        text = Qt::white;
    } else if (hovered && enabled) {
        fill = Qt::NoBrush;
        stroke = accent;
        text = accent;
    }
    // Grey text marks a disabled item, unless it is selected, whose white text stays.
    if (!enabled && !selected)
        text = QColor(120, 120, 120);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Moving each edge in by half a pixel puts the 1-pixel antialiased border on pixel centres,
    // inside the item's rectangle.
    const QRectF box = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, TKyrVexEditorTheme::Rounding, TKyrVexEditorTheme::Rounding);
    // No fill (the hover case) leaves the background showing; a stroke colour left unset, when
    // neither selected nor hovered, draws no border.
    if (fill.style() != Qt::NoBrush)
        painter->fillPath(path, fill);
    if (stroke.isValid())
        painter->strokePath(path, QPen(stroke, 1));

    // The part after the tab starts in a column of its own, wide enough for a full name.
    const QString itemText = index.data(Qt::DisplayRole).toString();
    const qsizetype tab = itemText.indexOf(QLatin1Char('\t'));
    // Without a tab the whole text is the name; trimming drops the padding blanks ItemText adds
    // and the blank after the tab.
    const QString name = tab < 0 ? itemText : itemText.left(tab).trimmed();
    const QString rest = tab < 0 ? QString() : itemText.mid(tab + 1).trimmed();
    const QRect inner = option.rect.adjusted(8, 0, -8, 0);
    // With an inner width of 400 and a 7-pixel average character, min(200, 196) = 196: the name
    // gets 196 - 8 = 188 pixels, elided on the right, and the type starts 196 pixels in.
    const int column = std::min(inner.width() / 2, option.fontMetrics.averageCharWidth() * 28);
    // Clipping to the inner rectangle keeps a long type text inside the right margin.
    painter->setClipRect(inner);
    painter->setPen(text);
    painter->setFont(option.font);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    painter->drawText(inner.adjusted(0, 0, -(inner.width() - column + 8), 0), flags,
                      option.fontMetrics.elidedText(name, Qt::ElideRight, column - 8));
    painter->drawText(inner.adjusted(column, 0, 0, 0), flags, rest);
    // Undoes the clip, pen, font and render hint set above, so the next item's painting starts
    // clean.
    painter->restore();
}
