/*
 * Builds one circle; under uneven scale the longer axis sets the radius, so 0.5 scaled 2 by 1
 * gives 1.
 */
#include "platform/physics/CircleCollider.hpp"

#include <algorithm>

#include "platform/physics/BodyHost.hpp"

namespace engine {

void CircleCollider::BuildShapes(const ShapeFrame& f, ShapeList& out) const {
    glm::vec2 center = f.origin + offset.x * f.ex + offset.y * f.ey;
    out.AddCircle(center, radius * std::max(glm::length(f.ex), glm::length(f.ey)));
}

}  // namespace engine
