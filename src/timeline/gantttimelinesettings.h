#pragma once
// The persistent setting groups of the timeline's time axis: the time line,
// the mode settings, the positions and the geometry part of the appearances.
// Each setter stores its value and tells the view how much to rebuild.

#include "graphics/graphicsfill.h"
#include "graphics/graphicsfont.h"
#include "timeline/gantttimelinetypes.h"

#include <initializer_list>

#include <QString>

class TKyrVexCustomGanttTimeline;

// How much of the view a setting change invalidates.
enum class TKyrVexGanttTimelineChange {
    Range,    // period or slots: conflicts, initialisation and items
    Items,    // rebuild with every item re-laid out
    Layout,   // rebuild without touching items
    Repaint,  // appearance only
    ViewStart // scroll to the view start
};

class TKyrVexGanttTimelineSettings
{
public:
    explicit TKyrVexGanttTimelineSettings(TKyrVexCustomGanttTimeline* AOwner)
        : FOwner(AOwner)
    {
    }
    TKyrVexGanttTimelineSettings(const TKyrVexGanttTimelineSettings&) = delete;
    TKyrVexGanttTimelineSettings& operator=(const TKyrVexGanttTimelineSettings&) = delete;

protected:
    template <typename T>
    bool Store(T& AField, const T& AValue, TKyrVexGanttTimelineChange AChange)
    {
        if (AField == AValue)
            return false;
        AField = AValue;
        Notify(AChange);
        return true;
    }
    void Notify(TKyrVexGanttTimelineChange AChange);

    TKyrVexCustomGanttTimeline* FOwner;
};

class TKyrVexGanttTimelineTimeLine : public TKyrVexGanttTimelineSettings
{
public:
    using TKyrVexGanttTimelineSettings::TKyrVexGanttTimelineSettings;

    int DisplayUnit() const { return FDisplayUnit; }
    void SetDisplayUnit(int AValue) { Store(FDisplayUnit, AValue, TKyrVexGanttTimelineChange::Range); }
    TKyrVexGanttTimelineDisplayUnitType DisplayUnitType() const { return FDisplayUnitType; }
    void SetDisplayUnitType(TKyrVexGanttTimelineDisplayUnitType AValue)
    {
        Store(FDisplayUnitType, AValue, TKyrVexGanttTimelineChange::Range);
    }
    double DisplayUnitSize() const { return FDisplayUnitSize; }
    void SetDisplayUnitSize(double AValue) { Store(FDisplayUnitSize, AValue, TKyrVexGanttTimelineChange::Items); }
    int DisplayStart() const { return FDisplayStart; }
    void SetDisplayStart(int AValue) { Store(FDisplayStart, AValue, TKyrVexGanttTimelineChange::Range); }
    int DisplayEnd() const { return FDisplayEnd; }
    void SetDisplayEnd(int AValue) { Store(FDisplayEnd, AValue, TKyrVexGanttTimelineChange::Range); }
    int ActiveStart() const { return FActiveStart; }
    void SetActiveStart(int AValue) { Store(FActiveStart, AValue, TKyrVexGanttTimelineChange::Layout); }
    int ActiveEnd() const { return FActiveEnd; }
    void SetActiveEnd(int AValue) { Store(FActiveEnd, AValue, TKyrVexGanttTimelineChange::Layout); }
    int DisplayOffset() const { return FDisplayOffset; }
    void SetDisplayOffset(int AValue) { Store(FDisplayOffset, AValue, TKyrVexGanttTimelineChange::Range); }
    TKyrVexGanttTimelineDisplayUnitType DisplayOffsetType() const { return FDisplayOffsetType; }
    void SetDisplayOffsetType(TKyrVexGanttTimelineDisplayUnitType AValue)
    {
        Store(FDisplayOffsetType, AValue, TKyrVexGanttTimelineChange::Range);
    }
    const QString& DisplayUnitFormat() const { return FDisplayUnitFormat; }
    void SetDisplayUnitFormat(const QString& AValue)
    {
        Store(FDisplayUnitFormat, AValue, TKyrVexGanttTimelineChange::Layout);
    }
    const QString& DisplaySubUnitFormat() const { return FDisplaySubUnitFormat; }
    void SetDisplaySubUnitFormat(const QString& AValue)
    {
        Store(FDisplaySubUnitFormat, AValue, TKyrVexGanttTimelineChange::Layout);
    }
    TDateTime ViewStart() const { return FViewStart; }
    void SetViewStart(TDateTime AValue) { Store(FViewStart, AValue, TKyrVexGanttTimelineChange::ViewStart); }
    TKyrVexGanttTimelineCurrentTimeMode CurrentTimeMode() const { return FCurrentTimeMode; }
    void SetCurrentTimeMode(TKyrVexGanttTimelineCurrentTimeMode AValue)
    {
        Store(FCurrentTimeMode, AValue, TKyrVexGanttTimelineChange::Repaint);
    }
    TKyrVexGanttTimelineCurrentTimePosition CurrentTimePosition() const { return FCurrentTimePosition; }
    void SetCurrentTimePosition(TKyrVexGanttTimelineCurrentTimePosition AValue)
    {
        Store(FCurrentTimePosition, AValue, TKyrVexGanttTimelineChange::Repaint);
    }

private:
    friend class TKyrVexCustomGanttTimeline; // the mode resets the unit without a rebuild per field

