// Absolute placement for the editor dialogs: controls at fixed left edges and widths, each
// as high as the platform makes it, stacked by "top = previous bottom + gap" rules.
#pragma once

#include <QString>

class QLabel;
class QWidget;

class TKyrVexEditorLayout
{
public:
    // A plain-text label (never rich text, since captions may hold task names) at its
    // natural size.
    static QLabel* NewLabel(QWidget& parent, const QString& text, int left, int top);
    // The control at left and top with the given width and its natural height.
    static void Place(QWidget& control, int left, int top, int width);
    static int Bottom(const QWidget& control);
    static int Right(const QWidget& control);
};
