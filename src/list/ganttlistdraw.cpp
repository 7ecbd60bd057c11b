// Drawing of the list: the layers of Draw, the node rows with their cells, tree
// lines and glyphs, the header and group cells and the separator lines. Only the
// items of the display lists are drawn, so a frame costs the rows in view.

#include "list/ganttlist.h"

#include <algorithm>
#include <cmath>

namespace {

// Saves the surface, clips it, and restores both when the scope ends.
class ClippedScope {
public:
    // FGuard is built in the initializer, before the body clips. Its destruction therefore brings
    // back the clip that was in force before.
    ClippedScope(TKyrVexGraphics& g, const QRectF& clip) : FGuard(g) { g.ClipRect(clip); }

private:
    TKyrVexGraphicsStateGuard FGuard;
};

bool IsPatterned(const TKyrVexGraphicsStroke& stroke)
{
    // Every stroke kind except solid and none counts as patterned and needs the special pen
    // bracket.
    return stroke.Kind() != gskSolid && stroke.Kind() != gskNone;
}

TColor Offered(TColor color, const std::function<void(TColor&)>& offer)
{
    // The callback gets a copy of the colour and may change it; whatever it leaves is returned.
    offer(color);
    return color;
}

} // namespace

// Starts from the given defaults, then raises the four events in this order: trimming, wrapping,
// horizontal, vertical. Each event may overwrite only its own field. Node text and node title
// share this with different events.
template <typename TrimmingEvent, typename WrappingEvent, typename AlignEvent>
TKyrVexCustomGanttList::TextStyle TKyrVexCustomGanttList::OfferedNodeStyle(TextStyle style, VirtualNode& node, int column,
                                                                           const TrimmingEvent& trimming, const WrappingEvent& wrapping,
                                                                           const AlignEvent& horizontal, const AlignEvent& vertical)
{
    Raise(trimming, node, column, style.Trimming);
    Raise(wrapping, node, column, style.Wrap);
    Raise(horizontal, node, column, style.Horizontal);
    Raise(vertical, node, column, style.Vertical);
    return style;
}

TKyrVexCustomGanttList::TextStyle TKyrVexCustomGanttList::NodeTextStyleOf(VirtualNode& node, int column)
{
    // Node texts take the column-level settings as their defaults.
    const TextStyle style{ColumnHorizontalAlign(column), ColumnVerticalAlign(column), ColumnWordWrapping(column), ColumnTrimming(column)};
    return OfferedNodeStyle(style, node, column, OnGetNodeTrimming, OnGetNodeWordWrapping, OnGetNodeHorizontalTextAlign,
                            OnGetNodeVerticalTextAlign);
}

TKyrVexCustomGanttList::TextStyle TKyrVexCustomGanttList::NodeTitleStyleOf(VirtualNode& node, int column)
{
    // Reads the column item without a check, so column must be an index into Columns.
    const TKyrVexGanttListColumn& col = *Columns().Items(column);
    const TextStyle style{col.TitleHorizontalTextAlign(), col.TitleVerticalTextAlign(), col.TitleWordWrapping(), col.TitleTrimming()};
    return OfferedNodeStyle(style, node, column, OnGetNodeTitleTrimming, OnGetNodeTitleWordWrapping,
                            OnGetNodeTitleHorizontalTextAlign, OnGetNodeTitleVerticalTextAlign);
}

TKyrVexCustomGanttList::TextStyle TKyrVexCustomGanttList::HeaderTextStyleOf(int column, Kind kind)
{
    const TKyrVexGanttListColumn& col = *Columns().Items(column);
    // Header cells raise the column events with the band kind, so top and bottom header texts can
    // be styled apart.
    TextStyle style{col.HorizontalTextAlign(), col.VerticalTextAlign(), col.WordWrapping(), col.Trimming()};
    Raise(OnGetColumnTrimming, column, kind, style.Trimming);
    Raise(OnGetColumnWordWrapping, column, kind, style.Wrap);
    Raise(OnGetColumnHorizontalTextAlign, column, kind, style.Horizontal);
    Raise(OnGetColumnVerticalTextAlign, column, kind, style.Vertical);
    return style;
}

const TKyrVexGraphicsFont& TKyrVexCustomGanttList::HeaderFont(int column, Kind kind) const
{
    const TKyrVexGanttListColumn& col = *Columns().Items(column);
    const bool top = kind == Kind::ikColumnTop;
    // A column with its own appearance keeps its fonts; otherwise the shared column appearance
    // supplies them.
    if (!col.UseDefaultAppearance())
        return top ? col.TopFont() : col.BottomFont();
    return top ? FColumnsAppearance.TopFont() : FColumnsAppearance.BottomFont();
}

const TKyrVexGraphicsFont& TKyrVexCustomGanttList::TitleFont(int column, bool extended) const
{
    const TKyrVexGanttListColumn& col = *Columns().Items(column);
    // Extended rows always use the shared title font, even for columns with their own appearance.
    return !col.UseDefaultAppearance() && !extended ? col.TitleFont() : FNodesAppearance.TitleFont();
}

