// Key numbers and modifier sets of the input hooks. Keys keep the desktop's
// virtual-key numbers (Tab 9, Enter 13, arrows 37-40, F2 113, …) so that the
// views compare against the same constants everywhere.
#pragma once

#include <QFlags>
#include <Qt>

enum TKyrVexShiftStateFlag { ssShift = 0x1, ssAlt = 0x2, ssCtrl = 0x4 };
Q_DECLARE_FLAGS(TKyrVexShiftState, TKyrVexShiftStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TKyrVexShiftState)

enum TKyrVexMouseButton { mbLeft, mbRight, mbMiddle };

inline constexpr quint16 VK_BACK = 8;
inline constexpr quint16 VK_TAB = 9;
inline constexpr quint16 VK_RETURN = 13;
inline constexpr quint16 VK_SHIFT = 16;
inline constexpr quint16 VK_CONTROL = 17;
inline constexpr quint16 VK_MENU = 18;
inline constexpr quint16 VK_ESCAPE = 27;
inline constexpr quint16 VK_SPACE = 32;
inline constexpr quint16 VK_PRIOR = 33;
inline constexpr quint16 VK_NEXT = 34;
inline constexpr quint16 VK_END = 35;
inline constexpr quint16 VK_HOME = 36;
inline constexpr quint16 VK_LEFT = 37;
inline constexpr quint16 VK_UP = 38;
inline constexpr quint16 VK_RIGHT = 39;
inline constexpr quint16 VK_DOWN = 40;
inline constexpr quint16 VK_INSERT = 45;
inline constexpr quint16 VK_DELETE = 46;
inline constexpr quint16 VK_F1 = 112;
inline constexpr quint16 VK_F2 = 113;

TKyrVexShiftState KyrVexShiftState(Qt::KeyboardModifiers AModifiers);
TKyrVexMouseButton KyrVexMouseButton(Qt::MouseButton AButton);
// The virtual-key number of a Qt key, 0 for keys without one.
quint16 KyrVexVirtualKey(int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier);
