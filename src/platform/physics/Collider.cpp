/*
 * Passes a collider's component events on to the PhysicsWorld found at attach, and only flags
 * shape changes through dirty_.
 */
#include "platform/physics/Collider.hpp"

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/physics/BodyHost.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace engine {

// Defined here because deleting the unique_ptr's ShapeList needs its full type, from BodyHost.hpp.
Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::SetTrigger(bool on) {
    if (trigger_ == on) return;
    trigger_ = on;
    dirty_ = true;  // a trigger's shapes live outside Box2D's world, a solid's inside: rebuild
}

// Null without a host, and also when the host is part of the static world.
Rigidbody* Collider::attachedRigidbody() const { return host_ ? host_->rigidbody : nullptr; }

void Collider::OnAttached() {
    world_ = engine().GetSubsystem<PhysicsWorld>();
    if (world_) world_->Add(*this);
}

void Collider::OnDetached() {
    if (world_) world_->Remove(*this);
    // Later notices test world_, so they do nothing once detached.
    world_ = nullptr;
}

void Collider::OnEnabledChanged() { dirty_ = true; }

void Collider::OnObjectTriggerInterestGrew() {
    if (world_) world_->InterestGrew(*this);
}

void Collider::OnObjectRetagged() {
    if (world_) world_->Retagged(*this);
}

}  // namespace engine
