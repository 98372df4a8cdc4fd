#pragma once
#include "platform/physics/Collider.hpp"

namespace engine {

enum class CapsuleDirection { Vertical, Horizontal };

// A rectangle with round ends: `size` is the full width and height; the ends are
// half circles across the shorter side. Box2D has no capsule, so it is built as
// a box and two circles (one collider still gives one trigger entry).
class CapsuleCollider : public Collider {
public:
    glm::vec2 size{0.5f, 1.f};
    CapsuleDirection direction = CapsuleDirection::Vertical;

    void BuildShapes(const ShapeFrame& frame, ShapeList& out) const override;

protected:
    glm::vec4 shapeKey() const override {
        return {size.x, size.y, direction == CapsuleDirection::Vertical ? 0.f : 1.f, 0.f};
    }
};

}  // namespace engine
