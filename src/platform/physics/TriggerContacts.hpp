#pragma once
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

namespace engine {

class Collider;
class Engine;

// Box2D's contact callbacks, turned into trigger entries between colliders
// (the rule is written in PhysicsWorld.hpp). Box2D reports one contact per pair
// of fixtures and calls back inside Step with the world locked, so contacts are
// counted per pair of colliders and the entries are sent after the step.
// Pairs are keyed by collider serials, never reused: a collider's pairs end
// through the EndContact of its fixtures, and nothing stale can alias a new one.
class TriggerContacts : public b2ContactListener, public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // After a world step: pairs apart end, pairs that met get their entries.
    void Dispatch(Engine& engine);
    // A pair that overlaps now but that Box2D did not track (neither side listened):
    // it has had its entries, as far as anyone could hear them.
    void AlreadyMet(b2Fixture* a, b2Fixture* b);
    bool Tracked(const Collider& a, const Collider& b) const;
    void Clear();
    std::size_t pairCount() const { return pairs_.size(); }

private:
    using Key = std::pair<std::uint64_t, std::uint64_t>;  // serials, smaller first
    struct KeyHash {
        std::size_t operator()(const Key& k) const { return std::hash<std::uint64_t>()(k.first * 0x9E3779B97F4A7C15ull ^ k.second); }
    };
    struct Pair {
        Collider* first;   // the trigger (the older one when both are)
        Collider* second;
        int touching = 0;  // fixture contacts
        bool reported = false;
    };
    static bool Counts(b2Contact* contact, Collider*& a, Collider*& b);
    static void Order(Collider*& a, bool aSensor, Collider*& b, bool bSensor);

    std::unordered_map<Key, Pair, KeyHash> pairs_;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> met_;  // (first, second) serials this step
};

}  // namespace engine
