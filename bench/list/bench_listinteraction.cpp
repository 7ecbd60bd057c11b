// The list's interaction on 100,000 nodes at 1920 × 1080, through real input
// events: one Down key step with its selection and focus events (and the scroll it
// may need), a Shift+click from the first row to the last (100,100 rule steps, each
// with its select and click events), and a typed character that matches nothing
// in any of the six columns.

#include "benchmain.h"
#include "benchlistcontrol.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

using namespace listbench;

namespace {

void SendKey(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(&widget, &release);
}

void SendClick(QWidget& widget, QPointF position, Qt::KeyboardModifiers modifiers)
{
    QMouseEvent press(QEvent::MouseButtonPress, position, widget.mapToGlobal(position), Qt::LeftButton, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, position, widget.mapToGlobal(position), Qt::LeftButton, Qt::NoButton, modifiers);
    QCoreApplication::sendEvent(&widget, &release);
}

void BM_KeyStepDown(benchmark::State& state)
{
    auto list = MakeListControl();
    int events = 0;
    list->OnAfterSelectNode = [&](TKyrVexCustomGanttList&, TKyrVexGanttListVirtualNode&) { ++events; };
    list->OnFocusedNodeChanged = [&](TKyrVexCustomGanttList&, TKyrVexGanttListVirtualNode&) { ++events; };
    list->SelectVirtualNode(list->GetFirstRootVirtualNode());
    for (auto _ : state) {
        if (list->FocusedVirtualNode() == list->GetLastVirtualNode())
            list->SelectVirtualNode(list->GetFirstRootVirtualNode());
        SendKey(*list, Qt::Key_Down);
    }
    state.counters["events"] = events;
}
BENCHMARK(BM_KeyStepDown)->Unit(benchmark::kMicrosecond);

void BM_ShiftClickAcrossAllRows(benchmark::State& state)
{
    auto list = MakeListControl();
    list->Interaction().SetMultiSelect(true);
    int clicks = 0;
    list->OnNodeClick = [&](TKyrVexCustomGanttList&, TKyrVexGanttListVirtualNode&) { ++clicks; };
    list->OnAfterSelectNode = [](TKyrVexCustomGanttList&, TKyrVexGanttListVirtualNode&) {};
    list->ScrollToBottom();
    const TKyrVexGanttListCacheItem& last = *list->NodeCache().DisplayList().back();
    const QPointF lastRow = last.ToDrawRect(last.Cells.front().Text).center();
    for (auto _ : state) {
        state.PauseTiming();
        list->SelectVirtualNode(list->GetFirstRootVirtualNode());
        clicks = 0;
        state.ResumeTiming();
        SendClick(*list, lastRow, Qt::ShiftModifier);
    }
    state.counters["clicks"] = clicks;
    state.counters["selected"] = list->SelectedVirtualNodeCount();
}
BENCHMARK(BM_ShiftClickAcrossAllRows)->Unit(benchmark::kMillisecond);

void BM_LookupKeystrokeWithoutMatch(benchmark::State& state)
{
    auto list = MakeListControl();
    for (auto _ : state) {
        SendKey(*list, Qt::Key_Q, Qt::NoModifier, "q");
        SendKey(*list, Qt::Key_Escape); // empties the lookup text again
    }
    state.counters["nodes"] = list->GetTotalVirtualNodeCount();
}
BENCHMARK(BM_LookupKeystrokeWithoutMatch)->Unit(benchmark::kMillisecond);

} // namespace

KYRVEX_BENCHMARK_MAIN_WITH(QApplication)
