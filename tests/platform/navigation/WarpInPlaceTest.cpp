// A warp set in the agent's own slot must leave the crowd exactly as leaving it
// and coming back does: each scene is played both ways and every agent's crowd
// state, and its slot, is compared to the bit after every frame.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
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

// A fixed step gives both runs the same time per frame; at this rate a scene of 300 frames plays 5
// seconds.
constexpr float kFrame = 1.f / 60.f;

using World = testing_support::CrowdWorld;

// Each scene is played twice, so its callbacks must act only through the world and frame number
// they are given: state kept outside would carry over from one run to the next.
struct Scene {
    const char* name;
    int frames;
    std::function<void(World&)> setUp;
    // May be left empty; Play tests it before calling.
    std::function<void(World&, int frame)> everyFrame;  // before the frame runs
};

// GoogleTest finds this by argument lookup and prints the scene's name instead of the struct's raw
// bytes.
void PrintTo(const Scene& scene, std::ostream* os) { *os << scene.name; }

struct Played {
    std::vector<std::vector<std::uint32_t>> frames;
    long long inPlace = 0;
    long long agentFrames = 0;
};

// Builds a fresh world for each run and picks the way of warping before setUp, so anything the
// scene does there already goes that way.
Played Play(const Scene& scene, bool inPlace) {
    World w;
    w.nav.SetWarpInPlace(inPlace);
    scene.setUp(w);
    Played p;
    for (int f = 0; f < scene.frames; ++f) {
        if (scene.everyFrame) scene.everyFrame(w, f);
        w.e->Frame(kFrame);
        p.frames.push_back(w.RecordFrame(p.agentFrames));
    }
    p.inPlace = w.nav.warpsInPlace();
    return p;
}

const Scene kScenes[] = {
    {"a walker held back on a line every frame, its destination past it", 300,
     [](World& w) {
         w.Agent({-6, 3}, 0.f).SetDestination(glm::vec2(6, 3));  // an earlier slot, taken
         w.Agent({-2, 3}, 4.f, 1.f).SetDestination(glm::vec2(-2, 4.8f));
     },
     [](World& w, int) {
         // The destination at y 4.8 stays out of reach: once the walker is past y 3 it is put back
         // on the line, keeping the x it has gained.
         const glm::vec3 p = w.agents[1]->transform().position();
         if (p.y > 3.f) w.Move(1, {p.x, 3.f});
     }},
    {"a warped walker whose earlier slot was freed comes back in that slot", 200,
     [](World& w) {
         w.Agent({-6, 3}, 2.f).SetDestination(glm::vec2(6, 3));
         w.Agent({-2, 2}, 3.f).SetDestination(glm::vec2(4, 4));
     },
     [](World& w, int f) {
         // Frame 30 is also a multiple of 5, so the first agent is switched off and the second
         // warped before the same frame runs.
         if (f == 30) w.agents[0]->SetEnabled(false);
         if (f == 90) w.agents[0]->SetEnabled(true);
         if (f % 5 == 0) {
             const glm::vec3 p = w.agents[1]->transform().position();
             w.Move(1, {p.x - 0.05f, p.y});
         }
     }},
    {"warps onto the border of two polygons, just by it, across it and off the mesh", 240,
     [](World& w) { w.Agent({-4, 2}, 2.f).SetDestination(glm::vec2(4, 1)); },
     [](World& w, int f) {
         const glm::vec2 to[] = {{-3, 0}, {-3, 1e-4f}, {-3, -1e-4f}, {-3, 1.5f}, {-3, -1.5f}, {2, 7}, {-9, 4}, {1, 2}};
         // Warps at frames 10, 30, 50 and so on; the division gives the index, so frame 50 takes
         // entry 2. The 240 frames make 12 warps, the last four repeating the first four targets.
         if (f % 20 == 10) w.Move(0, to[(f / 20) % 8]);
     }},
    {"a walker moved a little every frame while it chases a moving destination", 240,
     [](World& w) { w.Agent({-7, -2}, 3.f); },
     [](World& w, int f) {
         // The target slides right while its y flips between 3 and -3 every 30 frames.
         w.agents[0]->SetDestination(glm::vec2(-5.f + 0.04f * static_cast<float>(f), f % 60 < 30 ? 3.f : -3.f));
         const glm::vec3 p = w.agents[0]->transform().position();
         if (f % 3 == 0) w.Move(0, {p.x + 0.01f, p.y});
     }},
    {"an agent with nowhere to go nudged now and then", 120,
     [](World& w) { w.Agent({3, -2}, 2.f); },
     [](World& w, int f) {
         // The place comes from the frame number, not from where the agent stands: x is 3.05 at
         // frame 5 and 3.15 at frame 15.
         if (f % 10 == 5) w.Move(0, {3.f + 0.01f * static_cast<float>(f), -2.f});
     }},
};

class WarpInPlaceTest : public ::testing::TestWithParam<Scene> {};

TEST_P(WarpInPlaceTest, LeavesTheCrowdAsLeavingAndComingBackDoes) {
    const Scene& scene = GetParam();
    const Played back = Play(scene, false);
    const Played inPlace = Play(scene, true);
    EXPECT_EQ(back.inPlace, 0);
    // Without this, two runs that both left and came back would match and pass for nothing.
    EXPECT_GT(inPlace.inPlace, 0) << "no warp was set in place: the scene tests little";
    // Must stop the test on a mismatch, as the loop indexes both recordings by one count.
    ASSERT_EQ(back.frames.size(), inPlace.frames.size());
    for (std::size_t f = 0; f < back.frames.size(); ++f)
        ASSERT_EQ(back.frames[f], inPlace.frames[f]) << scene.name << ": frame " << f << " differs";
}

INSTANTIATE_TEST_SUITE_P(Scenes, WarpInPlaceTest, ::testing::ValuesIn(kScenes),
                         testing_support::SceneParamName());

}  // namespace