float TKyrVexCustomGanttList::HeaderTextAngle(Kind kind) const
{
    // Vertical text turns -90 in the top band and +90 in the bottom band, so the two bands turn
    // opposite ways.
    if (kind == Kind::ikColumnTop)
        return FColumnsAppearance.TopVerticalText() ? -90 : 0;
    return FColumnsAppearance.BottomVerticalText() ? 90 : 0;
}

TKyrVexCustomGanttList::HeaderButtons TKyrVexCustomGanttList::HeaderButtonsOf(const QRectF& cell, int column) const
{
    // From the right edge inward; Reserved is the width they take.
    const TKyrVexGanttListColumn& col = *Columns().Items(column);
    HeaderButtons buttons;
    // Example, with cell right at 100: a 12-pixel filter button has its right edge at 96, leaving
    // Reserved at 16. A 10-pixel expander then sits right at 100 - 16 - 6 = 78, leaving Reserved
    // at 32. The 8-pixel sort mark sits right at 100 - 32 - 6 = 62, leaving Reserved at 46.
    const double middle = cell.top() + cell.height() / 2;
    const auto square = [&](double right, double side) { return QRectF(right - side, middle - side / 2, side, side); };
    if (col.Filtering().Enabled()) {
        const double side = col.Filtering().ButtonSize();
        buttons.Filter = square(cell.right() - 4, side);
        buttons.Reserved += side + 4;
    }
    if (col.Expandable()) {
        const double side = col.ExpandingButtonSize();
        buttons.Expand = square(cell.right() - buttons.Reserved - 6, side);
        buttons.Reserved += side + 6;
    }
    // Only the current sort column shows a mark, and only if that column sorts at all.
    if (col.SortKind() != TKyrVexGanttListNodesSortKind::nskNone && column == FSortColumn) {
        buttons.Sort = square(cell.right() - buttons.Reserved - 6, 8);
        buttons.Reserved += 14;
    }
    return buttons;
}

QRectF TKyrVexCustomGanttList::HeaderTextRect(const QRectF& cell, const HeaderButtons& buttons)
{
    // The text is inset 3 pixels on each side and then cut by the buttons' width, but never to a
    // negative width.
    QRectF rect = cell.adjusted(3, 3, -3, -3);
    rect.setRight(std::max(rect.left(), rect.right() - buttons.Reserved));
    return rect;
}

bool TKyrVexCustomGanttList::IsSelected(const VirtualNode& node) const
{
    return Selection().Contains(&node);
}

bool TKyrVexCustomGanttList::IsLastSibling(const VirtualNode& node) const
{
    // Siblings follow one another's subtrees, so the last one's subtree ends with its parent's.
    const VirtualNode* parent = node.ParentNode >= 0 ? GetNodeForRow(node.ParentNode) : nullptr;
    // Example: a parent at row 2 with 5 descendants ends at 8, and a child at row 6 with 1
    // descendant gives 6 + 1 + 1 = 8, so it is the last. For roots the end is the total row count.
    const int end = parent ? parent->Row + parent->TotalChildren + 1 : GetTotalVirtualNodeCount();
    return node.Row + node.TotalChildren + 1 == end;
}

void TKyrVexCustomGanttList::Draw(TKyrVexGraphics& g, const QRectF&)
{
    // A list without columns draws nothing at all, not even its empty spaces.
    if (Columns().Count() == 0)
        return;
    // Layers from the back: empty spaces, column backgrounds, rows, the header and group bands,
    // and the separators on top of everything.
    DrawEmptySpaces(g);
    const QRectF nodeRect = GetNodeRect();
    {
        const ClippedScope clip(g, nodeRect);
        DrawColumnBackgrounds(g);
    }
    {
        // One pixel taller than the node area, so the bottom stroke of the last row is not cut
        // off.
        const ClippedScope clip(g, nodeRect.adjusted(0, 0, 0, 1));
        for (const TKyrVexGanttListCacheItem* item : FNodeCache.DisplayList())
            DrawRow(g, *item);
    }
    // Each band clipped to itself, one pixel taller towards the rows.
    const auto drawBand = [&](Kind kind, const QRectF& band, bool towardsBelow) {
        const auto& cells = HeaderDisplayList(kind);
        if (cells.empty())
            return;
        // Top bands grow downward and bottom bands grow upward, which keeps the edge facing the
        // rows inside the clip.
        const ClippedScope clip(g, towardsBelow ? band.adjusted(0, 0, 0, 1) : band.adjusted(0, -1, 0, 0));
        for (const TKyrVexGanttListCacheItem* cell : cells) {
            if (kind == Kind::ikColumnTop || kind == Kind::ikColumnBottom)
                DrawHeaderCell(g, *cell);
            else
                DrawGroupCell(g, *cell);
        }
    };
    drawBand(Kind::ikColumnTop, FBands.ColumnsTop, true);
    drawBand(Kind::ikColumnBottom, FBands.ColumnsBottom, false);
    drawBand(Kind::ikGroupTop, FBands.GroupsTop, true);
    drawBand(Kind::ikGroupBottom, FBands.GroupsBottom, false);
    DrawSeparators(g);
}

