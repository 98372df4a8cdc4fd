// Frame times of whole headless bot runs (600 game seconds, seeds 1 to 5) with the real SQLite settings store,
// split into the frames that wrote to the store (a life lost, the game over's
// records) and all the others: p50, p99 and max of each, in microseconds.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "app/AutoPlayer.hpp"
#include "content/Content.hpp"
#include "platform/Engine.hpp"
#include "platform/animation/AnimationSystem.hpp"
#include "platform/audio/SoundBackend.hpp"
#include "platform/input/Input.hpp"
#include "platform/navigation/NavigationSystem.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/RenderBackend.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/UISystem.hpp"

namespace {

// The real store, counting the writes that reach it.
class CountingStore : public engine::SettingsStore {
public:
    explicit CountingStore(std::unique_ptr<engine::SettingsStore> inner) : inner_(std::move(inner)) {}
    int GetInt(std::string_view k, int f) const override { return inner_->GetInt(k, f); }
    std::string GetString(std::string_view k, std::string_view f) const override { return inner_->GetString(k, f); }
    void SetInt(std::string_view k, int v) override { ++writes, inner_->SetInt(k, v); }
    void SetString(std::string_view k, std::string_view v) override { ++writes, inner_->SetString(k, v); }
    bool HasKey(std::string_view k) const override { return inner_->HasKey(k); }
    void DeleteKey(std::string_view k) override { ++writes, inner_->DeleteKey(k); }
    void Save() override { ++writes, inner_->Save(); }
    long writes = 0;

private:
    std::unique_ptr<engine::SettingsStore> inner_;
};

struct Times {
    std::vector<double> store, other;
};

// One whole run of `seconds` game seconds at 60 fps, as the headless program plays it.
void Run(const std::filesystem::path& dir, std::uint64_t seed, double seconds, bool sqlite, Times& out) {
    engine::EngineOptions eo;
    eo.seed = seed;
    eo.echoLog = false;
    auto store = std::make_unique<CountingStore>(
        sqlite ? std::unique_ptr<engine::SettingsStore>(std::make_unique<engine::SqliteSettings>(dir / "settings.db"))
               : std::make_unique<engine::MemorySettings>());
    CountingStore& counting = *store;
    eo.settings = std::move(store);
    engine::Engine e(std::move(eo));
    e.AddSubsystem<engine::PhysicsWorld>(e);
    e.AddSubsystem<engine::NavigationSystem>(e);
    e.AddSubsystem<engine::AnimationSystem>();
    engine::AddSoundBackend(e, true);
    content::RegisterContent(e);
    auto& input = e.AddSubsystem<engine::Input>();
    e.AddSubsystem<engine::UISystem>(e, input);
    e.AddSubsystem<engine::Renderer>(e, nullptr);
    e.AddSubsystem<app::AutoPlayer>(e, input);
    e.LoadSceneNow(1);
    const long frames = static_cast<long>(seconds * 60);
    for (long i = 0; i < frames && !e.quitRequested(); ++i) {
        const long before = counting.writes;
        auto t0 = std::chrono::steady_clock::now();
        e.Frame(1.f / 60.f);
        double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        (counting.writes != before ? out.store : out.other).push_back(us);
    }
}

double Quantile(std::vector<double>& v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

void BM_StoreFrames(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / ("lifeguard-bench-store-" + std::to_string(::getpid()));
    Times times;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);  // a fresh device: every game over sets records
        std::filesystem::create_directories(dir);
        Run(dir, seed++, 600, state.range(0) != 0, times);
    }
    std::filesystem::remove_all(dir);
    state.counters["store_frames"] = static_cast<double>(times.store.size());
    state.counters["store_p50_us"] = Quantile(times.store, 0.5);
    state.counters["store_max_us"] = times.store.empty() ? 0 : times.store.back();
    state.counters["other_p50_us"] = Quantile(times.other, 0.5);
    state.counters["other_p99_us"] = Quantile(times.other, 0.99);
    state.counters["other_max_us"] = times.other.empty() ? 0 : times.other.back();
    std::vector<double> all = times.store;
    all.insert(all.end(), times.other.begin(), times.other.end());
    state.counters["all_p99_us"] = Quantile(all, 0.99);
    state.counters["all_max_us"] = all.empty() ? 0 : all.back();
}
// 1: the real SQLite store; 0: in memory, for the game's own share of those frames.
BENCHMARK(BM_StoreFrames)->ArgName("sqlite")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
