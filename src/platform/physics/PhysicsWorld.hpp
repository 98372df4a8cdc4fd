#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/SlotList.hpp"
#include "platform/Subsystem.hpp"

#include <box2d/b2_collision.h>

class b2World;
class b2Fixture;

namespace engine {

class Collider;
class Engine;
class GameObject;
class Rigidbody;
struct BodyHost;
class TriggerContacts;
class Transform;

// The 2D physics world (Box2D), stepped at the engine's fixed rate. Units are
// metres: one world unit is one metre; Box2D is happiest with moving things of
// 0.1 to 10 m and under 2 m per step, which suits a play area of about 18 x 10.
// The default gravity is (0, -9.81); the content sets its own with SetGravity.
//
// Each physics step: the transforms (moved by code, re-parented, switched on or
// off) are carried to the bodies; the world steps; dynamic and moving kinematic
// bodies carry their pose back to their transforms; then trigger entries are sent.
//
// Trigger entries
// - A pair of colliders overlaps when their shapes touch and at least one of
//   them is a trigger. Two solid colliders never give entries (they collide).
// - Pairs are looked at after each world step. A pair that overlaps now but did
//   not after the previous step gives one entry to each side: first the
//   behaviours on the trigger collider's object get OnTriggerEnter(the other
//   collider), then those on the other collider's object get
//   OnTriggerEnter(the trigger collider). When both are triggers the older
//   collider's side goes first. Pairs go in order of (trigger collider, other
//   collider) creation, so the order is the same on every run.
// - A pair that stays overlapping gets no second entry; one that was apart after
//   some step and meets again gets a new one. A collider made of several shapes
//   (a capsule) counts as one.
// - At the moment of a pair's entries, if either collider is disabled or
//   removed, or either object is switched off, the pair gives none (and none
//   later while it keeps overlapping). A receiver switched off by the first
//   side's handler gets nothing. Disabled or not yet started behaviours get
//   nothing.
// - An object whose destruction was asked for is still there until the end of
//   the frame, and its pairs give entries until then, to both sides: a banana
//   that removes itself on its first hit still meets the second creature it
//   touched in that step (what a leaving behaviour does with a late entry is
//   its own rule). Destroyed by the first side's handler, a receiver still
//   gets its entry.
// - A collider disabled, or its object (or its body) switched off, leaves the
//   world at the next step: its pairs end. Enabled again while still
//   overlapping, it gives new entries after the step that follows.
// - The trigger flag takes effect at the next step: switched on while
//   overlapping, new entries; switched off, its trigger pairs end. A flag or
//   enabled flag toggled and restored between two steps changes nothing.
// - Body types: dynamic with anything, kinematic with kinematic and kinematic
//   with static all give entries. Static with static never does; colliders
//   with no Rigidbody up their parents are static. Colliders of the same body
//   never meet. Changing a body's type keeps its pairs: no new entries.
// - Overlaps are seen at the start of each step, as the bodies stand before the
//   world moves them: a teleport across a trigger within one step is missed
//   (triggers have no continuous collision).
//
// How overlaps are found
// - Triggers never enter Box2D's world: a trigger collider's shapes stay with it,
//   and an object with triggers only and no Rigidbody has no Box2D body at all.
//   Box2D's world holds the solid shapes, collides them and reports nothing else.
// - Every trigger pair, whatever the bodies (dynamic ones included), is found
//   here, as the bodies stand when the step starts: one sweep along x over all
//   shapes when they are few, and in a crowd each listening shape looking along
//   x among the shapes of the tags it listens to (see below). Pairs whose boxes
//   meet are tested exactly (b2TestOverlap).
// - A Rigidbody's mass spreads over its solid shapes, or over its triggers when
//   it has none. A body with no solid shape is not woken by a move: it touches
//   nothing Box2D could solve.
//
// Free bodies
// - A dynamic Rigidbody's body with no solid shape is free: nothing Box2D could
//   solve touches it (triggers are ours, and there are no joints), so its step is
//   only Box2D's integration. Ours does that, the same sums in the same order
//   (FreeBody), and its Box2D body sleeps meanwhile, so Box2D makes it no island;
//   Box2D's body keeps the settings (type, gravity scale, damping, enabled) and
//   its place in the world's list.
// - Every Rigidbody call (velocities, forces, impulses, torque, type, mass,
//   gravity scale, freeze rotation, waking and resting, moves by code) gives the
//   same bits either way.
// - A dynamic body becomes free after the first world step it ends without a
//   solid shape (Box2D steps it until then, with the same result). It goes back
//   into Box2D's islands at once when it gets a solid shape or another type,
//   with its exact motion: place, angle, velocities, forces, sleep, and its
//   centre placed afresh by the mass reset that follows, as it was before.
// - `moveFreeBodies = false` leaves them to Box2D, to check all this.
// - When none of Box2D's own bodies is awake, its step is one of no time: it then
//   only takes in the shapes placed or made since the last step
//   (`shortenIdleSteps = false` takes the full step, to check that).
//
// Which pairs are tracked at all
// - An object listens when one of its behaviours handles trigger entries: its
//   class overrides OnTriggerEnter (HandlesTriggerEntries in GameObject.hpp,
//   decided when the behaviour is added, from its type). Once listening, an
//   object stays so.
// - A listening class says which tags its handler looks for (a TriggerTags()
//   beside its OnTriggerEnter, from its table where it has one); one that says
//   nothing listens to every tag. An object listens to the tags of all the
//   behaviours it was ever given.
// - Entries only reach the collider's own object, and a handler ignores the tags
//   it does not look for, so a pair is made only when one side listens to a tag
//   the other may carry: its object's tag when its shapes were built, or any tag
//   given since to an object whose shapes were built (a set that only grows).
//   A crowd of sharks listening for swimmers costs no pairs among itself.
// - This changes nothing anyone can see: a pair that becomes one someone listens
//   to while it overlaps (a behaviour added, a tag given for the first time)
//   hears nothing of that overlap (it had met before, unheard), exactly as if
//   every pair had been tracked all along. One case differs: a tag given for
//   the first time inside an entry handler, to an object whose pair with a
//   listener of that tag met in that same step, gives that pair no entry.
//   `filterSilentPairs = false` tracks every pair, to check the rest.
class PhysicsWorld : public Subsystem {
public:
    static constexpr glm::vec2 kDefaultGravity{0.f, -9.81f};

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void SetGravity(glm::vec2 gravity);
    glm::vec2 gravity() const;

