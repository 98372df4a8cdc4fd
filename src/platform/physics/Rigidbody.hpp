#pragma once
#include <glm/glm.hpp>

#include "platform/Component.hpp"

class b2Body;

namespace engine {

class PhysicsWorld;
struct BodyHost;

enum class BodyType { Dynamic, Kinematic, Static };

// A 2D rigid body in the (x, y) plane. Units: metres (one world unit is one
// metre), kilograms, seconds; angles and angular velocity in degrees, as the
// transform's. Dynamic bodies move by forces and carry their pose back to the
// transform after each world step; kinematic and static bodies follow their
// transform (a kinematic one also moves by its own velocity).
//
// Its colliders are the ones on its object and on children that have no body of
// their own. The mass is set here, never worked out from the colliders' areas;
// the rotational inertia is that mass spread over the colliders' shapes.
//
// Switched off (the component disabled or its object off), the body takes no part
// in the world: it neither moves nor touches anything.
class Rigidbody : public Component {
public:
    BodyType bodyType() const { return type_; }
    void SetBodyType(BodyType type);
    float mass() const { return mass_; }
    void SetMass(float kilograms);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool on);

    glm::vec2 velocity() const;               // metres per second
    void SetVelocity(glm::vec2 v);
    float angularVelocity() const;            // degrees per second, counter-clockwise
    void SetAngularVelocity(float degreesPerSecond);

    // At the centre of mass. Forces and the torque "once" act during the next
    // physics step only, then clear; impulses change the velocity at once.
    void AddImpulse(glm::vec2 impulse);       // N·s
    void AddForce(glm::vec2 force);           // N
    void AddTorqueOnce(float torque);         // N·m, for one physics step
    void AddTorqueImpulse(float impulse);     // N·m·s

    // Only dynamic bodies react to forces; the others ignore these calls.
    // Box2D's body: its settings, and its motion unless the body is free (see
    // PhysicsWorld.hpp; then it sleeps in Box2D's world). For the physics system and tests.
    b2Body* body() const { return body_; }

protected:
    void OnAttached() override;
    void OnDetached() override;
    void OnEnabledChanged() override;

private:
    friend class PhysicsWorld;
    template <class F>
    void Move(F&& f) const;  // f(what holds the motion): b2Body's or our own FreeBody's calls

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    BodyHost* host_ = nullptr;
    BodyType type_ = BodyType::Dynamic;
    float mass_ = 1.f;
    float gravityScale_ = 1.f;
    bool freezeRotation_ = false;
};

}  // namespace engine
