#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "support/TestEngine.hpp"

using namespace engine;

namespace {

std::vector<std::string> entries;

// Hunts swimmers: its handler looks at nothing else, and says so.
class Hunter : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override {
        if (other.gameObject().tag == "swimmer") entries.push_back(gameObject().name + "<-" + other.gameObject().name);
    }
    std::span<const std::string_view> TriggerTags() const { return kTags; }
    static constexpr std::string_view kTags[] = {"swimmer"};
};
// Cleans up rocks, and says so.
class Sweeper : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override {
        if (other.gameObject().tag == "rock") entries.push_back(gameObject().name + " swept " + other.gameObject().name);
    }
    std::span<const std::string_view> TriggerTags() const { return kTags; }
    static constexpr std::string_view kTags[] = {"rock"};
};
// Hears everything and says nothing about what it looks for.
class Ear : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override { entries.push_back(gameObject().name + " heard " + other.gameObject().name); }
};
// Handles entries its own way, with the list of a class it derives from: the
// list is not its handler's, so it listens to everything.
class SweeperOfAll : public Sweeper {
public:
    void OnTriggerEnter(Collider& other) override { entries.push_back(gameObject().name + " took " + other.gameObject().name); }
};

class TriggerInterestTest : public ::testing::Test {
protected:
    void SetUp() override {
        entries.clear();
        world.SetGravity({0, 0});
    }
    template <class... Listeners>
    GameObject& Make(std::string name, std::string tag, glm::vec2 at) {
        GameObject& o = e->CreateObject(std::move(name));
        o.tag = std::move(tag);
        o.transform().SetPosition({at, 0});
        (o.AddComponent<Listeners>(), ...);
        o.AddComponent<Rigidbody>().SetBodyType(BodyType::Kinematic);
        o.AddComponent<CircleCollider>().SetTrigger(true);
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

TEST_F(TriggerInterestTest, ATagListIsTrustedOnlyFromTheClassThatHandlesTheEntries) {
    EXPECT_TRUE(DeclaresTriggerTags<Hunter>());
    EXPECT_TRUE(DeclaresTriggerTags<Sweeper>());
    EXPECT_FALSE(DeclaresTriggerTags<Ear>());
    EXPECT_FALSE(DeclaresTriggerTags<SweeperOfAll>());
}

// A pack of hunters on one spot makes no pairs among itself; a swimmer coming
// makes one with each, and both sides hear of it (the swimmer's own ear too).
TEST_F(TriggerInterestTest, PairsAreMadeOnlyWhereOneSideListensToTheOthersTag) {
    for (int i = 0; i < 30; ++i) Make<Hunter>("shark" + std::to_string(i), "shark", {0, 0});
    GameObject& swimmer = Make<Ear>("swimmer", "swimmer", {10, 0});
    Step(2);
    EXPECT_EQ(world.trackedPairCount(), 0u);
    swimmer.transform().SetPosition({0.2f, 0, 0});
    Step();
    EXPECT_EQ(world.trackedPairCount(), 30u);
    const Entries got = Take();
    ASSERT_EQ(got.size(), 60u);
    EXPECT_EQ(got[0], "shark0<-swimmer");
    EXPECT_EQ(got[1], "swimmer heard shark0");
}

// Interest is the behaviour's, not the other side's tag of the moment: turned
// into what a neighbour listens to while they overlap, an object gives no entry
// (the first object ever given that tag, or a later one); apart and back, it does.
TEST_F(TriggerInterestTest, ARetagWhileOverlappingGivesNoEntry) {
    Make<Hunter>("shark", "shark", {0, 0});
    Make<Hunter>("shark2", "shark", {20, 0});
    GameObject& first = Make<>("buoy", "buoy", {0.3f, 0});
    GameObject& second = Make<>("float", "float", {20.3f, 0});
    Step(2);
    EXPECT_EQ(world.trackedPairCount(), 0u);
    for (GameObject* o : {&first, &second}) {
        SCOPED_TRACE(o->name);
        o->tag = "swimmer";
        Step(3);
        EXPECT_TRUE(Take().empty());
        const glm::vec3 at = o->transform().position();
        o->transform().SetPosition(at + glm::vec3(5, 0, 0));
        Step();
        o->transform().SetPosition(at);
        Step();
        EXPECT_EQ(Take(), (Entries{(o == &first ? "shark<-" : "shark2<-") + o->name}));
    }
}

// A behaviour that listens to more, added while its object overlaps something
// it now cares about, hears nothing of that overlap; apart and back, it does.
TEST_F(TriggerInterestTest, ABehaviourAddedWhileOverlappingHearsOnlyNewMeetings) {
    GameObject& crab = Make<Hunter>("crab", "crab", {0, 0});
    GameObject& rock = Make<>("rock", "rock", {0.3f, 0});
    Step(2);
    EXPECT_EQ(world.trackedPairCount(), 0u);
    crab.AddComponent<Sweeper>();
    Step(3);
    EXPECT_TRUE(Take().empty());
    rock.transform().SetPosition({5, 0, 0});
    Step();
    rock.transform().SetPosition({0.3f, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Entries{"crab swept rock"}));
}

}  // namespace
