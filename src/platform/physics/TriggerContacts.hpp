#pragma once
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

namespace engine {

class Collider;
class Engine;

// Trigger pairs between colliders and their entries (the rule is written in
// PhysicsWorld.hpp). Each step the trigger broad phase tells which pairs overlap;
// a pair not told of in a step is over, a new one meets, and the entries are sent
// after the step. Pairs are keyed by collider serials, never reused, so nothing
// stale can alias a new collider. Also Box2D's contact filter (its world holds solids only).
class TriggerContacts : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    // A new step's overlaps begin.
    void BeginStep() { ++step_; }
    // This pair overlaps in this step.
    void Touch(Collider& a, bool aTrigger, Collider& b, bool bTrigger);
    // After the step: pairs not touched in it end, pairs that met get their entries.
    void Dispatch(Engine& engine);
    // A pair that overlaps now but that was not tracked (neither side listened):
    // it has had its entries, as far as anyone could hear them.
    void AlreadyMet(Collider& a, bool aTrigger, Collider& b, bool bTrigger);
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
        std::uint32_t seen = 0;  // the last step it overlapped in
        bool reported = false;
    };
    static void Order(Collider*& a, bool aTrigger, Collider*& b, bool bTrigger);

    std::unordered_map<Key, Pair, KeyHash> pairs_;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> met_;  // (first, second) serials this step
    std::uint32_t step_ = 1;
};

}  // namespace engine
