// The entries of the task editor's dependency list: their text, and their painting as
// rounded items 30 pixels high, in the theme's colours, with the type set in a column of
// its own after the tab that the text carries.
#pragma once

#include "chart/editortheme.h"

#include <QStyledItemDelegate>

class TKyrVexGanttTaskDependency;

class TKyrVexGanttDependencyItemDelegate : public QStyledItemDelegate
{
public:
    static constexpr int ItemHeight = 30;
    // Names are padded or cut to this many characters.
    static constexpr int NameLength = 40;

    explicit TKyrVexGanttDependencyItemDelegate(const TKyrVexEditorTheme& theme, QObject* parent = nullptr);

    // The predecessor's name (or "(Not Assigned)") padded or cut to 40 characters, a tab and
    // a blank, the type, and " (value unit)" for a delay other than 0.
    static QString ItemText(const TKyrVexGanttTaskDependency& dependency);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TKyrVexEditorTheme FTheme;
};
