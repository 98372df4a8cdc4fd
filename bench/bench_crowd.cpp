// Crowding: the play scene with N extra creatures of one kind. Swimmers dropped
// into one small patch of sea (4 x 2 m), all overlapping one another; and
// swimmers, sharks and conches spread over the whole sea, from 250 to 4,000, so
// that the growth shows: the cost per creature (per_creature, in seconds) should stay
// flat, growing with the pairs that matter, not with the square of the crowd.
// One iteration is one 60 Hz frame, a fixed count.
#include <benchmark/benchmark.h>

#include <random>

#include "BenchProgram.hpp"
#include "content/play/BeachContent.hpp"
#include "content/play/DirectorContent.hpp"
#include "content/play/SwimmerContent.hpp"

namespace {

constexpr float kFrame = 1.f / 60.f;

struct Patch {
    float x0, x1, y0, y1;
};
constexpr Patch kSmallPatch{-2.f, 2.f, -5.f, -3.f};
// The sea, half a metre in from its edges.
constexpr Patch kSea{content::play::kMar.xMin + 0.5f, content::play::kMar.xMax - 0.5f, content::play::kMar.yMin + 0.5f,
                     content::play::kMar.yMax - 0.5f};

void Crowd(benchmark::State& state, const char* plantilla, const Patch& patch) {
    auto dir = bench_support::ScratchDir("crowd");
    bench_support::PlayScene run(5, false, dir);
    engine::Engine& e = run.engine();
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> x(patch.x0, patch.x1), y(patch.y0, patch.y1);
    const long n = state.range(0);
    for (long i = 0; i < n; ++i) e.Instantiate(plantilla, {x(rng), y(rng), 0});
    for (int i = 0; i < 30; ++i) e.Frame(kFrame);  // on-starts, agents placed
    for (auto _ : state) e.Frame(kFrame);
    state.counters["objects"] = static_cast<double>(e.scene().objects().size());
    state.counters["time_scale"] = e.time().timeScale;
    if (n > 0)
        state.counters["per_creature"] = benchmark::Counter(
            static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    std::filesystem::remove_all(dir);
}

void BM_CrowdedSwimmers(benchmark::State& state) { Crowd(state, content::play::kPlantillaNino, kSmallPatch); }
BENCHMARK(BM_CrowdedSwimmers)->Arg(0)->Arg(1000)->Iterations(300)->Unit(benchmark::kMillisecond);

void BM_SwimmersInTheSea(benchmark::State& state) { Crowd(state, content::play::kPlantillaNino, kSea); }
void BM_SharksInTheSea(benchmark::State& state) { Crowd(state, content::play::kPlantillaTiburon, kSea); }
void BM_ConchesInTheSea(benchmark::State& state) { Crowd(state, content::play::kPlantillaCaracola, kSea); }
BENCHMARK(BM_SwimmersInTheSea)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharksInTheSea)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConchesInTheSea)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace
