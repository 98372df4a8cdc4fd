// Agents steered without the crowd must walk exactly as the crowd would have
// walked them: each scene is played twice, with and without, and every agent's
// whole crowd state is compared to the bit after every frame.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <DetourCrowd.h>

#include "platform/GameObject.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/navigation/NavMeshSurface.hpp"
#include "platform/navigation/NavigationSystem.hpp"
#include "support/CrowdWorld.hpp"
#include "support/SceneParamName.hpp"
#include "support/TestEngine.hpp"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;
using World = testing_support::CrowdWorld;
constexpr int kBeach = World::kBeach, kSea = World::kSea;

struct Scene {
    const char* name;
    int frames;
    float soloShare;  // of agent-frames at least, or the scene tests little
    std::function<void(World&)> setUp;
    std::function<void(World&, int frame)> everyFrame;  // before the frame runs
};

void PrintTo(const Scene& scene, std::ostream* os) { *os << scene.name; }

struct Played {
    std::vector<std::vector<std::uint32_t>> frames;
    long long solo = 0;
    long long agentFrames = 0;
    long long rests = 0;  // frames the crowd's update was left out
};

Played Play(const Scene& scene, bool solo) {
    World w;
    w.nav.soloSteering().SetEnabled(solo);
    scene.setUp(w);
    Played p;
    for (int f = 0; f < scene.frames; ++f) {
        if (scene.everyFrame) scene.everyFrame(w, f);
        w.e->Frame(kFrame);
        p.frames.push_back(w.RecordFrame(p.agentFrames));
        p.solo += w.nav.soloSteering().lastCount();
    }
    p.rests = w.nav.soloSteering().restCount();
    return p;
}