    int FDisplayUnit = 30;
    TKyrVexGanttTimelineDisplayUnitType FDisplayUnitType = pduMinute;
    double FDisplayUnitSize = 25;
    int FDisplayStart = 0;
    int FDisplayEnd = 47;
    int FActiveStart = 16;
    int FActiveEnd = 40;
    int FDisplayOffset = 0;
    TKyrVexGanttTimelineDisplayUnitType FDisplayOffsetType = pduMinute;
    QString FDisplayUnitFormat;
    QString FDisplaySubUnitFormat;
    TDateTime FViewStart = 0;
    TKyrVexGanttTimelineCurrentTimeMode FCurrentTimeMode = pctmLine;
    TKyrVexGanttTimelineCurrentTimePosition FCurrentTimePosition = pctpUnderItems;
};

class TKyrVexGanttTimelineModeSettings : public TKyrVexGanttTimelineSettings
{
public:
    using TKyrVexGanttTimelineSettings::TKyrVexGanttTimelineSettings;

    TDateTime StartTime() const { return FStartTime; }
    void SetStartTime(TDateTime AValue);
    TDateTime EndTime() const { return FEndTime; }
    void SetEndTime(TDateTime AValue) { Store(FEndTime, AValue, TKyrVexGanttTimelineChange::Range); }
    TKyrVexGanttTimelineDays InActiveDays() const { return FInActiveDays; }
    void SetInActiveDays(TKyrVexGanttTimelineDays AValue)
    {
        Store(FInActiveDays, AValue, TKyrVexGanttTimelineChange::Items);
    }
    bool OverlappableItems() const { return FOverlappableItems; }
    void SetOverlappableItems(bool AValue) { Store(FOverlappableItems, AValue, TKyrVexGanttTimelineChange::Items); }

private:
    friend class TKyrVexCustomGanttTimeline; // sets the creation-time defaults

    TDateTime FStartTime = 0;
    TDateTime FEndTime = 20;
    TKyrVexGanttTimelineDays FInActiveDays = padSaturday | padSunday;
    bool FOverlappableItems = true;
};

class TKyrVexGanttTimelinePositions : public TKyrVexGanttTimelineSettings
{
public:
    using TKyrVexGanttTimelineSettings::TKyrVexGanttTimelineSettings;

    int Count() const { return FCount; }
    void SetCount(int AValue) { Store(FCount, AValue, TKyrVexGanttTimelineChange::Range); }
    const QString& Format() const { return FFormat; }
    void SetFormat(const QString& AValue) { Store(FFormat, AValue, TKyrVexGanttTimelineChange::Items); }
    int ViewStart() const { return FViewStart; }
    void SetViewStart(int AValue) { Store(FViewStart, AValue, TKyrVexGanttTimelineChange::ViewStart); }

private:
    int FCount = 3;
    QString FFormat;
    int FViewStart = 0;
};

