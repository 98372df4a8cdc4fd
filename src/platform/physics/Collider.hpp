#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/Component.hpp"

class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody;
class Transform;
struct BodyHost;
struct ShapeList;

// The placement of a collider's object in its body's frame: origin and the
// images of the local x and y axes (rotation, scale and mirroring in one).
struct ShapeFrame {
    glm::vec2 origin{0.f};
    glm::vec2 ex{1.f, 0.f};
    glm::vec2 ey{0.f, 1.f};
};

// A collider's object's local pose as last placed, and where that put the origin
// and the axis points in its parent's frame (internal to the physics system).
struct OwnPlace {
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 scale{1.f}, position{0.f};
    glm::vec3 o{0.f}, x{0.f}, y{0.f};
    bool known = false;
};

// A collider shape. It belongs to the nearest Rigidbody up its object's parents
// (its own object included), or to the static world when there is none.
// Sizes and `offset` are in the object's local units; they may change at any
// time and take effect at the next physics step. See PhysicsWorld.hpp for when
// trigger entries are sent.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    glm::vec2 offset{0.f};

    bool isTrigger() const { return trigger_; }
    void SetTrigger(bool on);

    Rigidbody* attachedRigidbody() const;
    std::uint64_t serial() const { return serial_; }  // never reused; orders trigger entries

    // Appends the shapes in the body's frame (internal to the physics system).
    virtual void BuildShapes(const ShapeFrame& frame, ShapeList& out) const = 0;

protected:
    // The shape's own sizes, compared at each step to see whether to rebuild.
    virtual glm::vec4 shapeKey() const = 0;

    void OnAttached() override;
    void OnDetached() override;
    void OnEnabledChanged() override;
    void OnObjectTriggerInterestGrew() override;
    void OnObjectRetagged() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    BodyHost* host_ = nullptr;
    std::vector<b2Fixture*> fixtures_;          // a solid's shapes, in Box2D's world
    std::unique_ptr<ShapeList> triggerShapes_;  // a trigger's, kept out of it: our own overlaps
    bool built_ = false;                        // its shapes are in place (in the world or ours)
    std::vector<const Transform*> chain_;  // parents up to the host, to notice re-parenting
    ShapeFrame builtFrame_;
    glm::vec4 builtKey_{0.f};
    glm::vec2 builtOffset_{0.f};
    std::uint64_t serial_ = 0;
    int slot_ = -1;  // in the world's list of colliders
    bool trigger_ = false;
    bool dirty_ = true;
    bool builtTrigger_ = false;  // the trigger flag and the object's listening, as last built
    bool builtListens_ = false;
    // Which pairs are made (PhysicsWorld.hpp): the tags its object listens to, and
    // the object's tag as last built, as bits of the world's tag numbering.
    std::uint64_t interest_ = 0;
    std::uint64_t kind_ = 0;
    // Where its built shapes stand in the world's trigger search (PhysicsWorld::shapes_).
    int searchAt_[3] = {-1, -1, -1};
    int searchCount_ = 0;
    OwnPlace ownPlace_;  // kept: a collider mostly sits still on its parent
};

}  // namespace engine
