/*
 * Declares the column, the filtering settings of its header button and the columns collection. The
 * collection's Add and Insert construct columns with themselves as owner, and the position comes
 * from the collection base. Most setters are declared here and defined with compare-and-notify
 * behaviour. A few are inline and store silently: Name, the editor settings, UpdateWidth and
 * ExpandingButtonSize. The column owns its fonts, fill and stroke through unique_ptr and hands
 * them out by reference. The filtering holds a reference back to its column, so it lives and dies
 * with that column.
 */
#pragma once
// The list's columns: header text, width and its bounds, editing, sorting and
// filtering settings. A change of anything shown re-lays the list out.

#include "list/ganttlistappdata.h"
#include "list/ganttlistappearance.h"
#include "list/ganttlistcollection.h"
#include "list/ganttlisttypes.h"

#include "graphics/graphicsfill.h"
#include "graphics/graphicsfont.h"

#include <QString>
#include <QStringList>
#include <memory>

// These forward declarations let the filtering name its column before the column class is defined.
class TKyrVexGanttListColumn;
class TKyrVexGanttListColumns;
class TKyrVexGanttListData;

// The filter button of a column's header (owned by the column).
class TKyrVexGanttListColumnFiltering {
public:
    // The filtering must be built by the column that owns it, which passes itself through
    // FFiltering{*this}.
    explicit TKyrVexGanttListColumnFiltering(TKyrVexGanttListColumn& column) : FColumn(column) {}

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    int DropDownWidth() const { return FDropDownWidth; }
    void SetDropDownWidth(int width);
    int DropDownHeight() const { return FDropDownHeight; }
    void SetDropDownHeight(int height);
    bool MultiColumn() const { return FMultiColumn; }
    void SetMultiColumn(bool multiColumn);
    double ButtonSize() const { return FButtonSize; }
    void SetButtonSize(double size);

    void Assign(const TKyrVexGanttListColumnFiltering& source);

private:
    // This compares, stores, and on a change notifies the owning column.
    template <typename T> void Update(T& field, const T& value);

    // Because the filtering holds a reference, it cannot be reassigned; its settings are copied
    // through Assign.
    TKyrVexGanttListColumn& FColumn;
    bool FEnabled = false;
    int FDropDownWidth = 100;
    int FDropDownHeight = 120;
    bool FMultiColumn = false;
    double FButtonSize = 15;
};

// The collection-item base supplies Index, and the looks base holds the header cells' fills and
// strokes.
class TKyrVexGanttListColumn : public TKyrVexGanttListCollectionItem, public TKyrVexGanttListTopBottomLooks {
public:
    // Created inside a collection the column is called "Column n" (n = its position).
    explicit TKyrVexGanttListColumn(TKyrVexGanttListColumns* collection);

    // This is null for a column created outside a collection, and such a column never reports its
    // changes.
    TKyrVexGanttListColumns* Collection() const { return FCollection; }

