#pragma once
// The interaction settings of the timeline: what the mouse and the keyboard
// may do. Read-only mode, the cell selection's visibility and the navigation
// buttons are the view's own drawing switches; these settings read and write
// them there, so both names reach the same value. The mobile modes and the
// swipe settings are kept so that they persist; on the desktop only the
// desktop behaviour runs.

#include "timeline/gantttimelinesettings.h"

enum TKyrVexGanttTimelineMoveMode { pmmAuto, pmmDesktop, pmmMobile };
enum TKyrVexGanttTimelineSizeMode { psmAuto, psmDesktop, psmMobile };
enum TKyrVexGanttTimelineDeleteMode { pdmAuto, pdmDesktop, pdmMobile };
enum TKyrVexGanttTimelineMouseEditMode { pmemDoubleClick, pmemSingleClick, pmemSingleClickOnSelectedItem };
enum TKyrVexGanttTimelineMouseInsertMode { pmimNone, pmimAfterSelection, pmimDialogAfterSelection };
enum TKyrVexGanttTimelineKeyboardMode { pkmDefault, pkmGrid };
enum TKyrVexGanttTimelineKeyboardInsertMode { pkimNone, pkimSelection, pkimSelectionDialog };
enum TKyrVexGanttTimelineUpdateMode { pumNone, pumInplace, pumDialog };
// How an item came to be deleted.
enum TKyrVexGanttTimelineItemDeleteMode { pidmKeyboard, pidmDialog, pidmTouch };

// Values that only steer input: a change needs no rebuild.
#define KYRVEX_TIMELINE_INTERACTION_VALUES(X)                                                                      \
    X(bool, MultiSelect, false)                                                                                    \
    X(bool, KeepSelection, true)                                                                                   \
    X(bool, TouchScrolling, true)                                                                                  \
    X(TKyrVexGanttTimelineMoveMode, MoveMode, pmmAuto)                                                             \
    X(TKyrVexGanttTimelineSizeMode, SizeMode, psmAuto)                                                             \
    X(TKyrVexGanttTimelineDeleteMode, DeleteMode, pdmAuto)                                                         \
    X(TKyrVexGanttTimelineMouseEditMode, MouseEditMode, pmemSingleClickOnSelectedItem)                             \
    X(TKyrVexGanttTimelineMouseInsertMode, MouseInsertMode, pmimNone)                                              \
    X(TKyrVexGanttTimelineKeyboardMode, KeyboardMode, pkmDefault)                                                  \
    X(TKyrVexGanttTimelineKeyboardInsertMode, KeyboardInsertMode, pkimNone)                                        \
    X(bool, KeyboardDelete, false)                                                                                 \
    X(bool, KeyboardEdit, true)                                                                                    \
    X(TKyrVexGanttTimelineUpdateMode, UpdateMode, pumInplace)                                                      \
    X(bool, SwipeToNextDateTime, true)                                                                             \
    X(bool, SwipeToPreviousDateTime, true)                                                                         \
    X(bool, AutoSelectLinkedItems, false)                                                                          \
    X(bool, AutoDeleteLinkedItems, false)                                                                          \
    X(bool, AutoOpenURL, true)

class TKyrVexGanttTimelineInteraction : public TKyrVexGanttTimelineSettings
{
public:
    using TKyrVexGanttTimelineSettings::TKyrVexGanttTimelineSettings;

#define KYRVEX_DECLARE_INTERACTION_VALUE(Type, Name, Default)                                                      \
    Type Name() const { return F##Name; }                                                                          \
    void Set##Name(Type AValue) { F##Name = AValue; }
    KYRVEX_TIMELINE_INTERACTION_VALUES(KYRVEX_DECLARE_INTERACTION_VALUE)
#undef KYRVEX_DECLARE_INTERACTION_VALUE

    bool ReadOnly() const;
    void SetReadOnly(bool AValue);
    bool ShowSelection() const;
    void SetShowSelection(bool AValue);
    TKyrVexGanttTimelineSet TopNavigationButtons() const;
    void SetTopNavigationButtons(TKyrVexGanttTimelineSet AValue);
    TKyrVexGanttTimelineSet BottomNavigationButtons() const;
    void SetBottomNavigationButtons(TKyrVexGanttTimelineSet AValue);

    // On the desktop Auto and Desktop mean desktop; only Mobile asks for handler panels.
    bool IsDesktopMove() const { return FMoveMode != pmmMobile; }
    bool IsDesktopSize() const { return FSizeMode != psmMobile; }
    bool IsDesktopDelete() const { return FDeleteMode != pdmMobile; }

private:
#define KYRVEX_DECLARE_INTERACTION_FIELD(Type, Name, Default) Type F##Name = Default;
    KYRVEX_TIMELINE_INTERACTION_VALUES(KYRVEX_DECLARE_INTERACTION_FIELD)
#undef KYRVEX_DECLARE_INTERACTION_FIELD
};
