// A whole headless run of the play scene with the bot, as fast as the machine
// allows, up to game over: game seconds simulated per wall second. The scene
// load (program, content and first frame) is timed apart, and the frames after
// game over are not counted.
#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchProgram.hpp"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr long kMostFrames = 900 * 60;  // a run that never ends stops here

void BM_WholeBotRun(benchmark::State& state) {
    auto dir = bench_support::ScratchDir("wholerun");
    double game = 0, wall = 0, load = 0;
    long unfinished = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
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
        game += (frames - 1) * static_cast<double>(kFrame);
        unfinished += run.ended() ? 0 : 1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["game_s_per_wall_s"] = game / wall;
    state.counters["game_s"] = game / n;
    state.counters["load_ms"] = 1000.0 * load / n;
    state.counters["unfinished"] = static_cast<double>(unfinished);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WholeBotRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
