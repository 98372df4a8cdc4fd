// A whole headless run of the play scene with the bot, as fast as the machine
// allows, up to game over: game seconds simulated per wall second. Five seeds,
// each on a data folder of its own made fresh for it (a shared one would start
// later seeds from the records and credits of earlier ones). The scene load
// (program, content and first frame) is timed apart, and the frames after game
// over are not counted. The slowest and fastest seed are given beside the whole.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>

#include "BenchProgram.hpp"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr long kMostFrames = 900 * 60;  // a run that never ends stops here
constexpr int kSeeds = 5;

void BM_WholeBotRun(benchmark::State& state) {
    const auto root = bench_support::ScratchDir("wholerun");
    double game = 0, wall = 0, load = 0;
    double slowest = std::numeric_limits<double>::infinity(), fastest = 0;
    long unfinished = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        const auto dir = root / ("seed-" + std::to_string(seed));
        bench_support::PlayScene run(seed++, true, dir);
        load += run.loadSeconds;
        long frames = 1;  // the load's own frame
        const auto start = std::chrono::steady_clock::now();
        while (!run.ended() && frames < kMostFrames) {
            run.engine().Frame(kFrame);
            ++frames;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        wall += seconds;
        const double played = (frames - 1) * static_cast<double>(kFrame);
        game += played;
        slowest = std::min(slowest, played / seconds);
        fastest = std::max(fastest, played / seconds);
        unfinished += run.ended() ? 0 : 1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["game_s_per_wall_s"] = game / wall;
    state.counters["slowest_seed"] = slowest;
    state.counters["fastest_seed"] = fastest;
    state.counters["game_s"] = game / n;
    state.counters["load_ms"] = 1000.0 * load / n;
    state.counters["unfinished"] = static_cast<double>(unfinished);
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_WholeBotRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kSeeds);

}  // namespace
