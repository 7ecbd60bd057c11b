#pragma once
// The look of the task list's header bands, group bands and node rows. Each
// appearance object owns its fills, strokes and fonts and reports every change
// through OnChanged; the list answers with a new layout (or only a repaint
// where the change cannot move anything).

#include "list/ganttlisttypes.h"

#include "graphics/graphicsfill.h"
#include "graphics/graphicsfont.h"
#include "graphics/graphicspicture.h"

#include <functional>
#include <memory>

class TKyrVexGanttListData;

enum TKyrVexGanttListColumnLayout { tclTop = 0x1, tclBottom = 0x2 };
enum TKyrVexGanttListGroupLayout { tglTop = 0x1, tglBottom = 0x2 };
enum class TKyrVexGanttListSelectionArea { tsaDefault, tsaFull, tsaFromLevel, tsaFromText };

// Shared plumbing: a change callback and watched graphics objects.
class TKyrVexGanttListAppearance {
public:
    TKyrVexGanttListAppearance() = default;
    virtual ~TKyrVexGanttListAppearance() = default;
    TKyrVexGanttListAppearance(const TKyrVexGanttListAppearance&) = delete;
    TKyrVexGanttListAppearance& operator=(const TKyrVexGanttListAppearance&) = delete;

    std::function<void()> OnChanged;

protected:
    template <typename T> void Set(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        Changed();
    }
    void Changed() const
    {
        if (OnChanged)
            OnChanged();
    }
    template <typename T, typename... Args> std::unique_ptr<T> Watched(Args&&... args)
    {
        auto object = std::make_unique<T>(std::forward<Args>(args)...);
        object->OnChanged = [this](QObject*) { Changed(); };
        return object;
    }
};

// The fill, stroke and font of one header or group band.
struct TKyrVexGanttListBandLook {
    std::unique_ptr<TKyrVexGraphicsFill> Fill;
    std::unique_ptr<TKyrVexGraphicsStroke> Stroke;
    std::unique_ptr<TKyrVexGraphicsFont> Font = std::make_unique<TKyrVexGraphicsFont>();
};

// The looks of the bands above (Top) and below (Bottom) the nodes. The header
// appearances own one pair, and so does every column or group with a look of its own.
class TKyrVexGanttListTopBottomLooks {
public:
    TKyrVexGraphicsFill& TopFill() const { return *FTop.Fill; }
    TKyrVexGraphicsStroke& TopStroke() const { return *FTop.Stroke; }
    TKyrVexGraphicsFont& TopFont() const { return *FTop.Font; }
    TKyrVexGraphicsFill& BottomFill() const { return *FBottom.Fill; }
    TKyrVexGraphicsStroke& BottomStroke() const { return *FBottom.Stroke; }
    TKyrVexGraphicsFont& BottomFont() const { return *FBottom.Font; }

protected:
    // Every change of the six objects is reported through changed.
    TKyrVexGanttListTopBottomLooks(TKyrVexGanttListBandLook top, TKyrVexGanttListBandLook bottom,
                                   const std::function<void()>& changed);
    ~TKyrVexGanttListTopBottomLooks() = default;

    // Each object reports its own change once.
    void AssignLooks(const TKyrVexGanttListTopBottomLooks& source);

private:
    TKyrVexGanttListBandLook FTop;
    TKyrVexGanttListBandLook FBottom;
};

// What the column header and the group band share: where the bands are, their
// sizes, their text direction and their looks.
class TKyrVexGanttListBandsAppearance : public TKyrVexGanttListAppearance, public TKyrVexGanttListTopBottomLooks {
public:
    int Layouts() const { return FLayouts; }
    void SetLayouts(int layouts) { Set(FLayouts, layouts); }
    double TopSize() const { return FTopSize; }
    void SetTopSize(double size) { Set(FTopSize, size); }
    double BottomSize() const { return FBottomSize; }
    void SetBottomSize(double size) { Set(FBottomSize, size); }
    bool TopVerticalText() const { return FTopVerticalText; }
    void SetTopVerticalText(bool vertical) { Set(FTopVerticalText, vertical); }
    bool BottomVerticalText() const { return FBottomVerticalText; }
    void SetBottomVerticalText(bool vertical) { Set(FBottomVerticalText, vertical); }
    bool FillEmptySpaces() const { return FFillEmptySpaces; }
    void SetFillEmptySpaces(bool fill) { Set(FFillEmptySpaces, fill); }

protected:
    // Both bands start size high, and only the top one is shown.
    explicit TKyrVexGanttListBandsAppearance(double size);

private:
    int FLayouts = tclTop; // tglTop for the groups: the same bit
    double FTopSize;
    double FBottomSize;
    bool FTopVerticalText = false;
    bool FBottomVerticalText = false;
    bool FFillEmptySpaces = true;
};

