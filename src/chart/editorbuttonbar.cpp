/*
 * Builds a fixed-height bar whose row starts with a stretch, so every button is pushed against the
 * right edge. SetTheme styles the panel and passes the theme on to every button added so far.
 */
#include "chart/editorbuttonbar.h"

#include <QHBoxLayout>

namespace {

constexpr int Margin = 5;

} // namespace

TKyrVexEditorButtonBar::TKyrVexEditorButtonBar(QWidget* parent)
    : TKyrVexEditorPanel(parent)
{
    setFixedHeight(Height);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, Margin, 0, Margin);
    layout->setSpacing(0);
    layout->addStretch(1);
}

TKyrVexEditorButton* TKyrVexEditorButtonBar::AddButton(TKyrVexEditorButtonKind kind, const QString& text,
                                                     bool rightMargin)
{
    auto* button = new TKyrVexEditorButton(kind, text, this);
    // Fixing the button at its size hint keeps the row from stretching it.
    button->setFixedSize(button->sizeHint());
    auto* row = static_cast<QHBoxLayout*>(layout());
    // Built right to left: the new button goes just after the stretch.
    row->insertSpacing(1, rightMargin ? Margin : 0);
    row->insertWidget(1, button);
    row->insertSpacing(1, Margin);
    FButtons.push_back(button);
    return button;
}

void TKyrVexEditorButtonBar::SetTheme(const TKyrVexEditorTheme& theme)
{
    SetFill(theme.BarFill);
    SetStroke(theme.BarStroke, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);
    SetRounding(TKyrVexEditorTheme::Rounding);
    for (TKyrVexEditorButton* button : FButtons)
        button->SetTheme(theme);
}
