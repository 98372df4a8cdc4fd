#pragma once
#include <cstdint>

#include <box2d/b2_collision.h>
#include <box2d/b2_shape.h>

namespace engine {

// Whether two shapes of different colliders touch, placed as given: Box2D's own
// answer (b2TestOverlap). The same two shapes always go to it in the same order
// (a polygon before a circle, else the one of the smaller key first), so a touch
// decided in the last bit is decided alike from either side. Two circles well
// apart or well inside each other are told by their centres' distance alone:
// GJK finds that same distance between two points, and only a pair within a
// hair of touching can come out either way, so those are left to it.
bool ShapesTouch(const b2Shape& a, std::uint64_t aKey, const b2Transform& xa, const b2Shape& b, std::uint64_t bKey,
                 const b2Transform& xb);

}  // namespace engine