class TKyrVexGanttListColumnsAppearance : public TKyrVexGanttListBandsAppearance {
public:
    TKyrVexGanttListColumnsAppearance();

    bool Stretch() const { return FStretch; }
    void SetStretch(bool stretch) { Set(FStretch, stretch); }
    bool StretchAll() const { return FStretchAll; }
    void SetStretchAll(bool stretchAll) { Set(FStretchAll, stretchAll); }
    int StretchColumn() const { return FStretchColumn; }
    // Throws std::out_of_range "Stretch column index out of range" for a column at
    // or past the column count while only one column stretches (not while loading).
    void SetStretchColumn(int column);
    bool OptimizedColumnDisplay() const { return FOptimizedColumnDisplay; }
    void SetOptimizedColumnDisplay(bool optimized) { Set(FOptimizedColumnDisplay, optimized); }
    TColor SortIndicatorColor() const { return FSortIndicatorColor; }
    void SetSortIndicatorColor(TColor color) { Set(FSortIndicatorColor, color); }

    // Set by the list: its column count and loading state, for the stretch column check.
    std::function<int()> ColumnCount;
    std::function<bool()> Loading;

private:
    bool FStretch = true;
    bool FStretchAll = true;
    int FStretchColumn = -1;
    bool FOptimizedColumnDisplay = true;
    TColor FSortIndicatorColor = 0xB48246; // RGB (70, 130, 180)
};

class TKyrVexGanttListGroupsAppearance : public TKyrVexGanttListBandsAppearance {
public:
    TKyrVexGanttListGroupsAppearance();

    TKyrVexGraphicsTextAlign TopHorizontalTextAlign() const { return FTopHorizontalTextAlign; }
    void SetTopHorizontalTextAlign(TKyrVexGraphicsTextAlign align) { Set(FTopHorizontalTextAlign, align); }
    TKyrVexGraphicsTextAlign TopVerticalTextAlign() const { return FTopVerticalTextAlign; }
    void SetTopVerticalTextAlign(TKyrVexGraphicsTextAlign align) { Set(FTopVerticalTextAlign, align); }
    TKyrVexGraphicsTextAlign BottomHorizontalTextAlign() const { return FBottomHorizontalTextAlign; }
    void SetBottomHorizontalTextAlign(TKyrVexGraphicsTextAlign align) { Set(FBottomHorizontalTextAlign, align); }
    TKyrVexGraphicsTextAlign BottomVerticalTextAlign() const { return FBottomVerticalTextAlign; }
    void SetBottomVerticalTextAlign(TKyrVexGraphicsTextAlign align) { Set(FBottomVerticalTextAlign, align); }

private:
    TKyrVexGraphicsTextAlign FTopHorizontalTextAlign = gtaCenter;
    TKyrVexGraphicsTextAlign FTopVerticalTextAlign = gtaCenter;
    TKyrVexGraphicsTextAlign FBottomHorizontalTextAlign = gtaCenter;
    TKyrVexGraphicsTextAlign FBottomVerticalTextAlign = gtaCenter;
};

// The look and the geometry of the node rows. The height settings live on the
// list's data side (the structure needs them without a control) and are
// reached through here.
class TKyrVexGanttListNodesAppearance : public TKyrVexGanttListAppearance {
public:
    explicit TKyrVexGanttListNodesAppearance(TKyrVexGanttListData& list);

