// One frame of a running race, as the race timer paints it every tick, beside a
// plain copy of a picture of the same size for scale.
#include "platform/Platform.h"
#include "platform/Surface.h"
#include "rules/RaceRules.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

QImage sheet() {
    EnsureGameResources();
    return QImage(QStringLiteral(":/pictures/race.bmp")).convertToFormat(QImage::Format_RGB32);
}

void BM_RaceFrame(benchmark::State& state) {
    const QImage s = sheet();
    QImage picture(761, 289, QImage::Format_RGB32);
    std::array<int16_t, 5> positions{640, 520, 410, 300, 180};
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        race::DrawRaceFrame(picture, Qt::white, s, 100, true, positions, tick % 3);
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMicrosecond);

// The ground alone: 16 x 7 copies of one tile, the larger part of a frame.
void BM_RaceGround(benchmark::State& state) {
    const QImage s = sheet();
    QImage picture(761, 289, QImage::Format_RGB32);
    for (auto _ : state) {
        race::DrawGround(picture, s, 100);
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_RaceGround)->Unit(benchmark::kMicrosecond);

void BM_PlainCopyOfARacePicture(benchmark::State& state) {
    QImage source(761, 289, QImage::Format_RGB32);
    source.fill(Qt::darkGreen);
    QImage picture(761, 289, QImage::Format_RGB32);
    for (auto _ : state) {
        platform::BitBlt(picture, 0, 0, 761, 289, source, 0, 0, platform::Rop::SrcCopy);
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_PlainCopyOfARacePicture)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
