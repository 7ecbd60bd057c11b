#pragma once
// Builds collection trees for the list tests and describes visible rows compactly.

#include "list/ganttlistdata.h"

#include <QString>
#include <QStringList>
#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace listtest {

// Counts the display refreshes a change asks for.
class RecordingList : public TKyrVexGanttListData {
public:
    int Refreshes(TKyrVexGanttListRefresh kind) const { return FCounts[static_cast<int>(kind)]; }
    int AllRefreshes() const { return FCounts[0] + FCounts[1] + FCounts[2] + FCounts[3]; }
    void ResetCounts() { FCounts[0] = FCounts[1] = FCounts[2] = FCounts[3] = 0; }

protected:
    void RefreshDisplay(TKyrVexGanttListRefresh kind) override { ++FCounts[static_cast<int>(kind)]; }

private:
    int FCounts[4] = {};
};

// Adds roots × children × grandchildren nodes named "r", "r.c", "r.c.g" (1-based),
// inside one update, and builds the structure.
inline void FillTree(TKyrVexGanttListData& list, int roots, int children, int grandchildren, bool expanded = true)
{
    const TKyrVexGanttListUpdateGuard update(list);
    if (list.Columns().Count() == 0)
        list.Columns().Add();
    for (int r = 1; r <= roots; ++r) {
        TKyrVexGanttListNode& root = list.Nodes().Add();
        root.SetTextValues({QString::number(r)});
        root.SetExpanded(expanded);
        for (int c = 1; c <= children; ++c) {
            TKyrVexGanttListNode& child = root.Nodes().Add();
            child.SetTextValues({QStringLiteral("%1.%2").arg(r).arg(c)});
            child.SetExpanded(expanded);
            for (int g = 1; g <= grandchildren; ++g)
                child.Nodes().Add().SetTextValues({QStringLiteral("%1.%2.%3").arg(r).arg(c).arg(g)});
        }
    }
}

// The column-0 texts of the visible rows, in visible order, joined by blanks.
inline QString VisibleTexts(TKyrVexGanttListData& list)
{
    QStringList texts;
    for (int index = 0; index < list.GetVisibleRowCount(); ++index)
        texts << list.GetVisibleVirtualNodeAt(index)->GetText(0);
    return texts.join(QLatin1Char(' '));
}

// The column-0 texts of all nodes in structure order.
inline QString StructureTexts(TKyrVexGanttListData& list)
{
    QStringList texts;
    for (int row = 0; row < list.GetTotalVirtualNodeCount(); ++row)
        texts << list.GetNodeForRow(row)->GetText(0);
    return texts.join(QLatin1Char(' '));
}

inline TKyrVexGanttListVirtualNode* FindByText(TKyrVexGanttListData& list, const QString& text)
{
    for (int row = 0; row < list.GetTotalVirtualNodeCount(); ++row)
        if (list.GetNodeForRow(row)->GetText(0) == text)
            return list.GetNodeForRow(row);
    return nullptr;
}

} // namespace listtest
