// Saving and loading the largest game there can be: 32,767 rounds. Saving is
// the check text, the bytes and the replacing write of "Save.ini"; loading is
// reading the file, the bytes and the money read back from the check text.
#include "rules/SaveFile.h"
#include "support/Records.h"

#include <QTemporaryDir>
#include <algorithm>
#include <vector>
#include <benchmark/benchmark.h>

namespace {

constexpr int16_t kRounds = 32767;

// The machine is shared: the fastest repetition shows the cost of the code
// itself, the mean and median what the player may meet.
double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

SaveRecord largestGame() {
    SaveRecord r;
    r.Money = 987654321;
    r.BarSpeed = 12;
    r.BonusWait = 20;
    r.SoundOn = 1;
    r.EndingState = EndingState::Played;
    r.ChatIndex = 77;
    testing_support::AppendRounds(
        r, kRounds, [](int k) { return (k % 5) * 400; },
        [](int k) {
            return QStringLiteral("2026/12/%1 %2:%3:07").arg(k % 28 + 1).arg(k % 24).arg(k % 60, 2, 10, QLatin1Char('0'));
        });
    return r;
}

void BM_SaveLargestGame(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Save.ini"));
    const moneycheck::Table& table = moneycheck::GameTable();
    SaveRecord record = largestGame();
    qsizetype size = 0;
    for (auto _ : state) {
        record.MoneyCheck = moneycheck::Encode(record.Money, table);
        const QByteArray bytes = savefile::Encode(kRounds, record);
        savefile::WriteFile(path, bytes);
        size = bytes.size();
    }
    state.counters["file_bytes"] = static_cast<double>(size);
    state.counters["least_bytes"] = static_cast<double>(savefile::MinimumSize(kRounds));
}
BENCHMARK(BM_SaveLargestGame)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

void BM_LoadLargestGame(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Save.ini"));
    const moneycheck::Table& table = moneycheck::GameTable();
    SaveRecord record = largestGame();
    record.MoneyCheck = moneycheck::Encode(record.Money, table);
    savefile::WriteFile(path, savefile::Encode(kRounds, record));
    savefile::SavedGame game;
    for (auto _ : state) {
        game = savefile::Decode(savefile::ReadFile(path));
        const int32_t money = moneycheck::Decode(game.record.MoneyCheck, table);
        benchmark::DoNotOptimize(money);
        // Start-up loads into an empty record: the game of the previous
        // iteration is freed outside the measured time.
        state.PauseTiming();
        game = savefile::SavedGame{};
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadLargestGame)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

}  // namespace

BENCHMARK_MAIN();
