// A whole headless run of the play scene with the bot, as fast as the machine
// allows: game seconds simulated per wall second.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/Program.hpp"
#include "platform/Engine.hpp"

namespace {

void BM_WholeBotRun(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / ("lifeguard-bench-" + std::to_string(::getpid()));
    const double gameSeconds = static_cast<double>(state.range(0));
    double wall = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        app::Options o;
        o.scene = 1;
        o.seed = seed++;
        o.headless = true;
        o.autoplay = true;
        o.seconds = gameSeconds;
        o.dataDir = dir.string();
        // The run's JSON line would drown the table.
        std::fflush(stdout);
        int saved = ::dup(1), null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        auto start = std::chrono::steady_clock::now();
        {
            app::Program program(o);
            benchmark::DoNotOptimize(program.Run());
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::fflush(stdout);
        ::dup2(saved, 1);
        ::close(saved);
        ::close(null);
    }
    state.counters["game_s_per_wall_s"] = gameSeconds * static_cast<double>(state.iterations()) / wall;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WholeBotRun)->Arg(600)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
