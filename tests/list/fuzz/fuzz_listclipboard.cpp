// libFuzzer target: any bytes (as UTF-8) read as the list's clipboard text. Besides
// crashes and sanitizer reports it checks that the nodes read, written back in full,
// read again to the same text, and that a refusal builds nothing and says why.
#include "list/ganttlistclipboardformat.h"
#include "list/ganttlistnode.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// The full text of nodes, in pre-order without recursion.
QString Written(const TKyrVexGanttListNodes& roots)
{
    int columns = 0;
    std::vector<std::pair<const TKyrVexGanttListNode*, int>> stack;
    for (int i = roots.Count() - 1; i >= 0; --i)
        stack.emplace_back(roots.Items(i), 0);
    std::vector<std::pair<const TKyrVexGanttListNode*, int>> order;
    while (!stack.empty()) {
        const auto [node, level] = stack.back();
        stack.pop_back();
        order.emplace_back(node, level);
        columns = std::max(columns, node->Values().Count());
        for (int i = node->Nodes().Count() - 1; i >= 0; --i)
            stack.emplace_back(node->Nodes().Items(i), level + 1);
    }
    TKyrVexGanttListClipboardFormat format(false);
    QString text = TKyrVexGanttListClipboardFormat::Marker();
    for (const auto& [node, level] : order)
        format.WriteLine(text, *node, level, columns);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The marker in front, so that most inputs reach the line reader.
    const QString input = (size > 0 && data[0] == '!' ? QString() : TKyrVexGanttListClipboardFormat::Marker())
                          + QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    TKyrVexGanttListClipboardFormat::Limits limits;
    limits.MaxLines = 2000;
    limits.MaxColumns = 64;
    TKyrVexGanttListNodes first(nullptr, nullptr);
    const TKyrVexGanttListClipboardReading reading = TKyrVexGanttListClipboardFormat::Read(input, first, limits);
    if (reading.Refused) {
        if (first.Count() != 0 || reading.Problems.isEmpty())
            std::abort();
        return 0;
    }
    if (reading.ProblemCount < reading.Problems.size() || reading.Problems.size() > TKyrVexGanttListClipboardFormat::MaxProblems)
        std::abort();
    const QString written = Written(first);
    TKyrVexGanttListNodes second(nullptr, nullptr);
    const TKyrVexGanttListClipboardReading again = TKyrVexGanttListClipboardFormat::Read(written, second, limits);
    if (again.ProblemCount != 0 || Written(second) != written)
        std::abort();
    return 0;
}
