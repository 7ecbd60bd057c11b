/*
 * Declares the setting groups of the time axis as small classes over one base that holds the
 * owning timeline and a Store helper. A setter passes Store its field, the new value and a change
 * kind. Store does nothing on an equal value; otherwise it assigns and calls Notify with that
 * kind. The change kind picked per setter is the whole policy of each group. Where a class
 * befriends TKyrVexCustomGanttTimeline, that class can write the private fields directly, skipping
 * Store and every notification.
 */
#pragma once
// The persistent setting groups of the timeline's time axis: the time line,
// the mode settings, the positions and the geometry part of the appearances.
// Each setter stores its value and tells the view how much to rebuild.

#include "timeline/kyrvexgantttimelinetypes.h"

#include <QString>

// Only a pointer to the owner is kept, so a forward declaration suffices.
class TKyrVexCustomGanttTimeline;

// How much of the view a setting change invalidates.
enum class TKyrVexGanttTimelineChange {
    Range,    // period or slots: conflicts, initialisation and items
    Items,    // rebuild with every item re-laid out
    Layout,   // rebuild without touching items
    Repaint,  // appearance only
    ViewStart // scroll to the view start
};

// Copying is deleted, so each group stays bound to the one owner it was built with.
class TKyrVexGanttTimelineSettings
{
public:
    // Derived groups inherit this constructor through their using-declarations, so every group is
    // built from the owner pointer alone, which is stored as given.
    explicit TKyrVexGanttTimelineSettings(TKyrVexCustomGanttTimeline* AOwner)
        : FOwner(AOwner)
    {
    }
    TKyrVexGanttTimelineSettings(const TKyrVexGanttTimelineSettings&) = delete;
    TKyrVexGanttTimelineSettings& operator=(const TKyrVexGanttTimelineSettings&) = delete;

protected:
    // Returns whether anything changed. On an equal value it returns false with no Notify;
    // otherwise it assigns first and then notifies, so any read of the field during Notify already
    // sees the new value. With FDisplayUnit at its default of 30, SetDisplayUnit(30) does nothing,
    // while SetDisplayUnit(15) stores 15 and notifies Range. The shown setters all return void and
    // drop this result.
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

// Setters here choose their kind by what they touch: unit, unit type, display start, display end,
// offset and offset type take Range; unit size takes Items; active start, active end and the two
// formats take Layout; view start takes ViewStart; the current-time mode and position take
// Repaint.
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
    // Takes Items, not Range, so a new unit size keeps the period and slots and only rebuilds with
    // every item re-laid out.
    void SetDisplayUnitSize(double AValue) { Store(FDisplayUnitSize, AValue, TKyrVexGanttTimelineChange::Items); }
    int DisplayStart() const { return FDisplayStart; }
    void SetDisplayStart(int AValue) { Store(FDisplayStart, AValue, TKyrVexGanttTimelineChange::Range); }
    int DisplayEnd() const { return FDisplayEnd; }
    void SetDisplayEnd(int AValue) { Store(FDisplayEnd, AValue, TKyrVexGanttTimelineChange::Range); }
    int ActiveStart() const { return FActiveStart; }
    // Active start and end take Layout, so the view rebuilds but leaves the items untouched.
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
    // Takes ViewStart, the change kind meant for scrolling rather than rebuilding.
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
    // The only setter in this group defined out of line; SetEndTime beside it is a plain Store
    // with Range.
    void SetStartTime(TDateTime AValue);
    TDateTime EndTime() const { return FEndTime; }
    void SetEndTime(TDateTime AValue) { Store(FEndTime, AValue, TKyrVexGanttTimelineChange::Range); }
    TKyrVexGanttTimelineDays InActiveDays() const { return FInActiveDays; }
    void SetInActiveDays(TKyrVexGanttTimelineDays AValue)
    {
        // Inactive days and item overlap take Items, so a change re-lays out every item without
        // the Range work on period and slots.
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
    // Count takes Range like the period fields, while Format takes Items and ViewStart takes
    // ViewStart.
    void SetCount(int AValue) { Store(FCount, AValue, TKyrVexGanttTimelineChange::Range); }
    const QString& Format() const { return FFormat; }
    void SetFormat(const QString& AValue) { Store(FFormat, AValue, TKyrVexGanttTimelineChange::Items); }
    int ViewStart() const { return FViewStart; }
    // Same change kind as the time line's SetViewStart, but it holds an int rather than a
    // TDateTime.
    void SetViewStart(int AValue) { Store(FViewStart, AValue, TKyrVexGanttTimelineChange::ViewStart); }

private:
    // No friend is declared in this class, so these fields change only through the setters above,
    // each actual change notifying the owner.
    int FCount = 3;
    QString FFormat;
    int FViewStart = 0;
};

// Geometry of the positions: the breadth of one position and whether they share the content.
class TKyrVexGanttTimelinePositionsAppearance : public TKyrVexGanttTimelineSettings
{
public:
    using TKyrVexGanttTimelineSettings::TKyrVexGanttTimelineSettings;

    double Size() const { return FSize; }
    // Every setter in this group takes Items, so any change to the positions geometry re-lays out
    // all items.
    void SetSize(double AValue) { Store(FSize, AValue, TKyrVexGanttTimelineChange::Items); }
    bool Stretch() const { return FStretch; }
    void SetStretch(bool AValue) { Store(FStretch, AValue, TKyrVexGanttTimelineChange::Items); }
    // Set of pplTop and pplBottom: which position header strips are shown.
    TKyrVexGanttTimelineSet Layouts() const { return FLayouts; }
    void SetLayouts(TKyrVexGanttTimelineSet AValue) { Store(FLayouts, AValue, TKyrVexGanttTimelineChange::Items); }
    double TopSize() const { return FTopSize; }
    void SetTopSize(double AValue) { Store(FTopSize, AValue, TKyrVexGanttTimelineChange::Items); }
    double BottomSize() const { return FBottomSize; }
    void SetBottomSize(double AValue) { Store(FBottomSize, AValue, TKyrVexGanttTimelineChange::Items); }

private:
    double FSize = 100;
    bool FStretch = true;
    TKyrVexGanttTimelineSet FLayouts = pplTop;
    double FTopSize = 50;
    double FBottomSize = 50;
};

// Geometry of the time line header strips.
class TKyrVexGanttTimelineTimeLineAppearance : public TKyrVexGanttTimelineSettings
{
public:
    using TKyrVexGanttTimelineSettings::TKyrVexGanttTimelineSettings;

    bool Stretch() const { return FStretch; }
    // All four setters here take Items, the same as the positions geometry.
    void SetStretch(bool AValue) { Store(FStretch, AValue, TKyrVexGanttTimelineChange::Items); }
    double LeftSize() const { return FLeftSize; }
    void SetLeftSize(double AValue) { Store(FLeftSize, AValue, TKyrVexGanttTimelineChange::Items); }
    double RightSize() const { return FRightSize; }
    void SetRightSize(double AValue) { Store(FRightSize, AValue, TKyrVexGanttTimelineChange::Items); }
    // Set of ptlLeft and ptlRight: which header strips are shown.
    TKyrVexGanttTimelineSet Layouts() const { return FLayouts; }
    void SetLayouts(TKyrVexGanttTimelineSet AValue) { Store(FLayouts, AValue, TKyrVexGanttTimelineChange::Items); }

private:
    friend class TKyrVexCustomGanttTimeline; // the mode resets the header size

    bool FStretch = false;
    double FLeftSize = 50;
    double FRightSize = 50;
    TKyrVexGanttTimelineSet FLayouts = ptlLeft;
};