// A stored value with a getter and a setter that reports the given change.
#define KYRVEX_TIMELINE_APPEARANCE_VALUE(Type, Name, Default, Change)                               \
public:                                                                                            \
    const Type& Name() const { return F##Name; }                                                   \
    void Set##Name(const Type& AValue) { Store(F##Name, AValue, TKyrVexGanttTimelineChange::Change); } \
                                                                                                   \
private:                                                                                           \
    Type F##Name = Default;

class TKyrVexGanttTimelineAppearance : public TKyrVexGanttTimelineSettings
{
public:
    using TKyrVexGanttTimelineSettings::TKyrVexGanttTimelineSettings;

protected:
    // Every change of these drawing objects repaints the view.
    void Watch(std::initializer_list<TKyrVexGraphicsObject*> AObjects)
    {
        for (TKyrVexGraphicsObject* object : AObjects)
            object->OnChanged = [this](QObject*) { Notify(TKyrVexGanttTimelineChange::Repaint); };
    }
};

// The look of one header strip side (time line left/right, positions or groups top/bottom).
class TKyrVexGanttTimelineStripLook : public TKyrVexGanttTimelineAppearance
{
public:
    TKyrVexGanttTimelineStripLook(TKyrVexCustomGanttTimeline* AOwner, TKyrVexGraphicsTextAlign AAlign,
                                  TKyrVexGanttTimelineVerticalTextMode ATextMode, int AFontSize);
    TKyrVexGraphicsFill Fill{gfkNone, gcWhite};
    TKyrVexGraphicsStroke Stroke{gskSolid, KyrVexRGB(169, 169, 169)};
    TKyrVexGraphicsStroke SubStroke{gskSolid, KyrVexRGB(211, 211, 211)};
    TKyrVexGraphicsFont Font;

    KYRVEX_TIMELINE_APPEARANCE_VALUE(TKyrVexGraphicsTextAlign, HorizontalTextAlign, gtaLeading, Repaint)
    KYRVEX_TIMELINE_APPEARANCE_VALUE(TKyrVexGraphicsTextAlign, VerticalTextAlign, gtaLeading, Repaint)
    KYRVEX_TIMELINE_APPEARANCE_VALUE(TKyrVexGraphicsTextAlign, SubHorizontalTextAlign, gtaTrailing, Repaint)
    KYRVEX_TIMELINE_APPEARANCE_VALUE(TKyrVexGraphicsTextAlign, SubVerticalTextAlign, gtaTrailing, Repaint)
    KYRVEX_TIMELINE_APPEARANCE_VALUE(int, SubUnitFontSize, 12, Repaint)
    KYRVEX_TIMELINE_APPEARANCE_VALUE(TKyrVexGanttTimelineVerticalTextMode, VerticalTextMode, pvtmNone, Repaint)
    KYRVEX_TIMELINE_APPEARANCE_VALUE(TKyrVexGanttTimelineVerticalTextMode, SubVerticalTextMode, pvtmNone, Repaint)
};

// The fill and stroke of a navigation button in one state.
struct TKyrVexGanttTimelineNavigationButtonLook
{
    TKyrVexGanttTimelineNavigationButtonLook(TColor AFillColor);
    TKyrVexGraphicsFill Fill;
    TKyrVexGraphicsStroke Stroke{gskSolid, KyrVexRGB(169, 169, 169)};
};

// A pair of header strips beside the content, above (Top) and below (Bottom) in the
// horizontal layout: which are shown, their depths and their looks. Positions, groups and
// full days each have one pair.
class TKyrVexGanttTimelineStripsAppearance : public TKyrVexGanttTimelineAppearance
{
public:
    // Set of the owner's top and bottom flags (pplTop, pglTop, pfdlTop and their bottoms).
    TKyrVexGanttTimelineSet Layouts() const { return FLayouts; }
    void SetLayouts(TKyrVexGanttTimelineSet AValue) { Store(FLayouts, AValue, TKyrVexGanttTimelineChange::Items); }
    double TopSize() const { return FTopSize; }
    void SetTopSize(double AValue) { Store(FTopSize, AValue, TKyrVexGanttTimelineChange::Items); }
    double BottomSize() const { return FBottomSize; }
    void SetBottomSize(double AValue) { Store(FBottomSize, AValue, TKyrVexGanttTimelineChange::Items); }

    TKyrVexGanttTimelineStripLook Top{FOwner, gtaCenter, pvtmAuto, 0};
    TKyrVexGanttTimelineStripLook Bottom{FOwner, gtaCenter, pvtmAuto, 0};
    KYRVEX_TIMELINE_APPEARANCE_VALUE(bool, FillEmptySpaces, true, Repaint)

protected:
    // Only the top strip is shown at first; both are ASize deep.
    TKyrVexGanttTimelineStripsAppearance(TKyrVexCustomGanttTimeline* AOwner, TKyrVexGanttTimelineSet ATopLayout,
                                         double ASize)
        : TKyrVexGanttTimelineAppearance(AOwner)
        , FLayouts(ATopLayout)
        , FTopSize(ASize)
        , FBottomSize(ASize)
    {
    }

private:
    TKyrVexGanttTimelineSet FLayouts;
    double FTopSize;
    double FBottomSize;
};

// Geometry of the positions: the breadth of one position and whether they share the content,
// the position header strips and their navigation buttons.
class TKyrVexGanttTimelinePositionsAppearance : public TKyrVexGanttTimelineStripsAppearance
{
public:
    explicit TKyrVexGanttTimelinePositionsAppearance(TKyrVexCustomGanttTimeline* AOwner);

    double Size() const { return FSize; }
    void SetSize(double AValue) { Store(FSize, AValue, TKyrVexGanttTimelineChange::Items); }
    bool Stretch() const { return FStretch; }
    void SetStretch(bool AValue) { Store(FStretch, AValue, TKyrVexGanttTimelineChange::Items); }

    // Navigation buttons: one look per state, shared by both strips.
    TKyrVexGanttTimelineNavigationButtonLook& NavigationButton(TKyrVexGanttTimelinePositionsNavigationButtonState AState)
    {
        return FNavigationButtons[AState];
    }
    const TKyrVexGanttTimelineNavigationButtonLook&
    NavigationButton(TKyrVexGanttTimelinePositionsNavigationButtonState AState) const
    {
        return FNavigationButtons[AState];
    }
    // Button sizes per strip: width along the strip (at most half of it), height across it (at most its size).
    KYRVEX_TIMELINE_APPEARANCE_VALUE(double, TopNavigationButtonWidth, 20, Repaint)
    KYRVEX_TIMELINE_APPEARANCE_VALUE(double, TopNavigationButtonHeight, 30, Repaint)
    KYRVEX_TIMELINE_APPEARANCE_VALUE(double, BottomNavigationButtonWidth, 20, Repaint)
    KYRVEX_TIMELINE_APPEARANCE_VALUE(double, BottomNavigationButtonHeight, 30, Repaint)

private:
    double FSize = 100;
    bool FStretch = true;
    // Indexed by state: normal, down, hover.
    TKyrVexGanttTimelineNavigationButtonLook FNavigationButtons[3]{
        {gcWhite}, {KyrVexRGB(149, 213, 246)}, {KyrVexRGB(225, 245, 255)}};
};

// Geometry of the time line header strips.
class TKyrVexGanttTimelineTimeLineAppearance : public TKyrVexGanttTimelineSettings
{
public:
    using TKyrVexGanttTimelineSettings::TKyrVexGanttTimelineSettings;

    bool Stretch() const { return FStretch; }
    void SetStretch(bool AValue) { Store(FStretch, AValue, TKyrVexGanttTimelineChange::Items); }
    double LeftSize() const { return FLeftSize; }
    void SetLeftSize(double AValue) { Store(FLeftSize, AValue, TKyrVexGanttTimelineChange::Items); }
    double RightSize() const { return FRightSize; }
    void SetRightSize(double AValue) { Store(FRightSize, AValue, TKyrVexGanttTimelineChange::Items); }
    // Set of ptlLeft and ptlRight: which header strips are shown.
    TKyrVexGanttTimelineSet Layouts() const { return FLayouts; }
    void SetLayouts(TKyrVexGanttTimelineSet AValue) { Store(FLayouts, AValue, TKyrVexGanttTimelineChange::Items); }
    TKyrVexGanttTimelineStripLook Left{FOwner, gtaLeading, pvtmNone, 18};
    TKyrVexGanttTimelineStripLook Right{FOwner, gtaLeading, pvtmNone, 18};
    KYRVEX_TIMELINE_APPEARANCE_VALUE(TColor, CurrentTimeColor, KyrVexRGB(255, 165, 0), Repaint)

private:
    friend class TKyrVexCustomGanttTimeline; // the mode resets the header size

    bool FStretch = false;
    double FLeftSize = 50;
    double FRightSize = 50;
    TKyrVexGanttTimelineSet FLayouts = ptlLeft;
};
