#include <gtest/gtest.h>

#include <cmath>

#include "platform/GameObject.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/navigation/NavMeshSurface.hpp"
#include "platform/navigation/NavigationSystem.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "support/TestEngine.hpp"

using namespace engine;

namespace {

constexpr int kBeach = 0, kSea = 1;
constexpr float kFrame = 1.f / 60.f;

std::vector<glm::vec2> Rect(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}; }

// The beach below y 0, the sea above, as the play scene has them.
void AddShore(Engine& e) {
    auto& surface = e.CreateObject("navmesh").AddComponent<NavMeshSurface>();
    surface.Add(Rect(-9, -5, 9, 0), kBeach);
    surface.Add(Rect(-9, 0, 9, 5), kSea);
}

class NavMeshAgentTest : public ::testing::Test {
protected:
    void SetUp() override { AddShore(*e); }

    NavMeshAgent& Agent(glm::vec2 at, float speed = 2.f) {
        GameObject& o = e->CreateObject("walker");
        o.transform().SetPosition({at, 0.25f});
        auto& a = o.AddComponent<NavMeshAgent>();
        a.SetSpeed(speed);
        a.acceleration = 50.f;
        a.radius = 0.4f;
        return a;
    }
    static glm::vec2 At(const NavMeshAgent& a) { return glm::vec2(a.transform().position()); }
    // Frames until the agent has arrived; the time it took, or -1.
    float WalkUntilArrived(NavMeshAgent& a, float limit) {
        for (float t = 0; t < limit; t += kFrame) {
            e->Frame(kFrame);
            if (!a.pathPending() && a.hasPath() && a.remainingDistance() == 0.f) return t + kFrame;
        }
        return -1;
    }

    std::unique_ptr<Engine> e = testing_support::MakeEngine();
    NavigationSystem& nav = e->AddSubsystem<NavigationSystem>(*e);
};

TEST_F(NavMeshAgentTest, ReachesItsDestinationAtAboutItsSpeed) {
    NavMeshAgent& a = Agent({-6, -2});
    a.SetDestination(glm::vec3(6, -2, 0));
    e->Frame(kFrame);
    ASSERT_TRUE(a.isOnNavMesh());
    for (int i = 0; i < 120; ++i) e->Frame(kFrame);
    EXPECT_NEAR(glm::length(a.velocity()), 2.f, 0.02f);
    EXPECT_NEAR(a.remainingDistance(), glm::distance(At(a), glm::vec2(6, -2)), 1e-3f);

    const float t = WalkUntilArrived(a, 10);
    const float total = 2.f + t;  // 121 frames already walked
    EXPECT_GT(total, 12.f / 2.f);
    EXPECT_LT(total, 12.f / 2.f + 0.8f) << "the crowd slows down over the last two radii only";
    EXPECT_NEAR(glm::distance(At(a), glm::vec2(6, -2)), 0.f, 0.06f);
    EXPECT_FLOAT_EQ(a.transform().position().z, 0.25f) << "z is the object's own";
    EXPECT_EQ(a.transform().rotation(), glm::quat(1, 0, 0, 0)) << "a flat agent never turns its object";
}

TEST_F(NavMeshAgentTest, ASeaAgentNeverLeavesTheSea) {
    NavMeshAgent& shark = Agent({-6, 3}, 4.f);
    shark.areaMask = 1u << kSea;
    NavMeshAgent& walker = Agent({-6, 3}, 4.f);
    shark.SetDestination(glm::vec2(6, -3));   // on the beach: the nearest sea point instead
    walker.SetDestination(glm::vec2(6, -3));  // any area
    float lowest = 10;
    for (int i = 0; i < 60 * 8; ++i) {
        e->Frame(kFrame);
        lowest = std::min(lowest, At(shark).y);
    }
    EXPECT_GE(lowest, -1e-3f);
    EXPECT_NEAR(At(shark).x, 6.f, 0.1f);
    EXPECT_NEAR(At(shark).y, 0.f, 0.1f);
    EXPECT_NEAR(glm::distance(At(walker), glm::vec2(6, -3)), 0.f, 0.1f);

    // A destination off the mesh altogether goes to its nearest point.
    walker.SetDestination(glm::vec2(20, -3));
    WalkUntilArrived(walker, 5);
    EXPECT_NEAR(glm::distance(At(walker), glm::vec2(9, -3)), 0.f, 0.1f);
}

