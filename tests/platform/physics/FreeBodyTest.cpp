#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "platform/GameObject.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "support/TestEngine.hpp"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 50.f;

// One world of a pair played in step: the same script acts on both.
struct World {
    World(unsigned seed, void (*way)(PhysicsWorld&)) : rng(seed) {
        if (way) way(world);
        world.SetGravity({0, -9.81f});
    }
    // A dynamic body carrying a trigger circle off its origin (so its centre of
    // mass is off it too), as thrown things and creatures do.
    Rigidbody& Body(glm::vec2 at, float mass = 1.f) {
        GameObject& o = e->CreateObject("b" + std::to_string(bodies.size()));
        o.transform().SetPosition({at, 0.25f});
        auto& rb = o.AddComponent<Rigidbody>();
        rb.SetMass(mass);
        auto& c = o.AddComponent<CircleCollider>();
        c.radius = 0.3f;
        c.offset = {0.4f, -0.1f};
        c.SetTrigger(true);
        bodies.push_back(&rb);
        return rb;
    }
    // A solid static box, for bodies that turn solid to land on.
    void Floor(glm::vec2 at, glm::vec2 size) {
        GameObject& o = e->CreateObject("floor");
        o.transform().SetPosition({at, 0});
        o.AddComponent<BoxCollider>().size = size;
    }
    // Every bit of every body's motion, and of its object's place.
    std::vector<std::uint32_t> Bits() const {
        std::vector<std::uint32_t> bits;
        auto add = [&](float f) { bits.push_back(std::bit_cast<std::uint32_t>(f)); };
        world.ForEachBody([&](const PhysicsWorld::BodyMotion& m) {
            add(m.position.x);
            add(m.position.y);
            add(m.angle);
            add(m.velocity.x);
            add(m.velocity.y);
            add(m.angularVelocity);
            bits.push_back(m.awake);
        });
        for (b2Contact* c = world.world().GetContactList(); c; c = c->GetNext())
            bits.push_back(static_cast<std::uint32_t>(c->IsTouching()) + 2u * static_cast<std::uint32_t>(c->GetManifold()->pointCount));
        for (const Rigidbody* rb : bodies) {
            if (!rb) continue;
            const Transform& t = rb->transform();
            for (float f : {t.position().x, t.position().y, t.rotation().z, t.rotation().w}) add(f);
        }
        return bits;
    }

    std::unique_ptr<Engine> e = testing_support::MakeEngine();
    PhysicsWorld& world = e->AddSubsystem<PhysicsWorld>(*e);
    std::vector<Rigidbody*> bodies;
    std::mt19937 rng;  // for random scripts: the same numbers in both worlds
};

void LeaveFreeBodiesToBox2D(PhysicsWorld& w) { w.moveFreeBodies = false; }
void StepBox2DInFull(PhysicsWorld& w) { w.shortenIdleSteps = false; }

// Plays `script` (frame 0 builds the scene, the others act before their frame)
// in a world as the game has it and one the other way, and compares every body
// (and every solid contact) bit for bit after every frame. Returns the frames on
// which `counts` held in the first world.
int PlayBothWays(int frames, const std::function<void(World&, int)>& script, void (*otherWay)(PhysicsWorld&),
                 const std::function<bool(World&)>& counts, unsigned seed = 1) {
    World ours(seed, nullptr), other(seed, otherWay);
    int counted = 0;
    for (int frame = 0; frame < frames; ++frame) {
        script(ours, frame);
        script(other, frame);
        counted += counts(ours) ? 1 : 0;  // as the step starts
        ours.e->Frame(kDt);
        other.e->Frame(kDt);
        const std::vector<std::uint32_t> a = ours.Bits(), b = other.Bits();
        if (a != b) {
            ADD_FAILURE() << "the bodies differ after frame " << frame;
            return counted;
        }
    }
    return counted;
}

