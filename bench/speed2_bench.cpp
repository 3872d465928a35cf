// Droplet erosion, TER load and save, and the longest stretch between two
// DoEvents calls of each long command, on 2049 points. Each reports its time
// as a ratio ("x_ref") against a reference timed in the same run, next to
// the goal for that ratio:
//   erosion (50000 drops, landslide 10, depth 8)  <= 150 x one rescale pass
//   TER load                                       <= 1.5 x reading and widening the heights
//   longest gap between DoEvents calls             <= 20 ms, first call included

#include "bench/BenchPictures.h"
#include "bench/QuietUi.h"
#include "generate/KVErosion.h"
#include "generate/KVFilter.h"
#include "generate/KVFilterEffects.h"
#include "generate/kvGenerator.h"
#include "runtime/Rnd.h"
#include "terrain/TerrainGlobals.h"
#include "terrain/clsTerrain.h"
#include "terrain/mTerLoad.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kPoints = 2049;
constexpr qint64 kHeightBytes = 2 * qint64(kPoints) * kPoints;

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Median of a few timed runs: the machine is shared, single runs jump.
double medianMs(int runs, const std::function<void()>& setUp, const std::function<void()>& work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        setUp();
        const auto t0 = Clock::now();
        work();
        ms.push_back(msSince(t0));
    }
    std::nth_element(ms.begin(), ms.begin() + runs / 2, ms.end());
    return ms[size_t(runs / 2)];
}

// A quiet interface that also times the stretches between DoEvents calls.
class GapUi : public QuietUi {
public:
    void pumpAsked() override { note(); }
    std::optional<rt::ErosionSettings> askErosionSettings() override { return erosion; }
    std::optional<rt::ErosionSettings> erosion;
    void start()
    {
        m_last = Clock::now();
        m_longest = 0;
    }
    double finish()
    {
        note();
        return m_longest;
    }

private:
    void note()
    {
        const auto now = Clock::now();
        m_longest = std::max(m_longest, std::chrono::duration<double, std::milli>(now - m_last).count());
        m_last = now;
    }
    Clock::time_point m_last = Clock::now();
    double m_longest = 0;
};

// Smooth hills with ridges over the whole allocated grid, about 60000 steps.
void fillHills(clsTerrain& t)
{
    for (int32_t y = 0; y < t.allocatedSide(); ++y) {
        int32_t* r = t.row(y);
        for (int32_t x = 0; x < t.allocatedSide(); ++x)
            r[x] = int32_t(15000.0 * std::sin(x * 0.011) * std::cos(y * 0.017) + 9000.0 * std::sin((x + 2 * y) * 0.043) +
                           5000.0 * std::cos(x * 0.13 - y * 0.07));
    }
    t.Range();
}

struct Fixture {
    Fixture()
    {
        rt::setUi(&ui);
        CurrentTerrain = &current;
        hills.Init(kPoints);
        fillHills(hills);
        hills.ScaleTerrain();
        // Saved from a copy: a save makes its terrain take the file's heights,
        // and the hills stay spread as an edit leaves them.
        clsTerrain saved = hills;
        saved.SaveT(ter);
    }
    GapUi ui;
    QTemporaryDir dir;
    clsTerrain current;
    clsTerrain hills;
    QString ter = dir.filePath(QStringLiteral("hills.ter"));
    QString out = dir.filePath(QStringLiteral("out.ter"));
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// One rescale pass over a fresh copy of the hills (the copy is not timed):
// the FixHeight squeeze, a scan for min and max and one vectorised pass that
// rounds every height, as the yardstick of the machine's speed.
double rescalePassMs()
{
    static const double ms = [] {
        clsTerrain t;
        return medianMs(
            9, [&] { t = fixture().hills; t.setFixHeight(true); t.SetPoint(5, 5, 100000); }, [&] { t.ScaleTerrain(); });
    }();
    return ms;
}

// Reading the heights of the TER file into a buffer that is kept and
// widening them to 32 bits into a fresh grid: what any load must do.
double readWidenFloorMs()
{
    static const double ms = [] {
        static std::vector<char> b(static_cast<size_t>(kHeightBytes));
        return medianMs(15, [] {}, [] {
            QFile f(fixture().ter);
            f.open(QIODevice::ReadOnly);
            f.seek(80);
            f.read(b.data(), kHeightBytes);
            const auto* src = reinterpret_cast<const int16_t*>(b.data());
            std::unique_ptr<int32_t[]> grid(new int32_t[size_t(kPoints + 2) * (kPoints + 2)]);
            for (int y = 0; y < kPoints; ++y) {
                int32_t* dst = grid.get() + size_t(kPoints - 1 - y) * (kPoints + 2);
                const int16_t* s = src + size_t(y) * kPoints;
                for (int x = 0; x < kPoints; ++x) dst[x] = s[x];
            }
            benchmark::DoNotOptimize(grid.get());
        });
    }();
    return ms;
}

void reportRatio(benchmark::State& state, double workMs, double refMs, double goal)
{
    state.counters["ref_ms"] = refMs;
    state.counters["x_ref"] = workMs / refMs;
    state.counters["goal_x"] = goal;
}

void BM_RescalePass2049(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(rescalePassMs());
    state.counters["ms"] = rescalePassMs();
}
BENCHMARK(BM_RescalePass2049)->Iterations(1);

void BM_Erosion2049(benchmark::State& state)
{
    const KVErosion::ErosionSettings s{int32_t(state.range(0)), 9, 10, 8};
    clsTerrain t;
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        t = fixture().hills;
        rt::Randomize(42);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        KVErosion::runDrops(t, s, kPoints, 0, 0, -32768, 32768);
        total += msSince(t0);
    }
    reportRatio(state, total / double(state.iterations()), rescalePassMs(), 150);
}
BENCHMARK(BM_Erosion2049)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TerLoad2049(benchmark::State& state)
{
    Fixture& f = fixture();
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(mTerLoad::LoadTerFile(f.ter));
        total += msSince(t0);
    }
    reportRatio(state, total / double(state.iterations()), readWidenFloorMs(), 1.5);
}
BENCHMARK(BM_TerLoad2049)->Unit(benchmark::kMillisecond);

