/*
 * Declares one timeline item: its span (start, end, resource, full-day flag), visibility, a long
 * list of appearance and behaviour properties, a link to another item and the per-position layout
 * lists. The property list is one X-macro expanded twice: once into public getter and setter
 * pairs, and once into the private TProperties fields with their defaults. A new row in the list
 * therefore yields both at once. Every generated setter goes through StoreProperty, while start,
 * end and resource go through ChangeSpan. The view data, the item collections and the collection
 * template are friends and can set private state directly.
 */
#pragma once
// One item of the timeline: a bar with a start and an end on a resource, its
// appearance, and the bookkeeping that ties it to the positions it covers.

#include "timeline/kyrvexgantttimelinetypes.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <vector>

// Only pointers to these three types appear below, so forward declarations are enough and the
// header need not include their definitions.
class TKyrVexGanttTimelineData;
class TKyrVexGanttTimelineCacheItem;
class TKyrVexGanttTimelineItems;

// Appearance and behaviour properties: type, name, default. Their setters
// only store and re-lay out the item.
#define KYRVEX_TIMELINE_ITEM_PROPERTIES(X)                                                           \
    X(QString, Text, QString())                                                                     \
    X(QString, Title, QString())                                                                    \
    X(TKyrVexGanttTimelineSet, FullDayLayout, pfdlTop | pfdlBottom)                                 \
    X(bool, Enabled, true)                                                                          \
    X(bool, Editable, true)                                                                         \
    X(bool, Selectable, true)                                                                       \
    X(bool, Deletable, true)                                                                        \
    X(bool, FixedResource, false)                                                                   \
    X(bool, ShowTitle, true)                                                                        \
    X(bool, Movable, true)                                                                          \
    X(bool, Sizeable, true)                                                                         \
    X(bool, Overlappable, true)                                                                     \
    X(TKyrVexGanttTimelineColor, Color, KyrVexGanttTimelineRGB(215, 228, 236))                      \
    X(TKyrVexGanttTimelineColor, StrokeColor, KyrVexGanttTimelineRGB(169, 169, 169))                \
    X(TKyrVexGanttTimelineColor, TitleColor, -1)                                                    \
    X(TKyrVexGanttTimelineColor, TitleStrokeColor, KyrVexGanttTimelineRGB(169, 169, 169))           \
    X(TKyrVexGanttTimelineColor, SelectedColor, KyrVexGanttTimelineRGB(27, 173, 248))               \
    X(TKyrVexGanttTimelineColor, SelectedStrokeColor, KyrVexGanttTimelineRGB(169, 169, 169))        \
    X(TKyrVexGanttTimelineColor, SelectedTitleColor, -1)                                            \
    X(TKyrVexGanttTimelineColor, SelectedTitleStrokeColor, KyrVexGanttTimelineRGB(169, 169, 169))   \
    X(TKyrVexGanttTimelineColor, ActiveColor, KyrVexGanttTimelineRGB(27, 173, 248))                 \
    X(TKyrVexGanttTimelineColor, ActiveStrokeColor, KyrVexGanttTimelineRGB(169, 169, 169))          \
    X(TKyrVexGanttTimelineColor, ActiveTitleColor, -1)                                              \
    X(TKyrVexGanttTimelineColor, ActiveTitleStrokeColor, KyrVexGanttTimelineRGB(169, 169, 169))     \
    X(TKyrVexGanttTimelineColor, DisabledColor, KyrVexGanttTimelineRGB(169, 169, 169))              \
    X(TKyrVexGanttTimelineColor, DisabledStrokeColor, KyrVexGanttTimelineRGB(169, 169, 169))        \
    X(TKyrVexGanttTimelineColor, DisabledTitleColor, -1)                                            \
    X(TKyrVexGanttTimelineColor, DisabledTitleStrokeColor, KyrVexGanttTimelineRGB(169, 169, 169))   \
    X(TKyrVexGanttTimelineColor, FontColor, KyrVexGanttTimelineRGB(17, 111, 159))                   \
    X(TKyrVexGanttTimelineColor, TitleFontColor, KyrVexGanttTimelineRGB(17, 111, 159))              \
    X(TKyrVexGanttTimelineColor, SelectedFontColor, KyrVexGanttTimelineRGB(255, 255, 255))          \
    X(TKyrVexGanttTimelineColor, SelectedTitleFontColor, KyrVexGanttTimelineRGB(255, 255, 255))     \
    X(TKyrVexGanttTimelineColor, ActiveFontColor, KyrVexGanttTimelineRGB(255, 255, 255))            \
    X(TKyrVexGanttTimelineColor, ActiveTitleFontColor, KyrVexGanttTimelineRGB(255, 255, 255))       \
    X(TKyrVexGanttTimelineColor, DisabledFontColor, KyrVexGanttTimelineRGB(245, 245, 245))          \
    X(TKyrVexGanttTimelineColor, DisabledTitleFontColor, KyrVexGanttTimelineRGB(245, 245, 245))     \
    X(TKyrVexGanttTimelineSet, FontStyle, 0)                                                        \
    X(TKyrVexGanttTimelineSet, SelectedFontStyle, 0)                                                \
    X(TKyrVexGanttTimelineSet, ActiveFontStyle, 0)                                                  \
    X(TKyrVexGanttTimelineSet, DisabledFontStyle, 0)                                                \
    X(TKyrVexGanttTimelineSet, TitleFontStyle, gfsBold)                                             \
    X(TKyrVexGanttTimelineSet, SelectedTitleFontStyle, gfsBold)                                     \
    X(TKyrVexGanttTimelineSet, ActiveTitleFontStyle, gfsBold)                                       \
    X(TKyrVexGanttTimelineSet, DisabledTitleFontStyle, gfsBold)                                     \
    X(QString, FontName, QString())                                                                 \
    X(QString, SelectedFontName, QString())                                                         \
    X(QString, ActiveFontName, QString())                                                           \
    X(QString, DisabledFontName, QString())                                                         \
    X(QString, TitleFontName, QString())                                                            \
    X(QString, SelectedTitleFontName, QString())                                                    \
    X(QString, ActiveTitleFontName, QString())                                                      \
    X(QString, DisabledTitleFontName, QString())                                                    \
    X(float, FontSize, -1)                                                                          \
    X(float, SelectedFontSize, -1)                                                                  \
    X(float, ActiveFontSize, -1)                                                                    \
    X(float, DisabledFontSize, -1)                                                                  \
    X(float, TitleFontSize, -1)                                                                     \
    X(float, SelectedTitleFontSize, -1)                                                             \
    X(float, ActiveTitleFontSize, -1)                                                               \
    X(float, DisabledTitleFontSize, -1)                                                             \
    X(bool, UseDefaultAppearance, false)                                                            \
    X(TKyrVexGanttTimelineColor, LinkColor, KyrVexGanttTimelineRGB(169, 169, 169))                  \
    X(TKyrVexGanttTimelineColor, SelectedLinkColor, KyrVexGanttTimelineRGB(27, 173, 248))           \
    X(TKyrVexGanttTimelineItemLinkArrow, LinkArrow, ilaNone)                                        \
    X(TKyrVexGanttTimelineTextAlign, TitleHorizontalTextAlign, gtaLeading)                          \
    X(TKyrVexGanttTimelineTextAlign, TitleVerticalTextAlign, gtaLeading)                            \
    X(TKyrVexGanttTimelineTextAlign, TextHorizontalTextAlign, gtaLeading)                           \
    X(TKyrVexGanttTimelineTextAlign, TextVerticalTextAlign, gtaLeading)                             \
    X(QString, Hint, QString())                                                                     \
    X(TKyrVexGanttTimelineMargins, Margins, TKyrVexGanttTimelineMargins())                          \
    X(TKyrVexGanttTimelineSet, MarkType, 0)                                                         \
    X(TKyrVexGanttTimelineColor, MarkColor, KyrVexGanttTimelineRGB(255, 0, 0))                      \
    X(TKyrVexGanttTimelineColor, MarkColorLeft, -1)                                                 \
    X(TKyrVexGanttTimelineColor, MarkColorTop, -1)                                                  \
    X(TKyrVexGanttTimelineColor, MarkColorRight, -1)                                                \
    X(TKyrVexGanttTimelineColor, MarkColorBottom, -1)                                               \
    X(float, MarkSizeLeft, 4)                                                                       \
    X(float, MarkSizeTop, 4)                                                                        \
    X(float, MarkSizeRight, 4)                                                                      \
    X(float, MarkSizeBottom, 4)                                                                     \
    X(int, MarkRounding, 0)                                                                         \
    X(int, Rounding, 0)                                                                             \
    X(TKyrVexGanttTimelineSet, MarkCorners, gcTopLeft | gcTopRight | gcBottomLeft | gcBottomRight)  \
    X(TKyrVexGanttTimelineSet, RoundingCorners, gcTopLeft | gcTopRight | gcBottomLeft | gcBottomRight)

