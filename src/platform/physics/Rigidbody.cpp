/*
 * Stores a body's settings and forwards motion calls to its Box2D body. Type, mass, gravity scale
 * and frozen rotation are kept here, so they can be set before a body exists; all but the gravity
 * scale reach it through PhysicsWorld::BodyChanged. Velocities, forces and impulses are not kept:
 * without a body they are dropped, and reads give zero.
 */
#include "platform/physics/Rigidbody.hpp"

#include <box2d/box2d.h>
#include <glm/gtc/constants.hpp>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace engine {

static b2Vec2 ToB2(glm::vec2 v) { return {v.x, v.y}; }

void Rigidbody::SetBodyType(BodyType type) {
    if (type_ == type) return;
    type_ = type;
    if (world_) world_->BodyChanged(*this);
}

void Rigidbody::SetMass(float kilograms) {
    // Negated so that NaN, which fails every comparison, is refused along with zero and negatives.
    if (!(kilograms > 0.f)) {
        engine().log().Info("Rigidbody on {}: mass must be positive, kept {}", gameObject().name, mass_);
        return;
    }
    mass_ = kilograms;
    if (world_) world_->BodyChanged(*this);
}

void Rigidbody::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) {
        body_->SetGravityScale(scale);
        body_->SetAwake(true);  // a resting body given weight falls
    }
}

void Rigidbody::SetFreezeRotation(bool on) {
    if (freezeRotation_ == on) return;
    freezeRotation_ = on;
    if (world_) world_->BodyChanged(*this);
}

glm::vec2 Rigidbody::velocity() const {
    if (!body_) return {0.f, 0.f};
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody::SetVelocity(glm::vec2 v) {
    if (body_) body_->SetLinearVelocity(ToB2(v));
}

// Box2D turns in radians: a body spinning at pi radians per second reads as 180 here.
float Rigidbody::angularVelocity() const { return body_ ? glm::degrees(body_->GetAngularVelocity()) : 0.f; }

void Rigidbody::SetAngularVelocity(float degreesPerSecond) {
    if (body_) body_->SetAngularVelocity(glm::radians(degreesPerSecond));
}

void Rigidbody::AddImpulse(glm::vec2 impulse) {
    // The true wakes a sleeping body, which would otherwise ignore the impulse.
    if (body_) body_->ApplyLinearImpulseToCenter(ToB2(impulse), true);
}

void Rigidbody::AddForce(glm::vec2 force) {
    if (body_) body_->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody::AddTorqueOnce(float torque) {
    if (body_) body_->ApplyTorque(torque, true);
}

void Rigidbody::AddTorqueImpulse(float impulse) {
    if (body_) body_->ApplyAngularImpulse(impulse, true);
}

void Rigidbody::OnAttached() {
    world_ = engine().GetSubsystem<PhysicsWorld>();
    if (world_) world_->Add(*this);
}

void Rigidbody::OnDetached() {
    // Remove needs the component's pointers as they were, so they are cleared only afterwards;
    // later motion calls then do nothing.
    if (world_) world_->Remove(*this);
    world_ = nullptr;
    body_ = nullptr;
}

void Rigidbody::OnEnabledChanged() {}  // looked at before each world step

}  // namespace engine