// ---------------------------------------------------------------- empty spaces and column backgrounds

void TKyrVexCustomGanttList::DrawEmptySpaces(TKyrVexGraphics& g)
{
    // With bars spanning the sides there is nothing beside the bands.
    if (FStretchScrollBars)
        return;
    const double right = width() - 1;
    const auto draw = [&](const QRectF& band, const TKyrVexGraphicsFill& fill, const TKyrVexGraphicsStroke& stroke,
                          const auto& before, const auto& after, auto space) {
        // Fills the strip from a band's right end to the widget's right edge. It is skipped when
        // the band is empty or already reaches that edge.
        if (band.height() <= 0 || band.right() >= right)
            return;
        const QRectF rect(QPointF(band.right(), band.top()), QPointF(right, band.bottom()));
        const TKyrVexGraphicsStateGuard guard(g);
        g.Fill().Assign(fill);
        g.Stroke().Assign(stroke);
        bool allow = true;
        bool defaultDraw = true;
        // allow set to false skips both the fill and the after-event. defaultDraw set to false
        // skips only the rectangle.
        Raise(before, g, rect, space, allow, defaultDraw);
        if (!allow)
            return;
        if (defaultDraw)
            g.DrawRectangle(rect);
        Raise(after, g, rect, space);
    };
    if (FColumnsAppearance.FillEmptySpaces()) {
        draw(FBands.ColumnsTop, FColumnsAppearance.TopFill(), FColumnsAppearance.TopStroke(), OnBeforeDrawColumnEmptySpace,
             OnAfterDrawColumnEmptySpace, TKyrVexGanttListColumnEmptySpace::tcesTopRight);
        draw(FBands.ColumnsBottom, FColumnsAppearance.BottomFill(), FColumnsAppearance.BottomStroke(),
             OnBeforeDrawColumnEmptySpace, OnAfterDrawColumnEmptySpace, TKyrVexGanttListColumnEmptySpace::tcesBottomRight);
    }
    if (FGroupsAppearance.FillEmptySpaces()) {
        draw(FBands.GroupsTop, FGroupsAppearance.TopFill(), FGroupsAppearance.TopStroke(), OnBeforeDrawGroupEmptySpace,
             OnAfterDrawGroupEmptySpace, TKyrVexGanttListGroupEmptySpace::tgesTopRight);
        draw(FBands.GroupsBottom, FGroupsAppearance.BottomFill(), FGroupsAppearance.BottomStroke(), OnBeforeDrawGroupEmptySpace,
             OnAfterDrawGroupEmptySpace, TKyrVexGanttListGroupEmptySpace::tgesBottomRight);
    }
}

void TKyrVexCustomGanttList::DrawColumnBackgrounds(TKyrVexGraphics& g)
{
    const QRectF& content = FBands.Content;
    // Positions are cut to whole pixels before scrolling: with content left 10, column position
    // 120.7 and scroll 30.4, x becomes 10 + 120 - 30 = 100.
    const double scroll = std::trunc(GetHorizontalScrollPosition());
    const auto columnBand = [&](int column) {
        const double x = content.left() + std::trunc(FGrid.Position(column)) - scroll;
        return QRectF(QPointF(x, content.top()), QPointF(x + std::trunc(FGrid.Width(column)), content.bottom()));
    };
    const TKyrVexGraphicsStateGuard guard(g);
    // Separators at every boundary between two columns, across the whole content.
    if (FColumnStroke->IsVisible()) {
        // Starts at 1, so each line falls on the left side of a column, at a boundary between two
        // columns. Unlike the fills below, these lines run across the whole content and not only
        // the node area.
        for (int column = 1; column < FGrid.Count(); ++column) {
            const QRectF band = columnBand(column);
            g.Fill().SetKind(gfkNone);
            g.Stroke().Assign(*FColumnStroke);
            bool allow = true;
            bool defaultDraw = true;
            Raise(OnBeforeDrawColumn, g, band, column, allow, defaultDraw);
            if (!allow)
                continue;
            if (defaultDraw)
                g.DrawRectangle(band, TKyrVexGraphicsSides(gsLeft));
            Raise(OnAfterDrawColumn, g, band, column);
        }
    }
    // With no visible row, only the separators are drawn.
    if (GetVisibleRowCount() == 0)
        return;
    const QRectF nodeRect = GetNodeRect();
    // Only the displayed columns are filled. A negative first column ends the loop at once.
    for (int column = FirstDisplayedColumn(); column >= 0 && column <= LastDisplayedColumn(); ++column) {
        const QRectF band = columnBand(column).intersected(nodeRect);
        if (band.isEmpty())
            continue;
        const TKyrVexGanttListColumn& col = *Columns().Items(column);
        // With the default appearance the column has no fill, only the nodes' column stroke on its
        // left and right sides.
        if (col.UseDefaultAppearance()) {
            g.Fill().SetKind(gfkNone);
            g.Stroke().Assign(FNodesAppearance.ColumnStroke());
        } else {
            g.Fill().Assign(col.Fill());
            g.Stroke().Assign(col.Stroke());
        }
        bool allow = true;
        bool defaultDraw = true;
        Raise(OnBeforeDrawNodeColumn, g, band, column, allow, defaultDraw);
        if (!allow)
            continue;
        if (defaultDraw)
            g.DrawRectangle(band, TKyrVexGraphicsSides(gsLeft | gsRight));
        Raise(OnAfterDrawNodeColumn, g, band, column);
    }
}

