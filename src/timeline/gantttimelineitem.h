/*
 * Declares the timeline item, whose appearance properties come from two X-macro lists. One
 * expansion per list produces the fields, getters and setters, and Assign uses the own list as
 * well, so a new property needs only one new X line. Every generated setter skips an equal value
 * and otherwise stores it and calls UpdateItem. Start, end and resource setters share ChangeSpan,
 * which also moves linked items. The public vectors hold layout state that the view writes, and
 * the friend classes reach private fields such as FIndex directly.
 */
#pragma once
// One item of the timeline: a bar with a start and an end on a resource, its
// appearance, and the bookkeeping that ties it to the positions it covers.

#include "timeline/gantttimelinetypes.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSharedData>
#include <QString>

#include <vector>

class TKyrVexGanttTimelineData;
class TKyrVexGanttTimelineCacheItem;
class TKyrVexGanttTimelineItems;

// Appearance and behaviour properties: type, name, default. Their setters
// only store and re-lay out the item. The first list is what tends to differ from item to
// item, kept in the item itself so that setting it copies nothing; the second what items
// tend to share, kept in one block until an item changes it.
#define KYRVEX_TIMELINE_ITEM_OWN_PROPERTIES(X)                                                       \
    X(QString, Text, QString())                                                                     \
    X(bool, FixedResource, false)                                                                   \
    X(bool, Movable, true)                                                                          \
    X(bool, Sizeable, true)
