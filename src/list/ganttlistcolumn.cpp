/*
 * Implements the column, its filtering settings and the columns collection, and routes each change
 * back to the owning list data. Every compared setter goes through Update, which stores a changed
 * value and calls LayoutChanged. The column passes that on to the list's ColumnLayoutChanged only
 * while it sits in a collection that is attached to a list. Filtering reports through its column,
 * and the appearance objects created in the constructor are hooked into the same path. The
 * collection's Insert, Delete and Clear report ColumnCountChanged once the set of items has
 * changed, while an HTML template change takes the lighter ColumnDisplayChanged path.
 */
#include "list/ganttlistcolumn.h"

#include "list/ganttlistdata.h"

#include <QScopedValueRollback>

// ---------------------------------------------------------------- filtering

template <typename T>
void TKyrVexGanttListColumnFiltering::Update(T& field, const T& value)
{
    // Equal values return early, so setting a property to its current value starts no layout pass.
    if (field == value)
        return;
    field = value;
    // Filtering has no link of its own to the list; it reports through its column, which stays
    // silent while the column is detached.
    FColumn.LayoutChanged();
}

void TKyrVexGanttListColumnFiltering::SetEnabled(bool enabled) { Update(FEnabled, enabled); }
void TKyrVexGanttListColumnFiltering::SetDropDownWidth(int width) { Update(FDropDownWidth, width); }
void TKyrVexGanttListColumnFiltering::SetDropDownHeight(int height) { Update(FDropDownHeight, height); }
void TKyrVexGanttListColumnFiltering::SetMultiColumn(bool multiColumn) { Update(FMultiColumn, multiColumn); }
void TKyrVexGanttListColumnFiltering::SetButtonSize(double size) { Update(FButtonSize, size); }

// All five settings are copied without comparison, and one layout notice covers the whole batch
// even when nothing differed.
void TKyrVexGanttListColumnFiltering::Assign(const TKyrVexGanttListColumnFiltering& source)
{
    FEnabled = source.FEnabled;
    FDropDownWidth = source.FDropDownWidth;
    FDropDownHeight = source.FDropDownHeight;
    FMultiColumn = source.FMultiColumn;
    FButtonSize = source.FButtonSize;
    FColumn.LayoutChanged();
}

// ---------------------------------------------------------------- column

namespace {
// The same gray is used for the header cells' strokes and for the column's own default stroke.
constexpr TColor BorderGray = 0xA9A9A9; // RGB (169, 169, 169)

// Each call builds a new fill and stroke pair because each look owns its objects; the constructor
// calls this twice, once per look.
TKyrVexGanttListBandLook HeaderCellLook()
{
    return {std::make_unique<TKyrVexGraphicsFill>(gfkNone, gcWhite, gcGray),
            std::make_unique<TKyrVexGraphicsStroke>(gskSolid, BorderGray)};
}
} // namespace

// After this hook, any change to the object re-lays the list out. The lambda captures this, which
// holds because the object is owned by the column's own unique_ptr fields.
template <typename T>
std::unique_ptr<T> TKyrVexGanttListColumn::Watched(std::unique_ptr<T> object)
{
    object->OnChanged = [this](QObject*) { LayoutChanged(); };
    return object;
}

TKyrVexGanttListColumn::TKyrVexGanttListColumn(TKyrVexGanttListColumns* collection)
    : TKyrVexGanttListTopBottomLooks(HeaderCellLook(), HeaderCellLook(), [this] { LayoutChanged(); })
    , FCollection(collection)
    , FFont(Watched(std::make_unique<TKyrVexGraphicsFont>()))
    , FFill(Watched(std::make_unique<TKyrVexGraphicsFill>(gfkSolid, gcNull)))
    , FStroke(Watched(std::make_unique<TKyrVexGraphicsStroke>(gskSolid, BorderGray)))
    , FTitleFont(Watched(std::make_unique<TKyrVexGraphicsFont>()))
{
    // Without a collection, the text and the name stay empty. The column is built before it is
    // placed, so n is the number of columns already present: adding to a collection of 2 gives
    // "Column 2".
    if (collection) {
        FText = QStringLiteral("Column %1").arg(collection->Count());
        // The spaces are removed from a copy of the text, so "Column 2" becomes the name
        // "Column2".
        FName = QString(FText).remove(QLatin1Char(' '));
    }
}

void TKyrVexGanttListColumn::LayoutChanged()
{
    // This stays silent while the column is detached, and also while Assign has nulled FCollection
    // to hold back per-object notices.
    if (FCollection && FCollection->GanttList())
        FCollection->GanttList()->ColumnLayoutChanged();
}

template <typename T>
void TKyrVexGanttListColumn::Update(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    LayoutChanged();
}