    // --- published
    const QString& Text() const { return FText; }
    void SetText(const QString& text);
    const QString& Name() const { return FName; }
    // The name is what FindColumnByName on the list data matches; changing it triggers no update.
    void SetName(const QString& name) { FName = name; }
    double Width() const { return FWidth; }
    // Only a changed width re-lays the list out, unlike UpdateWidth below.
    void SetWidth(double width);
    // Stores a width without any update (interactive sizing).
    void UpdateWidth(double width) { FWidth = width; }
    double MinimumWidth() const { return FMinimumWidth; }
    // The minimum is stored as given; nothing here compares it with Width.
    void SetMinimumWidth(double width);
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    TKyrVexGanttListColumnEditorType EditorType() const { return FEditorType; }
    // Editor settings are stored without any notice, since they play no part in the layout.
    void SetEditorType(TKyrVexGanttListColumnEditorType type) { FEditorType = type; }
    const QStringList& EditorItems() const { return FEditorItems; }
    void SetEditorItems(const QStringList& items) { FEditorItems = items; }
    bool CustomEditor() const { return FCustomEditor; }
    void SetCustomEditor(bool custom) { FCustomEditor = custom; }
    bool WordWrapping() const { return FWordWrapping; }
    void SetWordWrapping(bool wrapping);
    TKyrVexGraphicsTextAlign HorizontalTextAlign() const { return FHorizontalTextAlign; }
    void SetHorizontalTextAlign(TKyrVexGraphicsTextAlign align);
    TKyrVexGraphicsTextAlign VerticalTextAlign() const { return FVerticalTextAlign; }
    void SetVerticalTextAlign(TKyrVexGraphicsTextAlign align);
    TKyrVexGraphicsTextTrimming Trimming() const { return FTrimming; }
    void SetTrimming(TKyrVexGraphicsTextTrimming trimming);
    // The column's own cell look, used when UseDefaultAppearance is off (its header
    // cells' look comes with TopFill() and the rest).
    TKyrVexGraphicsFont& Font() const { return *FFont; }
    TKyrVexGraphicsFill& Fill() const { return *FFill; }
    TKyrVexGraphicsStroke& Stroke() const { return *FStroke; }
    bool UseDefaultAppearance() const { return FUseDefaultAppearance; }
    void SetUseDefaultAppearance(bool useDefault);
    TColor SelectedFontColor() const { return FSelectedFontColor; }
    void SetSelectedFontColor(TColor color);
    TColor DisabledFontColor() const { return FDisabledFontColor; }
    void SetDisabledFontColor(TColor color);
    TKyrVexGanttListColumnSorting Sorting() const { return FSorting; }
    void SetSorting(TKyrVexGanttListColumnSorting sorting);
    // Through this mutable reference, callers change the filtering, whose setters notify through
    // this column.
    TKyrVexGanttListColumnFiltering& Filtering() { return FFiltering; }
    const TKyrVexGanttListColumnFiltering& Filtering() const { return FFiltering; }
    // Cell texts are produced from this template; a change repaints without a re-layout.
    const QString& HTMLTemplate() const { return FHTMLTemplate; }
    void SetHTMLTemplate(const QString& htmlTemplate);
    // Tag is a plain field: it is copied by Assign and raises no notice.
    qint64 Tag = 0;

    // --- public state
    TKyrVexGanttListNodesSortKind SortKind() const { return FSortKind; }
    // SortKind and SortIndex re-lay the list out like the published setters, but Assign does not
    // copy them.
    void SetSortKind(TKyrVexGanttListNodesSortKind kind);
    int SortIndex() const { return FSortIndex; }
    void SetSortIndex(int index);
    TColor SelectedTitleFontColor() const { return FSelectedTitleFontColor; }
    void SetSelectedTitleFontColor(TColor color);
    TColor DisabledTitleFontColor() const { return FDisabledTitleFontColor; }
    void SetDisabledTitleFontColor(TColor color);
    bool TitleWordWrapping() const { return FTitleWordWrapping; }
    void SetTitleWordWrapping(bool wrapping);
    TKyrVexGraphicsTextAlign TitleHorizontalTextAlign() const { return FTitleHorizontalTextAlign; }
    void SetTitleHorizontalTextAlign(TKyrVexGraphicsTextAlign align);
    TKyrVexGraphicsTextAlign TitleVerticalTextAlign() const { return FTitleVerticalTextAlign; }
    void SetTitleVerticalTextAlign(TKyrVexGraphicsTextAlign align);
    TKyrVexGraphicsTextTrimming TitleTrimming() const { return FTitleTrimming; }
    void SetTitleTrimming(TKyrVexGraphicsTextTrimming trimming);
    // The title font is watched like the cell font, so its changes re-lay the list out, but Assign
    // leaves it alone.
    TKyrVexGraphicsFont& TitleFont() const { return *FTitleFont; }
    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool expanded);
    bool Expandable() const { return FExpandable; }
    void SetExpandable(bool expandable);
    double ExpandingButtonSize() const { return FExpandingButtonSize; }
    // This stores the size without a notice, unlike SetExpanded and SetExpandable.
    void SetExpandingButtonSize(double size) { FExpandingButtonSize = size; }
    // Data is not copied by Assign.
    TKyrVexGanttListAppData Data;

    // Sorts the list's roots by this column, the node list cleared.
    void Sort(bool recurse, bool caseSensitive, TKyrVexGanttListNodesSortMode mode);

    // Copies every published property (the chart builds its columns this way).
    void Assign(const TKyrVexGanttListColumn& source);