class TKyrVexGanttTimelineItem
{
public:
    // An item outside any collection (the view's default item) or inside one.
    explicit TKyrVexGanttTimelineItem(TKyrVexGanttTimelineData* AView = nullptr,
                                      TKyrVexGanttTimelineItems* ACollection = nullptr);
    ~TKyrVexGanttTimelineItem();
    // Copy construction and assignment are deleted, so an item is never duplicated by value, and
    // another item's LinkedItem can refer to it by address; Assign, taking a source item by
    // reference, is the shown way to bring one item's values into another.
    TKyrVexGanttTimelineItem(const TKyrVexGanttTimelineItem&) = delete;
    TKyrVexGanttTimelineItem& operator=(const TKyrVexGanttTimelineItem&) = delete;

    TKyrVexGanttTimelineData* GanttTimeline() const { return FGanttTimeline; }
    TKyrVexGanttTimelineItems* Collection() const { return FCollection; }
    // FIndex starts at -1 and is private with no setter here, so only the item's own code or one
    // of its friends can give it another value.
    int Index() const { return FIndex; }

    void BeginUpdate();
    void EndUpdate(bool ADirty = true, bool AUpdate = true);
    // Every generated property setter calls this with both flags true, so even a pure colour
    // change asks for a conflicts update as well as a dirty mark.
    void UpdateItem(bool ANeedsConflictsUpdate, bool ADirty);
    void DirtyItem();
    void Assign(const TKyrVexGanttTimelineItem& ASource);