// ---------------------------------------------------------------- rows

void TKyrVexCustomGanttList::DrawRow(TKyrVexGraphics& g, const TKyrVexGanttListCacheItem& item)
{
    if (!item.Node) // its node went inside an update bracket; the cache is rebuilt at the end
        return;
    if (FDragModeStarted && item.Node == FDragNode) // the row is on its way elsewhere
        return;
    VirtualNode& node = *item.Node;
    // The state picks one of six fill and stroke pairs. Selection counts only on enabled rows, so
    // a disabled selected row looks like any disabled row.
    const bool enabled = IsVirtualNodeEnabled(node);
    const bool extended = IsVirtualNodeExtended(node);
    const bool selected = IsSelected(node);
    const TKyrVexGanttListNodesAppearance& look = FNodesAppearance;
    const TKyrVexGraphicsStateGuard guard(g);
    if (enabled && selected) {
        g.Fill().Assign(extended ? look.ExtendedSelectedFill() : look.SelectedFill());
        g.Stroke().Assign(extended ? look.ExtendedSelectedStroke() : look.SelectedStroke());
        // Each colour event starts from the colour of the assigned fill or stroke, and its answer
        // replaces only the colour.
        g.Fill().SetColor(Offered(g.Fill().Color(), [&](TColor& c) { Raise(OnGetNodeSelectedColor, node, c); }));
        g.Stroke().SetColor(Offered(g.Stroke().Color(), [&](TColor& c) { Raise(OnGetNodeSelectedStrokeColor, node, c); }));
    } else if (enabled) {
        g.Fill().Assign(extended ? look.ExtendedFill() : look.Fill());
        g.Stroke().Assign(extended ? look.ExtendedStroke() : look.Stroke());
        g.Fill().SetColor(Offered(g.Fill().Color(), [&](TColor& c) { Raise(OnGetNodeColor, node, c); }));
        g.Stroke().SetColor(Offered(g.Stroke().Color(), [&](TColor& c) { Raise(OnGetNodeStrokeColor, node, c); }));
    } else {
        g.Fill().Assign(extended ? look.ExtendedDisabledFill() : look.DisabledFill());
        g.Stroke().Assign(extended ? look.ExtendedDisabledStroke() : look.DisabledStroke());
        g.Fill().SetColor(Offered(g.Fill().Color(), [&](TColor& c) { Raise(OnGetNodeDisabledColor, node, c); }));
        g.Stroke().SetColor(Offered(g.Stroke().Color(), [&](TColor& c) { Raise(OnGetNodeDisabledStrokeColor, node, c); }));
    }
    const QRectF rowRect = item.DrawRect;
    bool allow = true;
    bool defaultDraw = true;
    // allow set to false drops the whole row, including focus, cells and the after-event.
    // defaultDraw set to false drops only the background.
    Raise(OnBeforeDrawNode, g, rowRect, node, allow, defaultDraw);
    if (!allow)
        return;
    if (defaultDraw)
        DrawRowBackground(g, item, node, enabled, selected, extended);
    // The focus rectangle is inset 2 pixels and is drawn only while the widget itself has focus.
    if (FocusedVirtualNode() == &node && hasFocus() && look.ShowFocus())
        g.DrawFocusRectangle(rowRect.adjusted(2, 2, -2, -2));
    // In compact mode a row is only its background. Cell rectangles are indexed from the first
    // displayed column.
    if (!FCompactMode) {
        const int first = FirstDisplayedColumn();
        for (std::size_t index = 0; index < item.Cells.size(); ++index)
            DrawCell(g, item, node, first + static_cast<int>(index), item.Cells[index], enabled, selected, extended);
    }
    Raise(OnAfterDrawNode, g, rowRect, node);
}

