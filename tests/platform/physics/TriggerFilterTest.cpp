#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <box2d/box2d.h>

#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "support/TestEngine.hpp"

using namespace engine;

namespace {

class Listens : public Behaviour {
public:
    explicit Listens(std::vector<std::string>& log) : log_(log) {}
    void OnTriggerEnter(Collider& other) override {
        // The frame number is part of the entry, so one that arrives a frame early or late makes
        // the logs differ too. A line reads like "12 o3<-o7": in frame 12, o3 was entered by o7.
        log_.push_back(std::to_string(time().frameCount) + " " + gameObject().name + "<-" + other.gameObject().name);
    }

private:
    std::vector<std::string>& log_;
};
class ListensToo : public Listens {
    using Listens::Listens;
};
// Listens to some tags only, says which, and its handler looks at no other.
template <char First, char Second>
class ListensFor : public Behaviour {
public:
    explicit ListensFor(std::vector<std::string>& log) : log_(log) {}
    void OnTriggerEnter(Collider& other) override {
        const std::string& tag = other.gameObject().tag;
        if (tag == kTags[0] || tag == kTags[1])
            log_.push_back(std::to_string(time().frameCount) + " " + gameObject().name + " for " + tag + "<-" +
                           other.gameObject().name);
    }
    std::span<const std::string_view> TriggerTags() const { return kTags; }
    static constexpr char kNames[2][2] = {{First, 0}, {Second, 0}};
    static constexpr std::string_view kTags[] = {kNames[0], kNames[1]};

private:
    std::vector<std::string>& log_;
};
class Silent : public Behaviour {
public:
    void FrameStep() override {}
};

TEST(TriggerFilterTest, OnlyBehavioursThatOverrideTheEntryListen) {
    EXPECT_TRUE(HandlesTriggerEntries<Listens>());
    // ListensToo declares no handler of its own, so an inherited override has to count as well.
    EXPECT_TRUE(HandlesTriggerEntries<ListensToo>());
    EXPECT_FALSE(HandlesTriggerEntries<Silent>());
    EXPECT_FALSE(HandlesTriggerEntries<Behaviour>());
    EXPECT_FALSE(HandlesTriggerEntries<CircleCollider>());
}

struct Outcome {
    std::vector<std::string> entries;
    std::vector<glm::vec3> positions;
    long pairs = 0;     // trigger pairs tracked, summed over the steps
};

// A crowded random scene: static, kinematic and dynamic objects, triggers and
// solids, listening or not, moved by code, switched off and on, disabled,
// flipped between trigger and solid, pushed, stopped, destroyed, and given a
// listening behaviour late (often while they overlap something). They carry
// tags, and are given others as they go; some behaviours listen to a few tags.
Outcome Play(unsigned seed, bool filter, bool rest, bool byTag = false, bool ownBodies = true) {
    auto e = testing_support::MakeEngine(seed);
    auto& world = e->AddSubsystem<PhysicsWorld>(*e);
    world.SetGravity({0, 0});
    world.filterSilentPairs = filter;
    world.restStillBodies = rest;
    if (byTag) world.sweepAllBelow = 0;
    world.moveFreeBodies = ownBodies;
    world.shortenIdleSteps = ownBodies;
    Outcome out;
    std::mt19937 rng(seed);
    auto chance = [&](double p) { return std::bernoulli_distribution(p)(rng); };
    std::uniform_real_distribution<float> coord(-2.f, 2.f);
    std::vector<GameObject*> objects;
    for (int i = 0; i < 40; ++i) {
        GameObject& o = e->CreateObject("o" + std::to_string(i));
        o.transform().SetPosition({coord(rng), coord(rng), 0});
        const int body = static_cast<int>(rng() % 3);
        if (body == 1) o.AddComponent<Rigidbody>().SetBodyType(BodyType::Dynamic);
        if (body == 2) o.AddComponent<Rigidbody>().SetBodyType(BodyType::Kinematic);
        if (body == 2 && chance(0.3)) o.GetComponent<Rigidbody>()->SetVelocity({coord(rng), coord(rng)});
        if (chance(0.5)) {
            auto& c = o.AddComponent<CircleCollider>();
            c.radius = 0.3f;
            c.SetTrigger(chance(0.7));
        } else {
            auto& c = o.AddComponent<BoxCollider>();
            c.size = {0.5f, 0.4f};
            c.SetTrigger(chance(0.7));
        }
        o.tag = std::string(1, static_cast<char>('a' + rng() % 4));
        if (chance(0.15)) o.AddComponent<Listens>(out.entries);
        else if (chance(0.2)) o.AddComponent<ListensFor<'a', 'b'>>(out.entries);
        else if (chance(0.2)) o.AddComponent<ListensFor<'c', 'c'>>(out.entries);
        else if (chance(0.5)) o.AddComponent<Silent>();
        objects.push_back(&o);
    }
    for (int frame = 0; frame < 300; ++frame) {
        for (GameObject*& o : objects) {
            if (!o) continue;
            if (chance(0.2)) o->transform().Translate({coord(rng) * 0.1f, coord(rng) * 0.1f, 0});
            if (chance(0.01)) o->SetActive(!o->activeSelf());
            auto* c = o->GetComponent<Collider>();
            if (c && chance(0.01)) c->SetEnabled(!c->enabled());
            if (c && chance(0.005)) c->SetTrigger(!c->isTrigger());
            if (chance(0.005)) o->AddComponent<ListensToo>(out.entries);
            if (chance(0.005)) o->AddComponent<ListensFor<'b', 'd'>>(out.entries);
            if (chance(0.01)) o->tag = std::string(1, static_cast<char>('a' + rng() % 5));
            if (auto* rb = o->GetComponent<Rigidbody>(); rb && chance(0.01)) {
                if (chance(0.5)) rb->SetVelocity(chance(0.5) ? glm::vec2(0.f) : glm::vec2(coord(rng), coord(rng)));
                else if (rb->bodyType() == BodyType::Dynamic) rb->AddImpulse({coord(rng), coord(rng)});
            }
            if (chance(0.002)) {
                e->Destroy(*o);
                o = nullptr;
            }
        }
        e->Frame(0.02f);
        out.pairs += static_cast<long>(world.trackedPairCount());
    }
    for (GameObject* o : objects)
        if (o) out.positions.push_back(o->transform().position());
    return out;
}

// Tracking only the pairs that someone listens to (by the tags it listens to),
// letting still bodies sleep, finding pairs by tag instead of one sweep, and
// moving free bodies by our own code, change nothing anyone sees: the same
// entries at the same frames and the same motion as with every pair tracked,
// every body awake and one sweep, or with every body left to Box2D.
TEST(TriggerFilterTest, SkippingPairsNobodyListensToAndRestingStillBodiesChangeNothing) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        Outcome all = Play(seed, false, false);
        EXPECT_GT(all.entries.size(), 10u);
        struct Way {
            bool filter, rest, byTag;
        };
        for (auto [filter, rest, byTag] : {Way{true, false, false}, {false, true, false}, {true, true, false},
                                           {true, true, true}, {false, false, true}}) {
            SCOPED_TRACE(std::string(filter ? "filtered" : "") + (rest ? " resting" : "") + (byTag ? " by tag" : ""));
            Outcome o = Play(seed, filter, rest, byTag);
            EXPECT_EQ(o.entries, all.entries);
            EXPECT_EQ(o.positions, all.positions);
            if (filter) {
                EXPECT_LT(o.pairs, all.pairs);
            }
        }
        SCOPED_TRACE("every body left to Box2D, every step in full");
        Outcome box2d = Play(seed, false, false, false, false);
        EXPECT_EQ(box2d.entries, all.entries);
        EXPECT_EQ(box2d.positions, all.positions);
    }
}

}  // namespace
