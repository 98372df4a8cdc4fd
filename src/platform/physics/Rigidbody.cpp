/*
 * Holds a body's settings and passes motion calls on to whatever carries its motion at that
 * moment. Settings stay in the component's own fields, so they can be given before it joins a
 * world. Motion has no copy here: without a host, pushes and velocities set are lost, and
 * velocities read as zero.
 */
#include "platform/physics/Rigidbody.hpp"

#include <box2d/box2d.h>
#include <glm/gtc/constants.hpp>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/physics/BodyHost.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace engine {

static b2Vec2 ToB2(glm::vec2 v) { return {v.x, v.y}; }

// The same calls either way: a free body's motion is ours, the others' Box2D's.
template <class F>
void Rigidbody::Move(F&& f) const {
    if (!host_) return;
    // Asked afresh on each call, since a body can become free or go back to Box2D between two
    // calls.
    if (host_->isFree)
        f(host_->free);
    else
        f(*body_);
}

void Rigidbody::SetBodyType(BodyType type) {
    if (type_ == type) return;
    type_ = type;
    if (world_) world_->BodyChanged(*this);
}

void Rigidbody::SetMass(float kilograms) {
    // Written as a negation so that NaN is refused along with zero and negatives.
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
        // The setting goes to Box2D's body even when the body is free; only the waking goes
        // through Move.
        body_->SetGravityScale(scale);
        Move([](auto& b) { b.SetAwake(true); });  // a resting body given weight falls
    }
}

void Rigidbody::SetFreezeRotation(bool on) {
    if (freezeRotation_ == on) return;
    freezeRotation_ = on;
    if (world_) world_->BodyChanged(*this);
}

glm::vec2 Rigidbody::velocity() const {
    b2Vec2 v(0.f, 0.f);
    Move([&](auto& b) { v = b.GetLinearVelocity(); });
    return {v.x, v.y};
}

void Rigidbody::SetVelocity(glm::vec2 v) {
    Move([&](auto& b) { b.SetLinearVelocity(ToB2(v)); });
}

float Rigidbody::angularVelocity() const {
    float w = 0.f;
    Move([&](auto& b) { w = b.GetAngularVelocity(); });
    return glm::degrees(w);
}

void Rigidbody::SetAngularVelocity(float degreesPerSecond) {
    // Box2D counts in radians: 180 degrees per second goes in as about 3.14.
    Move([&](auto& b) { b.SetAngularVelocity(glm::radians(degreesPerSecond)); });
}

void Rigidbody::AddImpulse(glm::vec2 impulse) {
    Move([&](auto& b) { b.ApplyLinearImpulseToCenter(ToB2(impulse), true); });
}

void Rigidbody::AddForce(glm::vec2 force) {
    Move([&](auto& b) { b.ApplyForceToCenter(ToB2(force), true); });
}

void Rigidbody::AddTorqueOnce(float torque) {
    Move([&](auto& b) { b.ApplyTorque(torque, true); });
}

void Rigidbody::AddTorqueImpulse(float impulse) {
    Move([&](auto& b) { b.ApplyAngularImpulse(impulse, true); });
}

void Rigidbody::OnAttached() {
    world_ = engine().GetSubsystem<PhysicsWorld>();
    if (world_) world_->Add(*this);
}

void Rigidbody::OnDetached() {
    // The world must let go first, while body_ and host_ are still set; cleared afterwards, they
    // turn later calls into no-ops.
    if (world_) world_->Remove(*this);
    world_ = nullptr;
    body_ = nullptr;
    host_ = nullptr;
}

void Rigidbody::OnEnabledChanged() {}  // looked at before each world step

}  // namespace engine
