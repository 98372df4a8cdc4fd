#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

// Position, rotation (3D, as a quaternion) and scale, relative to the parent.
// World values are worked out from the parent chain when asked for.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 p) {
        localPosition_ = p;
        ++changes_;
    }
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat q) {
        localRotation_ = glm::normalize(q);
        ++changes_;
    }
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s) {
        localScale_ = s;
        ++changes_;
    }

    // Asked many times a frame, mostly of objects without a parent: that case is inline.
    glm::vec3 position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }
    void SetPosition(glm::vec3 p);
    glm::quat rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }
    void SetRotation(glm::quat q);
    glm::vec3 lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

    // Euler angles in degrees; applied z, then x, then y.
    glm::vec3 eulerAngles() const { return ToEuler(rotation()); }
    void SetEulerAngles(glm::vec3 degrees) { SetRotation(FromEuler(degrees)); }
    glm::vec3 localEulerAngles() const { return ToEuler(localRotation_); }
    void SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(FromEuler(degrees)); }
    static glm::quat FromEuler(glm::vec3 degrees);
    static glm::vec3 ToEuler(glm::quat q);

    // The object's own axes in world space.
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 left() const { return -right(); }
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }

    void Translate(glm::vec3 worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(glm::vec3 eulerDegrees) { SetLocalRotation(localRotation_ * FromEuler(eulerDegrees)); }

    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;

    Transform* parent() const { return parent_; }
    // Counts every change of the local pose or the parent: the same count, and no
    // parent, means the same world pose (looked at to skip work when nothing moved).
    std::uint64_t changes() const { return changes_; }
    // Keeps the world position, rotation and scale by default, as a re-parent in the editor does.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    // How many re-parents there have been, of any transform anywhere: who keeps
    // chains of parents can tell at a glance that none of them can have changed.
    static std::uint64_t Reparentings();
    void DetachChildren();
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<std::size_t>(i)); }
    Transform* Find(std::string_view childName) const;  // direct children only
    Transform* root();
    bool IsChildOf(const Transform& ancestor) const;

private:
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.f};
    glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};
    std::uint64_t changes_ = 0;
};

}  // namespace engine
