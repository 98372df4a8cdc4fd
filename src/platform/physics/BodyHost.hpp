#pragma once
#include <vector>

#include <box2d/box2d.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// A Box2D body bound to a scene object: a Rigidbody's, or the static body of an
// object whose colliders have no Rigidbody up their parents. Internal to physics.
struct BodyHost {
    GameObject* object = nullptr;
    Rigidbody* rigidbody = nullptr;  // null: part of the static world
    b2Body* body = nullptr;
    // Holds the triggers of a kinematic or static body in Box2D's broad phase (see
    // PhysicsWorld.hpp): it follows its host, is never woken and meets nothing.
    b2Body* sensorBody = nullptr;
    std::vector<Collider*> colliders;
    int slot = -1;  // in the world's list of hosts

    // The transform as last carried to (or from) the body.
    glm::vec3 syncedPosition{0.f};
    glm::quat syncedRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 syncedScale{1.f};
    float angle = 0;            // radians, the body's
    // Where the bodies were when the last step looked at their contacts.
    b2Transform bodyAtStep = b2Transform(b2Vec2_zero, b2Rot(0));
    b2Transform sensorAtStep = b2Transform(b2Vec2_zero, b2Rot(0));
    bool frameChanged = true;   // rotation or scale changed: colliders on the object re-place
    bool objectActive = true;   // its object, as of this step
    bool movedByCode = false;   // this step
    bool massDirty = true;

    bool isDynamic() const { return body->GetType() == b2_dynamicBody; }
    bool isStatic() const { return body->GetType() == b2_staticBody; }
};

// Shapes a collider builds, in its body's frame (at most a box and two circles).
struct ShapeList {
    b2CircleShape circles[2];
    b2PolygonShape polygons[1];
    const b2Shape* shapes[3] = {};
    int count = 0;
    int circleCount = 0;
    int polygonCount = 0;

    void AddCircle(glm::vec2 center, float radius);
    void AddBox(glm::vec2 center, float halfWidth, float halfHeight, float angle);
};

}  // namespace engine
