// The list's clipboard on 100,000 nodes at 1920 × 1080: Ctrl+C of every node as
// text only, Ctrl+V of those 100,100 lines into an empty list, Ctrl+A then Ctrl+X
// of every node, and pastes of lines each one level deeper than the last. Such text
// grows with the square of its lines (100,000 of them would be 5·10⁹ characters):
// the deepest text within the reader's size bound is built as a chain capped at 99
// levels, and one just beyond the bound is refused before anything is read.

#include "benchmain.h"
#include "benchlistcontrol.h"

#include "list/ganttlistclipboardformat.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <benchmark/benchmark.h>

using namespace listbench;

namespace {

void SendCtrlKey(QWidget& widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
    QCoreApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
    QCoreApplication::sendEvent(&widget, &release);
}

std::unique_ptr<TKyrVexCustomGanttList> MakeClipboardList()
{
    auto list = MakeListControl();
    list->Interaction().SetMultiSelect(true);
    list->Interaction().SetClipboardMode(TKyrVexGanttListClipboardMode::tcmTextOnly);
    return list;
}

std::unique_ptr<TKyrVexCustomGanttList> MakeEmptyList()
{
    auto list = std::make_unique<TKyrVexCustomGanttList>();
    list->ColumnsAppearance().SetTopSize(52);
    list->SetFixedHeight(30);
    list->show();
    list->resize(1920, 1080);
    while (list->Columns().Count() < 6)
        list->Columns().Add();
    return list;
}

void BM_CopyAllAsText(benchmark::State& state)
{
    auto list = MakeClipboardList();
    SendCtrlKey(*list, Qt::Key_A);
    for (auto _ : state)
        SendCtrlKey(*list, Qt::Key_C);
    state.counters["selected"] = list->SelectedVirtualNodeCount();
    state.counters["characters"] = double(QGuiApplication::clipboard()->text().size());
}
BENCHMARK(BM_CopyAllAsText)->Unit(benchmark::kMillisecond);

void BM_PasteIntoAnEmptyList(benchmark::State& state)
{
    {
        auto source = MakeClipboardList();
        source->SelectAllNodes();
        source->CopyToClipboard(true);
    }
    int nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto list = MakeEmptyList();
        list->Interaction().SetClipboardMode(TKyrVexGanttListClipboardMode::tcmTextOnly);
        state.ResumeTiming();
        SendCtrlKey(*list, Qt::Key_V);
        state.PauseTiming();
        nodes = list->GetTotalVirtualNodeCount();
        list.reset();
        state.ResumeTiming();
    }
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_PasteIntoAnEmptyList)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SelectAllThenCut(benchmark::State& state)
{
    int left = -1;
    for (auto _ : state) {
        state.PauseTiming();
        auto list = MakeClipboardList();
        state.ResumeTiming();
        SendCtrlKey(*list, Qt::Key_A);
        SendCtrlKey(*list, Qt::Key_X);
        state.PauseTiming();
        left = list->GetTotalVirtualNodeCount();
        list.reset();
        state.ResumeTiming();
    }
    state.counters["nodes_left"] = left;
}
BENCHMARK(BM_SelectAllThenCut)->Unit(benchmark::kMillisecond)->Iterations(5);

// Lines each one deeper than the last: line i has i leading tabs.
QString DeepText(int lines)
{
    QString text = TKyrVexGanttListClipboardFormat::Marker();
    text.reserve(qsizetype(lines) * (lines + 7) / 2 + 16);
    for (int line = 0; line < lines; ++line) {
        text += QString(line, QLatin1Char('\t'));
        text += QLatin1String("node\r\n");
    }
    return text;
}

void BM_PasteOfLinesEachOneDeeper(benchmark::State& state)
{
    const int lines = int(state.range(0));
    QGuiApplication::clipboard()->setText(DeepText(lines));
    int nodes = 0;
    bool refused = false;
    for (auto _ : state) {
        state.PauseTiming();
        auto list = MakeEmptyList();
        state.ResumeTiming();
        list->PasteFromClipboard();
        state.PauseTiming();
        nodes = list->GetTotalVirtualNodeCount();
        refused = list->ClipboardReading().Refused;
        list.reset();
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
    state.counters["nodes"] = nodes;
    state.counters["refused"] = refused;
    QGuiApplication::clipboard()->clear();
}
// 11,000 lines are 60.5 million characters, within the bound; 12,000 are 72 million, beyond it.
BENCHMARK(BM_PasteOfLinesEachOneDeeper)->Arg(11000)->Arg(12000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

KYRVEX_BENCHMARK_MAIN_WITH(QApplication)
