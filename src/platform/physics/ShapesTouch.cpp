#include "platform/physics/ShapesTouch.hpp"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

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

// The same for a circle and a convex polygon, from the polygon's edges: the
// circle's centre further out than the radii past some edge is apart; inside
// the polygon by a hair, or nearer than the radii to a point of its edge that
// lies furthest out, it touches.
int PolygonAndCircleClearly(const b2PolygonShape& p, const b2Transform& xp, const b2CircleShape& c, const b2Transform& xc) {
    const b2Vec2 centre = b2MulT(xp, b2Mul(xc, c.m_p));  // in the polygon's frame
    int edge = 0;
    float out = -b2_maxFloat;
    for (int i = 0; i < p.m_count; ++i) {
        const float s = b2Dot(p.m_normals[i], centre - p.m_vertices[i]);
        if (s > out) {
            out = s;
            edge = i;
        }
    }
    const float r = p.m_radius + c.m_radius;
    if (out > r + kClear) return 0;
    if (out < -kClear) return 1;
    // The point of that edge nearest the centre: the polygon is no further.
    const b2Vec2 v1 = p.m_vertices[edge], v2 = p.m_vertices[edge + 1 < p.m_count ? edge + 1 : 0];
    const b2Vec2 e = v2 - v1;
    const float length2 = b2Dot(e, e);
    if (!(length2 > 0)) return -1;
    const float t = b2Clamp(b2Dot(centre - v1, e) / length2, 0.f, 1.f);
    const b2Vec2 nearest = v1 + t * e;
    const b2Vec2 d = centre - nearest;
    if (r > kClear && b2Dot(d, d) < (r - kClear) * (r - kClear)) return 1;
    return -1;
}

}  // namespace

bool ShapesTouch(const b2Shape& a, std::uint64_t aKey, const b2Transform& xa, const b2Shape& b, std::uint64_t bKey,
                 const b2Transform& xb) {
    if (a.m_type == b2Shape::e_circle && b.m_type == b2Shape::e_circle) {
        const int clearly = CirclesClearly(static_cast<const b2CircleShape&>(a), xa, static_cast<const b2CircleShape&>(b), xb);
        if (clearly >= 0) return clearly == 1;
    }
    if (a.m_type == b2Shape::e_polygon && b.m_type == b2Shape::e_circle) {
        const int clearly = PolygonAndCircleClearly(static_cast<const b2PolygonShape&>(a), xa, static_cast<const b2CircleShape&>(b), xb);
        if (clearly >= 0) return clearly == 1;
    } else if (a.m_type == b2Shape::e_circle && b.m_type == b2Shape::e_polygon) {
        const int clearly = PolygonAndCircleClearly(static_cast<const b2PolygonShape&>(b), xb, static_cast<const b2CircleShape&>(a), xa);
        if (clearly >= 0) return clearly == 1;
    }
    const bool aFirst = a.GetType() != b.GetType() ? a.GetType() == b2Shape::e_polygon : aKey < bKey;
    return aFirst ? b2TestOverlap(&a, 0, &b, 0, xa, xb) : b2TestOverlap(&b, 0, &a, 0, xb, xa);
}

}  // namespace engine