    void PhysicsStep(float dt) override;
    void SceneUnloaded() override;

    b2World& world() { return *world_; }
    std::size_t hostCount() const { return hosts_.size(); }
    std::size_t trackedPairCount() const;  // trigger pairs overlapping as of the last step

    // Every body's place and motion, in the order of Box2D's list of bodies (free
    // bodies' own, not their sleeping Box2D bodies').
    struct BodyMotion {
        b2Vec2 position;
        float angle;
        b2Vec2 velocity;
        float angularVelocity;
        bool awake;
    };
    void ForEachBody(const std::function<void(const BodyMotion&)>& f) const;
    std::size_t freeBodyCount() const;  // bodies moved by our own code (see "Free bodies")

    int velocityIterations = 8;
    int positionIterations = 3;
    // Off: every trigger pair is tracked, listened to or not, whatever the tags
    // (to check that skipping the others changes nothing). Set before any collider exists.
    bool filterSilentPairs = true;
    // Below this many shapes, trigger pairs are found by one sweep over all of
    // them; from it on, by each listening shape among the tags it listens to.
    // The same pairs either way (0: always by tag, to check that).
    std::size_t sweepAllBelow = 96;
    // Off: bodies that cannot move by themselves stay awake when still (to check
    // that letting them sleep changes nothing).
    bool restStillBodies = true;
    // Off: free bodies are left to Box2D's islands (to check that moving them here
    // changes nothing). Set before any Rigidbody exists.
    bool moveFreeBodies = true;
    // Off: Box2D takes its full step even when none of its bodies is awake (to check
    // that a step of no time instead changes nothing).
    bool shortenIdleSteps = true;

private:
    friend class Rigidbody;
    friend class Collider;

