// The button bar at the foot of an editor dialog: a themed panel, 37 pixels high, with
// its buttons aligned to the right edge, the rightmost first.
#pragma once

#include "chart/editorbutton.h"
#include "chart/editorpanel.h"

#include <vector>

class TKyrVexEditorButtonBar : public TKyrVexEditorPanel
{
public:
    static constexpr int Height = 37;

    explicit TKyrVexEditorButtonBar(QWidget* parent = nullptr);

    // Appends a button to the left of those added before; each button keeps a margin of 5
    // on every side unless it asks for none on its right.
    TKyrVexEditorButton* AddButton(TKyrVexEditorButtonKind kind, const QString& text, bool rightMargin = true);
    void SetTheme(const TKyrVexEditorTheme& theme);

private:
    std::vector<TKyrVexEditorButton*> FButtons;
};