// Free bodies, compared with the same played by Box2D.
int PlayFreeBothWays(int frames, const std::function<void(World&, int)>& script, unsigned seed = 1) {
    return PlayBothWays(frames, script, LeaveFreeBodiesToBox2D, [](World& w) { return w.world.freeBodyCount() > 0; },
                        seed);
}

struct Scene {
    const char* what;
    std::function<void(World&, int)> script;
};

const Scene kScenes[] = {
    {"gravity scales and masses",
     [](World& w, int frame) {
         if (frame != 0) return;
         const float scales[] = {1.f, 0.5f, 0.f, -2.f};
         for (int i = 0; i < 4; ++i) {
             Rigidbody& rb = w.Body({i * 2.f, 3.f}, 0.35f + 1.7f * static_cast<float>(i));
             rb.SetGravityScale(scales[i]);
             rb.SetVelocity({0.3f * static_cast<float>(i), 1.1f});
             rb.SetAngularVelocity(90.f * static_cast<float>(i + 1));
         }
     }},
    {"the largest move and turn in one step",
     [](World& w, int frame) {
         if (frame == 0)
             for (int i = 0; i < 4; ++i) w.Body({static_cast<float>(i), 0});
         if (frame == 5) {  // free by now
             w.bodies[0]->SetVelocity({400.f, -300.f});
             w.bodies[1]->SetAngularVelocity(20000.f);
             w.bodies[2]->SetAngularVelocity(-4400.f);  // just under the clamp
             w.bodies[3]->SetVelocity({99.f, 1.f});
         }
         if (frame == 20) w.bodies[0]->SetVelocity({-1000.f, 5.f});
     }},
    {"damping",
     [](World& w, int frame) {
         if (frame != 0) return;
         for (int i = 0; i < 3; ++i) {
             Rigidbody& rb = w.Body({i * 1.5f, 0});
             rb.body()->SetLinearDamping(0.8f * static_cast<float>(i));
             rb.body()->SetAngularDamping(2.5f * static_cast<float>(i));
             rb.SetVelocity({3.f, 4.f});
             rb.SetAngularVelocity(720.f);
         }
     }},
    {"forces, torques and impulses",
     [](World& w, int frame) {
         if (frame == 0) {
             w.Body({0, 0}, 0.6f);
             w.Body({2, 0}, 2.f).SetFreezeRotation(true);
             return;
         }
         for (Rigidbody* rb : w.bodies) {
             rb->AddForce({std::sin(frame * 0.3f) * 7.f, 3.f});
             if (frame % 3 == 0) rb->AddTorqueOnce(2.5f);
             if (frame % 7 == 0) rb->AddImpulse({-1.2f, 2.f});
             if (frame % 5 == 0) rb->AddTorqueImpulse(-0.4f);
         }
     }},
    {"still weightless bodies rest, and wake",
     [](World& w, int frame) {
         if (frame == 0) {
             w.Body({0, 0}).SetGravityScale(0);
             w.Body({3, 0}).SetGravityScale(0);
             w.bodies[0]->SetVelocity({1.f, 0.5f});
         }
         Rigidbody& a = *w.bodies[0];
         Rigidbody& b = *w.bodies[1];
         if (frame == 5) a.SetVelocity({0, 0});  // rests after this step
         if (frame == 12) a.AddForce({4.f, 0});
         if (frame == 13) a.SetVelocity({0, 0});
         if (frame == 20) a.AddImpulse({0, 0.5f});
         if (frame == 25) a.SetVelocity({0, 0});
         if (frame == 30) a.SetGravityScale(1);
         if (frame == 40) b.SetAngularVelocity(45.f);
         if (frame == 45) b.SetAngularVelocity(0);
         if (frame == 50) b.AddTorqueImpulse(0.2f);
         if (frame == 60) w.world.SetGravity({1.f, 2.f});
     }},
    {"moved, turned and switched off by code",
     [](World& w, int frame) {
         if (frame == 0) {
             w.Body({0, 0}).SetAngularVelocity(200.f);
             w.Body({2, 0}).SetVelocity({1.f, 2.f});
         }
         Rigidbody& a = *w.bodies[0];
         Rigidbody& b = *w.bodies[1];
         if (frame % 6 == 3) a.transform().SetPosition({-1.f, static_cast<float>(frame) * 0.1f, 0.25f});
         if (frame % 9 == 4) a.transform().SetEulerAngles({0, 0, static_cast<float>(frame) * 7.f});
         if (frame == 10) b.gameObject().SetActive(false);
         if (frame == 15) b.gameObject().SetActive(true);
         if (frame == 20) b.SetEnabled(false);
         if (frame == 24) b.transform().SetPosition({5.f, 5.f, 0.25f});
         if (frame == 26) b.SetEnabled(true);
     }},
    {"a solid shape comes and goes",
     [](World& w, int frame) {
         if (frame == 0) {
             w.Floor({0, -2.f}, {20.f, 1.f});
             for (int i = 0; i < 3; ++i) {
                 Rigidbody& rb = w.Body({i * 2.f, 0}, 1.f + static_cast<float>(i));
                 rb.SetAngularVelocity(150.f * static_cast<float>(i + 1));
                 rb.SetVelocity({0.5f, 1.f});
                 auto& solid = rb.gameObject().AddComponent<BoxCollider>();
                 solid.size = {0.5f, 0.3f};
                 solid.offset = {-0.2f, 0.1f};
                 solid.SetTrigger(true);
             }
         }
         auto solid = [&](int i) { return w.bodies[static_cast<std::size_t>(i)]->gameObject().GetComponent<BoxCollider>(); };
         if (frame == 8) solid(0)->SetTrigger(false);   // spinning: its centre moves, its velocity with it
         if (frame == 9) solid(1)->SetTrigger(false);
         if (frame == 30) solid(0)->SetTrigger(true);    // free again after the next step
         if (frame == 31) solid(2)->SetTrigger(false);
         if (frame == 50) solid(1)->SetEnabled(false);
         if (frame == 55) solid(0)->SetTrigger(false);
         if (frame == 56) w.bodies[0]->AddForce({0, 30.f});
         if (frame == 70) w.e->Destroy(*solid(2));
         if (frame == 80) w.bodies[1]->AddForce({5.f, 40.f});  // free, a force right before turning solid
         if (frame == 80) solid(1)->SetEnabled(true);
     }},
    {"type, mass and frozen rotation change in flight",
     [](World& w, int frame) {
         if (frame == 0) {
             w.Body({0, 0}).SetAngularVelocity(300.f);
             w.bodies[0]->SetVelocity({1.f, 3.f});
         }
         Rigidbody& rb = *w.bodies[0];
         if (frame == 10) rb.SetBodyType(BodyType::Kinematic);
         if (frame == 20) rb.SetBodyType(BodyType::Dynamic);
         if (frame == 21) rb.SetAngularVelocity(-250.f);
         if (frame == 30) rb.SetFreezeRotation(true);
         if (frame == 40) rb.SetFreezeRotation(false);
         if (frame == 41) rb.SetAngularVelocity(100.f);
         if (frame == 50) rb.SetMass(3.f);
         if (frame == 51) rb.AddImpulse({2.f, 2.f});
         if (frame == 60) rb.SetBodyType(BodyType::Static);
         if (frame == 70) rb.SetBodyType(BodyType::Dynamic);
         if (frame == 71) rb.AddForce({0, 50.f});
         if (frame == 80) rb.SetFreezeRotation(true);
         if (frame == 80) rb.SetBodyType(BodyType::Kinematic);
         if (frame == 85) rb.SetBodyType(BodyType::Dynamic);
     }},
};

