/*
 * A circle shape keyed by its radius, so a new radius rebuilds the fixture at the next step.
 */
#pragma once
#include "platform/physics/Collider.hpp"

namespace engine {

class CircleCollider : public Collider {
public:
    float radius = 0.5f;

    void BuildShapes(const ShapeFrame& frame, ShapeList& out) const override;

protected:
    glm::vec4 shapeKey() const override { return {radius, 0.f, 0.f, 0.f}; }
};

}  // namespace engine