    TKyrVexGanttListNodeHeightMode HeightMode() const;
    void SetHeightMode(TKyrVexGanttListNodeHeightMode mode);
    double FixedHeight() const;
    void SetFixedHeight(double height);
    double VariableMinimumHeight() const;
    void SetVariableMinimumHeight(double height);

    int ExpandColumn() const { return FExpandColumn; }
    void SetExpandColumn(int column) { Set(FExpandColumn, column); }
    double ExpandWidth() const { return FExpandWidth; }
    void SetExpandWidth(double width) { Set(FExpandWidth, width); }
    double ExpandHeight() const { return FExpandHeight; }
    void SetExpandHeight(double height) { Set(FExpandHeight, height); }
    double LevelIndent() const { return FLevelIndent; }
    void SetLevelIndent(double indent) { Set(FLevelIndent, indent); }
    double Spacing() const { return FSpacing; }
    void SetSpacing(double spacing) { Set(FSpacing, spacing); }
    bool ShowLines() const { return FShowLines; }
    void SetShowLines(bool show) { Set(FShowLines, show); }
    // Only repaints.
    bool ShowFocus() const { return FShowFocus; }
    void SetShowFocus(bool show);
    TKyrVexGanttListSelectionArea SelectionArea() const { return FSelectionArea; }
    void SetSelectionArea(TKyrVexGanttListSelectionArea area) { Set(FSelectionArea, area); }

    TKyrVexGraphicsFill& Fill() const { return *FFill; }
    TKyrVexGraphicsStroke& Stroke() const { return *FStroke; }
    TKyrVexGraphicsFill& SelectedFill() const { return *FSelectedFill; }
    TKyrVexGraphicsStroke& SelectedStroke() const { return *FSelectedStroke; }
    TKyrVexGraphicsFill& DisabledFill() const { return *FDisabledFill; }
    TKyrVexGraphicsStroke& DisabledStroke() const { return *FDisabledStroke; }
    TKyrVexGraphicsFill& ExtendedFill() const { return *FExtendedFill; }
    TKyrVexGraphicsStroke& ExtendedStroke() const { return *FExtendedStroke; }
    TKyrVexGraphicsFill& ExtendedSelectedFill() const { return *FExtendedSelectedFill; }
    TKyrVexGraphicsStroke& ExtendedSelectedStroke() const { return *FExtendedSelectedStroke; }
    TKyrVexGraphicsFill& ExtendedDisabledFill() const { return *FExtendedDisabledFill; }
    TKyrVexGraphicsStroke& ExtendedDisabledStroke() const { return *FExtendedDisabledStroke; }
    TKyrVexGraphicsStroke& ColumnStroke() const { return *FColumnStroke; }
    TKyrVexGraphicsStroke& LineStroke() const { return *FLineStroke; }
    TKyrVexGraphicsFont& Font() const { return *FFont; }
    TKyrVexGraphicsFont& TitleFont() const { return *FTitleFont; }
    TKyrVexGraphicsFont& ExtendedFont() const { return *FExtendedFont; }

    TColor SelectedFontColor() const { return FSelectedFontColor; }
    void SetSelectedFontColor(TColor color) { Set(FSelectedFontColor, color); }
    TColor DisabledFontColor() const { return FDisabledFontColor; }
    void SetDisabledFontColor(TColor color) { Set(FDisabledFontColor, color); }
    TColor SelectedTitleFontColor() const { return FSelectedTitleFontColor; }
    void SetSelectedTitleFontColor(TColor color) { Set(FSelectedTitleFontColor, color); }
    TColor DisabledTitleFontColor() const { return FDisabledTitleFontColor; }
    void SetDisabledTitleFontColor(TColor color) { Set(FDisabledTitleFontColor, color); }
    TColor ExtendedFontColor() const { return FExtendedFontColor; }
    void SetExtendedFontColor(TColor color) { Set(FExtendedFontColor, color); }
    TColor ExtendedSelectedFontColor() const { return FExtendedSelectedFontColor; }
    void SetExtendedSelectedFontColor(TColor color) { Set(FExtendedSelectedFontColor, color); }
    TColor ExtendedDisabledFontColor() const { return FExtendedDisabledFontColor; }
    void SetExtendedDisabledFontColor(TColor color) { Set(FExtendedDisabledFontColor, color); }

