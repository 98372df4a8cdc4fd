/*
 * Stores position, rotation and scale relative to the parent and converts to and from world space
 * by walking up the parent chain. World setters turn their argument into local values, and
 * SetParent keeps parent_ and the parent's children_ list in step. Changes made through these
 * methods raise changes_.
 */
#include "platform/Transform.hpp"

#include <algorithm>
#include <atomic>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/euler_angles.hpp>

#include "platform/GameObject.hpp"

namespace engine {

void Transform::SetPosition(glm::vec3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    ++changes_;
}

void Transform::SetRotation(glm::quat q) {
    q = glm::normalize(q);
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * q : q;
    ++changes_;
}

glm::quat Transform::FromEuler(glm::vec3 d) {
    glm::vec3 r = glm::radians(d);
    // This order turns about z first, then x, then y.
    return glm::normalize(glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z)));
}

glm::vec3 Transform::ToEuler(glm::quat q) {
    float y, x, z;
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // -90 becomes 270. A tiny negative can round up to exactly 360, which the next test brings
        // to 0.
        if (d[i] < 0) d[i] += 360.f;
        if (d[i] >= 360.f) d[i] -= 360.f;
    }
    return d;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    glm::vec3 p = localRotation_ * (localScale_ * local) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes the outermost parent first and this transform last, the reverse of TransformPoint.
glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    glm::vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    glm::vec3 s = localScale_;
    // A flattened axis cannot be undone; dividing by 1 avoids infinities.
    for (int i = 0; i < 3; ++i)
        if (s[i] == 0.f) s[i] = 1.f;
    return (glm::inverse(localRotation_) * (p - localPosition_)) / s;
}

namespace {
std::atomic<std::uint64_t> reparentings{0};  // engines may run on several threads (tests)
}

std::uint64_t Transform::Reparentings() { return reparentings.load(std::memory_order_relaxed); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a loop
    // Read before parent_ changes, since all three depend on it.
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    glm::vec3 worldScale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    reparentings.fetch_add(1, std::memory_order_relaxed);
    ++changes_;
    if (parent_) parent_->children_.push_back(this);
    owner_->RefreshActiveInHierarchy();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // The size on screen stays too (axis by axis, as lossyScale composes it).
        const glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.f);
        // World scale 3 under a parent scale of 2 gives 1.5; a zero parent axis leaves the local
        // scale alone.
        for (int i = 0; i < 3; ++i)
            if (parentScale[i] != 0.f) localScale_[i] = worldScale[i] / parentScale[i];
    }
}

// Each SetParent call removes the child from children_, which ends the loop.
void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr);
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : children_)
        if (c->gameObject().name == childName) return c;
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

}  // namespace engine
