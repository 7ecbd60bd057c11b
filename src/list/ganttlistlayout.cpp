// Row layout: the rectangles of the expand glyph, check box, icon, title, text and
// extra areas of every displayed cell of a row in view, and the measuring of rows
// in variable height mode.

#include "list/ganttlist.h"

#include <algorithm>
#include <cmath>

namespace {
// Wide enough for any single-line text.
constexpr double UnboundedWidth = 1e6;
} // namespace

// Side of the check box, chosen by the device pixel ratio: 19 at a ratio of 1 or below, 16 at
// exactly 1.25 or 1.75, and 17 at any other ratio such as 1.5 or 2. LayoutCells sizes the check
// rect from it, and MeasureRow uses it as a lower bound on the row height.
double TKyrVexCustomGanttList::CheckStartSize() const
{
    const double ratio = devicePixelRatioF();
    if (ratio <= 1)
        return 19;
    if (ratio == 1.25 || ratio == 1.75)
        return 16;
    return 17;
}

// Extended rows always take the extended font, whatever the column. Otherwise a column index
// outside the column list, or a column that uses the default appearance, falls back to the nodes'
// font.
const TKyrVexGraphicsFont& TKyrVexCustomGanttList::CellFont(int column, bool extended) const
{
    if (extended)
        return FNodesAppearance.ExtendedFont();
    const TKyrVexGanttListColumn* col = column >= 0 && column < Columns().Count() ? Columns().Items(column) : nullptr;
    return col && !col->UseDefaultAppearance() ? col->Font() : FNodesAppearance.Font();
}

// This and the three accessors below answer an index outside the column list with defaults:
// leading, centred, no word wrapping and no trimming.
TKyrVexGraphicsTextAlign TKyrVexCustomGanttList::ColumnHorizontalAlign(int column) const
{
    return column >= 0 && column < Columns().Count() ? Columns().Items(column)->HorizontalTextAlign() : gtaLeading;
}

TKyrVexGraphicsTextAlign TKyrVexCustomGanttList::ColumnVerticalAlign(int column) const
{
    return column >= 0 && column < Columns().Count() ? Columns().Items(column)->VerticalTextAlign() : gtaCenter;
}

bool TKyrVexCustomGanttList::ColumnWordWrapping(int column) const
{
    return column >= 0 && column < Columns().Count() && Columns().Items(column)->WordWrapping();
}

TKyrVexGraphicsTextTrimming TKyrVexCustomGanttList::ColumnTrimming(int column) const
{
    return column >= 0 && column < Columns().Count() ? Columns().Items(column)->Trimming() : gttNone;
}

// The icon is asked for a second time, with the last argument true, only on a scaled screen and
// only when the first request gave an empty picture.
TKyrVexGraphicsPicture TKyrVexCustomGanttList::CellIcon(VirtualNode& node, int column)
{
    TKyrVexGraphicsPicture icon = GetVirtualNodeIcon(node, column, false);
    if (icon.IsEmpty() && IsScaledScreen())
        icon = GetVirtualNodeIcon(node, column, true);
    return icon;
}

// Gives the height of the tallest non-empty title in columns first to last, or 0 when every title
// there is empty. Each title is measured in its column's title font at the column width less 4,
// and 4 is added. Every column in the range must exist in the column list.
double TKyrVexCustomGanttList::TitleHeightOf(VirtualNode& node, int first, int last)
{
    double height = 0;
    for (int column = first; column <= last; ++column) {
        const QString title = GetVirtualNodeTitle(node, column);
        if (title.isEmpty())
            continue;
        const TKyrVexGanttListColumn& col = *Columns().Items(column);
        TKyrVexGraphics& canvas = MeasureCanvas();
        canvas.Font().Assign(col.UseDefaultAppearance() ? FNodesAppearance.TitleFont() : col.TitleFont());
        // A column narrower than 5 pixels is measured at width 1 rather than at zero or a negative
        // width. UnboundedWidth serves here as a height that never limits the text.
        const QRectF bounds(0, 0, std::max(1.0, FGrid.Width(column) - 4), UnboundedWidth);
        height = std::max(height, canvas.CalculateTextHeight(title, bounds, col.TitleWordWrapping()) + 4);
    }
    return height;
}

