// Crowding: the play scene with N extra swimmers dropped into one small patch of
// sea (4 x 2 m), all overlapping one another. Only a few kinds of object listen
// for trigger entries, so the cost should grow with the pairs that matter, not
// with the square of the crowd. One iteration is one 60 Hz frame, a fixed count.
#include <benchmark/benchmark.h>

#include <random>

#include "BenchProgram.hpp"
#include "content/play/SwimmerContent.hpp"

namespace {

constexpr float kFrame = 1.f / 60.f;

void BM_CrowdedSwimmers(benchmark::State& state) {
    auto dir = bench_support::ScratchDir("crowd");
    bench_support::PlayScene run(5, false, dir);
    engine::Engine& e = run.engine();
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> x(-2.f, 2.f), y(-5.f, -3.f);
    for (long i = 0; i < state.range(0); ++i) e.Instantiate(content::play::kPlantillaNino, {x(rng), y(rng), 0});
    for (int i = 0; i < 30; ++i) e.Frame(kFrame);  // on-starts, agents placed
    for (auto _ : state) e.Frame(kFrame);
    state.counters["objects"] = static_cast<double>(e.scene().objects().size());
    state.counters["time_scale"] = e.time().timeScale;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CrowdedSwimmers)->Arg(0)->Arg(1000)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