// A small generator of our own, so that both plays draw the same numbers.
struct Draws {
    std::uint32_t s;
    float Next(float lo, float hi) {
        s = s * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
};

// Gives the walker bound aslant the block of squares a path round its edges
// instead (one a chaser may be left with), which the shortening along the line of
// sight cuts short again.
void GoRoundTheBlock(World& w) {
    const NavMesh& mesh = *w.nav.navMesh();
    auto at = [&](float x, float y) {
        glm::vec2 snapped;
        return static_cast<dtPolyRef>(mesh.NearestPolygon({x, y}, *w.nav.crowd()->getFilter(0), 0.1f, &snapped));
    };
    std::vector<dtPolyRef> path;
    for (int i = 0; i < 6; ++i) path.push_back(at(49.5f + static_cast<float>(i), 0.5f));
    for (int j = 1; j < 7; ++j) path.push_back(at(54.5f, 0.5f + static_cast<float>(j)));
    for (int i = 0; i < w.nav.crowd()->getAgentCount(); ++i) {
        dtCrowdAgent& ag = *w.nav.crowd()->getEditableAgent(i);
        if (ag.active && ag.corridor.getFirstPoly() == path.front() && ag.targetRef == path.back())
            ag.corridor.setCorridor(ag.corridor.getTarget(), path.data(), static_cast<int>(path.size()));
    }
}

const Scene kScenes[] = {
    {"a lone walker crosses its polygon, slows down, arrives and stands", 400, 0.5f,
     [](World& w) { w.Agent({-7, 2}, 3.f).SetDestination(glm::vec2(6, 3.5f)); }, nullptr},
    {"two walkers meet head on, push each other aside and walk on", 500, 0.5f,
     [](World& w) {
         w.Agent({-7, 2.5f}, 2.f).SetDestination(glm::vec2(7, 2.5f));
         w.Agent({7, 2.52f}, 2.5f, 0.5f).SetDestination(glm::vec2(-7, 2.5f));
     },
     nullptr},
    {"a runner shoves a standing agent into another standing just clear of it", 300, 0.05f,
     [](World& w) {
         w.Agent({0, 2.5f}, 0.f, 0.5f);
         w.Agent({1.02f, 2.5f}, 0.f, 0.5f);  // beyond the reach of both alone, not of a push
         w.Agent({-3, 2.5f}, 6.f, 0.5f, 50.f).SetDestination(glm::vec2(4, 2.5f));
     },
     nullptr},
    {"a walker crosses into the next polygon, then walks inside it", 420, 0.5f,
     [](World& w) { w.Agent({-6, -3}, 3.f).SetDestination(glm::vec2(5, 3)); }, nullptr},
    {"a chaser takes a new destination every frame", 400, 0.5f, [](World& w) { w.Agent({-8, 3}, 4.f); },
     [](World& w, int f) {
         const float t = static_cast<float>(f) / 400.f;
         w.agents[0]->SetDestination(glm::vec2(-6.f + 12.f * t, 1.f + 3.f * t * (1.f - t) * 4.f));
     }},
    {"a walker held back on a line every frame, its destination past it", 300, 0.5f,
     [](World& w) { w.Agent({-2, 3}, 4.f, 1.f, 400.f).SetDestination(glm::vec2(-2, 4.8f)); },
     [](World& w, int) {
         Transform& t = w.agents[0]->transform();
         if (t.position().y > 3.f) t.SetPosition({t.position().x, 3.f, 0.f});
     }},
    {"six walkers take turns at path shortening, some crossing polygons", 600, 0.15f,
     [](World& w) {
         for (int i = 0; i < 6; ++i) {
             const float x = -8.f + 3.f * static_cast<float>(i);
             w.Agent({x, i % 2 ? -3.f : 3.f}, 1.f + 0.3f * static_cast<float>(i), 0.3f + 0.1f * static_cast<float>(i % 3))
                 .SetDestination(glm::vec2(-x, i % 3 ? 2.f : -2.f));
         }
     },
     [](World& w, int f) {
         if (f % 97 == 0)
             for (std::size_t i = 0; i < w.agents.size(); ++i)
                 w.agents[i]->SetDestination(glm::vec2(static_cast<float>(f % 7) - 3.f, i % 2 ? 4.f : -4.f));
     }},
    {"an agent at speed 0, one switched to the sea only, one switched off and on", 400, 0.3f,
     [](World& w) {
         w.Agent({-4, 2}, 0.f).SetDestination(glm::vec2(4, 2));
         w.Agent({2, -3}, 2.f).SetDestination(glm::vec2(8, -4));
         w.Agent({-7, -4}, 2.f).SetDestination(glm::vec2(-7, 4));
     },
     [](World& w, int f) {
         if (f == 60) w.agents[1]->areaMask = 1u << kSea;
         if (f == 100) w.agents[2]->SetEnabled(false);
         if (f == 130) w.agents[2]->SetEnabled(true);
         if (f == 200) w.agents[0]->SetSpeed(2.f);
     }},
    // A search longer than the crowd does in one update, given up while under way:
    // the crowd's queue finishes it and keeps it a few updates, so a later search
    // starts with all of the crowd's steps for it.
    {"a long search given up half way, then another along the same strip", 120, 0.3f,
     [](World& w) {
         auto& strip = w.e->CreateObject("strip").AddComponent<NavMeshSurface>();
         for (int i = 0; i < 200; ++i) {
             const float x = 20.f + static_cast<float>(i);
             strip.Add(World::Rect(x, 0, x + 1.f, 1), kBeach);
         }
         w.Agent({20.5f, 0.5f}, 3.f);
         w.Agent({22.5f, 0.5f}, 3.f);
     },
     [](World& w, int f) {
         if (f == 0) w.agents[0]->SetDestination(glm::vec2(219.5f, 0.5f));
         if (f == 1) w.agents[0]->SetDestination(glm::vec2(20.6f, 0.5f));  // in its own polygon
         if (f == 8) w.agents[1]->SetDestination(glm::vec2(219.5f, 0.5f));
     }},
    {"walkers along a strip of squares and aslant a block of them, one for a point it cannot reach", 600, 0.4f,
     [](World& w) {
         auto& strip = w.e->CreateObject("strip").AddComponent<NavMeshSurface>();
         for (int i = 0; i < 10; ++i) strip.Add(World::Rect(49.f + static_cast<float>(i), 0, 50.f + static_cast<float>(i), 1), kBeach);
         for (int j = 1; j < 7; ++j)  // and a block of squares on it, crossed aslant
             for (int i = 0; i < 6; ++i) {
                 const float x = 49.f + static_cast<float>(i), y = static_cast<float>(j);
                 strip.Add(World::Rect(x, y, x + 1.f, y + 1.f), kSea);
             }
         w.Agent({49.5f, 0.5f}, 3.f, 0.2f).SetDestination(glm::vec2(54.5f, 6.5f));
         w.Agent({58.5f, 0.5f}, 2.f, 0.3f).SetDestination(glm::vec2(49.2f, 6.f));
         w.Agent({-6, -3}, 2.f).SetDestination(glm::vec2(52.5f, 0.5f));  // on another island
     },
     [](World& w, int f) {
         if (f == 3) GoRoundTheBlock(w);
         if (f == 300) w.agents[1]->SetDestination(glm::vec2(58.5f, 0.5f));  // back past the first
     }},
    {"a dozen walkers bunched up heading for one point, and two started on one spot", 400, 0.3f,
     [](World& w) {
         Draws d{3};
         for (int i = 0; i < 12; ++i)
             w.Agent({d.Next(-6.f, -3.f), d.Next(-3.5f, -2.f)}, d.Next(1.f, 2.5f), 0.35f).SetDestination(glm::vec2(4, -2));
         for (int i = 0; i < 2; ++i) w.Agent({6, 3}, 1.5f).SetDestination(glm::vec2(-2, 3.5f));
     },
     nullptr},
    {"forty roamers over both polygons, new destinations now and then", 500, 0.03f,
     [](World& w) {
         Draws d{7};
         for (int i = 0; i < 40; ++i)
             w.Agent({d.Next(-8.5f, 8.5f), d.Next(-4.5f, 4.5f)}, d.Next(0.5f, 3.f), d.Next(0.2f, 0.6f))
                 .SetDestination(glm::vec2(d.Next(-8.5f, 8.5f), d.Next(-4.5f, 4.5f)));
     },
     [](World& w, int f) {
         Draws d{static_cast<std::uint32_t>(f) * 2654435761u};
         if (f % 13 == 0) {
             NavMeshAgent& a = *w.agents[static_cast<std::size_t>(f / 13) % w.agents.size()];
             a.SetDestination(glm::vec2(d.Next(-8.5f, 8.5f), d.Next(-4.5f, 4.5f)));
         }
     }},
};

class SoloSteeringTest : public ::testing::TestWithParam<Scene> {};

TEST_P(SoloSteeringTest, WalksEveryAgentExactlyAsTheCrowdDoes) {
    const Scene& scene = GetParam();
    const Played crowd = Play(scene, false);
    const Played solo = Play(scene, true);
    EXPECT_EQ(crowd.solo, 0);
    EXPECT_EQ(crowd.rests, 0);
    EXPECT_GT(static_cast<double>(solo.solo), scene.soloShare * static_cast<double>(solo.agentFrames))
        << "few agent-frames went solo: the scene tests little";
    ASSERT_EQ(crowd.frames.size(), solo.frames.size());
    for (std::size_t f = 0; f < crowd.frames.size(); ++f)
        ASSERT_EQ(crowd.frames[f], solo.frames[f]) << scene.name << ": frame " << f << " differs";
}

INSTANTIATE_TEST_SUITE_P(Scenes, SoloSteeringTest, ::testing::ValuesIn(kScenes),
                         testing_support::SceneParamName());

// Two walkers that will touch, beside an agent that avoids others (so the crowd
// has work of its own): the crowd keeps them both while they may touch, and they
// go solo again once apart. Without that agent, they are pushed apart beside the
// crowd, which then rests.
TEST(SoloSteeringChoice, WalkersThatMayTouchStayWithTheCrowdUnlessEveryoneIsSimple) {
    for (const bool avoider : {true, false}) {
        SCOPED_TRACE(avoider ? "beside an agent that avoids others" : "alone");
        World w;
        w.Agent({-3, 2.5f}, 2.f).SetDestination(glm::vec2(3, 2.5f));
        w.Agent({3, 2.5f}, 2.f).SetDestination(glm::vec2(-3, 2.5f));
        if (avoider) w.Agent({-8, -4}, 1.f).avoidOthers = true;
        w.e->Frame(kFrame);
        w.e->Frame(kFrame);
        EXPECT_EQ(w.nav.soloSteering().lastCount(), 2) << "six metres apart, walking: nobody can touch";
        bool together = false;
        for (int f = 0; f < 200 && !together; ++f) {
            const long long rests = w.nav.soloSteering().restCount();
            w.e->Frame(kFrame);
            const float gap = glm::distance(glm::vec2(w.agents[0]->transform().position()),
                                            glm::vec2(w.agents[1]->transform().position()));
            if (gap < 0.8f) {  // radii 0.4 each: touching
                together = true;
                EXPECT_EQ(w.nav.soloSteering().lastCount(), avoider ? 0 : 2);
                EXPECT_EQ(w.nav.soloSteering().restCount(), rests + (avoider ? 0 : 1));
            }
        }
        EXPECT_TRUE(together);
        EXPECT_EQ(w.nav.soloSteering().pushedCount() > 0, !avoider);
    }
}

// With every agent steered beside the crowd and nothing pending, the crowd's own
// update is left out; an agent that avoids others brings the crowd back.
TEST(SoloSteeringChoice, TheCrowdRestsOnlyWhileEveryoneIsSteeredBesideIt) {
    World w;
    w.Agent({-3, 2.5f}, 2.f).SetDestination(glm::vec2(3, 2.5f));
    for (int f = 0; f < 3; ++f) w.e->Frame(kFrame);
    EXPECT_EQ(w.nav.soloSteering().restCount(), 3);
    w.Agent(glm::vec2(w.agents[0]->transform().position()) + glm::vec2(0.81f, 0.f), 0.f);  // radii 0.4 each
    for (int f = 0; f < 3; ++f) w.e->Frame(kFrame);
    EXPECT_EQ(w.nav.soloSteering().restCount(), 6) << "touching, but both simple";
    w.Agent({-8, -4}, 1.f).avoidOthers = true;
    for (int f = 0; f < 3; ++f) w.e->Frame(kFrame);
    EXPECT_EQ(w.nav.soloSteering().restCount(), 6);
}

}  // namespace
