#include "platform/physics/ShapesTouch.hpp"

#include <box2d/b2_circle_shape.h>

namespace engine {

namespace {

// Far above both GJK's own threshold (10 float epsilons) and the rounding of a
// distance in a world a few hundred metres across; a shape is at least 5 mm.
constexpr float kClear = 1e-3f;

// 1: clearly touching, 0: clearly apart, -1: too near to tell without GJK.
int CirclesClearly(const b2CircleShape& a, const b2Transform& xa, const b2CircleShape& b, const b2Transform& xb) {
    const b2Vec2 d = b2Mul(xb, b.m_p) - b2Mul(xa, a.m_p);
    const float d2 = b2Dot(d, d);
    const float r = a.m_radius + b.m_radius;
    if (d2 > (r + kClear) * (r + kClear)) return 0;
    if (r > kClear && d2 < (r - kClear) * (r - kClear)) return 1;
    return -1;  // near touching, or not a number
}

}  // namespace

bool ShapesTouch(const b2Shape& a, std::uint64_t aKey, const b2Transform& xa, const b2Shape& b, std::uint64_t bKey,
                 const b2Transform& xb) {
    if (a.m_type == b2Shape::e_circle && b.m_type == b2Shape::e_circle) {
        const int clearly = CirclesClearly(static_cast<const b2CircleShape&>(a), xa, static_cast<const b2CircleShape&>(b), xb);
        if (clearly >= 0) return clearly == 1;
    }
    const bool aFirst = a.GetType() != b.GetType() ? a.GetType() == b2Shape::e_polygon : aKey < bKey;
    return aFirst ? b2TestOverlap(&a, 0, &b, 0, xa, xb) : b2TestOverlap(&b, 0, &a, 0, xb, xa);
}

}  // namespace engine
