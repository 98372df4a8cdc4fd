#include <gtest/gtest.h>

#include <cmath>

#include <box2d/box2d.h>
#include <glm/gtc/constants.hpp>

#include "platform/GameObject.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "support/TestEngine.hpp"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 50.f;

class RigidbodyTest : public ::testing::Test {
protected:
    Rigidbody& Body(glm::vec2 at = {0, 0}) {
        GameObject& o = e->CreateObject("body");
        o.transform().SetPosition({at, 0.5f});
        return o.AddComponent<Rigidbody>();
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) e->Frame(kDt);
    }
    std::unique_ptr<Engine> e = testing_support::MakeEngine();
    PhysicsWorld& world = e->AddSubsystem<PhysicsWorld>(*e);
};

// The player's jump: an impulse of 1.8 up on 0.35 kg with gravity scale 1. Box2D
// integrates velocity first, then position, so after n steps of h:
//   v_n = v0 - n g h,   y_n = n h v0 - g h^2 n (n + 1) / 2,
// which trails the closed form y(t) = v0 t - g t^2 / 2 by exactly g h t / 2.
TEST_F(RigidbodyTest, JumpImpulseRisesAndFallsAsTheClosedForm) {
    const float g = 9.81f;
    world.SetGravity({0, -g});
    Rigidbody& rb = Body();
    auto& capsule = rb.gameObject().AddComponent<CapsuleCollider>();
    capsule.size = {0.6f, 1.2f};
    rb.SetGravityScale(0);
    Step();  // standing, with its shapes in place
    rb.SetMass(0.35f);
    rb.SetGravityScale(1);
    rb.AddImpulse({0, 1.8f});
    const float v0 = 1.8f / 0.35f;
    EXPECT_NEAR(rb.velocity().y, v0, 1e-4f) << "the impulse acts at once, on the mass just set";

    float apex = 0;
    for (int n = 1; n <= 55; ++n) {
        Step();
        const float t = n * kDt;
        const float y = rb.gameObject().transform().position().y;
        apex = std::max(apex, y);
        ASSERT_NEAR(rb.velocity().y, v0 - n * g * kDt, 1e-3f) << "step " << n;
        ASSERT_NEAR(y, n * kDt * v0 - g * kDt * kDt * n * (n + 1) / 2.f, 1e-3f) << "step " << n;
        ASSERT_NEAR(y, v0 * t - g * t * t / 2.f - g * kDt * t / 2.f, 1e-3f) << "step " << n;
    }
    EXPECT_NEAR(apex, v0 * v0 / (2 * g), g * kDt * (v0 / g) / 2.f + 1e-3f);
    EXPECT_FLOAT_EQ(rb.gameObject().transform().position().z, 0.5f) << "z is the transform's own";
    EXPECT_FLOAT_EQ(rb.gameObject().transform().position().x, 0.f);
}

TEST_F(RigidbodyTest, GravityScaleZeroKeepsStillAndTimeScaleZeroStopsEverything) {
    Rigidbody& still = Body({1, 2});
    still.gameObject().AddComponent<CircleCollider>();
    still.SetGravityScale(0);
    Rigidbody& falling = Body({4, 2});
    Step(100);
    EXPECT_EQ(still.gameObject().transform().position(), glm::vec3(1, 2, 0.5f));
    EXPECT_LT(falling.gameObject().transform().position().y, -10.f);

    const glm::vec3 at = falling.gameObject().transform().position();
    e->time().timeScale = 0;
    Step(50);
    EXPECT_EQ(falling.gameObject().transform().position(), at);
}

// Mass is what is set, whatever the shapes' areas, so one impulse gives v = J / m.
TEST_F(RigidbodyTest, MassIsSetNotDerivedFromShapes) {
    world.SetGravity({0, 0});
    Rigidbody& small = Body({0, 0});
    small.gameObject().AddComponent<CircleCollider>().radius = 0.1f;
    Rigidbody& big = Body({5, 0});
    auto& box = big.gameObject().AddComponent<BoxCollider>();
    box.size = {2, 2};
    big.gameObject().AddComponent<CircleCollider>().radius = 1;  // overlapping shapes add no mass
    Step();
    for (Rigidbody* rb : {&small, &big}) {
        rb->SetMass(2);
        rb->AddImpulse({3, 0});
        EXPECT_NEAR(rb->velocity().x, 1.5f, 1e-5f);
        EXPECT_NEAR(rb->body()->GetMass(), 2.f, 1e-6f);
    }
    small.SetMass(-1);  // refused, with a log line
    EXPECT_FLOAT_EQ(small.mass(), 2.f);
}

