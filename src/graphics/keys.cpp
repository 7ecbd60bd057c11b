/*
 * Converts Qt input values into the shift sets, mouse buttons and virtual-key numbers the views
 * compare against. Digits, letters and function keys are mapped by their offset from the first key
 * of each run. The rest go through a lookup table, and a few keypad keys are overridden
 * afterwards.
 */
#include "graphics/keys.h"

#include <QHash>

TKyrVexShiftState KyrVexShiftState(Qt::KeyboardModifiers AModifiers)
{
    TKyrVexShiftState result;
    // Only Shift, Alt and Control are carried over; other modifiers such as Meta are dropped.
    if (AModifiers & Qt::ShiftModifier)
        result |= ssShift;
    if (AModifiers & Qt::AltModifier)
        result |= ssAlt;
    if (AModifiers & Qt::ControlModifier)
        result |= ssCtrl;
    return result;
}

TKyrVexMouseButton KyrVexMouseButton(Qt::MouseButton AButton)
{
    switch (AButton) {
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    // Any other button, including extra buttons, reports as left.
    default: return mbLeft;
    }
}

quint16 KyrVexVirtualKey(int AKey, Qt::KeyboardModifiers AModifiers)
{
    // Digits are offset from a base that depends on the keypad modifier: Key_5 gives 53, or 101
    // from the keypad.
    if (AKey >= Qt::Key_0 && AKey <= Qt::Key_9)
        return static_cast<quint16>((AModifiers & Qt::KeypadModifier ? 96 : 48) + (AKey - Qt::Key_0));
    if (AKey >= Qt::Key_A && AKey <= Qt::Key_Z)
        return static_cast<quint16>(65 + (AKey - Qt::Key_A));
    if (AKey >= Qt::Key_F1 && AKey <= Qt::Key_F24)
        return static_cast<quint16>(VK_F1 + (AKey - Qt::Key_F1));
    static const QHash<int, quint16> table{
        {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},          {Qt::Key_Backtab, VK_TAB},
        {Qt::Key_Return, VK_RETURN},  {Qt::Key_Enter, VK_RETURN},     {Qt::Key_Shift, VK_SHIFT},
        {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},        {Qt::Key_Pause, 19},
        {Qt::Key_CapsLock, 20},       {Qt::Key_Escape, VK_ESCAPE},    {Qt::Key_Space, VK_SPACE},
        {Qt::Key_PageUp, VK_PRIOR},   {Qt::Key_PageDown, VK_NEXT},    {Qt::Key_End, VK_END},
        {Qt::Key_Home, VK_HOME},      {Qt::Key_Left, VK_LEFT},        {Qt::Key_Up, VK_UP},
        {Qt::Key_Right, VK_RIGHT},    {Qt::Key_Down, VK_DOWN},        {Qt::Key_Print, 44},
        {Qt::Key_Insert, VK_INSERT},  {Qt::Key_Delete, VK_DELETE},    {Qt::Key_Menu, 93},
        {Qt::Key_Asterisk, 106},      {Qt::Key_Plus, 187},            {Qt::Key_Minus, 189},
        {Qt::Key_Comma, 188},         {Qt::Key_Period, 190},          {Qt::Key_Slash, 191},
        {Qt::Key_NumLock, 144},       {Qt::Key_ScrollLock, 145}};
    // Keys missing from the table give 0. The keypad check runs after the lookup, so keypad plus,
    // minus, period and slash replace their main-keyboard numbers.
    const quint16 key = table.value(AKey, 0);
    if (AModifiers & Qt::KeypadModifier) {
        switch (AKey) {
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period: return 110;
        case Qt::Key_Slash: return 111;
        default: break;
        }
    }
    return key;
}
