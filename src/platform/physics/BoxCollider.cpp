/*
 * Places one box in the body's frame, scaled by the lengths of the axis images.
 */
#include "platform/physics/BoxCollider.hpp"

#include <cmath>

#include "platform/physics/BodyHost.hpp"

namespace engine {

void BoxCollider::BuildShapes(const ShapeFrame& f, ShapeList& out) const {
    glm::vec2 center = f.origin + offset.x * f.ex + offset.y * f.ey;
    // ex alone gives the angle, since mirroring y leaves a box unchanged.
    float angle = std::atan2(f.ex.y, f.ex.x);
    out.AddBox(center, 0.5f * size.x * glm::length(f.ex), 0.5f * size.y * glm::length(f.ey), angle);
}

}  // namespace engine
