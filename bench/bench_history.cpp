// Opening the history window on the longest history a game can hold.
#include "common/CommonModule.h"
#include "dialogs/Form3.h"
#include "support/Records.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// A game of 32,767 rounds with every kind of round in it.
void fillLongestHistory() {
    SetNewGameValues();
    DrawCount = 32767;
    testing_support::AppendRounds(
        SaveData, DrawCount, [](int k) { return k % 7 == 0 ? 123456789 : (k % 3) * 400; },
        [](int k) {
            return QStringLiteral("2026/12/16 21:%1:%2").arg(k % 60, 2, 10, QLatin1Char('0')).arg(k % 60, 2, 10, QLatin1Char('0'));
        });
}

// Building the text alone.
void BM_HistoryText(benchmark::State& state) {
    fillLongestHistory();
    for (auto _ : state) {
        QString text = Form3::HistoryText();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_HistoryText)->Unit(benchmark::kMillisecond);

// What the history button costs: the window loads (text built, text box filled)
// and shows.
void BM_OpenHistoryWindow(benchmark::State& state) {
    fillLongestHistory();
    // In the game the main window has loaded the fonts long before; do that here
    // once, outside the measurement.
    Form3::ShowForm();
    QApplication::processEvents();
    delete Form3::Instance();
    for (auto _ : state) {
        Form3::ShowForm();
        QApplication::processEvents();
        state.PauseTiming();
        delete Form3::Instance();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenHistoryWindow)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