void TKyrVexCustomGanttList::DrawRowBackground(TKyrVexGraphics& g, const TKyrVexGanttListCacheItem& item, VirtualNode& node,
                                               bool, bool selected, bool extended)
{
    QRectF rect = item.DrawRect;
    // Extended selected rows and unselected rows keep their full rectangle. tsaFull starts the
    // selection at 1 when the list's stroke is visible and at 0 otherwise. tsaFromText starts it
    // at the left of the first displayed cell's text.
    if (selected && !extended) {
        switch (FNodesAppearance.SelectionArea()) {
        case TKyrVexGanttListSelectionArea::tsaFull:
            rect.setLeft(Stroke().IsVisible() ? 1 : 0);
            break;
        case TKyrVexGanttListSelectionArea::tsaFromText:
            if (!item.Cells.empty())
                rect.setLeft(item.ToDrawRect(item.Cells.front().Text).left());
            break;
        case TKyrVexGanttListSelectionArea::tsaDefault:
        case TKyrVexGanttListSelectionArea::tsaFromLevel:
            break;
        }
    }
    TKyrVexGraphicsSides sides = TKyrVexGraphicsSides(gsLeft | gsTop | gsRight | gsBottom);
    Raise(OnGetNodeSides, node, sides);
    float rounding = 0;
    TKyrVexGraphicsCorners corners = gcAllCorners;
    Raise(OnGetNodeRounding, node, rounding, corners);
    // Below 1 the rectangle is drawn with the offered sides. Otherwise the radius is held to half
    // the shorter side, so 15 on a 40 by 20 row becomes 10, and the sides are not used.
    if (rounding < 1)
        g.DrawRectangle(rect, sides);
    else
        g.DrawRoundRectangle(rect, std::min<float>(rounding, std::min(rect.width(), rect.height()) / 2), corners);
}

void TKyrVexCustomGanttList::DrawCell(TKyrVexGraphics& g, const TKyrVexGanttListCacheItem& item, VirtualNode& node, int column,
                                      const TKyrVexGanttListCacheItem::CellRects& cell, bool enabled, bool selected, bool extended)
{
    // A column of zero width is skipped, except in extended rows.
    if (FGrid.Width(column) <= 0 && !extended)
        return;
    const TKyrVexGanttListNodesAppearance& look = FNodesAppearance;
    const bool expandColumn = column == look.ExpandColumn();
    const QRectF expandRect = item.ToDrawRect(cell.Expand);
    // Tree lines are drawn first, so the check box, icon and glyph lie over them.
    if (expandColumn && look.ShowLines() && look.ExpandWidth() > 0)
        DrawTreeLines(g, item, node, expandRect);

    // c. check box or radio button
    if (!cell.Check.isEmpty()) {
        const QRectF rect = item.ToDrawRect(cell.Check);
        bool allow = true;
        Raise(OnBeforeDrawNodeCheck, g, rect, column, node, allow);
        if (allow) {
            const bool checked = IsVirtualNodeChecked(node, column);
            // Only tvntRadioButton draws a radio button; any other check type draws a check box.
            if (GetVirtualNodeCheckType(node, column) == TKyrVexGanttListNodeCheckType::tvntRadioButton)
                g.DrawRadioButton(rect, checked, false, enabled);
            else
                g.DrawCheckBox(rect, checked, false, enabled);
            Raise(OnAfterDrawNodeCheck, g, rect, column, node);
        }
    }
    // d. icon
    if (!cell.Bitmap.isEmpty()) {
        const QRectF rect = item.ToDrawRect(cell.Bitmap);
        bool allow = true;
        Raise(OnBeforeDrawNodeIcon, g, rect, column, node, allow);
        if (allow) {
            g.DrawBitmap(rect, CellIcon(node, column), true, true);
            Raise(OnAfterDrawNodeIcon, g, rect, column, node);
        }
    }
    // e. expand glyph
    if (expandColumn && node.Children > 0 && look.ExpandWidth() > 0)
        DrawExpandGlyph(g, node, column, expandRect);

    // f. text
    if (GetVirtualNodeTitleExpanded(node, column) && !(&node == FEditedNode && column == FEditedColumn)) {
        g.Font().Assign(CellFont(column, extended));
        TColor color = g.Font().Color();
        // Each branch sets color inside the call before the event is raised with it. Selected rows
        // take the selected colour and disabled rows the disabled colour. Enabled rows keep the
        // cell font's colour unless they are extended.
        if (selected)
            Raise(OnGetNodeSelectedTextColor, node, column, color = extended ? look.ExtendedSelectedFontColor() : look.SelectedFontColor());
        else if (enabled)
            Raise(OnGetNodeTextColor, node, column, color = extended ? look.ExtendedFontColor() : color);
        else
            Raise(OnGetNodeDisabledTextColor, node, column, color = extended ? look.ExtendedDisabledFontColor() : look.DisabledFontColor());
        g.Font().SetColor(color);
        const TextStyle style = NodeTextStyleOf(node, column);
        // Text and title are inset 2 pixels on the left and the right.
        const QRectF rect = item.ToDrawRect(cell.Text).adjusted(2, 0, -2, 0);
        QString text = GetVirtualNodeText(node, column);
        bool allow = true;
        Raise(OnBeforeDrawNodeText, g, rect, column, node, text, allow);
        if (allow) {
            g.DrawText(rect, text, style.Wrap, style.Horizontal, style.Vertical, style.Trimming);
            Raise(OnAfterDrawNodeText, g, rect, column, node, text);
        }
    }
    // g. title
    QString title = GetVirtualNodeTitle(node, column);
    // The title is drawn only when the event leaves it non-empty.
    if (!title.isEmpty()) {
        g.Font().Assign(TitleFont(column, extended));
        TColor color = g.Font().Color();
        if (selected)
            Raise(OnGetNodeSelectedTitleColor, node, column, color = look.SelectedTitleFontColor());
        else if (enabled)
            Raise(OnGetNodeTitleColor, node, column, color);
        else
            Raise(OnGetNodeDisabledTitleColor, node, column, color = look.DisabledTitleFontColor());
        g.Font().SetColor(color);
        const TextStyle style = NodeTitleStyleOf(node, column);
        const QRectF rect = item.ToDrawRect(cell.Title).adjusted(2, 0, -2, 0);
        bool allow = true;
        Raise(OnBeforeDrawNodeTitle, g, rect, column, node, title, allow);
        if (allow) {
            g.DrawText(rect, title, style.Wrap, style.Horizontal, style.Vertical, style.Trimming);
            Raise(OnAfterDrawNodeTitle, g, rect, column, node, title);
        }
    }
    // h. extra areas belong to the application
    const auto extra = [&](const QRectF& area, const auto& before, const auto& draw, const auto& after) {
        // An extra area with no width or height raises none of its three events.
        if (area.width() <= 0 || area.height() <= 0)
            return;
        const QRectF rect = item.ToDrawRect(area);
        bool allow = true;
        Raise(before, g, rect, column, node, allow);
        if (!allow)
            return;
        // The list draws nothing of its own in these areas: only the draw event fills them.
        Raise(draw, g, rect, column, node);
        Raise(after, g, rect, column, node);
    };
    extra(cell.Extra, OnBeforeDrawNodeExtra, OnDrawNodeExtra, OnAfterDrawNodeExtra);
    extra(cell.TitleExtra, OnBeforeDrawNodeTitleExtra, OnDrawNodeTitleExtra, OnAfterDrawNodeTitleExtra);
}