// The row is laid out at its stored height first, because MeasureRow reads the text width of each
// laid-out cell. Only in variable height mode, and only for a node not yet calculated, is the row
// measured. If that measure differs, the row is laid out again at the new height, which is
// returned.
double TKyrVexCustomGanttList::LayoutRow(VirtualNode& node, TKyrVexGanttListCacheItem& item)
{
    const int first = FirstDisplayedColumn();
    const int last = LastDisplayedColumn();
    if (first < 0 || last < first)
        return node.Height;
    // An extended row has a single cell, so only the first displayed column's title counts.
    item.TitleHeight = TitleHeightOf(node, first, node.Extended ? first : last);
    LayoutCells(node, item, node.Height, first, last);
    if (HeightMode() != TKyrVexGanttListNodeHeightMode::tnhmVariable || node.Calculated)
        return node.Height;
    const double height = MeasureRow(node, item, first);
    if (height != node.Height)
        LayoutCells(node, item, height, first, last);
    return height;
}

// The old top of item.Rect gives the row's y, and the rect is then replaced. Within each cell, x
// moves rightwards past the expand glyph, the check box and the icon; the rest holds the title and
// the text, and the extra areas are cut from the right edge.
void TKyrVexCustomGanttList::LayoutCells(VirtualNode& node, TKyrVexGanttListCacheItem& item, double height, int first, int last)
{
    const TKyrVexGanttListNodesAppearance& look = FNodesAppearance;
    const double y = item.Rect.top();
    const double indent = node.Level * look.LevelIndent();
    const int expandColumn = look.ExpandColumn();
    // The indent applies here only when the expand column is the first displayed one. For example,
    // Level 2 with a LevelIndent of 16 gives a row left of 33.
    const double rowLeft = first == expandColumn ? indent + 1 : 1;
    const bool trimRight = FScrollBars.HorizontalShown() || FColumnsAppearance.Stretch();
    const double rowRight = FGrid.TotalWidth() - (trimRight ? 1 : 0);
    // The first row starts one pixel low, below the band edge; centring starts there too.
    const double rowTop = item.Row == 0 ? y + 1 : y;
    // The height is truncated, so a height of 24.7 at y 100 gives a bottom of 124.
    const double bottom = y + std::trunc(height);
    item.Rect = QRectF(QPointF(rowLeft, rowTop), QPointF(rowRight, bottom));
    const auto centred = [&](double size) { return rowTop + (height - size) / 2; };

    const int lastCell = node.Extended ? first : last;
    item.Cells.assign(static_cast<std::size_t>(lastCell - first + 1), {});
    for (int column = first; column <= lastCell; ++column) {
        TKyrVexGanttListCacheItem::CellRects& cell = item.Cells[static_cast<std::size_t>(column - first)];
        const double columnLeft = FGrid.Position(column);
        // The first cell starts at rowLeft, which already holds any indent. The expand column adds
        // the indent at its own left only when it is not the first.
        double x = columnLeft + (column == first ? rowLeft : 0) + (column == expandColumn && column != first ? indent : 0);
        // Every cell ends at its column's right edge; an extended row spans the row.
        const double right = node.Extended ? rowRight : columnLeft + FGrid.Width(column);
        if (column == expandColumn) {
            const double areaTop = centred(look.ExpandHeight() + 4);
            cell.Expand = QRectF(x + 2, areaTop + 2, look.ExpandWidth(), look.ExpandHeight());
            x += look.ExpandWidth() + 4;
        }
        if (GetVirtualNodeCheckType(node, column) != TKyrVexGanttListNodeCheckType::tvntNone) {
            const double side = CheckStartSize();
            const double checkTop = centred(side);
            // The box spans x + 4 to x + side across, and it sits 2 inside the centred square at
            // top and bottom, so a side of 19 gives a 15 by 15 box. Without a check box only a 4
            // pixel gap is left.
            cell.Check = QRectF(QPointF(x + 4, checkTop + 2), QPointF(x + side, checkTop + side - 2));
            x += side + 4;
        } else {
            x += 4;
        }
        const TKyrVexGraphicsPicture icon = CellIcon(node, column);
        if (!icon.IsEmpty()) {
            double iconWidth = icon.Width();
            double iconHeight = icon.Height();
            // A handler may change the icon size. The rect is inset by 2 on every side, and x
            // advances by the full width with no further gap.
            Raise(OnGetNodeIconSize, node, column, iconWidth, iconHeight);
            const double iconTop = centred(iconHeight);
            cell.Bitmap = QRectF(QPointF(x + 2, iconTop + 2), QPointF(x + iconWidth - 2, iconTop + iconHeight - 2));
            x += iconWidth;
        }
        double extra = 0;
        double titleExtra = 0;
        // Both widths stay 0 when no handler sets them. They are reserved at the cell's right
        // edge, one for the text and one for the title.
        Raise(OnGetNodeExtraSize, node, column, extra);
        Raise(OnGetNodeTitleExtraSize, node, column, titleExtra);
        // A cell without a title of its own still counts as titled when another column's title
        // gave the row a title band, so its text lines up below that band.
        const bool titled = !GetVirtualNodeTitle(node, column).isEmpty() || item.TitleHeight > 0;
        if (titled && GetVirtualNodeTitleExpanded(node, column)) {
            const double titleBottom = rowTop + item.TitleHeight;
            cell.Title = QRectF(QPointF(x, rowTop), QPointF(right - titleExtra, titleBottom));
            cell.TitleExtra = QRectF(QPointF(right - titleExtra, rowTop), QPointF(right, rowTop + titleExtra));
            cell.Text = QRectF(QPointF(x, titleBottom), QPointF(right - extra, bottom));
        } else {
            cell.Title = QRectF(QPointF(x, rowTop), QPointF(right - titleExtra, bottom));
            cell.TitleExtra = QRectF(QPointF(right - titleExtra, rowTop), QPointF(right, rowTop + titleExtra));
            cell.Text = QRectF(QPointF(x, rowTop), QPointF(right - extra, bottom));
        }
        cell.Extra = QRectF(QPointF(right - extra, cell.Text.top()), QPointF(right, cell.Text.bottom()));
    }
}

