// How frame times spread over whole bot runs of the play scene, with the real
// SQLite settings store: the median, the 99th percentile and the worst frame,
// up to game over (the load's own frame apart), each seed on a fresh data folder
// of its own. Stalls (a store write, a scene change) show in the worst frame, not
// in the mean.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "BenchProgram.hpp"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr long kMostFrames = 900 * 60;

void BM_FrameTimes(benchmark::State& state) {
    const auto root = bench_support::ScratchDir("frametimes");
    std::vector<double> us;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        const auto dir = root / ("seed-" + std::to_string(seed));
        bench_support::PlayScene run(seed++, true, dir);
        long frames = 1;
        while (!run.ended() && frames < kMostFrames) {
            const auto start = std::chrono::steady_clock::now();
            run.engine().Frame(kFrame);
            us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            ++frames;
        }
    }
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us.empty() ? 0.0 : us[static_cast<std::size_t>(q * static_cast<double>(us.size() - 1))]; };
    state.counters["frames"] = static_cast<double>(us.size());
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = us.empty() ? 0.0 : us.back();
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_FrameTimes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