void TKyrVexCustomGanttList::DrawTreeLines(TKyrVexGraphics& g, const TKyrVexGanttListCacheItem& item, VirtualNode& node,
                                           const QRectF& expandRect)
{
    const TKyrVexGanttListNodesAppearance& look = FNodesAppearance;
    const TKyrVexGraphicsStateGuard guard(g);
    g.Stroke().Assign(look.LineStroke());
    const bool special = IsPatterned(look.LineStroke());
    if (special)
        g.StartSpecialPen();
    const QRectF row = item.DrawRect;
    // cx is the middle of the expand box. The stub runs from there half a level indent to the
    // right, at the row's middle.
    const double cx = expandRect.left() + look.ExpandWidth() / 2;
    const double my = row.top() + row.height() / 2;
    const auto vertical = [&](double x, double from, double to) { g.DrawLine(QPointF(x, from), QPointF(x, to)); };
    g.DrawLine(QPointF(cx, my), QPointF(cx + look.LevelIndent() / 2, my));
    // With one visible row only the stub is drawn.
    if (GetVisibleRowCount() > 1) {
        const bool last = IsLastSibling(node);
        if (node.ParentNode < 0) {
            // Roots: the first opens downward, the last closes upward, a lone root has none.
            const bool first = node.Row == 0;
            // A root at row 0 that has later roots gets a line from its middle down to the row's
            // bottom edge.
            if (!(first && last))
                vertical(cx, first ? my : row.top(), last ? my : row.bottom());
        } else {
            // A child's line comes down from the row top and stops at its middle when it is the
            // last sibling.
            vertical(cx, row.top(), last ? my : row.bottom());
        }
        double x = cx;
        // Moving one indent left per level, each ancestor that still has later siblings carries
        // its line through this row.
        for (const VirtualNode* ancestor = GetParentVirtualNode(node); ancestor; ancestor = GetParentVirtualNode(*ancestor)) {
            x -= look.LevelIndent();
            if (!IsLastSibling(*ancestor))
                vertical(x, row.top(), row.bottom());
        }
    }
    // StopSpecialPen pairs with StartSpecialPen, which only patterned strokes open.
    if (special)
        g.StopSpecialPen();
}