// The save's CPU time is what encoding the heights costs; the wall time
// includes the flush to disk that keeps a save durable. Each repetition saves
// the spread hills again, as the first save after an edit does.
void BM_TerSave2049(benchmark::State& state)
{
    clsTerrain t;
    for (auto _ : state) {
        state.PauseTiming();
        t = fixture().hills;
        state.ResumeTiming();
        benchmark::DoNotOptimize(t.SaveT(fixture().out));
    }
}
BENCHMARK(BM_TerSave2049)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// --- longest stretch without a DoEvents call, per command ---------------------------

// Runs the command on a fresh copy of the hills; the first run in the process
// is reported on its own, as it pays for every first touch of memory.
void gapBench(benchmark::State& state, const std::function<void(clsTerrain&)>& command)
{
    Fixture& f = fixture();
    double first = -1, longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.current = f.hills;
        state.ResumeTiming();
        f.ui.start();
        command(f.current);
        const double gap = f.ui.finish();
        if (first < 0) first = gap;
        longest = std::max(longest, gap);
    }
    state.counters["first_gap_ms"] = first;
    state.counters["max_gap_ms"] = longest;
    state.counters["goal_ms"] = 20;
}

void effect(clsTerrain& t, int16_t code, float strength)
{
    KVFilter::ApplyFilter(code, t, strength, std::nullopt, 0, 0, -32768, 32768);
}

void BM_GapGenerate(benchmark::State& state)
{
    static const kvGenerator::LayerPictures pictures = benchpictures::noisePictures(300);
    gapBench(state, [](clsTerrain& t) {
        kvGenerator::GeneratorParams p;
        p.iteration = 11;
        p.seed = QStringLiteral("123456");
        kvGenerator::GeneratePerlinTerrain(t, kPoints - 1, pictures, p);
    });
}
void BM_GapStretch(benchmark::State& state) { gapBench(state, [](clsTerrain& t) { effect(t, KVFilter::EffectStretch, 1); }); }
void BM_GapSinus(benchmark::State& state) { gapBench(state, [](clsTerrain& t) { effect(t, KVFilter::EffectSinus, 1); }); }
void BM_GapGamma(benchmark::State& state) { gapBench(state, [](clsTerrain& t) { effect(t, KVFilter::EffectGamma, 2); }); }
void BM_GapSmooth(benchmark::State& state) { gapBench(state, [](clsTerrain& t) { effect(t, KVFilter::EffectSmooth, 3); }); }
void BM_GapNoise(benchmark::State& state) { gapBench(state, [](clsTerrain& t) { effect(t, KVFilter::EffectNoise, 3); }); }
void BM_GapInvers(benchmark::State& state) { gapBench(state, [](clsTerrain& t) { effect(t, KVFilter::EffectInvers, 0); }); }
void BM_GapOptimized(benchmark::State& state)
{
    gapBench(state, [](clsTerrain& t) { effect(t, KVFilter::EffectOptimized, 0); });
}
void BM_GapErosion(benchmark::State& state)
{
    fixture().ui.erosion = KVErosion::ErosionSettings{1000, 9, 10, 8};
    gapBench(state, [](clsTerrain& t) { effect(t, KVFilter::EffectNaturalErosion, 0); });
    fixture().ui.erosion.reset();
}
void BM_GapTerLoad(benchmark::State& state)
{
    gapBench(state, [](clsTerrain&) { mTerLoad::LoadTerFile(fixture().ter); });
}
void BM_GapTerSave(benchmark::State& state)
{
    gapBench(state, [](clsTerrain& t) { t.SaveT(fixture().out); });
}

} // namespace

BENCHMARK(BM_GapGenerate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GapStretch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GapSinus)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GapGamma)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GapSmooth)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GapNoise)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GapInvers)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GapOptimized)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GapErosion)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GapTerLoad)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GapTerSave)->Unit(benchmark::kMillisecond)->Iterations(3);
