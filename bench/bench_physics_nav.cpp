// The engine's physics and navigation against the same work done on Box2D and
// DetourCrowd directly. Each pair of rows runs the same scene: Bare* is the least
// code the libraries need for it, Engine* goes through the engine's components.
// The table at the end gives the engine layer's cost as a ratio of medians
// (target: <= 1.15).
//
// Fair pairs: both rows of a pair run the same fixed number of iterations from
// the same start, and the pairs' repetitions alternate (bare, engine, bare,
// engine...) so that a busy moment of the machine falls on both alike.
//
// Physics: N dynamic bodies with no gravity moved by code every step, half with a
// trigger circle (thrown things), half with a solid box (characters); entries
// are counted. One iteration is one 50 Hz step.
// Game-shaped physics: as the play scene is, nearly all triggers: of every ten
// objects nine are kinematic bodies moved by code carrying a trigger circle, one a
// solid dynamic box moved by code. Bare Box2D only lets a contact involve a
// dynamic body, so its side carries each trigger on a weightless dynamic body
// moved by code (the least it needs to see the same overlaps); entries match.
// Navigation: N agents wandering between random points of a beach and a sea;
// one iteration is one 60 Hz frame. The area grows with N to keep the game's
// density. Both sides use the same crowd capacity (the engine's: twice the agents,
// at least 64), the same largest agent radius told to the crowd (the engine's),
// and the same arrival rule: within 0.5 m, straight, of the
// destination's nearest point on the mesh, an agent gets its next destination.
// The counters are per iteration and should match between the two rows of a pair.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <box2d/box2d.h>

#include "platform/Behaviour.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/navigation/NavMeshSurface.hpp"
#include "platform/navigation/NavigationSystem.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace {

constexpr float kStep = 1.f / 50.f;
constexpr float kFrame = 1.f / 60.f;

struct Area {
    float hx, hy;
    explicit Area(long n) : hx(9.f * std::sqrt(n / 50.f)), hy(5.f * std::sqrt(n / 50.f)) {}
};

struct Mover {
    glm::vec2 pos, vel;
    void Advance(const Area& a) {
        pos += vel * kStep;
        if (std::abs(pos.x) > a.hx) vel.x = -vel.x;
        if (std::abs(pos.y) > a.hy) vel.y = -vel.y;
    }
};

std::vector<Mover> MakeMovers(long n, const Area& a) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-a.hx, a.hx), y(-a.hy, a.hy), v(-2.f, 2.f);
    std::vector<Mover> m(static_cast<std::size_t>(n));
    for (auto& mv : m) mv = {{x(rng), y(rng)}, {v(rng), v(rng)}};
    return m;
}

engine::EngineOptions Quiet() {
    engine::EngineOptions o;
    o.echoLog = false;
    return o;
}

// ---- physics ---------------------------------------------------------------

struct BareCounter : b2ContactListener {
    std::vector<std::pair<uintptr_t, uintptr_t>> met;
    void BeginContact(b2Contact* c) override {
        if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor())
            met.emplace_back(c->GetFixtureA()->GetUserData().pointer, c->GetFixtureB()->GetUserData().pointer);
    }
};

// Which objects carry a solid box (the others a trigger circle).
bool HalfSolid(long i) { return i % 2 != 0; }
bool FewSolid(long i) { return i % 10 == 9; }