void TKyrVexGanttListColumn::SetText(const QString& text) { Update(FText, text); }
void TKyrVexGanttListColumn::SetWidth(double width) { Update(FWidth, width); }
void TKyrVexGanttListColumn::SetMinimumWidth(double width) { Update(FMinimumWidth, width); }
void TKyrVexGanttListColumn::SetVisible(bool visible) { Update(FVisible, visible); }
void TKyrVexGanttListColumn::SetWordWrapping(bool wrapping) { Update(FWordWrapping, wrapping); }
void TKyrVexGanttListColumn::SetHorizontalTextAlign(TKyrVexGraphicsTextAlign align) { Update(FHorizontalTextAlign, align); }
void TKyrVexGanttListColumn::SetVerticalTextAlign(TKyrVexGraphicsTextAlign align) { Update(FVerticalTextAlign, align); }
void TKyrVexGanttListColumn::SetTrimming(TKyrVexGraphicsTextTrimming trimming) { Update(FTrimming, trimming); }
void TKyrVexGanttListColumn::SetTitleHorizontalTextAlign(TKyrVexGraphicsTextAlign align) { Update(FTitleHorizontalTextAlign, align); }
void TKyrVexGanttListColumn::SetTitleVerticalTextAlign(TKyrVexGraphicsTextAlign align) { Update(FTitleVerticalTextAlign, align); }
void TKyrVexGanttListColumn::SetTitleTrimming(TKyrVexGraphicsTextTrimming trimming) { Update(FTitleTrimming, trimming); }
void TKyrVexGanttListColumn::SetUseDefaultAppearance(bool useDefault) { Update(FUseDefaultAppearance, useDefault); }
void TKyrVexGanttListColumn::SetSelectedFontColor(TColor color) { Update(FSelectedFontColor, color); }
void TKyrVexGanttListColumn::SetDisabledFontColor(TColor color) { Update(FDisabledFontColor, color); }
void TKyrVexGanttListColumn::SetSorting(TKyrVexGanttListColumnSorting sorting) { Update(FSorting, sorting); }
void TKyrVexGanttListColumn::SetSortKind(TKyrVexGanttListNodesSortKind kind) { Update(FSortKind, kind); }
void TKyrVexGanttListColumn::SetSortIndex(int index) { Update(FSortIndex, index); }
void TKyrVexGanttListColumn::SetSelectedTitleFontColor(TColor color) { Update(FSelectedTitleFontColor, color); }
void TKyrVexGanttListColumn::SetDisabledTitleFontColor(TColor color) { Update(FDisabledTitleFontColor, color); }
void TKyrVexGanttListColumn::SetTitleWordWrapping(bool wrapping) { Update(FTitleWordWrapping, wrapping); }
void TKyrVexGanttListColumn::SetExpanded(bool expanded) { Update(FExpanded, expanded); }
void TKyrVexGanttListColumn::SetExpandable(bool expandable) { Update(FExpandable, expandable); }

// The template is compared and stored like Update does, but the change is reported as
// ColumnDisplayChanged, which repaints the nodes without a re-layout.
void TKyrVexGanttListColumn::SetHTMLTemplate(const QString& htmlTemplate)
{
    if (FHTMLTemplate == htmlTemplate)
        return;
    FHTMLTemplate = htmlTemplate;
    if (FCollection && FCollection->GanttList())
        FCollection->GanttList()->ColumnDisplayChanged();
}

// The plain field copies below report nothing. Sort kind and index, the title settings and
// TitleFont, Expanded, Expandable, ExpandingButtonSize and Data are not copied.
void TKyrVexGanttListColumn::Assign(const TKyrVexGanttListColumn& source)
{
    FText = source.FText;
    FName = source.FName;
    FWidth = source.FWidth;
    FMinimumWidth = source.FMinimumWidth;
    FVisible = source.FVisible;
    FEditorType = source.FEditorType;
    FEditorItems = source.FEditorItems;
    FCustomEditor = source.FCustomEditor;
    FWordWrapping = source.FWordWrapping;
    FHorizontalTextAlign = source.FHorizontalTextAlign;
    FVerticalTextAlign = source.FVerticalTextAlign;
    FTrimming = source.FTrimming;
    FUseDefaultAppearance = source.FUseDefaultAppearance;
    FSelectedFontColor = source.FSelectedFontColor;
    FDisabledFontColor = source.FDisabledFontColor;
    FSorting = source.FSorting;
    FHTMLTemplate = source.FHTMLTemplate;
    Tag = source.Tag;
    {
        // The appearance objects report their changes; the filtering reports once for all.
        const QScopedValueRollback<TKyrVexGanttListColumns*> quiet(FCollection, nullptr);
        // FCollection is null for this block, so the watched objects' and the looks' callbacks
        // stop at LayoutChanged. The rollback restores the collection when the block ends.
        FFont->Assign(*source.FFont);
        FFill->Assign(*source.FFill);
        FStroke->Assign(*source.FStroke);
        AssignLooks(source);
    }
    // This runs after the rollback, so its single layout notice covers everything copied above.
    FFiltering.Assign(source.FFiltering);
}

// ---------------------------------------------------------------- columns

TKyrVexGanttListColumn& TKyrVexGanttListColumns::Add()
{
    // Appending is an insertion at Count().
    return Insert(Count());
}

TKyrVexGanttListColumn& TKyrVexGanttListColumns::Insert(int index)
{
    // PlaceItem clamps the index to [0, Count()], so an index of -5 prepends and 99 appends
    // instead of failing.
    TKyrVexGanttListColumn& column = PlaceItem(std::make_unique<TKyrVexGanttListColumn>(this), index);
    CountChanged();
    return column;
}

void TKyrVexGanttListColumns::Delete(int index)
{
    // An index outside the collection returns without any notice.
    if (!Items(index))
        return;
    // The column taken out is dropped here and destroyed, after the columns behind it have been
    // renumbered.
    TakeItem(index);
    CountChanged();
}

void TKyrVexGanttListColumns::Clear()
{
    // A count change is reported even when the collection was already empty.
    DestroyAll();
    CountChanged();
}

void TKyrVexGanttListColumns::CountChanged()
{
    // A collection built without a list gives no notice.
    if (FList)
        FList->ColumnCountChanged();
}