void TKyrVexCustomGanttList::DrawExpandGlyph(TKyrVexGraphics& g, VirtualNode& node, int column, const QRectF& expandRect)
{
    const TKyrVexGanttListNodesAppearance& look = FNodesAppearance;
    const bool scaled = IsScaledScreen();
    // An expanded node shows the collapse picture and a collapsed node the expand picture; scaled
    // screens use the large versions.
    const TKyrVexGraphicsPicture& bitmap = node.Expanded ? (scaled ? look.CollapseNodeIconLarge() : look.CollapseNodeIcon())
                                                         : (scaled ? look.ExpandNodeIconLarge() : look.ExpandNodeIcon());
    bool allow = true;
    Raise(OnBeforeDrawNodeExpand, g, expandRect, column, node, bitmap, allow);
    if (!allow)
        return;
    // In the platform style the pictures are passed to the before-event but not drawn.
    if (AdaptToStyle()) {
        // Following the platform style: the style's own expander in its colours.
        g.DrawExpanderButton(expandRect, node.Expanded);
    } else if (scaled) {
        // On scaled screens the picture is stretched into the box less 2 pixels on each side.
        g.DrawBitmap(expandRect.adjusted(2, 2, -2, -2), bitmap, true, true);
    } else {
        // At its own size, on whole pixels so the one-pixel border stays sharp.
        const double left = std::trunc(expandRect.left() + (expandRect.width() - bitmap.Width()) / 2);
        const double top = std::trunc(expandRect.top() + (expandRect.height() - bitmap.Height()) / 2);
        g.DrawBitmap(left, top, bitmap);
    }
    Raise(OnAfterDrawNodeExpand, g, expandRect, column, node);
}

// ---------------------------------------------------------------- header and group cells

void TKyrVexCustomGanttList::DrawHeaderCell(TKyrVexGraphics& g, const TKyrVexGanttListCacheItem& item)
{
    const int column = item.Column;
    const TKyrVexGanttListColumn& col = *Columns().Items(column);
    const bool top = item.Kind == Kind::ikColumnTop;
    const bool own = !col.UseDefaultAppearance();
    const TKyrVexGanttListColumnsAppearance& look = FColumnsAppearance;
    const TKyrVexGraphicsStateGuard guard(g);
    // The fill and stroke come from the column when it has its own appearance and from the shared
    // appearance otherwise, chosen by band.
    g.Fill().Assign(own ? (top ? col.TopFill() : col.BottomFill()) : (top ? look.TopFill() : look.BottomFill()));
    g.Stroke().Assign(own ? (top ? col.TopStroke() : col.BottomStroke()) : (top ? look.TopStroke() : look.BottomStroke()));
    const QRectF rect = item.DrawRect;
    bool allow = true;
    bool defaultDraw = true;
    Raise(OnBeforeDrawColumnHeader, g, rect, column, item.Kind, allow, defaultDraw);
    // allow set to false skips the buttons, the text and the after-event as well.
    if (!allow)
        return;
    if (defaultDraw)
        g.DrawRectangle(rect);

    // The buttons and the text are drawn even when the event turned off only the cell rectangle.
    const HeaderButtons buttons = HeaderButtonsOf(rect, column);
    if (!buttons.Filter.isEmpty())
        g.DrawDropDownButton(buttons.Filter, false);
    if (!buttons.Expand.isEmpty())
        g.DrawExpanderButton(buttons.Expand, col.Expanded());
    if (!buttons.Sort.isEmpty())
        DrawSortIndicator(g, buttons.Sort, column);

    g.Font().Assign(HeaderFont(column, item.Kind));
    QString text = GetColumnText(column);
    const TextStyle style = HeaderTextStyleOf(column, item.Kind);
    // The header text gets the room the buttons leave.
    const QRectF textRect = HeaderTextRect(rect, buttons);
    bool allowText = true;
    Raise(OnBeforeDrawColumnText, g, textRect, column, item.Kind, text, allowText);
    if (allowText) {
        g.DrawText(textRect, text, style.Wrap, style.Horizontal, style.Vertical, style.Trimming, HeaderTextAngle(item.Kind));
        Raise(OnAfterDrawColumnText, g, textRect, column, item.Kind, text);
    }
    Raise(OnAfterDrawColumnHeader, g, rect, column, item.Kind);
}

