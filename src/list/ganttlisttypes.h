#pragma once
// Enumerations and small value types shared by the task list's data model,
// node structure and caches.

#include "graphics/graphicstypes.h"

enum class TKyrVexGanttListColumnEditorType { tcetNone, tcetEdit, tcetComboBox, tcetMemo };

enum class TKyrVexGanttListColumnSorting {
    tcsNone,
    tcsNormal,
    tcsRecursive,
    tcsNormalCaseSensitive,
    tcsRecursiveCaseSensitive
};

enum class TKyrVexGanttListNodesSortKind { nskNone, nskAscending, nskDescending };

enum class TKyrVexGanttListNodesSortMode { nsmAscending, nsmDescending };

enum class TKyrVexGanttListNodeCheckType { tvntNone, tvntCheckBox, tvntRadioButton };

// Whether a cell text is asked for painting or for an inline editor.
enum class TKyrVexGanttListNodeTextMode { tntmDrawing, tntmEditing };

enum class TKyrVexGanttListNodeHeightMode { tnhmFixed, tnhmVariable };

enum class TKyrVexGanttListNodeScrollPosition { tvnspTop, tvnspBottom, tvnspMiddle };

enum class TKyrVexGanttListCacheItemKind { ikNode, ikColumnTop, ikColumnBottom, ikGroupTop, ikGroupBottom };

// The structure stops growing here, so that a runaway provider cannot exhaust memory.
inline constexpr int KyrVexGanttListMaxNodes = 2'000'000;
// Nodes at this depth get no children.
inline constexpr int KyrVexGanttListMaxLevel = 100;
