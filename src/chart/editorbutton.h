// The buttons of the editor dialogs, drawn in the dialog's theme.
//
// A primary button (OK) is filled with the accent; a secondary one (Cancel, Save) is bare
// until hovered or pressed; a glyph button (add, remove) shows only its picture. None is
// ever a default button, so Enter in an edit never closes the dialog.
#pragma once

#include "chart/editortheme.h"

#include <QAbstractButton>

enum class TKyrVexEditorButtonKind { Primary, Secondary, Glyph };

class TKyrVexEditorButton : public QAbstractButton
{
public:
    TKyrVexEditorButton(TKyrVexEditorButtonKind kind, const QString& text, QWidget* parent = nullptr);

    void SetTheme(const TKyrVexEditorTheme& theme);
    TKyrVexEditorButtonKind Kind() const { return FKind; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct TLook
    {
        QBrush Fill;
        QColor Stroke;
        QColor Text;
    };
    TLook CurrentLook() const;

    TKyrVexEditorButtonKind FKind;
    TKyrVexEditorTheme FTheme = TKyrVexEditorTheme::Light();
    bool FHovered = false;
};