// Every entry becomes a TProperties field with its default, a getter that reads the shared block,
// and a setter that goes through StoreProperty. Assign copies the whole block at once, so a new
// entry needs no further code for copying.
#define KYRVEX_TIMELINE_ITEM_PROPERTIES(X)                                                           \
    X(QString, Title, QString())                                                                    \
    X(TKyrVexGanttTimelineSet, FullDayLayout, pfdlTop | pfdlBottom)                                 \
    X(bool, Enabled, true)                                                                          \
    X(bool, Editable, true)                                                                         \
    X(bool, Selectable, true)                                                                       \
    X(bool, Deletable, true)                                                                        \
    X(bool, ShowTitle, true)                                                                        \
    X(bool, Overlappable, true)                                                                     \
    X(TColor, Color, KyrVexRGB(215, 228, 236))                      \
    X(TColor, StrokeColor, KyrVexRGB(169, 169, 169))                \
    X(TColor, TitleColor, -1)                                                    \
    X(TColor, TitleStrokeColor, KyrVexRGB(169, 169, 169))           \
    X(TColor, SelectedColor, KyrVexRGB(27, 173, 248))               \
    X(TColor, SelectedStrokeColor, KyrVexRGB(169, 169, 169))        \
    X(TColor, SelectedTitleColor, -1)                                            \
    X(TColor, SelectedTitleStrokeColor, KyrVexRGB(169, 169, 169))   \
    X(TColor, ActiveColor, KyrVexRGB(27, 173, 248))                 \
    X(TColor, ActiveStrokeColor, KyrVexRGB(169, 169, 169))          \
    X(TColor, ActiveTitleColor, -1)                                              \
    X(TColor, ActiveTitleStrokeColor, KyrVexRGB(169, 169, 169))     \
    X(TColor, DisabledColor, KyrVexRGB(169, 169, 169))              \
    X(TColor, DisabledStrokeColor, KyrVexRGB(169, 169, 169))        \
    X(TColor, DisabledTitleColor, -1)                                            \
    X(TColor, DisabledTitleStrokeColor, KyrVexRGB(169, 169, 169))   \
    X(TColor, FontColor, KyrVexRGB(17, 111, 159))                   \
    X(TColor, TitleFontColor, KyrVexRGB(17, 111, 159))              \
    X(TColor, SelectedFontColor, KyrVexRGB(255, 255, 255))          \
    X(TColor, SelectedTitleFontColor, KyrVexRGB(255, 255, 255))     \
    X(TColor, ActiveFontColor, KyrVexRGB(255, 255, 255))            \
    X(TColor, ActiveTitleFontColor, KyrVexRGB(255, 255, 255))       \
    X(TColor, DisabledFontColor, KyrVexRGB(245, 245, 245))          \
    X(TColor, DisabledTitleFontColor, KyrVexRGB(245, 245, 245))     \
    X(TKyrVexFontStyles, FontStyle, TKyrVexFontStyles())                                                        \
    X(TKyrVexFontStyles, SelectedFontStyle, TKyrVexFontStyles())                                                \
    X(TKyrVexFontStyles, ActiveFontStyle, TKyrVexFontStyles())                                                  \
    X(TKyrVexFontStyles, DisabledFontStyle, TKyrVexFontStyles())                                                \
    X(TKyrVexFontStyles, TitleFontStyle, fsBold)                                             \
    X(TKyrVexFontStyles, SelectedTitleFontStyle, fsBold)                                     \
    X(TKyrVexFontStyles, ActiveTitleFontStyle, fsBold)                                       \
    X(TKyrVexFontStyles, DisabledTitleFontStyle, fsBold)                                     \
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
    X(TColor, LinkColor, KyrVexRGB(169, 169, 169))                  \
    X(TColor, SelectedLinkColor, KyrVexRGB(27, 173, 248))           \
    X(TKyrVexGanttTimelineItemLinkArrow, LinkArrow, ilaNone)                                        \
    X(TKyrVexGraphicsTextAlign, TitleHorizontalTextAlign, gtaLeading)                          \
    X(TKyrVexGraphicsTextAlign, TitleVerticalTextAlign, gtaLeading)                            \
    X(TKyrVexGraphicsTextAlign, TextHorizontalTextAlign, gtaLeading)                           \
    X(TKyrVexGraphicsTextAlign, TextVerticalTextAlign, gtaLeading)                             \
    X(QString, Hint, QString())                                                                     \
    X(TKyrVexGanttTimelineMargins, Margins, TKyrVexGanttTimelineMargins())                          \
    X(TKyrVexGanttTimelineSet, MarkType, 0)                                                         \
    X(TColor, MarkColor, KyrVexRGB(255, 0, 0))                      \
    X(TColor, MarkColorLeft, -1)                                                 \
    X(TColor, MarkColorTop, -1)                                                  \
    X(TColor, MarkColorRight, -1)                                                \
    X(TColor, MarkColorBottom, -1)                                               \
    X(float, MarkSizeLeft, 4)                                                                       \
    X(float, MarkSizeTop, 4)                                                                        \
    X(float, MarkSizeRight, 4)                                                                      \
    X(float, MarkSizeBottom, 4)                                                                     \
    X(int, MarkRounding, 0)                                                                         \
    X(int, Rounding, 0)                                                                             \
    X(TKyrVexGraphicsCorners, MarkCorners, gcAllCorners)  \
    X(TKyrVexGraphicsCorners, RoundingCorners, gcAllCorners)

// Copying is disabled; values move between items only through Assign, and identity comes from the
// pointer and Index.
class TKyrVexGanttTimelineItem
{
public:
    // An item outside any collection (the view's default item) or inside one.
    // Its times start at 06:30 and 09:00; the view dates them to its today.
    explicit TKyrVexGanttTimelineItem(TKyrVexGanttTimelineData* AView = nullptr,
                                      TKyrVexGanttTimelineItems* ACollection = nullptr);
    ~TKyrVexGanttTimelineItem();
    // Deleted so that two items never silently share link counts or layout lists.
    TKyrVexGanttTimelineItem(const TKyrVexGanttTimelineItem&) = delete;
    TKyrVexGanttTimelineItem& operator=(const TKyrVexGanttTimelineItem&) = delete;

    TKyrVexGanttTimelineData* GanttTimeline() const { return FGanttTimeline; }
    TKyrVexGanttTimelineItems* Collection() const { return FCollection; }
    // Starts at -1. Position buckets keep their items sorted by this value.
    int Index() const { return FIndex; }

