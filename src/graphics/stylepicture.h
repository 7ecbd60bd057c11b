// Pictures of the platform's check box, radio button and push button in a
// state, drawn by the application style into an image.
#pragma once

#include <QImage>
#include <QSize>

class QWidget;

enum class TKyrVexStylePictureKind { CheckBox, RadioButton, Button };

struct TKyrVexStylePictureState {
    bool On = false; // checked, or pressed for a button
    bool Focused = false;
    bool Enabled = true;
};

// AWidget (optional) lends its palette and style; ARatio is the device pixel ratio.
QImage KyrVexStylePicture(TKyrVexStylePictureKind AKind, const QSize& ASize, TKyrVexStylePictureState AState,
                          qreal ARatio = 1.0, const QWidget* AWidget = nullptr);
