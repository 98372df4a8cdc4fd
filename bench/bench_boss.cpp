// Frame cost at the heaviest moments of whole headless bot runs: the frames in
// which a monster and its offspring share the play area with the creatures and
// swimmers. Reports the 99th percentile of those frames' cost (the target is
// at most 1 ms), beside the same over every frame.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/Program.hpp"
#include "platform/Engine.hpp"
#include "platform/Subsystem.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Added before the program's own subsystems, so its BeginFrame opens each frame
// and the next one closes it. Counting what is on screen happens between the
// two clock reads, outside the time taken.
class Cronometro : public engine::Subsystem {
public:
    explicit Cronometro(engine::Engine& e) : e_(e) {}
    struct Cuadro {
        double us;
        int monstruos, crias, resto;
    };
    std::vector<Cuadro> cuadros;

    void BeginFrame() override {
        const auto fin = Clock::now();
        if (abierto_) {
            Cuadro c{std::chrono::duration<double, std::micro>(fin - inicio_).count(), 0, 0, 0};
            c.monstruos = static_cast<int>(e_.FindAllWithTag("catulu").size());
            c.crias = static_cast<int>(e_.FindAllWithTag("miniCatulu").size());
            for (const char* tag : {"Nino", "Tiburon", "Caracola", "Galapago", "Lancha", "Mono", "Pina", "Torero"})
                c.resto += static_cast<int>(e_.FindAllWithTag(tag).size());
            cuadros.push_back(c);
        }
        abierto_ = true;
        inicio_ = Clock::now();
    }

private:
    engine::Engine& e_;
    Clock::time_point inicio_;
    bool abierto_ = false;
};

double Percentil(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

void BM_HeaviestBossFrames(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / ("lifeguard-bench-boss-" + std::to_string(::getpid()));
    std::vector<double> pesados, todos;
    int maxCrias = 0, maxResto = 0, maxCriasTodas = 0;
    for (auto _ : state) {
        for (std::uint64_t seed = 1; seed <= static_cast<std::uint64_t>(state.range(0)); ++seed) {
            app::Options o;
            o.scene = 1;
            o.seed = seed;
            o.headless = true;
            o.autoplay = true;
            o.seconds = 900;
            o.dataDir = dir.string();
            std::filesystem::remove_all(dir);
            std::fflush(stdout);
            int saved = ::dup(1), null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            {
                app::Program program(o);
                auto& crono = program.engine().AddSubsystem<Cronometro>(program.engine());
                benchmark::DoNotOptimize(program.Run());
                for (const auto& c : crono.cuadros) {
                    todos.push_back(c.us);
                    maxCriasTodas = std::max(maxCriasTodas, c.crias);
                    if (c.monstruos > 0 && c.crias > 0) {
                        pesados.push_back(c.us);
                        maxCrias = std::max(maxCrias, c.crias);
                        maxResto = std::max(maxResto, c.resto);
                    }
                }
            }
            std::fflush(stdout);
            ::dup2(saved, 1);
            ::close(saved);
            ::close(null);
        }
    }
    std::filesystem::remove_all(dir);
    state.counters["boss_frames"] = static_cast<double>(pesados.size());
    state.counters["boss_p50_us"] = Percentil(pesados, 0.50);
    state.counters["boss_p99_us"] = Percentil(pesados, 0.99);
    state.counters["boss_max_us"] = Percentil(pesados, 1.0);
    state.counters["all_p99_us"] = Percentil(todos, 0.99);
    state.counters["most_offspring"] = maxCrias;
    state.counters["most_others"] = maxResto;
    state.counters["most_offspring_any"] = maxCriasTodas;
}
BENCHMARK(BM_HeaviestBossFrames)->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