private:
    friend class TKyrVexGanttListColumnFiltering;
    template <typename T> void Update(T& field, const T& value);
    // An appearance object whose changes re-lay the list out.
    template <typename T> std::unique_ptr<T> Watched(std::unique_ptr<T> object);
    // This forwards to the list's ColumnLayoutChanged only while FCollection and its list are both
    // set.
    void LayoutChanged();

    // FCollection is a non-owning pointer; Assign nulls it for a while to hold back notices.
    TKyrVexGanttListColumns* FCollection;
    QString FText;
    QString FName;
    double FWidth = 100;
    double FMinimumWidth = 0;
    bool FVisible = true;
    TKyrVexGanttListColumnEditorType FEditorType = TKyrVexGanttListColumnEditorType::tcetNone;
    QStringList FEditorItems;
    bool FCustomEditor = false;
    bool FWordWrapping = false;
    TKyrVexGraphicsTextAlign FHorizontalTextAlign = gtaLeading;
    TKyrVexGraphicsTextAlign FVerticalTextAlign = gtaCenter;
    TKyrVexGraphicsTextTrimming FTrimming = gttNone;
    // The cell font, fill and stroke are owned here and created watched in the constructor.
    std::unique_ptr<TKyrVexGraphicsFont> FFont;
    std::unique_ptr<TKyrVexGraphicsFill> FFill;
    std::unique_ptr<TKyrVexGraphicsStroke> FStroke;
    bool FUseDefaultAppearance = true;
    TColor FSelectedFontColor = 0xFFFFFF;
    TColor FDisabledFontColor = 0xC0C0C0;
    TKyrVexGanttListColumnSorting FSorting = TKyrVexGanttListColumnSorting::tcsNone;
    // The filtering's constructor only stores the reference, so it may take *this while the column
    // is still being built.
    TKyrVexGanttListColumnFiltering FFiltering{*this};
    QString FHTMLTemplate;
    TKyrVexGanttListNodesSortKind FSortKind = TKyrVexGanttListNodesSortKind::nskNone;
    int FSortIndex = -1;
    TColor FSelectedTitleFontColor = 0xFFFFFF;
    TColor FDisabledTitleFontColor = 0xC0C0C0;
    bool FTitleWordWrapping = false;
    TKyrVexGraphicsTextAlign FTitleHorizontalTextAlign = gtaLeading;
    TKyrVexGraphicsTextAlign FTitleVerticalTextAlign = gtaCenter;
    TKyrVexGraphicsTextTrimming FTitleTrimming = gttNone;
    // The title font is owned and watched like the other appearance objects.
    std::unique_ptr<TKyrVexGraphicsFont> FTitleFont;
    bool FExpanded = true;
    bool FExpandable = false;
    double FExpandingButtonSize = 15;
};

class TKyrVexGanttListColumns : public TKyrVexGanttListCollection<TKyrVexGanttListColumn> {
public:
    // The list may be null, and the collection then reports nothing.
    explicit TKyrVexGanttListColumns(TKyrVexGanttListData* list) : FList(list) {}

    TKyrVexGanttListData* GanttList() const { return FList; }

    TKyrVexGanttListColumn& Add();
    // The index is clamped into the collection, and the new column is named after the count before
    // the insertion.
    TKyrVexGanttListColumn& Insert(int index);
    // An out-of-range index is ignored.
    void Delete(int index);
    void Clear();

private:
    // This forwards to the list's ColumnCountChanged when a list is set.
    void CountChanged();
    TKyrVexGanttListData* FList;
};
