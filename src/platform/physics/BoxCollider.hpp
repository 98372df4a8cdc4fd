/*
 * A box shape whose key holds both sizes, so changing either rebuilds its fixture at the next
 * physics step.
 */
#pragma once
#include "platform/physics/Collider.hpp"

namespace engine {

class BoxCollider : public Collider {
public:
    glm::vec2 size{1.f, 1.f};  // full width and height

    void BuildShapes(const ShapeFrame& frame, ShapeList& out) const override;

protected:
    glm::vec4 shapeKey() const override { return {size.x, size.y, 0.f, 0.f}; }
};

}  // namespace engine
