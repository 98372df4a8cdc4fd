// Destroying many objects in one frame: each has a body with a trigger, a
// navigation agent and a behaviour (what a swimmer carries). One iteration is the
// frame in which all of them go; building them is not timed. That frame runs at
// time scale 0, so no physics step or crowd update of the 8,000 still-living
// objects hides what the destruction itself costs.
#include <benchmark/benchmark.h>

#include "platform/Behaviour.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/navigation/NavMeshSurface.hpp"
#include "platform/navigation/NavigationSystem.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace {

constexpr float kFrame = 1.f / 60.f;

class Idle : public engine::Behaviour {
public:
    void FrameStep() override { ++steps; }
    long steps = 0;
};

void BM_DestroyAllInOneFrame(benchmark::State& state) {
    engine::EngineOptions o;
    o.echoLog = false;
    engine::Engine e(std::move(o));
    e.AddSubsystem<engine::PhysicsWorld>(e).SetGravity({0, 0});
    e.AddSubsystem<engine::NavigationSystem>(e);
    auto& surface = e.CreateObject("navmesh").AddComponent<engine::NavMeshSurface>();
    surface.polygons = {{{{-50, -50}, {-50, 50}, {50, 50}, {50, -50}}, 0}};
    const long n = state.range(0);
    std::vector<engine::GameObject*> made;
    for (auto _ : state) {
        state.PauseTiming();
        made.clear();
        for (long i = 0; i < n; ++i) {
            engine::GameObject& g = e.CreateObject("thing");
            g.transform().SetPosition({static_cast<float>(i % 100) - 49.5f, static_cast<float>(i / 100 % 100) - 49.5f, 0});
            g.AddComponent<engine::NavMeshAgent>().radius = 0.2f;
            auto& rb = g.AddComponent<engine::Rigidbody>();
            rb.SetBodyType(engine::BodyType::Kinematic);
            auto& c = g.AddComponent<engine::CircleCollider>();
            c.radius = 0.2f;
            c.SetTrigger(true);
            g.AddComponent<Idle>();
            made.push_back(&g);
        }
        for (int i = 0; i < 3; ++i) e.Frame(kFrame);  // in the world, on the mesh
        for (engine::GameObject* g : made) e.Destroy(*g);
        e.time().timeScale = 0;
        state.ResumeTiming();
        e.Frame(kFrame);
        state.PauseTiming();
        e.time().timeScale = 1;
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(n);
}
BENCHMARK(BM_DestroyAllInOneFrame)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
