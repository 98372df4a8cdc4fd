#pragma once
#include <cstdint>
#include <vector>

#include <box2d/box2d.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/FreeBody.hpp"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// What a scene object's colliders are placed on: a Rigidbody's Box2D body, or the
// static world for an object whose colliders have no Rigidbody up their parents.
// A static host has a Box2D body only once it has a solid shape: triggers never
// enter Box2D's world (see PhysicsWorld.hpp). Internal to physics.
struct BodyHost {
    static constexpr std::uint64_t kUnsynced = ~0ull;
    GameObject* object = nullptr;
    Rigidbody* rigidbody = nullptr;  // null: part of the static world
    b2Body* body = nullptr;          // null: static, with triggers only
    std::vector<Collider*> colliders;
    int slot = -1;  // in the world's list of hosts

    // The transform as last carried to (or from) the body.
    glm::vec3 syncedPosition{0.f};
    glm::quat syncedRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 syncedScale{1.f};
    // The transform's count of changes when it was last carried over (kUnsynced: look).
    std::uint64_t syncedChanges = kUnsynced;
    float angle = 0;            // radians, the body's
    // Where it stood when the last step looked at its overlaps.
    b2Transform atStep = b2Transform(b2Vec2_zero, b2Rot(0));
    // Where a static host without a body stands (kept when it moves).
    b2Transform place = b2Transform(b2Vec2_zero, b2Rot(0));
    bool enabled = true;        // in play: the object on, and its Rigidbody if any
    bool frameChanged = true;   // rotation or scale changed: colliders on the object re-place
    bool objectActive = true;   // its object, as of this step
    bool movedByCode = false;   // this step
    bool massDirty = true;
    // A dynamic body with no solid shape moves by our own code (see PhysicsWorld.hpp):
    // its motion is `free`'s, and its Box2D body sleeps.
    bool isFree = false;
    FreeBody free;
    bool joining = false;  // just back in Box2D's islands: its velocity waits for the mass (ApplyMass)
    // The inertia and its inverse as SetMassData last worked them out (Box2D keeps them out of reach).
    float inertia = 0, invInertia = 0;

    bool isDynamic() const { return body && body->GetType() == b2_dynamicBody; }
    bool isStatic() const { return !body || body->GetType() == b2_staticBody; }
    const b2Transform& transform() const { return isFree ? free.xf : body ? body->GetTransform() : place; }
};

// Shapes a collider builds, in its body's frame (at most a box and two circles).
// `shapes` points into the list itself: it is never copied.
struct ShapeList {
    ShapeList() = default;
    ShapeList(const ShapeList&) = delete;
    ShapeList& operator=(const ShapeList&) = delete;

    b2CircleShape circles[2];
    b2PolygonShape polygons[1];
    const b2Shape* shapes[3] = {};
    int count = 0;
    int circleCount = 0;
    int polygonCount = 0;

    void Clear() { count = circleCount = polygonCount = 0; }
    void AddCircle(glm::vec2 center, float radius);
    void AddBox(glm::vec2 center, float halfWidth, float halfHeight, float angle);
};

}  // namespace engine