TEST_F(NavMeshAgentTest, AChangedSpeedTakesEffect) {
    NavMeshAgent& a = Agent({-8, -2}, 3.f);
    a.SetDestination(glm::vec2(8, -2));
    for (int i = 0; i < 60; ++i) e->Frame(kFrame);
    EXPECT_NEAR(glm::length(a.velocity()), 3.f, 0.03f);
    a.SetSpeed(1.f);
    for (int i = 0; i < 15; ++i) e->Frame(kFrame);
    const float x = At(a).x;
    for (int i = 0; i < 60; ++i) e->Frame(kFrame);
    EXPECT_NEAR(At(a).x - x, 1.f, 0.03f);
    EXPECT_NEAR(a.speed(), 1.f, 0.f);
}

TEST_F(NavMeshAgentTest, MovingTheTransformWarpsTheAgent) {
    NavMeshAgent& a = Agent({-8, -2});
    a.SetDestination(glm::vec2(8, -2));
    for (int i = 0; i < 30; ++i) e->Frame(kFrame);
    a.transform().SetPosition({0, -4, 0.25f});  // set by code in a frame step
    e->Frame(kFrame);
    EXPECT_NEAR(At(a).y, -4.f, 0.05f) << "not pulled back to where the crowd had it";
    EXPECT_NEAR(At(a).x, 0.f, 0.1f);
    EXPECT_GT(WalkUntilArrived(a, 8), 0.f) << "and it walks on to its destination";
    EXPECT_NEAR(glm::distance(At(a), glm::vec2(8, -2)), 0.f, 0.06f);

    EXPECT_TRUE(a.Warp(glm::vec2(-3, 2)));
    EXPECT_EQ(At(a), glm::vec2(-3, 2));
    EXPECT_TRUE(a.Warp(glm::vec2(-3, 7)));  // off the mesh: drawn onto its edge
    EXPECT_NEAR(At(a).y, 5.f, 1e-3f);
}

TEST_F(NavMeshAgentTest, StandsStillAtTimeScaleZeroAndWhileDisabled) {
    NavMeshAgent& a = Agent({-8, -2});
    a.SetDestination(glm::vec2(8, -2));
    for (int i = 0; i < 30; ++i) e->Frame(kFrame);
    glm::vec2 at = At(a);
    e->time().timeScale = 0;
    for (int i = 0; i < 30; ++i) e->Frame(kFrame);
    EXPECT_EQ(At(a), at);
    e->time().timeScale = 1;

    a.SetEnabled(false);
    for (int i = 0; i < 30; ++i) e->Frame(kFrame);
    EXPECT_EQ(At(a), at);
    EXPECT_FALSE(a.isOnNavMesh());
    a.SetEnabled(true);  // back on, it walks on to the destination it had
    EXPECT_GT(WalkUntilArrived(a, 10), 0.f);
    EXPECT_NEAR(At(a).x, 8.f, 0.06f);
}

TEST_F(NavMeshAgentTest, StopsAtTheStoppingDistanceAndCanFaceItsMotion) {
    NavMeshAgent& a = Agent({-8, -2});
    a.stoppingDistance = 1.5f;
    a.updateRotation = true;
    a.SetDestination(glm::vec2(8, -2));
    for (int i = 0; i < 30; ++i) e->Frame(kFrame);
    EXPECT_NEAR(a.transform().right().x, 1.f, 1e-3f) << "turned about z to face its motion";
    EXPECT_GT(WalkUntilArrived(a, 10), 0.f);
    for (int i = 0; i < 30; ++i) e->Frame(kFrame);
    EXPECT_NEAR(At(a).x, 8.f - 1.5f, 0.1f);
    EXPECT_TRUE(a.hasPath());
    EXPECT_EQ(a.remainingDistance(), 0.f);
}

// Walking characters also carry a body and a collider (off their centre). The
// physics step must not hand the agent back its own position as a move by code.
TEST_F(NavMeshAgentTest, AnAgentWithABodyWalksAtItsSpeed) {
    e->AddSubsystem<PhysicsWorld>(*e).SetGravity({0, -9.81f});
    NavMeshAgent& a = Agent({-7.3f, -2.1f});
    auto& body = a.gameObject().AddComponent<Rigidbody>();
    body.SetGravityScale(0);
    body.SetFreezeRotation(true);
    auto& capsule = a.gameObject().AddComponent<CapsuleCollider>();
    capsule.offset = {0.13f, -0.37f};
    a.SetDestination(glm::vec2(7.7f, -1.3f));
    for (int i = 0; i < 120; ++i) e->Frame(kFrame);
    EXPECT_NEAR(glm::length(a.velocity()), 2.f, 0.02f);
    EXPECT_NEAR(body.velocity().x, 0.f, 1e-6f) << "moved by the agent, not by its velocity";
}

