#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "support/TestEngine.hpp"

#include <box2d/box2d.h>

using namespace engine;

namespace {

std::vector<std::string> entries;

// Writes "receiver<-other (tag)" for every trigger entry it gets.
class EntryLog : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override {
        entries.push_back(gameObject().name + "<-" + other.gameObject().name);
        if (destroySelf) Destroy(gameObject());
        if (switchOff) switchOff->SetActive(false);
    }
    bool destroySelf = false;
    GameObject* switchOff = nullptr;
};

class TriggerEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        entries.clear();
        world.SetGravity({0, 0});
    }

    // An object with an entry log, a circle collider and, unless `none`, a body.
    GameObject& Make(std::string name, glm::vec2 at, std::optional<BodyType> body, bool trigger, float radius = 0.5f) {
        GameObject& o = e->CreateObject(std::move(name));
        o.transform().SetPosition({at, 0});
        o.AddComponent<EntryLog>();
        if (body) o.AddComponent<Rigidbody>().SetBodyType(*body);
        auto& c = o.AddComponent<CircleCollider>();
        c.radius = radius;
        c.SetTrigger(trigger);
        return o;
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) e->Frame(0.02f);
    }
    std::vector<std::string> Take() { return std::exchange(entries, {}); }

    std::unique_ptr<Engine> e = testing_support::MakeEngine();
    PhysicsWorld& world = e->AddSubsystem<PhysicsWorld>(*e);
};

using Entries = std::vector<std::string>;

TEST_F(TriggerEntryTest, OncePerOverlapToBothSidesTriggerFirstAndAgainAfterSeparating) {
    Make("zone", {0, 0}, std::nullopt, false);  // solid, static world
    GameObject& buoy = Make("buoy", {3, 0}, BodyType::Dynamic, true);
    Step();
    EXPECT_TRUE(Take().empty());

    buoy.transform().SetPosition({0.5f, 0, 0});  // moved by code between steps
    Step();
    EXPECT_EQ(Take(), (Entries{"buoy<-zone", "zone<-buoy"}));
    Step(20);  // stays overlapping
    buoy.transform().Translate({0.2f, 0, 0});
    Step(5);
    EXPECT_TRUE(Take().empty());

    buoy.transform().SetPosition({3, 0, 0});
    Step();
    EXPECT_TRUE(Take().empty());
    buoy.transform().SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Entries{"buoy<-zone", "zone<-buoy"}));
}

TEST_F(TriggerEntryTest, ACapsuleOfSeveralShapesGivesOneEntry) {
    GameObject& player = e->CreateObject("player");
    player.AddComponent<EntryLog>();
    player.AddComponent<Rigidbody>().SetGravityScale(0);
    auto& capsule = player.AddComponent<CapsuleCollider>();
    capsule.size = {0.6f, 1.6f};
    // A wide trigger that every shape of the capsule touches at once.
    Make("wave", {0, 0}, std::nullopt, true, 2.f);
    Step(3);
    EXPECT_EQ(Take(), (Entries{"wave<-player", "player<-wave"}));
}

TEST_F(TriggerEntryTest, MovingByVelocityAndTheirOwnOrderEachStep) {
    // Two triggers meet two targets in the same step: pairs go in creation order.
    GameObject& a = Make("a", {-3, 0}, BodyType::Dynamic, true, 0.3f);
    GameObject& b = Make("b", {-3, 2}, BodyType::Dynamic, true, 0.3f);
    Make("x", {0, 0}, std::nullopt, false, 0.3f);
    Make("y", {0, 2}, std::nullopt, false, 0.3f);
    Step();
    b.GetComponent<Rigidbody>()->SetVelocity({10, 0});
    a.GetComponent<Rigidbody>()->SetVelocity({10, 0});
    Step(30);
    EXPECT_EQ(Take(), (Entries{"a<-x", "x<-a", "b<-y", "y<-b"}));
}