void PhysicsBare(benchmark::State& state, bool (*solid)(long)) {
    const long n = state.range(0);
    Area area(n);
    auto movers = MakeMovers(n, area);
    b2World world({0, 0});
    BareCounter counter;
    world.SetContactListener(&counter);
    std::vector<b2Body*> bodies;
    std::vector<long> entries(static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.gravityScale = 0;
        def.allowSleep = false;
        def.position.Set(movers[i].pos.x, movers[i].pos.y);
        b2Body* b = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.3f;
        b2PolygonShape box;
        box.SetAsBox(0.3f, 0.3f);
        b2FixtureDef f;
        f.shape = solid(i) ? static_cast<b2Shape*>(&box) : &circle;
        f.isSensor = !solid(i);
        f.userData.pointer = static_cast<uintptr_t>(i);
        b->CreateFixture(&f);
        b2MassData md{1.f, {0, 0}, 0.1f};
        b->SetMassData(&md);
        bodies.push_back(b);
    }
    for (auto _ : state) {
        for (long i = 0; i < n; ++i) {
            Mover& m = movers[i];
            b2Vec2 p = bodies[i]->GetPosition();
            m.pos = {p.x, p.y};
            m.Advance(area);
            bodies[i]->SetTransform({m.pos.x, m.pos.y}, bodies[i]->GetAngle());
        }
        world.Step(kStep, 8, 3);
        for (auto [a, b] : counter.met) ++entries[a], ++entries[b];
        counter.met.clear();
    }
    long total = 0;
    for (long c : entries) total += c;
    state.counters["entries"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
}

void BM_PhysicsBare(benchmark::State& state) { PhysicsBare(state, HalfSolid); }
void BM_GamePhysicsBare(benchmark::State& state) { PhysicsBare(state, FewSolid); }

class Wanderer : public engine::Behaviour {
public:
    Wanderer(Mover m, const Area& a) : mover_(m), area_(a) {}
    void PhysicsStep() override {
        mover_.pos = glm::vec2(transform().position());
        mover_.Advance(area_);
        transform().SetPosition({mover_.pos, 0});
    }
    void OnTriggerEnter(engine::Collider&) override { ++entries; }
    long entries = 0;

private:
    Mover mover_;
    Area area_;
};

// Triggers on kinematic bodies when `kinematicTriggers`, else on dynamic ones.
void PhysicsEngine(benchmark::State& state, bool (*solid)(long), bool kinematicTriggers) {
    const long n = state.range(0);
    Area area(n);
    auto movers = MakeMovers(n, area);
    engine::Engine e(Quiet());
    e.AddSubsystem<engine::PhysicsWorld>(e).SetGravity({0, 0});
    std::vector<Wanderer*> wanderers;
    for (long i = 0; i < n; ++i) {
        engine::GameObject& o = e.CreateObject("mover");
        o.transform().SetPosition({movers[i].pos, 0});
        wanderers.push_back(&o.AddComponent<Wanderer>(movers[i], area));
        auto& body = o.AddComponent<engine::Rigidbody>();
        body.SetGravityScale(0);
        if (kinematicTriggers && !solid(i)) body.SetBodyType(engine::BodyType::Kinematic);
        if (solid(i)) {
            o.AddComponent<engine::BoxCollider>().size = {0.6f, 0.6f};
        } else {
            auto& c = o.AddComponent<engine::CircleCollider>();
            c.radius = 0.3f;
            c.SetTrigger(true);
        }
    }
    e.Frame(kStep);  // on-starts
    for (auto _ : state) e.Frame(kStep);
    long total = 0;
    for (auto* w : wanderers) total += w->entries;
    state.counters["entries"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
}

void BM_PhysicsEngine(benchmark::State& state) { PhysicsEngine(state, HalfSolid, false); }
void BM_GamePhysicsEngine(benchmark::State& state) { PhysicsEngine(state, FewSolid, true); }


// ---- navigation ------------------------------------------------------------

std::vector<engine::WalkablePolygon> Shore(const Area& a) {
    auto rect = [](float x0, float y0, float x1, float y1) {
        return std::vector<glm::vec2>{{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    };
    return {{rect(-a.hx, -a.hy, a.hx, 0), 0}, {rect(-a.hx, 0, 0, a.hy), 1}, {rect(0, 0, a.hx, a.hy), 1}};
}

// What the engine's navigation gives its crowd for n agents.
int CrowdCapacity(long n) { return std::max<int>(64, static_cast<int>(n) * 2); }

// Within this straight distance of its destination an agent has arrived.
constexpr float kArrived = 0.5f;

struct Destinations {
    std::mt19937 rng{11};
    std::uniform_real_distribution<float> x, y;
    explicit Destinations(const Area& a) : x(-a.hx, a.hx), y(-a.hy, a.hy) {}
    glm::vec2 Next() { return {x(rng), y(rng)}; }
};

void BM_NavigationBare(benchmark::State& state) {
    const long n = state.range(0);
    Area area(n);
    auto mesh = engine::NavMesh::Build(Shore(area));
    auto starts = MakeMovers(n, area);
    Destinations dest(area);
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(CrowdCapacity(n), engine::NavigationSystem::kCrowdRadius, &mesh->mesh());
    const dtQueryFilter* filter = crowd->getFilter(0);
    const float ext[3] = {100, 1, 100};
    std::vector<int> ids;
    std::vector<glm::vec3> positions(static_cast<std::size_t>(n));
    std::vector<glm::vec2> targets(static_cast<std::size_t>(n));
    auto request = [&](int i) {
        glm::vec2 t = dest.Next();
        const float p[3] = {t.x, 0, t.y};
        dtPolyRef ref;
        float nearest[3];
        mesh->query().findNearestPoly(p, ext, filter, &ref, nearest);
        targets[i] = {nearest[0], nearest[2]};
        crowd->requestMoveTarget(ids[i], ref, nearest);
    };
    for (long i = 0; i < n; ++i) {
        dtCrowdAgentParams p{};
        p.radius = 0.3f;
        p.height = 0.6f;
        p.maxAcceleration = 8;
        p.maxSpeed = 2;
        p.collisionQueryRange = p.radius * 12;
        p.pathOptimizationRange = p.radius * 30;
        p.separationWeight = 2;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        p.obstacleAvoidanceType = 3;
        const float at[3] = {starts[i].pos.x, 0, starts[i].pos.y};
        dtPolyRef ref;
        float nearest[3];
        mesh->query().findNearestPoly(at, ext, filter, &ref, nearest);
        ids.push_back(crowd->addAgent(nearest, &p));
        request(static_cast<int>(i));
    }
    long arrivals = 0;
    for (auto _ : state) {
        crowd->update(kFrame, nullptr);
        for (long i = 0; i < n; ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(ids[i]);
            positions[i] = {ag->npos[0], ag->npos[2], 0};
            if (glm::distance(glm::vec2(positions[i]), targets[i]) < kArrived) {
                ++arrivals;
                request(static_cast<int>(i));
            }
        }
    }
    dtFreeCrowd(crowd);
    state.counters["arrivals"] = benchmark::Counter(static_cast<double>(arrivals), benchmark::Counter::kAvgIterations);
}

class Walker : public engine::Behaviour {
public:
    Walker(Destinations& d, long& arrivals) : dest_(d), arrivals_(arrivals) {}
    void OnStart() override {
        agent_ = gameObject().GetComponent<engine::NavMeshAgent>();
        nav_ = engine().GetSubsystem<engine::NavigationSystem>();
        Next();
    }
    void FrameStep() override {
        if (glm::distance(glm::vec2(transform().position()), target_) < kArrived) {
            ++arrivals_;
            Next();
        }
    }

private:
    // The destination's nearest point on the mesh, found as the bare side finds it.
    void Next() {
        const glm::vec2 t = dest_.Next();
        nav_->navMesh()->NearestPolygon(t, *nav_->crowd()->getFilter(0), 100.f, &target_);
        agent_->SetDestination(t);
    }
    Destinations& dest_;
    long& arrivals_;
    engine::NavMeshAgent* agent_ = nullptr;
    engine::NavigationSystem* nav_ = nullptr;
    glm::vec2 target_{0.f};
};

void BM_NavigationEngine(benchmark::State& state) {
    const long n = state.range(0);
    Area area(n);
    auto starts = MakeMovers(n, area);
    Destinations dest(area);
    long arrivals = 0;
    engine::Engine e(Quiet());
    auto& nav = e.AddSubsystem<engine::NavigationSystem>(e);
    auto& surface = e.CreateObject("navmesh").AddComponent<engine::NavMeshSurface>();
    surface.polygons = Shore(area);
    nav.Build();  // the walkers look their destinations up on it from their first step
    for (long i = 0; i < n; ++i) {
        engine::GameObject& o = e.CreateObject("walker");
        o.transform().SetPosition({starts[i].pos, 0});
        auto& a = o.AddComponent<engine::NavMeshAgent>();
        a.radius = 0.3f;
        a.SetSpeed(2);
        a.acceleration = 8;
        o.AddComponent<Walker>(dest, arrivals);
    }
    e.Frame(kFrame);  // the mesh, the agents placed
    for (auto _ : state) e.Frame(kFrame);
    state.counters["arrivals"] = benchmark::Counter(static_cast<double>(arrivals), benchmark::Counter::kAvgIterations);
}

// Every pair, its two rows one after the other, `repetitions` times over.
void RegisterAlternating(int repetitions) {
    struct Pair {
        const char* bare;
        void (*bareFn)(benchmark::State&);
        const char* engine;
        void (*engineFn)(benchmark::State&);
        long iterations;
    };
    const Pair pairs[] = {{"BM_PhysicsBare", BM_PhysicsBare, "BM_PhysicsEngine", BM_PhysicsEngine, 500},
                          {"BM_GamePhysicsBare", BM_GamePhysicsBare, "BM_GamePhysicsEngine", BM_GamePhysicsEngine, 500},
                          {"BM_NavigationBare", BM_NavigationBare, "BM_NavigationEngine", BM_NavigationEngine, 600}};
    for (int rep = 0; rep < repetitions; ++rep)
        for (const Pair& p : pairs)
            for (long n : {20L, 50L, 200L, 1000L}) {
                benchmark::RegisterBenchmark(p.bare, p.bareFn)->Arg(n)->Iterations(p.iterations)->Unit(benchmark::kMicrosecond);
                benchmark::RegisterBenchmark(p.engine, p.engineFn)->Arg(n)->Iterations(p.iterations)->Unit(benchmark::kMicrosecond);
            }
}

// Prints, after the usual report, the median of each engine row over the median
// of its bare row.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
            std::string name = r.benchmark_name();  // BM_<Kind><Bare|Engine>/<n>/iterations:<k>
            auto slash = name.find('/');
            std::string kind = name.substr(3, slash - 3);
            const long n = std::stol(name.substr(slash + 1));
            const bool bare = kind.ends_with("Bare");
            kind = kind.substr(0, kind.size() - (bare ? 4 : 6));
            auto& row = rows_[{kind, n}];
            (bare ? row.first : row.second).push_back(r.GetAdjustedCPUTime());
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-12s %8s %6s %12s %12s %8s\n", "what", "objects", "reps", "bare us", "engine us", "ratio");
        for (auto& [key, t] : rows_)
            if (!t.first.empty() && !t.second.empty()) {
                const double bare = Median(t.first), engine = Median(t.second);
                std::printf("%-12s %8ld %6zu %12.1f %12.1f %8.2f\n", key.first.c_str(), key.second,
                            std::min(t.first.size(), t.second.size()), bare, engine, engine / bare);
            }
    }

private:
    static double Median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        const std::size_t m = v.size() / 2;
        return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
    }
    std::map<std::pair<std::string, long>, std::pair<std::vector<double>, std::vector<double>>> rows_;
};

}  // namespace

// --repetitions=N (default 5): how many times each pair runs, alternating.
int main(int argc, char** argv) {
    int repetitions = 5;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("--repetitions=", 0) == 0)
            repetitions = std::max(1, std::atoi(a.c_str() + 14));
        else
            rest.push_back(argv[i]);
    }
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    if (benchmark::ReportUnrecognizedArguments(count, rest.data())) return 1;
    RegisterAlternating(repetitions);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