// Chasers set a new destination every frame: the agent heads for the latest one
// at once (its path ends there), within a polygon and across polygons, and ends
// where the destination stopped.
TEST_F(NavMeshAgentTest, AChasersDestinationMovedEveryFrameIsFollowed) {
    NavMeshAgent& a = Agent({-8, -2}, 4.f);
    struct Leg {
        glm::vec2 from, to;
    };
    for (const Leg& leg : {Leg{{-4, -3}, {4, -1}},    // within the beach
                           Leg{{4, -1}, {-2, 3}},     // out into the sea
                           Leg{{-2, 3}, {6, 4}}}) {   // within the sea
        for (int i = 0; i <= 60; ++i) {  // faster than the agent: it never catches up
            const glm::vec2 destination = glm::mix(leg.from, leg.to, i / 60.f);
            a.SetDestination(destination);
            e->Frame(kFrame);
            // The shore is one convex region: the way left is a straight line (the
            // first frames of a leg start where the agent stands: arrived).
            if (i >= 2) {
                ASSERT_NEAR(a.remainingDistance(), glm::distance(At(a), destination), 1e-3f) << "frame " << i;
            }
        }
        for (int i = 0; i < 60 * 4; ++i) {
            a.SetDestination(leg.to);
            e->Frame(kFrame);
        }
        EXPECT_NEAR(glm::distance(At(a), leg.to), 0.f, 0.06f) << leg.to.x << ", " << leg.to.y;
    }
}

// Barring an area the path crosses takes effect even while the destination
// stays put in a polygon still allowed.
TEST(NavMeshAgentAreasTest, ANewAreaMaskIsWalkedAtOnce) {
    auto e = testing_support::MakeEngine();
    e->AddSubsystem<NavigationSystem>(*e);
    constexpr int kBand = 2;
    auto& surface = e->CreateObject("navmesh").AddComponent<NavMeshSurface>();
    surface.Add(Rect(-9, -5, 9, 0), kBeach);
    surface.Add(Rect(-9, 0, 9, 1), kBand);
    surface.Add(Rect(-9, 1, 9, 5), kSea);
    GameObject& o = e->CreateObject("walker");
    o.transform().SetPosition({0, -4, 0});
    auto& a = o.AddComponent<NavMeshAgent>();
    a.SetSpeed(2.f);
    a.acceleration = 50.f;
    a.radius = 0.4f;
    float highest = -10;
    for (int i = 0; i < 60 * 6; ++i) {
        if (i == 30) a.areaMask = (1u << kBeach) | (1u << kSea);
        a.SetDestination(glm::vec2(0, 3));
        e->Frame(kFrame);
        highest = std::max(highest, o.transform().position().y);
    }
    EXPECT_LE(highest, 1e-3f) << "it must not cross the barred band";
}

// Scenes declare their walkable polygons; the mesh exists once the scene has loaded.
TEST(NavigationSceneTest, TheMeshIsBuiltWhenTheSceneLoads) {
    auto e = testing_support::MakeEngine();
    auto& nav = e->AddSubsystem<NavigationSystem>(*e);
    NavMeshAgent* agent = nullptr;
    e->scenes().Add(1, "play", [&](Engine& en) {
        AddShore(en);
        GameObject& swimmer = en.CreateObject("swimmer");
        swimmer.transform().SetPosition({2, 8, 0});  // off the mesh: drawn onto it
        agent = &swimmer.AddComponent<NavMeshAgent>();
        agent->SetDestination(glm::vec2(2, 1));
    });
    e->LoadSceneNow(1);
    ASSERT_NE(nav.navMesh(), nullptr);
    EXPECT_EQ(nav.navMesh()->AreaAt({0, 1}), kSea);
    testing_support::RunFor(*e, 3);
    EXPECT_NEAR(agent->transform().position().y, 1.f, 0.06f);

    e->LoadSceneNow(1);  // reloaded: a fresh mesh and agent
    ASSERT_NE(nav.navMesh(), nullptr);
    EXPECT_EQ(nav.agentCount(), 1u);
}

}  // namespace