TEST_F(TriggerEntryTest, SwitchedOffGetsNoneAndALeavingObjectMeetsTheRestOfItsStep) {
    GameObject& banana = Make("banana", {5, 0}, BodyType::Dynamic, true, 0.3f);
    banana.GetComponent<EntryLog>()->destroySelf = true;  // spent on the first hit
    Make("shark", {0, 0}, BodyType::Kinematic, false, 0.4f);
    Make("conch", {0, 0.2f}, BodyType::Kinematic, false, 0.4f);
    GameObject& off = Make("turtle", {0, -0.2f}, BodyType::Kinematic, false, 0.4f);
    off.SetActive(false);
    Step();
    banana.transform().SetPosition({0, 0, 0});
    Step();
    // The banana asks for its removal on the first hit, but is there until the
    // end of the frame: the conch it touched in the same step is met too. The
    // switched-off turtle was never there.
    EXPECT_EQ(Take(), (Entries{"banana<-shark", "shark<-banana", "banana<-conch", "conch<-banana"}));
    Step(3);
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerEntryTest, AReceiverSwitchedOffByTheFirstSideGetsNothing) {
    GameObject& zone = Make("zone", {0, 0}, std::nullopt, true);
    GameObject& swimmer = Make("swimmer", {3, 0}, BodyType::Kinematic, false);
    zone.GetComponent<EntryLog>()->switchOff = &swimmer;
    swimmer.transform().SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Entries{"zone<-swimmer"}));
    Step();  // off for a step: it left the world
    zone.GetComponent<EntryLog>()->switchOff = nullptr;
    swimmer.SetActive(true);
    Step();
    EXPECT_EQ(Take(), (Entries{"zone<-swimmer", "swimmer<-zone"})) << "back on while overlapping: a new meeting";
}

TEST_F(TriggerEntryTest, TogglingTheTriggerAndEnabledFlags) {
    GameObject& shark = Make("shark", {0, 0}, BodyType::Kinematic, false);
    Make("child", {0.5f, 0}, std::nullopt, false);
    auto& c = *shark.GetComponent<CircleCollider>();
    Step(2);
    EXPECT_TRUE(Take().empty()) << "two solid colliders give no entries";

    c.SetTrigger(true);
    Step();
    EXPECT_EQ(Take(), (Entries{"shark<-child", "child<-shark"})) << "trigger switched on while overlapping";
    c.SetTrigger(false);
    Step();
    c.SetTrigger(true);
    Step();
    EXPECT_EQ(Take(), (Entries{"shark<-child", "child<-shark"})) << "off for a step ends the pair";

    c.SetTrigger(false);
    c.SetTrigger(true);
    c.SetEnabled(false);
    c.SetEnabled(true);
    Step(2);
    EXPECT_TRUE(Take().empty()) << "toggled and restored between two steps changes nothing";

    c.SetEnabled(false);
    Step(3);
    EXPECT_TRUE(Take().empty()) << "a disabled collider meets nobody";
    c.SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Entries{"shark<-child", "child<-shark"})) << "enabled again while overlapping";
}

TEST_F(TriggerEntryTest, ABodySwitchedOffTakesItsTriggersOutUntilSwitchedOn) {
    // The object stays on: only its body is off, its colliders stay built.
    GameObject& shark = Make("shark", {0, 0}, BodyType::Kinematic, true);
    Make("swimmer", {0.6f, 0}, std::nullopt, false);
    Make("rock", {-0.6f, 0}, BodyType::Kinematic, true);
    auto& body = *shark.GetComponent<Rigidbody>();
    Step();
    EXPECT_EQ(Take(), (Entries{"shark<-swimmer", "swimmer<-shark", "shark<-rock", "rock<-shark"}));
    body.SetEnabled(false);
    Step(3);
    EXPECT_TRUE(Take().empty()) << "a body switched off meets nobody";
    body.SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Entries{"shark<-swimmer", "swimmer<-shark", "shark<-rock", "rock<-shark"}))
        << "switched on again while overlapping: new meetings";
}