    // Calls nest; each one must be matched by an EndUpdate, and only the outermost EndUpdate
    // reports to the view.
    void BeginUpdate();
    void EndUpdate(bool ADirty = true, bool AUpdate = true);
    // ANeedsConflictsUpdate asks the view to re-flag the conflicts at the item's positions; ADirty
    // asks it to recompute which positions the item covers.
    void UpdateItem(bool ANeedsConflictsUpdate, bool ADirty);
    void DirtyItem();
    // Copies times, resource, flags, tag and appearance in one batch, with a single re-layout at
    // the end.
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
    // Unlike the other setters, this one stores the value without any re-layout.
    void SetTag(qintptr AValue) { FTag = AValue; }

// The getter uses the const arrow of QSharedDataPointer, so reading never detaches the shared
// block; only a changing setter does.
#define KYRVEX_DECLARE_ITEM_PROPERTY(Type, Name, Default)                                           \
    const Type& Name() const { return FProperties->Name; }                                         \
    void Set##Name(const Type& AValue) { StoreProperty(&TProperties::Name, AValue); }
    // Expands the shared list into public getters and setters.
    KYRVEX_TIMELINE_ITEM_PROPERTIES(KYRVEX_DECLARE_ITEM_PROPERTY)
#undef KYRVEX_DECLARE_ITEM_PROPERTY
#define KYRVEX_DECLARE_OWN_ITEM_PROPERTY(Type, Name, Default)                                       \
    const Type& Name() const { return F##Name; }                                                   \
    void Set##Name(const Type& AValue) { StoreOwnProperty(F##Name, AValue); }
    KYRVEX_TIMELINE_ITEM_OWN_PROPERTIES(KYRVEX_DECLARE_OWN_ITEM_PROPERTY)
#undef KYRVEX_DECLARE_OWN_ITEM_PROPERTY

    // Rectangles of the item's drawn pieces; empty when it has none.
    QRectF GetRect(int AIndex) const;
    QRectF GetFirstRect() const;
    QRectF GetLastRect() const;
    // Counts the drawn pieces the view has cached; it is zero before the first layout or when the
    // item is hidden from every position.
    int RectCount() const { return static_cast<int>(FCacheList.size()); }
    // The piece on the first (or last) position the item covers; null without pieces.
    const TKyrVexGanttTimelineCacheItem* EndPiece(bool ALast) const;

    // Both read per-position values stored in parallel with FPositionsList; a missing entry yields
    // 1 and 0 respectively.
    int ConflictsForPosition(int APosition) const;
    int ConflictsPosForPosition(int APosition) const;

    // Public data the view carries for its owner and does not interpret.
    QString DataString;
    // A non-owning pointer; the item never deletes it.
    QObject* DataObject = nullptr;
    qintptr DataInteger = 0;
    bool DataBoolean = false;
    void* DataPointer = nullptr;
    QString DBKey;
    // Unlike the Data* fields and DBKey, Background, Recurrency and Recurrent are copied by
    // Assign.
    bool Background = false;
    QString Recurrency;
    bool Recurrent = false;

    TKyrVexGanttTimelineItem* LinkedItem() const { return FLinkedItem; }
    void SetLinkedItem(TKyrVexGanttTimelineItem* AItem);
    // Separate from SetLinkedItem: setting one does not change the other, and Assign copies
    // neither.
    TKyrVexGanttTimelineItemLinkType LinkType = iltNone;
    // Maintained only by SetLinkedItem on the item that links here.
    int IncomingLinkCount() const { return FIncomingLinks; }

    // Layout bookkeeping, maintained by the view.
    std::vector<TKyrVexGanttTimelineCacheItem*> FCacheList;
    // Positions the item covers, in ascending order, as written by the view's last recompute.
    std::vector<int> FPositionsList;
    // The list from the recompute before, kept so that the positions left behind can be flagged
    // and removed from their buckets.
    std::vector<int> FOldPositionsList;
    // Scratch list of the positions covered at the latest recompute, copied into FPositionsList
    // afterwards.
    std::vector<int> FDirtyList;
    // Positions whose cached pieces are no longer covered.
    std::vector<int> FCleanupList;
    // Both are indexed like FPositionsList, not by position number.
    std::vector<int> FConflictsList;
    std::vector<int> FConflictsPosList;
    // A drag's proposal for a linked item, and whether that item agreed.
    TDateTime FNewStartTime = 0;
    TDateTime FNewEndTime = 0;
    // -1 means no position has been proposed.
    int FNewPosition = -1;
    bool FCanUpdate = true;
    bool FPositionsDirty = false; // marked inside a view update, recomputed at its end
    bool FLayoutQueued = false;   // waits in the view's layout queue

private:
    // These classes manage index, collection and bookkeeping through private access.
    template <typename>
    friend class TKyrVexGanttTimelineCollection;
    friend class TKyrVexGanttTimelineItems;
    friend class TKyrVexGanttTimelineData;

    struct TProperties;
    // The comparison goes through constData, so writing an equal value never detaches the shared
    // block.
    template <typename T>
    void StoreProperty(T TProperties::*AField, const T& AValue)
    {
        if (FProperties.constData()->*AField == AValue)
            return;
        FProperties.data()->*AField = AValue; // the item gets its own copy on its first change
        UpdateItem(true, true);
    }
    // Same rule for properties held in the item itself: an equal value writes nothing and reports
    // nothing.
    template <typename T>
    void StoreOwnProperty(T& AField, const T& AValue)
    {
        if (AField == AValue)
            return;
        AField = AValue;
        UpdateItem(true, true);
    }
    // Common path of the start, end and resource setters: store, propagate, re-lay out.
    void ChangeSpan(TDateTime AStart, TDateTime AEnd, int AResource);
    // Used by the per-position conflict getters.
    int PositionIndex(int APosition) const;

    // Shared between items until one changes: most items keep the default item's look.
    struct TProperties : QSharedData
    {
// Field initializers come from the list's defaults, so the block built by a default TProperties
// constructor is the default appearance.
#define KYRVEX_DECLARE_ITEM_FIELD(Type, Name, Default) Type Name = Default;
        KYRVEX_TIMELINE_ITEM_PROPERTIES(KYRVEX_DECLARE_ITEM_FIELD)
#undef KYRVEX_DECLARE_ITEM_FIELD
    };

    // Null for an item made without a view; UpdateItem and DirtyItem then do nothing.
    TKyrVexGanttTimelineData* FGanttTimeline;
    // Null for the view's default item; without it no positions are dirtied and no conflicts are
    // marked.
    TKyrVexGanttTimelineItems* FCollection;
    int FIndex = -1;
    static QSharedDataPointer<TProperties> DefaultProperties();

    // Starts as a reference to DefaultProperties and detaches on the item's first changed
    // property.
    QSharedDataPointer<TProperties> FProperties;
#define KYRVEX_DECLARE_OWN_ITEM_FIELD(Type, Name, Default) Type F##Name = Default;
    KYRVEX_TIMELINE_ITEM_OWN_PROPERTIES(KYRVEX_DECLARE_OWN_ITEM_FIELD)
#undef KYRVEX_DECLARE_OWN_ITEM_FIELD
    TDateTime FStartTime;
    TDateTime FEndTime;
    // In the simple modes this number is also the item's position.
    int FResource = 0;
    bool FFullDay = false;
    bool FVisible = true;
    qintptr FTag = 0;
    TKyrVexGanttTimelineItem* FLinkedItem = nullptr;
    int FIncomingLinks = 0;
    // Nesting depth of BeginUpdate; a layout runs only at zero.
    int FUpdateCount = 0;
    // When set, UpdateItem returns before any marking or layout.
    bool FBlockUpdate = false;
    // Set around the view's linked-item propagation; ChangeSpan ignores calls made while it is
    // set.
    bool FUpdatingLinkedItem = false;
};
