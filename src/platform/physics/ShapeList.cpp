/*
 * Appends circles and boxes to storage kept per kind, and lists pointers to them in shapes in the
 * order added.
 */
#include <algorithm>

#include "platform/physics/BodyHost.hpp"

namespace engine {

// Box2D needs shapes a little larger than its contact slop.
static constexpr float kMinExtent = 0.005f;

void ShapeList::AddCircle(glm::vec2 center, float radius) {
    b2CircleShape& c = circles[circleCount++];
    c.m_p.Set(center.x, center.y);
    c.m_radius = std::max(radius, kMinExtent);
    shapes[count++] = &c;
}

void ShapeList::AddBox(glm::vec2 center, float halfWidth, float halfHeight, float angle) {
    b2PolygonShape& p = polygons[polygonCount++];
    // SetAsBox takes half extents, so a box of zero width still comes out 0.01 wide; the angle is
    // in radians.
    p.SetAsBox(std::max(halfWidth, kMinExtent), std::max(halfHeight, kMinExtent), b2Vec2(center.x, center.y), angle);
    shapes[count++] = &p;
}

}  // namespace engine
