// Frame cost of the engine core alone: objects with a trivial behaviour, each
// with a delayed call pending (re-armed when it fires) and a repeating one.
#include <benchmark/benchmark.h>

#include "platform/Behaviour.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"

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

// The fixed cost of a physics step in a scene where nothing moves: kinematic
// bodies and static objects with triggers (swimmers waiting, pickups lying),
// half of them listening. One iteration is one 50 Hz step.
class Hears : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider&) override { ++entries; }
    long entries = 0;
};

void BM_PhysicsStepAtRest(benchmark::State& state) {
    engine::EngineOptions o;
    o.echoLog = false;
    engine::Engine e(std::move(o));
    e.AddSubsystem<engine::PhysicsWorld>(e).SetGravity({0, 0});
    for (int i = 0; i < state.range(0); ++i) {
        engine::GameObject& g = e.CreateObject("still");
        g.transform().SetPosition({static_cast<float>(i % 20) * 2.f, static_cast<float>(i / 20) * 2.f, 0});
        if (i % 2) g.AddComponent<engine::Rigidbody>().SetBodyType(engine::BodyType::Kinematic);
        if (i % 4 < 2) g.AddComponent<Hears>();
        auto& c = g.AddComponent<engine::CircleCollider>();
        c.radius = 0.3f;
        c.SetTrigger(true);
    }
    for (int i = 0; i < 10; ++i) e.Frame(1.f / 50.f);
    for (auto _ : state) e.Frame(1.f / 50.f);
    state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_PhysicsStepAtRest)->Arg(40)->Arg(400)->Unit(benchmark::kMicrosecond);