    // Glyphs of collapsed (expand) and expanded (collapse) nodes; the large pair
    // serves scaled screens. Generated when not assigned.
    const TKyrVexGraphicsPicture& ExpandNodeIcon() const { return FExpandNodeIcon; }
    void SetExpandNodeIcon(const TKyrVexGraphicsPicture& icon) { Set(FExpandNodeIcon, icon); }
    const TKyrVexGraphicsPicture& CollapseNodeIcon() const { return FCollapseNodeIcon; }
    void SetCollapseNodeIcon(const TKyrVexGraphicsPicture& icon) { Set(FCollapseNodeIcon, icon); }
    const TKyrVexGraphicsPicture& ExpandNodeIconLarge() const { return FExpandNodeIconLarge; }
    void SetExpandNodeIconLarge(const TKyrVexGraphicsPicture& icon) { Set(FExpandNodeIconLarge, icon); }
    const TKyrVexGraphicsPicture& CollapseNodeIconLarge() const { return FCollapseNodeIconLarge; }
    void SetCollapseNodeIconLarge(const TKyrVexGraphicsPicture& icon) { Set(FCollapseNodeIconLarge, icon); }

    // Repaint-only changes (ShowFocus) go here; set by the list.
    std::function<void()> OnRepaint;

private:
    TKyrVexGanttListData& FList;
    int FExpandColumn = 0;
    double FExpandWidth = 15;
    double FExpandHeight = 15;
    double FLevelIndent = 20;
    double FSpacing = 0;
    bool FShowLines = true;
    bool FShowFocus = true;
    TKyrVexGanttListSelectionArea FSelectionArea = TKyrVexGanttListSelectionArea::tsaFromText;
    std::unique_ptr<TKyrVexGraphicsFill> FFill;
    std::unique_ptr<TKyrVexGraphicsStroke> FStroke;
    std::unique_ptr<TKyrVexGraphicsFill> FSelectedFill;
    std::unique_ptr<TKyrVexGraphicsStroke> FSelectedStroke;
    std::unique_ptr<TKyrVexGraphicsFill> FDisabledFill;
    std::unique_ptr<TKyrVexGraphicsStroke> FDisabledStroke;
    std::unique_ptr<TKyrVexGraphicsFill> FExtendedFill;
    std::unique_ptr<TKyrVexGraphicsStroke> FExtendedStroke;
    std::unique_ptr<TKyrVexGraphicsFill> FExtendedSelectedFill;
    std::unique_ptr<TKyrVexGraphicsStroke> FExtendedSelectedStroke;
    std::unique_ptr<TKyrVexGraphicsFill> FExtendedDisabledFill;
    std::unique_ptr<TKyrVexGraphicsStroke> FExtendedDisabledStroke;
    std::unique_ptr<TKyrVexGraphicsStroke> FColumnStroke;
    std::unique_ptr<TKyrVexGraphicsStroke> FLineStroke;
    std::unique_ptr<TKyrVexGraphicsFont> FFont;
    std::unique_ptr<TKyrVexGraphicsFont> FTitleFont;
    std::unique_ptr<TKyrVexGraphicsFont> FExtendedFont;
    TColor FSelectedFontColor = gcWhite;
    TColor FDisabledFontColor = gcSilver;
    TColor FSelectedTitleFontColor = gcWhite;
    TColor FDisabledTitleFontColor = gcSilver;
    TColor FExtendedFontColor = gcBlack;
    TColor FExtendedSelectedFontColor = gcWhite;
    TColor FExtendedDisabledFontColor = gcSilver;
    TKyrVexGraphicsPicture FExpandNodeIcon;
    TKyrVexGraphicsPicture FCollapseNodeIcon;
    TKyrVexGraphicsPicture FExpandNodeIconLarge;
    TKyrVexGraphicsPicture FCollapseNodeIconLarge;
};

// The generated expand (plus) and collapse (minus) glyphs: 11 × 11, or 22 × 22 large.
TKyrVexGraphicsPicture KyrVexGanttListExpandGlyph(bool expand, bool large);