// The inertia spreads the mass over the solid shapes; a body with triggers only
// spreads it over those (they stay out of Box2D's world, yet its mass is theirs).
TEST_F(RigidbodyTest, InertiaSpreadsOverTheSolidShapesOrElseTheTriggers) {
    struct Case {
        const char* what;
        bool solidDisc, triggerDisc;  // a disc of 0.5 m at the origin; a trigger disc of 1 m at (2, 0)
        glm::vec2 center;
        float inertia;  // about the body's origin, for 2 kg
    };
    const Case cases[] = {
        {"a solid disc", true, false, {0, 0}, 0.5f * 2 * 0.25f},
        {"a trigger disc only", false, true, {2, 0}, 0.5f * 2 * 1 + 2 * 4},
        {"a solid disc and a trigger", true, true, {0, 0}, 0.5f * 2 * 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rigidbody& rb = Body();
        if (c.solidDisc) rb.gameObject().AddComponent<CircleCollider>().radius = 0.5f;
        if (c.triggerDisc) {
            auto& t = rb.gameObject().AddComponent<CircleCollider>();
            t.radius = 1;
            t.offset = {2, 0};
            t.SetTrigger(true);
        }
        rb.SetMass(2);
        Step();
        EXPECT_NEAR(rb.body()->GetLocalCenter().x, c.center.x, 1e-5f);
        EXPECT_NEAR(rb.body()->GetLocalCenter().y, c.center.y, 1e-5f);
        EXPECT_NEAR(rb.body()->GetInertia(), c.inertia, 1e-4f);
        e->Destroy(rb.gameObject());
        Step();
    }
}

// A torque "once" acts for exactly one step: Δω = τ h / I, with I the mass spread
// over the shapes (a disc: m r² / 2). A torque impulse acts at once: Δω = J / I.
TEST_F(RigidbodyTest, TorqueOnceSpinsForOneStepsWorth) {
    world.SetGravity({0, 0});
    Rigidbody& rb = Body();
    rb.gameObject().AddComponent<CircleCollider>().radius = 0.5f;
    rb.SetMass(2);
    Step();
    const float inertia = 0.5f * 2.f * 0.25f;
    rb.AddTorqueOnce(3.f);
    Step();
    const float omega = glm::degrees(3.f * kDt / inertia);
    EXPECT_NEAR(rb.angularVelocity(), omega, 1e-3f);
    Step(10);
    EXPECT_NEAR(rb.angularVelocity(), omega, 1e-3f) << "no torque left after the step";
    EXPECT_NEAR(rb.gameObject().transform().eulerAngles().z, std::fmod(omega * 11 * kDt, 360.f), 0.05f);

    rb.AddTorqueImpulse(0.5f);
    EXPECT_NEAR(rb.angularVelocity(), omega + glm::degrees(0.5f / inertia), 1e-3f);

    rb.SetFreezeRotation(true);
    rb.SetAngularVelocity(0);
    rb.AddTorqueOnce(3.f);
    Step();
    EXPECT_FLOAT_EQ(rb.angularVelocity(), 0.f);
}

TEST_F(RigidbodyTest, SwitchedToStaticFreezesInPlace) {
    Rigidbody& rb = Body({0, 3});
    rb.gameObject().AddComponent<BoxCollider>();
    Step(20);
    ASSERT_LT(rb.velocity().y, -1.f);
    rb.SetBodyType(BodyType::Static);
    const glm::vec3 at = rb.gameObject().transform().position();
    EXPECT_EQ(rb.velocity(), glm::vec2(0, 0));
    Step(50);
    EXPECT_EQ(rb.gameObject().transform().position(), at);
    rb.AddImpulse({0, 10});  // ignored by a static body
    Step();
    EXPECT_EQ(rb.gameObject().transform().position(), at);
}

// Shark, conch and turtle die this way: made dynamic with rotation free, an
// impulse along their own up, a torque once. The fling starts at once.
TEST_F(RigidbodyTest, DeathFlingFromKinematic) {
    Rigidbody& rb = Body({0, 0});
    rb.gameObject().AddComponent<CapsuleCollider>();
    rb.SetBodyType(BodyType::Kinematic);
    rb.SetFreezeRotation(true);
    rb.gameObject().transform().SetEulerAngles({0, 0, 90});  // its up is -x
    Step(5);
    EXPECT_EQ(rb.gameObject().transform().position(), glm::vec3(0, 0, 0.5f)) << "kinematic: no gravity";

    rb.SetBodyType(BodyType::Dynamic);
    rb.SetFreezeRotation(false);
    const glm::vec3 up = rb.gameObject().transform().up();
    rb.AddImpulse(glm::vec2(up) * 4.f);
    rb.AddTorqueOnce(20.f);
    EXPECT_NEAR(rb.velocity().x, -4.f, 1e-4f);
    Step();
    EXPECT_GT(rb.angularVelocity(), 0.f);
    Step(10);
    EXPECT_LT(rb.gameObject().transform().position().x, -0.5f);
    EXPECT_GT(rb.gameObject().transform().eulerAngles().z, 90.5f);
}

// Positions set by code in frame steps reach the body before the world step, and
// a dynamic body keeps its velocity across the move.
TEST_F(RigidbodyTest, TransformsMovedByCodeReachTheBody) {
    world.SetGravity({0, 0});
    Rigidbody& rb = Body();
    rb.gameObject().AddComponent<CircleCollider>();
    rb.SetVelocity({1, 0});
    Step();
    rb.gameObject().transform().SetPosition({5, 5, 0.5f});
    Step();
    EXPECT_NEAR(rb.body()->GetPosition().x, 5 + kDt, 1e-5f);
    EXPECT_NEAR(rb.gameObject().transform().position().y, 5, 1e-5f);

    // A child body follows its moving parent.
    GameObject& parent = e->CreateObject("parent");
    GameObject& child = e->CreateObject("child", &parent.transform());
    child.transform().SetLocalPosition({0, 1, 0});
    auto& childBody = child.AddComponent<Rigidbody>();
    childBody.SetBodyType(BodyType::Kinematic);
    child.AddComponent<CircleCollider>();
    Step();
    parent.transform().SetPosition({-3, 0, 0});
    Step();
    EXPECT_NEAR(childBody.body()->GetPosition().x, -3, 1e-5f);
    EXPECT_NEAR(childBody.body()->GetPosition().y, 1, 1e-5f);
}

// A body that stood still for a while (its transform untouched, so not looked at
// again) follows every way its object can be moved, turned, scaled or re-parented.
TEST_F(RigidbodyTest, EveryWayOfMovingAStillObjectReachesItsBody) {
    struct Move {
        const char* what;
        void (*move)(Transform& t, Transform& elsewhere);
    };
    const Move moves[] = {
        {"SetPosition", [](Transform& t, Transform&) { t.SetPosition({1.5f, -2.f, 0.5f}); }},
        {"SetLocalPosition", [](Transform& t, Transform&) { t.SetLocalPosition({-1.f, 3.f, 0.5f}); }},
        {"Translate", [](Transform& t, Transform&) { t.Translate({0.25f, 0.5f, 0}); }},
        {"SetRotation", [](Transform& t, Transform&) { t.SetRotation(glm::angleAxis(0.7f, glm::vec3(0, 0, 1))); }},
        {"SetLocalRotation", [](Transform& t, Transform&) { t.SetLocalRotation(glm::angleAxis(-0.4f, glm::vec3(0, 0, 1))); }},
        {"SetEulerAngles", [](Transform& t, Transform&) { t.SetEulerAngles({0, 0, 30.f}); }},
        {"Rotate", [](Transform& t, Transform&) { t.Rotate({0, 0, 45.f}); }},
        {"SetLocalScale", [](Transform& t, Transform&) { t.SetLocalScale({2.f, 2.f, 1.f}); }},
        {"SetParent, its place kept as local", [](Transform& t, Transform& elsewhere) { t.SetParent(&elsewhere, false); }},
    };
    world.SetGravity({0, 0});
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        GameObject& elsewhere = e->CreateObject("elsewhere");
        elsewhere.transform().SetPosition({4.f, 1.f, 0});
        Rigidbody& kinematic = Body({0.5f, 0.5f});
        kinematic.SetBodyType(BodyType::Kinematic);
        kinematic.gameObject().AddComponent<CircleCollider>().radius = 0.5f;  // solid
        Rigidbody& free = Body({-0.5f, 0.5f});                                 // dynamic, no solid shape
        free.gameObject().AddComponent<CircleCollider>().SetTrigger(true);
        Step(5);  // standing still
        for (Rigidbody* rb : {&kinematic, &free}) m.move(rb->transform(), elsewhere.transform());
        Step();
        const b2Body& k = *kinematic.body();
        const Transform& kt = kinematic.transform();
        EXPECT_NEAR(k.GetPosition().x, kt.position().x, 1e-5f);
        EXPECT_NEAR(k.GetPosition().y, kt.position().y, 1e-5f);
        EXPECT_NEAR(k.GetAngle(), glm::radians(kt.eulerAngles().z > 180.f ? kt.eulerAngles().z - 360.f : kt.eulerAngles().z), 1e-4f);
        EXPECT_NEAR(k.GetFixtureList()->GetShape()->m_radius, 0.5f * kt.lossyScale().x, 1e-5f);
        // The free body's place is its own: where its trigger meets things.
        bool found = false;
        world.ForEachBody([&](const PhysicsWorld::BodyMotion& b) {
            const glm::vec3 p = free.transform().position();
            found = found || (std::abs(b.position.x - p.x) < 1e-5f && std::abs(b.position.y - p.y) < 1e-5f);
        });
        EXPECT_TRUE(found);
        for (Rigidbody* rb : {&kinematic, &free}) e->Destroy(rb->gameObject());
        e->Destroy(elsewhere);
        Step();
    }
}

}  // namespace