    void Add(Rigidbody& rb);
    void Remove(Rigidbody& rb);
    void Add(Collider& c);
    void Remove(Collider& c);
    void BodyChanged(Rigidbody& rb);  // type, mass, freeze rotation
    void InterestGrew(Collider& c);
    void Retagged(Collider& c);
    std::uint64_t TagBit(std::string_view tag);
    std::uint64_t InterestOf(const GameObject& o);
    void NoteOverlapsAsMet(Collider& c, std::uint64_t interest);

    BodyHost* MakeStaticHost(GameObject& object);
    void Resolve(Collider& c);
    void Detach(Collider& c);
    void ReleaseHostIfUnused(BodyHost* host);
    void SyncHost(BodyHost& h);
    void SyncCollider(Collider& c);
    void ResyncCollider(Collider& c, bool want);
    void BuildFixtures(Collider& c);
    void DestroyFixtures(Collider& c);
    void ApplyMass(BodyHost& h);
    void LeaveIslands(BodyHost& h);
    void JoinIslands(BodyHost& h);
    void WriteBack(BodyHost& h);
    template <class F>
    static void ForEachShape(const Collider& c, F&& f);
    static std::uint64_t ShapeKey(const Collider& c, int shape);
    void FindTriggerOverlaps();
    void AddTriggerShapes(Collider& c);
    void DropTriggerShapes(Collider& c);

    Engine& engine_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<TriggerContacts> contacts_;
    // In creation order (the order of each step's passes); removals are O(1) and the holes close at the next step.
    SlotList<std::unique_ptr<BodyHost>> hosts_;
    std::unordered_map<const GameObject*, BodyHost*> staticHosts_;  // objects with colliders and no body
    SlotList<Collider*> colliders_;
    std::uint64_t nextSerial_ = 0;
    bool retyped_ = false;         // some body's type changed since Box2D's last full step
    float steppedDt_ = -1;         // the length of Box2D's last full step
    // Objects that got a body since the last step: the colliders whose chain passes
    // through one may now belong to it. Only compared, never followed (they may be gone).
    std::vector<const Transform*> gainedBody_;
    // The re-parents as of the last look at the colliders' chains, and whether a
    // body went since, leaving its colliders without a host.
    std::uint64_t seenReparentings_ = ~0ull;
    bool lostHost_ = false;
    // The shapes of every built collider, kept from step to step in order of the
    // left sides of their boxes (FindTriggerOverlaps). A collider's join when they
    // are built; when they go, they are marked and leave at the next step.
    struct TriggerShape {
        b2AABB box;  // as the last step started, padded
        std::uint64_t interest, kind;
        const b2Shape* shape;
        Collider* collider;  // null: gone
        BodyHost* host;
        std::uint64_t key;  // the shape's (ShapeKey): orders exact tests
        bool sensor;
        bool still;   // on a static host
        bool inPlay;  // its host is, as of this step
    };
    std::vector<TriggerShape> shapes_;
    std::size_t goneShapes_ = 0;  // marked gone since the last step
    std::size_t newShapes_ = 0;   // joined since the last step (at the end, not yet in order)
    struct KindList {
        std::vector<int> order;  // the shapes of one tag bit (places in shapes_)
        float widest = 0;
    };
    std::array<KindList, 64> byKind_;  // the shapes that do not look among all, by tag
    std::vector<int> quiet_;           // their places in shapes_
    std::vector<int> wide_;            // the places in shapes_ of those that do
    // Tags numbered as first seen, one bit each; the last bit stands for every tag
    // past the first 63 (pairs are then made more often, never less).
    struct TagHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, int, TagHash, std::equal_to<>> tagBits_;
    // Every tag given to an object after its shapes were built: any collider may carry one.
    std::uint64_t retagged_ = 0;
};

}  // namespace engine
