// Frame cost of the engine core alone: objects with a trivial behaviour, each
// with a delayed call pending (re-armed when it fires) and a repeating one.
#include <benchmark/benchmark.h>

#include "platform/Behaviour.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"

namespace {

class Drifter : public engine::Behaviour {
public:
    Drifter() {
        Expose("Turn", [this] {
            speed = -speed;
            Invoke("Turn", 2.f);
        });
        Expose("Tick", [this] { ++ticks; });
    }
    void OnStart() override {
        Invoke("Turn", 2.f);
        InvokeRepeating("Tick", 0.5f, 0.5f);
    }
    void FrameStep() override { transform().Translate({speed * time().deltaTime, 0, 0}); }
    float speed = 1.f;
    int ticks = 0;
};

void BM_Frame(benchmark::State& state) {
    engine::EngineOptions o;
    o.echoLog = false;
    engine::Engine e(std::move(o));
    for (int i = 0; i < state.range(0); ++i) e.CreateObject("drifter").AddComponent<Drifter>();
    for (int i = 0; i < 10; ++i) e.Frame(1.f / 60.f);  // past the on-starts
    for (auto _ : state) e.Frame(1.f / 60.f);
    state.counters["objects"] = static_cast<double>(state.range(0));
    state.counters["pending_calls"] = static_cast<double>(e.scheduler().pendingCalls());
}
BENCHMARK(BM_Frame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
