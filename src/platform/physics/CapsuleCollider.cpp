/*
 * Builds a capsule from a box for the straight middle and a circle at each end, or from a single
 * circle when it is hardly longer than wide.
 */
#include "platform/physics/CapsuleCollider.hpp"

#include <cmath>

#include "platform/physics/BodyHost.hpp"

namespace engine {

void CapsuleCollider::BuildShapes(const ShapeFrame& f, ShapeList& out) const {
    glm::vec2 center = f.origin + offset.x * f.ex + offset.y * f.ey;
    const float sx = glm::length(f.ex), sy = glm::length(f.ey);
    const bool vertical = direction == CapsuleDirection::Vertical;
    const float across = vertical ? size.x * sx : size.y * sy;  // diameter of the ends
    const float along = vertical ? size.y * sy : size.x * sx;
    const float r = 0.5f * across;
    // At scale 1, a vertical 0.5 by 1 capsule has r 0.25 and a straight part of 0.5, so its
    // circles sit 0.25 above and below the centre.
    const float straight = along - across;
    if (straight <= 0.01f) {  // too short for a middle: a circle
        out.AddCircle(center, r);
        return;
    }
    glm::vec2 axis = vertical ? f.ey : f.ex;
    axis = glm::length(axis) > 0 ? glm::normalize(axis) : glm::vec2(0, 1);
    float angle = std::atan2(f.ex.y, f.ex.x);
    if (vertical)
        out.AddBox(center, r, 0.5f * straight, angle);
    else
        out.AddBox(center, 0.5f * straight, r, angle);
    out.AddCircle(center + axis * (0.5f * straight), r);
    out.AddCircle(center - axis * (0.5f * straight), r);
}

}  // namespace engine