void TKyrVexCustomGanttList::DrawSortIndicator(TKyrVexGraphics& g, const QRectF& rect, int column)
{
    const TKyrVexGanttListColumn& col = *Columns().Items(column);
    const TKyrVexGraphicsStateGuard guard(g);
    const TColor color = FColumnsAppearance.SortIndicatorColor();
    bool defaultDraw = true;
    Raise(OnBeforeDrawSortIndicator, g, rect, column, col.SortIndex(), col.SortKind(), defaultDraw);
    if (defaultDraw) {
        g.Fill().SetKind(gfkSolid);
        g.Fill().SetColor(color);
        g.Stroke().SetKind(gskSolid);
        g.Stroke().SetColor(color);
        const double middle = rect.left() + rect.width() / 2;
        QPolygonF triangle;
        // Ascending points the triangle upward and descending points it downward. Each polygon
        // repeats its first point to close.
        if (col.SortKind() == TKyrVexGanttListNodesSortKind::nskAscending)
            triangle << QPointF(middle, rect.top()) << rect.bottomRight() << rect.bottomLeft() << QPointF(middle, rect.top());
        else
            triangle << rect.topLeft() << rect.topRight() << QPointF(middle, rect.bottom()) << rect.topLeft();
        g.DrawPolygon(triangle);
        // A sort index other than -1 is written over the triangle in white at size 9.
        if (col.SortIndex() != -1) {
            g.Font().SetSize(9);
            g.Font().SetColor(gcWhite);
            g.DrawText(rect, QString::number(col.SortIndex()), false, gtaCenter, gtaCenter);
        }
    }
    Raise(OnAfterDrawSortIndicator, g, rect, column, col.SortIndex(), col.SortKind());
}

void TKyrVexCustomGanttList::DrawGroupCell(TKyrVexGraphics& g, const TKyrVexGanttListCacheItem& item)
{
    const TKyrVexGanttListGroup& group = *Groups().Items(item.Group);
    const bool top = item.Kind == Kind::ikGroupTop;
    const bool own = !group.UseDefaultAppearance();
    const TKyrVexGanttListGroupsAppearance& look = FGroupsAppearance;
    const TKyrVexGraphicsStateGuard guard(g);
    g.Fill().Assign(own ? (top ? group.TopFill() : group.BottomFill()) : (top ? look.TopFill() : look.BottomFill()));
    g.Stroke().Assign(own ? (top ? group.TopStroke() : group.BottomStroke()) : (top ? look.TopStroke() : look.BottomStroke()));
    const QRectF rect = item.DrawRect;
    bool allow = true;
    bool defaultDraw = true;
    Raise(OnBeforeDrawGroup, g, rect, item.Group, item.StartColumn, item.EndColumn, item.Kind, allow, defaultDraw);
    if (!allow)
        return;
    if (defaultDraw)
        g.DrawRectangle(rect);
    g.Font().Assign(own ? (top ? group.TopFont() : group.BottomFont()) : (top ? look.TopFont() : look.BottomFont()));
    QString text = GetGroupText(item.Group);
    const QRectF textRect = rect.adjusted(2, 2, -2, -2);
    bool allowText = true;
    Raise(OnBeforeDrawGroupText, g, textRect, item.Group, item.Kind, text, allowText);
    if (allowText) {
        // Groups turn their text the same way as column headers do, by their own appearance flags.
        const float angle = top ? (look.TopVerticalText() ? -90 : 0) : (look.BottomVerticalText() ? 90 : 0);
        // Group text never wraps or trims.
        g.DrawText(textRect, text, false, top ? look.TopHorizontalTextAlign() : look.BottomHorizontalTextAlign(),
                   top ? look.TopVerticalTextAlign() : look.BottomVerticalTextAlign(), gttNone, angle);
        Raise(OnAfterDrawGroupText, g, textRect, item.Group, item.Kind, text);
    }
    Raise(OnAfterDrawGroup, g, rect, item.Group, item.StartColumn, item.EndColumn, item.Kind);
}

void TKyrVexCustomGanttList::DrawSeparators(TKyrVexGraphics& g)
{
    const TKyrVexGraphicsStateGuard guard(g);
    const QRectF& b = FBands.Bounds;
    const auto horizontal = [&](const QRectF& band, double y, const TKyrVexGraphicsStroke& stroke) {
        // A band with no height has no line.
        if (band.height() <= 0)
            return;
        g.Stroke().Assign(stroke);
        // Each line runs the full width of the bounds, over the band's edge facing the rows.
        g.DrawLine(QPointF(b.left(), y), QPointF(b.right(), y));
    };
    // The edge of each band that faces the rows.
    horizontal(FBands.GroupsTop, FBands.GroupsTop.bottom(), FGroupsAppearance.TopStroke());
    horizontal(FBands.ColumnsTop, FBands.ColumnsTop.bottom(), FColumnsAppearance.TopStroke());
    horizontal(FBands.ColumnsBottom, FBands.ColumnsBottom.top(), FColumnsAppearance.BottomStroke());
    horizontal(FBands.GroupsBottom, FBands.GroupsBottom.top(), FGroupsAppearance.BottomStroke());
    // The right end of columns that do not fill the width.
    const QRectF& content = FBands.Content;
    // Example: columns 300 wide in content 500 wide, with content left 10 and scroll 0, get a line
    // at x = 310 where the columns end.
    if (FGrid.TotalWidth() < content.width()) {
        const double x = content.left() + std::trunc(FGrid.TotalWidth()) - std::trunc(GetHorizontalScrollPosition());
        g.Stroke().Assign(FColumnsAppearance.TopStroke());
        g.DrawLine(QPointF(x, content.top()), QPointF(x, content.bottom()));
    }
}
