// Docking of child controls by Align inside their parent: top, bottom, left,
// right, then client; within one side by current position, then by creation
// order. Re-run on parent resize and on a docked child's Align, visibility,
// size or position change.
#pragma once

class QWidget;

class TKyrVexDockLayout
{
public:
    static void Apply(QWidget* AParent);
    static bool IsApplying(const QWidget* AParent);
};