// A body with no solid shape moved by our own code moves to the bit as Box2D
// would have moved it, and passes into and out of Box2D's solving exactly.
TEST(FreeBodyTest, FreeBodiesMoveAsBox2DWouldMoveThem) {
    for (const Scene& s : kScenes) {
        SCOPED_TRACE(s.what);
        EXPECT_GT(PlayFreeBothWays(100, s.script), 10) << "no free bodies to compare";
    }
}

// A crowd of all of it at random: bodies that turn solid and back, are pushed,
// turned, retyped, re-massed, switched off and on and destroyed, among solid
// walls they may land on.
TEST(FreeBodyTest, ARandomCrowdMovesAsBox2DWouldMoveIt) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        auto script = [&](World& w, int frame) {
            std::mt19937& r = w.rng;
            auto chance = [&](double p) { return std::bernoulli_distribution(p)(r); };
            std::uniform_real_distribution<float> coord(-3.f, 3.f);
            if (frame == 0) {
                w.Floor({0, -4.f}, {12.f, 1.f});
                w.Floor({-5.f, 0}, {1.f, 8.f});
                for (int i = 0; i < 24; ++i) {
                    Rigidbody& rb = w.Body({coord(r), coord(r)}, 0.2f + static_cast<float>(r() % 5));
                    if (chance(0.3)) rb.SetGravityScale(chance(0.5) ? 0.f : coord(r));
                    rb.SetVelocity({coord(r), coord(r)});
                    if (chance(0.5)) rb.SetAngularVelocity(coord(r) * 100.f);
                    if (chance(0.3)) rb.gameObject().AddComponent<CircleCollider>().radius = 0.2f;  // solid
                }
                return;
            }
            for (Rigidbody*& rb : w.bodies) {
                if (!rb) continue;
                if (chance(0.05)) rb->AddForce({coord(r), coord(r) * 5.f});
                if (chance(0.03)) rb->AddImpulse({coord(r), coord(r)});
                if (chance(0.03)) rb->AddTorqueOnce(coord(r));
                if (chance(0.02)) rb->AddTorqueImpulse(coord(r) * 0.1f);
                if (chance(0.02)) rb->SetVelocity(chance(0.5) ? glm::vec2(0.f) : glm::vec2(coord(r), coord(r)));
                if (chance(0.02)) rb->SetAngularVelocity(chance(0.5) ? 0.f : coord(r) * 50.f);
                if (chance(0.02)) rb->transform().Translate({coord(r) * 0.2f, coord(r) * 0.2f, 0});
                if (chance(0.01)) rb->SetGravityScale(chance(0.5) ? 0.f : 1.f);
                if (chance(0.01)) rb->SetMass(0.5f + static_cast<float>(r() % 4));
                if (chance(0.01)) rb->SetFreezeRotation(!rb->freezeRotation());
                if (chance(0.01)) {
                    const BodyType types[] = {BodyType::Dynamic, BodyType::Kinematic, BodyType::Static};
                    rb->SetBodyType(chance(0.6) ? BodyType::Dynamic : types[r() % 3]);
                }
                if (chance(0.01)) rb->gameObject().SetActive(!rb->gameObject().activeSelf());
                if (chance(0.01)) rb->SetEnabled(!rb->enabled());
                if (chance(0.02)) {
                    auto* trigger = rb->gameObject().GetComponent<CircleCollider>();
                    trigger->SetTrigger(!trigger->isTrigger());
                }
                if (chance(0.003)) {
                    w.e->Destroy(rb->gameObject());
                    rb = nullptr;
                }
            }
        };
        EXPECT_GT(PlayFreeBothWays(250, script, seed), 100) << "no free bodies to compare";
    }
}