TEST_F(TriggerEntryTest, BodyTypeCombinations) {
    struct Case {
        const char* name;
        std::optional<BodyType> a;  // no value: a collider of the static world
        bool aTrigger;
        std::optional<BodyType> b;
        bool bTrigger;
        Entries expected;
    };
    const auto D = BodyType::Dynamic, K = BodyType::Kinematic, S = BodyType::Static;
    const Entries both{"a<-b", "b<-a"}, none{};
    const Case cases[] = {
        {"dynamic trigger, static world", D, true, std::nullopt, false, both},
        {"dynamic trigger, dynamic solid", D, true, D, false, both},
        {"kinematic trigger, static world", K, true, std::nullopt, false, both},
        {"kinematic trigger, static body", K, true, S, false, both},
        {"kinematic trigger, kinematic solid", K, true, K, false, both},
        {"kinematic trigger, kinematic trigger", K, true, K, true, both},
        {"static world trigger, kinematic solid", std::nullopt, true, K, false, both},
        {"static body trigger, dynamic solid", S, true, D, false, both},
        {"static body trigger, static body", S, true, S, false, none},
        {"static world trigger, static world", std::nullopt, true, std::nullopt, false, none},
        {"static world trigger, static body trigger", std::nullopt, true, S, true, none},
        {"dynamic solid, kinematic solid", D, false, K, false, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e = testing_support::MakeEngine();
        PhysicsWorld& w = e->AddSubsystem<PhysicsWorld>(*e);
        w.SetGravity({0, 0});
        entries.clear();
        Make("a", {0, 0}, c.a, c.aTrigger);
        Make("b", {0.6f, 0}, c.b, c.bTrigger);
        Step(3);
        EXPECT_EQ(Take(), c.expected);
    }
}

TEST_F(TriggerEntryTest, CollidersOfOneBodyNeverMeetAndTypeChangesKeepPairs) {
    GameObject& shark = Make("shark", {0, 0}, BodyType::Kinematic, true);
    auto& mouth = e->CreateObject("mouth", &shark.transform());
    mouth.AddComponent<EntryLog>();
    mouth.AddComponent<BoxCollider>().size = {0.5f, 0.5f};  // on the shark's body
    Make("swimmer", {0.8f, 0}, BodyType::Kinematic, false);
    Step(2);
    EXPECT_EQ(Take(), (Entries{"shark<-swimmer", "swimmer<-shark"}));

    // The death fling: dynamic, then static; the overlap goes on, so no new entry.
    auto& body = *shark.GetComponent<Rigidbody>();
    world.SetGravity({0, 0});
    body.SetBodyType(BodyType::Dynamic);
    Step(2);
    body.SetBodyType(BodyType::Static);
    Step(2);
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerEntryTest, ChildCollidersMoveWithTheirParentAndFollowReparenting) {
    Make("zone", {4, 0}, std::nullopt, true, 0.5f);
    GameObject& boat = e->CreateObject("boat");
    boat.AddComponent<Rigidbody>().SetBodyType(BodyType::Kinematic);
    GameObject& monkey = e->CreateObject("monkey", &boat.transform());
    monkey.transform().SetLocalPosition({0, 1, 0});
    monkey.AddComponent<EntryLog>();
    monkey.AddComponent<CircleCollider>().radius = 0.3f;
    Step();
    EXPECT_EQ(monkey.GetComponent<CircleCollider>()->attachedRigidbody(), boat.GetComponent<Rigidbody>());

    // The boat moves by its velocity; its child's shape goes with it.
    boat.GetComponent<Rigidbody>()->SetVelocity({4, 0});
    Step(40);
    boat.GetComponent<Rigidbody>()->SetVelocity({0, 0});
    EXPECT_NEAR(monkey.transform().position().x, boat.transform().position().x, 1e-5f);
    EXPECT_EQ(Take(), (Entries{}));  // the monkey passed at y 1, above the zone's reach

    boat.transform().SetPosition({4, -1, 0});  // the monkey now sits on the zone
    Step();
    EXPECT_EQ(Take(), (Entries{"zone<-monkey", "monkey<-zone"}));

    // Detached, the monkey belongs to the static world: a static-static pair, so it ends.
    monkey.transform().SetParent(nullptr);
    Step();
    EXPECT_EQ(monkey.GetComponent<CircleCollider>()->attachedRigidbody(), nullptr);
    // Given a body of its own it meets the zone again.
    monkey.AddComponent<Rigidbody>().SetGravityScale(0);
    Step();
    EXPECT_EQ(Take(), (Entries{"zone<-monkey", "monkey<-zone"}));
}

// A collider below its body's object is placed again whenever a transform between
// them changes, though the body itself stays put. Each change brings the arm onto
// the zone.
TEST_F(TriggerEntryTest, ChildCollidersFollowEveryChangeBelowTheirBody) {
    struct Case {
        const char* what;
        std::function<void(GameObject& mast, GameObject& arm)> change;
        glm::vec2 offset{0.f};  // the arm's circle off the arm's origin
    };
    const Case cases[] = {
        {"arm's own position", [](GameObject&, GameObject& arm) { arm.transform().SetLocalPosition({1, 0, 0}); }},
        {"arm's own rotation", [](GameObject&, GameObject& arm) { arm.transform().SetLocalEulerAngles({0, 0, 180}); }, {0, 1}},
        {"arm's own scale", [](GameObject&, GameObject& arm) { arm.transform().SetLocalScale({3, 3, 1}); }},
        {"mast's position", [](GameObject& mast, GameObject&) { mast.transform().SetLocalPosition({3, -1, 0}); }},
        {"mast's rotation", [](GameObject& mast, GameObject&) { mast.transform().SetLocalEulerAngles({0, 0, -45}); }},
        {"mast's scale", [](GameObject& mast, GameObject&) { mast.transform().SetLocalScale({1, 0.2f, 1}); }},
        {"arm's world position", [](GameObject&, GameObject& arm) { arm.transform().SetPosition({4, 0, 0}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        entries.clear();
        std::unique_ptr<Engine> en = testing_support::MakeEngine();
        en->AddSubsystem<PhysicsWorld>(*en).SetGravity({0, 0});
        GameObject& zone = en->CreateObject("zone");
        zone.transform().SetPosition({4, 0, 0});
        zone.AddComponent<EntryLog>();
        zone.AddComponent<CircleCollider>().SetTrigger(true);
        GameObject& boat = en->CreateObject("boat");
        boat.AddComponent<Rigidbody>().SetBodyType(BodyType::Kinematic);
        GameObject& mast = en->CreateObject("mast", &boat.transform());
        mast.transform().SetLocalPosition({3, 0, 0});
        GameObject& arm = en->CreateObject("arm", &mast.transform());
        arm.transform().SetLocalPosition({1, 1, 0});  // at (4, 1): out of the zone's reach
        arm.AddComponent<EntryLog>();
        auto& circle = arm.AddComponent<CircleCollider>();
        circle.radius = 0.3f;
        circle.offset = c.offset;
        for (int i = 0; i < 3; ++i) en->Frame(0.02f);
        EXPECT_EQ(Take(), (Entries{}));
        c.change(mast, arm);
        en->Frame(0.02f);
        EXPECT_EQ(Take(), (Entries{"zone<-arm", "arm<-zone"}));
    }
}

// A collider belongs to the nearest body up its parents, as bodies come and go
// above it; a collider on another branch keeps its own.
TEST_F(TriggerEntryTest, CollidersFollowBodiesAddedAndRemovedAboveThem) {
    GameObject& root = e->CreateObject("root");
    GameObject& mid = e->CreateObject("mid", &root.transform());
    GameObject& leaf = e->CreateObject("leaf", &mid.transform());
    GameObject& side = e->CreateObject("side", &root.transform());
    auto& leafShape = leaf.AddComponent<CircleCollider>();
    auto& sideShape = side.AddComponent<CircleCollider>();
    Step();
    struct Case {
        const char* what;
        std::function<void()> change;
        GameObject* leafBody;  // whose body the leaf's collider is on, null for the static world
        GameObject* sideBody;
    };
    auto bodyOf = [](GameObject* o) { return o ? o->GetComponent<Rigidbody>() : nullptr; };
    const Case cases[] = {
        {"root gets a body", [&] { root.AddComponent<Rigidbody>(); }, &root, &root},
        {"mid gets one", [&] { mid.AddComponent<Rigidbody>(); }, &mid, &root},
        {"mid's goes", [&] { e->Destroy(*mid.GetComponent<Rigidbody>()); }, &root, &root},
        {"root's goes", [&] { e->Destroy(*root.GetComponent<Rigidbody>()); }, nullptr, nullptr},
        {"leaf gets one", [&] { leaf.AddComponent<Rigidbody>(); }, &leaf, nullptr},
    };
    for (const Case& c : cases) {
        c.change();
        Step(2);
        EXPECT_EQ(leafShape.attachedRigidbody(), bodyOf(c.leafBody)) << c.what;
        EXPECT_EQ(sideShape.attachedRigidbody(), bodyOf(c.sideBody)) << c.what;
    }
}

TEST_F(TriggerEntryTest, DestroyedCollidersLeaveNoStalePairs) {
    Make("zone", {0, 0}, std::nullopt, true);
    for (int round = 0; round < 3; ++round) {
        GameObject& fish = Make("fish", {0, 0}, BodyType::Dynamic, false);
        Step();
        e->Destroy(fish);
        Step();
    }
    EXPECT_EQ(Take(), (Entries{"zone<-fish", "fish<-zone", "zone<-fish", "fish<-zone", "zone<-fish", "fish<-zone"}));
}

}  // namespace

namespace {

int Awake(PhysicsWorld& world) {
    int n = 0;
    for (b2Body* b = world.world().GetBodyList(); b; b = b->GetNext()) n += b->IsAwake() ? 1 : 0;
    return n;
}

}  // namespace

// Kinematic and static things standing still sleep (Box2D skips them), and their
// triggers still fire: when something awake comes, when they are moved by code,
// given a velocity, or switched back on while overlapping.
TEST_F(TriggerEntryTest, StillBodiesSleepAndTheirTriggersStillFire) {
    GameObject& pickup = Make("pickup", {0, 0}, std::nullopt, true);
    GameObject& swimmer = Make("swimmer", {5, 0}, BodyType::Kinematic, true);
    GameObject& boat = Make("boat", {-5, 0}, BodyType::Kinematic, false);
    Step(3);
    EXPECT_EQ(Awake(world), 0);  // nothing here can move by itself

    swimmer.transform().SetPosition({0.4f, 0, 0});  // moved by code into the pickup
    Step();
    EXPECT_EQ(Take(), (Entries{"pickup<-swimmer", "swimmer<-pickup"}));
    Step(3);
    EXPECT_EQ(Awake(world), 0);

    boat.GetComponent<Rigidbody>()->SetVelocity({20, 0});  // sails through both
    Step(20);
    EXPECT_EQ(Take(), (Entries{"pickup<-boat", "boat<-pickup", "swimmer<-boat", "boat<-swimmer"}));

    pickup.SetActive(false);
    Step();
    pickup.SetActive(true);  // back on while the swimmer still overlaps it
    Step(2);
    EXPECT_EQ(Take(), (Entries{"pickup<-swimmer", "swimmer<-pickup"}));
}

// Triggers never enter Box2D's world: it holds the Rigidbodies' bodies and the
// static body of the solid rock, with no sensor shape anywhere and no body for
// the static triggers. They meet whatever they touch all the same, still or
// moving: each other, the rock, after a teleport away and back. Far away, a few
// still shapes, many, or a pile of them under a moving weed change none of it.
TEST_F(TriggerEntryTest, TriggersMeetOutsideBox2DsWorld) {
    struct Case {
        int pebbles;
        bool weed;
    };
    for (const Case& c : {Case{0, false}, Case{40, false}, Case{300, true}}) {
        SCOPED_TRACE(c.pebbles);
        e = testing_support::MakeEngine();
        PhysicsWorld& w = e->AddSubsystem<PhysicsWorld>(*e);
        w.SetGravity({0, 0});
        entries.clear();
        GameObject* weed = nullptr;
        if (c.weed) {  // silent: meets none of the pebbles, but sees them all
            weed = &e->CreateObject("weed");
            weed->transform().SetPosition({-30, -30, 0});
            weed->AddComponent<Rigidbody>().SetBodyType(BodyType::Kinematic);
            weed->AddComponent<CircleCollider>().SetTrigger(true);
        }
        for (int i = 0; i < c.pebbles; ++i) {  // silent, still, of the static world
            GameObject& p = e->CreateObject("pebble");
            p.transform().SetPosition({c.weed ? -30.f : -30.f + i, -30, 0});
            p.AddComponent<CircleCollider>().SetTrigger(true);
        }
        GameObject& crab = Make("crab", {-3, 3}, BodyType::Kinematic, true);
        GameObject& fish = Make("fish", {3, 3}, BodyType::Kinematic, true);
        Make("rock", {0, 0}, std::nullopt, false);  // solid, of the static world
        for (int i = 1; i <= 30; ++i) {  // walking into each other, 0.1 m a step each
            if (weed) weed->transform().SetPosition({-30 + 0.001f * i, -30, 0});
            crab.transform().SetPosition({-3 + 0.1f * i, 3, 0});
            fish.transform().SetPosition({3 - 0.1f * i, 3, 0});
            Step();
        }
        EXPECT_EQ(Take(), (Entries{"crab<-fish", "fish<-crab"}));

        std::vector<const b2Body*> bodies;
        int sensors = 0;
        for (const b2Body* b = w.world().GetBodyList(); b; b = b->GetNext()) {
            bodies.push_back(b);
            for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) sensors += f->IsSensor();
        }
        EXPECT_EQ(sensors, 0);
        EXPECT_EQ(bodies.size(), c.weed ? 4u : 3u);  // crab, fish, the rock's and the weed's
        EXPECT_EQ(crab.GetComponent<Rigidbody>()->body()->GetFixtureList(), nullptr);
        EXPECT_NE(std::find_if(bodies.begin(), bodies.end(), [&](const b2Body* b) {
                      return b->GetType() == b2_staticBody && b->GetFixtureList() && b->GetPosition() == b2Vec2(0, 0);
                  }), bodies.end()) << "the rock";

        crab.transform().SetPosition({0.5f, 0, 0});  // onto the rock
        Step(3);
        EXPECT_EQ(Take(), (Entries{"crab<-rock", "rock<-crab"}));
        crab.transform().SetPosition({20, 20, 0});  // far away in one step: the pair ends
        Step();
        crab.transform().SetPosition({0.5f, 0, 0});
        Step();
        EXPECT_EQ(Take(), (Entries{"crab<-rock", "rock<-crab"}));
    }
}

namespace {
// Numbered entry logs; the first one adds another log to its object at its first entry.
class NumberedLog : public Behaviour {
public:
    explicit NumberedLog(int n) : n_(n) {}
    void OnTriggerEnter(Collider& other) override {
        entries.push_back(std::to_string(n_) + "<-" + other.gameObject().name);
        if (n_ == 1 && !added_) {
            added_ = true;
            gameObject().AddComponent<NumberedLog>(99);
        }
    }

private:
    int n_;
    bool added_ = false;
};
class NoEntries : public Behaviour {
public:
    void FrameStep() override {}
};
}  // namespace

// Every behaviour that handles entries gets them, in the order they were added,
// however many there are; one added by a handler waits for the next entry.
TEST_F(TriggerEntryTest, EveryHandlerOfAnObjectInOrderAndOneAddedMeanwhileWaits) {
    GameObject& crowd = e->CreateObject("crowd");
    for (int i = 1; i <= 12; ++i) {
        crowd.AddComponent<NumberedLog>(i);
        if (i % 4 == 0) crowd.AddComponent<NoEntries>();
    }
    crowd.AddComponent<CircleCollider>().radius = 0.5f;
    GameObject& wave = Make("wave", {5, 0}, BodyType::Kinematic, true);
    Step();
    wave.transform().SetPosition({0.5f, 0, 0});
    Step();
    Entries expected{"wave<-crowd"};
    for (int i = 1; i <= 12; ++i) expected.push_back(std::to_string(i) + "<-wave");
    EXPECT_EQ(Take(), expected);
    wave.transform().SetPosition({5, 0, 0});
    Step();
    wave.transform().SetPosition({0.5f, 0, 0});
    Step(2);  // the newcomer started meanwhile
    expected.push_back("99<-wave");
    EXPECT_EQ(Take(), expected);
}