    TDateTime StartTime() const { return FStartTime; }
    void SetStartTime(TDateTime AValue);
    TDateTime EndTime() const { return FEndTime; }
    void SetEndTime(TDateTime AValue);
    int Resource() const { return FResource; }
    void SetResource(int AValue);
    bool FullDay() const { return FFullDay; }
    void SetFullDay(bool AValue);
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue);
    qintptr Tag() const { return FTag; }
    // Unlike the other setters, this stores the tag directly without UpdateItem, so changing it
    // never marks the item dirty or re-lays it out.
    void SetTag(qintptr AValue) { FTag = AValue; }

// For each row X(Type, Name, Default) this emits Name(), returning a const reference into
// FProperties, and SetName(const Type&), which forwards to StoreProperty. The row X(bool, Enabled,
// true) thus gives Enabled() and SetEnabled(const bool&). The Default column is ignored here and
// is used only by the field expansion in TProperties.
#define KYRVEX_DECLARE_ITEM_PROPERTY(Type, Name, Default)                                           \
    const Type& Name() const { return FProperties.Name; }                                          \
    void Set##Name(const Type& AValue) { StoreProperty(FProperties.Name, AValue); }
    // The #undef right after keeps the helper macro from leaking into files that include this
    // header, while the property list macro itself stays defined for both expansions.
    KYRVEX_TIMELINE_ITEM_PROPERTIES(KYRVEX_DECLARE_ITEM_PROPERTY)