// Starts at the default row height and raises it to the tallest part of any cell. Text is measured
// at the width that LayoutCells gave the text rect, so the row must be laid out first. Example:
// text 32 high under an 18 pixel title band needs 32 + 4 + 18 = 54.
double TKyrVexCustomGanttList::MeasureRow(VirtualNode& node, const TKyrVexGanttListCacheItem& item, int first)
{
    const TKyrVexGanttListNodesAppearance& look = FNodesAppearance;
    TKyrVexGraphics& canvas = MeasureCanvas();
    double height = DefaultRowHeight();
    for (std::size_t index = 0; index < item.Cells.size(); ++index) {
        const int column = first + static_cast<int>(index);
        const TKyrVexGanttListCacheItem::CellRects& cell = item.Cells[index];
        const QString text = GetVirtualNodeText(node, column);
        if (!text.isEmpty()) {
            canvas.Font().Assign(CellFont(column, node.Extended));
            const QRectF bounds(0, 0, std::max(1.0, cell.Text.width() - 4), UnboundedWidth);
            height = std::max(height, canvas.CalculateTextHeight(text, bounds, ColumnWordWrapping(column)) + 4 + item.TitleHeight);
        }
        height = std::max(height, item.TitleHeight);
        if (column == look.ExpandColumn())
            height = std::max(height, look.ExpandHeight() + 4);
        if (!cell.Check.isEmpty())
            height = std::max(height, CheckStartSize());
        // The bitmap rect was inset by 2 on each side, so adding 4 gives back the icon height that
        // was reported.
        if (!cell.Bitmap.isEmpty())
            height = std::max(height, cell.Bitmap.height() + 4);
    }
    // The handler has the last word and may set any height, lower ones included.
    Raise(OnGetNodeHeight, node, height);
    return height;
}
