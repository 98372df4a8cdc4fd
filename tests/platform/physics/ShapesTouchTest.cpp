#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include <box2d/box2d.h>

#include "platform/physics/ShapesTouch.hpp"

using namespace engine;

namespace {

b2CircleShape Circle(float x, float y, float radius) {
    b2CircleShape c;
    c.m_p.Set(x, y);
    c.m_radius = radius;
    return c;
}

// Box2D's answer, its arguments in the order ShapesTouch gives them.
bool Box2DSays(const b2Shape& a, std::uint64_t aKey, const b2Transform& xa, const b2Shape& b, std::uint64_t bKey,
               const b2Transform& xb) {
    const bool aFirst = a.GetType() != b.GetType() ? a.GetType() == b2Shape::e_polygon : aKey < bKey;
    return aFirst ? b2TestOverlap(&a, 0, &b, 0, xa, xb) : b2TestOverlap(&b, 0, &a, 0, xb, xa);
}

// Two circles whose centres are `gap` further apart than their radii add up to
// (negative: overlapping by that much), placed and turned as given.
TEST(ShapesTouchTest, TwoCirclesAsBox2DDecidesThemNearAndFarFromTouching) {
    const float gaps[] = {-0.5f, -2e-3f, -1e-3f, -9e-4f, -5e-4f, -1e-5f, -1e-6f, 0.f, 1e-6f, 1e-5f, 5e-4f, 9e-4f, 1e-3f, 2e-3f, 0.5f};
    struct Place {
        b2Vec2 at;
        float angle;
    };
    const Place places[] = {{{0, 0}, 0}, {{7.3f, -2.1f}, 0.7f}, {{-150.f, 40.f}, -2.9f}};
    const float directions[] = {0.f, 0.4f, 1.5707964f, 2.5f};
    int near = 0;
    for (const Place& place : places)
        for (float direction : directions)
            for (float gap : gaps) {
                const b2CircleShape a = Circle(0.2f, -0.1f, 0.3f);  // off its body's origin
                const float distance = 0.3f + 0.5f + gap;
                const b2Transform xa(place.at, b2Rot(place.angle));
                // b's centre, in the world: `distance` from a's along `direction`.
                const b2Vec2 ca = b2Mul(xa, a.m_p);
                const b2Vec2 cb = ca + distance * b2Vec2(std::cos(direction), std::sin(direction));
                const b2Transform xb(cb, b2Rot(0));
                const b2CircleShape b = Circle(0, 0, 0.5f);
                const std::string what = "gap " + std::to_string(gap) + " direction " + std::to_string(direction);
                EXPECT_EQ(ShapesTouch(a, 4, xa, b, 9, xb), Box2DSays(a, 4, xa, b, 9, xb)) << what;
                EXPECT_EQ(ShapesTouch(b, 9, xb, a, 4, xa), Box2DSays(a, 4, xa, b, 9, xb)) << what << ", the other way";
                near += std::abs(gap) < 1e-3f;
            }
    EXPECT_GT(near, 0);
    // One circle on the other's centre, and two small ones.
    const b2CircleShape a = Circle(0, 0, 0.005f), b = Circle(0, 0, 0.005f);
    const b2Transform x(b2Vec2(3, 3), b2Rot(0));
    EXPECT_TRUE(ShapesTouch(a, 4, x, b, 8, x));
    EXPECT_TRUE(ShapesTouch(a, 4, x, b, 8, b2Transform(b2Vec2(3.0099f, 3), b2Rot(0))));
    EXPECT_FALSE(ShapesTouch(a, 4, x, b, 8, b2Transform(b2Vec2(3.0101f, 3), b2Rot(0))));
}

// Pairs placed at random around touching, circles and boxes mixed: the same
// answers as Box2D's, every one.
TEST(ShapesTouchTest, RandomPairsNearTouchingAsBox2DDecidesThem) {
    std::mt19937 rng(27);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    int touching = 0, apart = 0;
    for (int i = 0; i < 20000; ++i) {
        b2CircleShape ca = Circle(unit(rng) - 0.5f, unit(rng) - 0.5f, 0.005f + unit(rng));
        b2CircleShape cb = Circle(unit(rng) - 0.5f, unit(rng) - 0.5f, 0.005f + unit(rng));
        b2PolygonShape box;
        box.SetAsBox(0.01f + unit(rng), 0.01f + unit(rng), b2Vec2(unit(rng) - 0.5f, 0), unit(rng) * 3);
        const int kind = i % 4;  // circle-circle twice as often: they have their own way
        const b2Shape& a = kind == 3 ? static_cast<const b2Shape&>(box) : ca;
        const b2Shape& b = kind == 2 ? static_cast<const b2Shape&>(box) : cb;
        const b2Transform xa(b2Vec2(20 * unit(rng) - 10, 10 * unit(rng) - 5), b2Rot(6.3f * unit(rng)));
        // b's body where a's edge about meets b's: near touching, either side of it.
        const float angle = 6.3f * unit(rng);
        const b2Vec2 dir(std::cos(angle), std::sin(angle));
        const float reach = (kind < 2 ? ca.m_radius + cb.m_radius : 0.5f) + 4e-3f * (unit(rng) - 0.5f);
        const b2Transform xb(b2Mul(xa, ca.m_p) + reach * dir - b2Mul(b2Rot(0), cb.m_p), b2Rot(0));
        const bool says = Box2DSays(a, 4, xa, b, 8, xb);
        ASSERT_EQ(ShapesTouch(a, 4, xa, b, 8, xb), says) << "pair " << i;
        ASSERT_EQ(ShapesTouch(b, 8, xb, a, 4, xa), says) << "pair " << i << ", the other way";
        (says ? touching : apart) += 1;
    }
    EXPECT_GT(touching, 1000);
    EXPECT_GT(apart, 1000);
}

// A circle about a box's edges and corners, just in and just out of touching,
// and well inside: the same answers as Box2D's.
TEST(ShapesTouchTest, ACircleAboutABoxsEdgesAndCornersAsBox2DDecidesThem) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    int touching = 0, apart = 0;
    for (int i = 0; i < 20000; ++i) {
        b2PolygonShape box;
        const float hx = 0.01f + unit(rng), hy = 0.01f + unit(rng);
        box.SetAsBox(hx, hy, b2Vec2(unit(rng) - 0.5f, unit(rng) - 0.5f), unit(rng) * 3);
        const b2Transform xbox(b2Vec2(20 * unit(rng) - 10, 10 * unit(rng) - 5), b2Rot(6.3f * unit(rng)));
        // A point on (or about) one edge, in the box's frame, and which way is out.
        const int edge = static_cast<int>(rng() % 4);
        const b2Vec2 v1 = box.m_vertices[edge], v2 = box.m_vertices[(edge + 1) % 4];
        const float t = 1.4f * unit(rng) - 0.2f;  // past the ends too: the corners
        const b2Vec2 onEdge = v1 + b2Clamp(t, 0.f, 1.f) * (v2 - v1);
        b2Vec2 out = t < 0 || t > 1 ? (t < 0 ? v1 : v2) - box.m_centroid : box.m_normals[edge];
        out.Normalize();
        const float radius = 0.005f + unit(rng);
        const float gap = i % 10 == 0 ? -(radius + 0.5f * unit(rng)) : 6e-3f * (unit(rng) - 0.5f);
        const b2Vec2 centre = onEdge + (box.m_radius + radius + gap) * out;
        const b2CircleShape circle = Circle(0.1f, -0.2f, radius);
        const b2Transform xcircle(b2Mul(xbox, centre) - circle.m_p, b2Rot(0));
        const bool says = Box2DSays(box, 4, xbox, circle, 8, xcircle);
        ASSERT_EQ(ShapesTouch(box, 4, xbox, circle, 8, xcircle), says) << "pair " << i;
        ASSERT_EQ(ShapesTouch(circle, 8, xcircle, box, 4, xbox), says) << "pair " << i << ", the other way";
        (says ? touching : apart) += 1;
    }
    EXPECT_GT(touching, 5000);
    EXPECT_GT(apart, 5000);
}

}  // namespace