#undef KYRVEX_DECLARE_ITEM_PROPERTY

    // Rectangles of the item's drawn pieces; empty when it has none.
    QRectF GetRect(int AIndex) const;
    QRectF GetFirstRect() const;
    QRectF GetLastRect() const;
    // Reports the size of FCacheList, so an item with no cache entries reports 0.
    int RectCount() const { return static_cast<int>(FCacheList.size()); }

    int ConflictsForPosition(int APosition) const;
    int ConflictsPosForPosition(int APosition) const;

    // Public data the view carries for its owner and does not interpret.
    QString DataString;
    QObject* DataObject = nullptr;
    qintptr DataInteger = 0;
    bool DataBoolean = false;
    void* DataPointer = nullptr;
    QString DBKey;
    bool Background = false;
    QString Recurrency;
    bool Recurrent = false;

    TKyrVexGanttTimelineItem* LinkedItem() const { return FLinkedItem; }
    void SetLinkedItem(TKyrVexGanttTimelineItem* AItem);
    // A public field with no setter, so assigning it triggers no update; it starts as iltNone.
    TKyrVexGanttTimelineItemLinkType LinkType = iltNone;
    // Read-only from outside: FIncomingLinks is private, so only the item's own code or its
    // friends can change it.
    int IncomingLinkCount() const { return FIncomingLinks; }

    // Layout bookkeeping, maintained by the view.
    std::vector<TKyrVexGanttTimelineCacheItem*> FCacheList;
    std::vector<int> FPositionsList;
    std::vector<int> FOldPositionsList;
    std::vector<int> FDirtyList;
    std::vector<int> FCleanupList;
    std::vector<int> FConflictsList;
    std::vector<int> FConflictsPosList;
    bool FCanUpdate = true;

private:
    // Every instantiation of the collection template is a friend, as are the item collection and
    // the view data, so each can reach FIndex, FCollection, FProperties and the update flags
    // without going through setters.
    template <typename>
    friend class TKyrVexGanttTimelineCollection;
    friend class TKyrVexGanttTimelineItems;
    friend class TKyrVexGanttTimelineData;

    template <typename T>
    void StoreProperty(T& AField, const T& AValue)
    {
        // An equal value returns early, so re-setting a property to its current value triggers no
        // re-layout. T must therefore support operator==, which every type used in the property
        // list has to provide.
        if (AField == AValue)
            return;
        AField = AValue;
        // The assignment happens before UpdateItem, so the update already sees the new value.
        UpdateItem(true, true);
    }
    // Common path of the start, end and resource setters: store, propagate, re-lay out.
    void ChangeSpan(TDateTime AStart, TDateTime AEnd, int AResource);
    int PositionIndex(int APosition) const;

    // Holds one field per list row, each initialised in-class with that row's Default. For
    // example, FullDayLayout starts as pfdlTop | pfdlBottom, FontSize as -1 and TitleFontStyle as
    // gfsBold. A newly constructed item thus carries the whole default appearance with no
    // constructor code for it.
    struct TProperties
    {
#define KYRVEX_DECLARE_ITEM_FIELD(Type, Name, Default) Type Name = Default;
        KYRVEX_TIMELINE_ITEM_PROPERTIES(KYRVEX_DECLARE_ITEM_FIELD)
#undef KYRVEX_DECLARE_ITEM_FIELD
    };

    // These two have no in-class initialiser; the constructor takes both as arguments, each
    // defaulting to nullptr.
    TKyrVexGanttTimelineData* FGanttTimeline;
    TKyrVexGanttTimelineItems* FCollection;
    int FIndex = -1;
    TProperties FProperties;
    TDateTime FStartTime;
    TDateTime FEndTime;
    int FResource = 0;
    bool FFullDay = false;
    bool FVisible = true;
    qintptr FTag = 0;
    TKyrVexGanttTimelineItem* FLinkedItem = nullptr;
    int FIncomingLinks = 0;
    int FUpdateCount = 0;
    bool FBlockUpdate = false;
    bool FUpdatingLinkedItem = false;
};