// Solid bodies at rest, near each other and a floor, beside a free one: while none of Box2D's own is
// awake its step is one of no time, and that changes nothing, whatever wakes
// them, moves them by code, changes their type or shapes between steps.
TEST(FreeBodyTest, AStepOfNoTimeForBox2DAtRestChangesNothing) {
    auto script = [](World& w, int frame) {
        if (frame == 0) {
            w.world.SetGravity({0, 0});
            w.Floor({0, -1.2f}, {12.f, 1.f});
            for (int i = 0; i < 4; ++i) {
                Rigidbody& rb = w.Body({static_cast<float>(i) * 1.2f, 0.f});
                rb.gameObject().AddComponent<CircleCollider>().radius = 0.55f;  // solid, near the next (touching stays awake)
                if (i == 3) rb.SetBodyType(BodyType::Kinematic);
            }
            w.Body({0, 3.f}).SetVelocity({0.5f, 0});  // free, and moving
            Rigidbody& sunk = w.Body({5.f, -0.7f});  // kinematic, half in the floor
            sunk.gameObject().AddComponent<CircleCollider>().radius = 0.55f;
            sunk.SetBodyType(BodyType::Kinematic);
            // Two static boxes and a third, a static Rigidbody, lying on both.
            for (float x : {-3.f, -2.f}) {
                GameObject& o = w.e->CreateObject("box");
                o.transform().SetPosition({x, 3.f, 0});
                o.AddComponent<BoxCollider>().size = {0.8f, 0.8f};
            }
            Rigidbody& bridge = w.Body({-2.5f, 3.2f});
            bridge.gameObject().AddComponent<BoxCollider>().size = {1.2f, 0.4f};
            bridge.SetBodyType(BodyType::Static);
            return;
        }
        Rigidbody& sunk = *w.bodies[5];
        Rigidbody& bridge = *w.bodies[6];
        Rigidbody& a = *w.bodies[0];
        Rigidbody& k = *w.bodies[3];
        switch (frame % 40) {
            case 5: a.AddImpulse({0.3f, 0.2f}); break;              // wakes, pushes the others
            case 12: for (int i = 0; i < 4; ++i) w.bodies[static_cast<std::size_t>(i)]->SetVelocity({0, 0}); break;
            case 15: k.transform().Translate({0.05f, 0, 0}); break;  // a move by code
            case 18: a.SetBodyType(BodyType::Static); break;        // stays asleep
            case 21: k.SetBodyType(BodyType::Dynamic); break;
            case 22: k.SetVelocity({0, 0}); break;
            case 24: a.SetBodyType(BodyType::Dynamic); break;
            case 25: a.SetVelocity({0, 0}); break;
            case 28: w.bodies[1]->gameObject().GetComponents<CircleCollider>()[1]->SetEnabled(false); break;
            case 30: w.bodies[1]->gameObject().GetComponents<CircleCollider>()[1]->SetEnabled(true); break;
            case 33: w.bodies[2]->SetMass(4.f); break;
            case 34: w.bodies[2]->SetVelocity({0, 0}); break;
            case 36: k.SetBodyType(BodyType::Kinematic); break;
            case 37: k.SetVelocity({0, 0}); break;
            case 38:  // only a free body and a static one placed
                w.bodies[4]->transform().Translate({0, 0.1f, 0});
                w.e->Find("box")->transform().Translate({0.01f, 0, 0});
                break;
            case 39:  // now they meet what they lie in
                sunk.SetBodyType(BodyType::Dynamic);
                bridge.SetBodyType(BodyType::Dynamic);
                break;
            case 2:
                bridge.SetBodyType(BodyType::Static);
                bridge.SetVelocity({0, 0});
                bridge.transform().SetPosition({-2.5f, 3.2f, 0.25f});
                bridge.transform().SetRotation(glm::quat(1, 0, 0, 0));
                sunk.SetBodyType(BodyType::Kinematic);
                sunk.SetVelocity({0, 0});
                sunk.transform().SetPosition({5.f, -0.7f, 0.25f});
                break;
            default: break;
        }
    };
    auto allAsleep = [](World& w) {  // in Box2D's world (free bodies' sleep there)
        for (b2Body* b = w.world.world().GetBodyList(); b; b = b->GetNext())
            if (b->IsAwake()) return false;
        return true;
    };
    EXPECT_GT(PlayBothWays(200, script, StepBox2DInFull, allAsleep), 20) << "Box2D never rested";
}

}  // namespace
