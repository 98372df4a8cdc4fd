#pragma once
#include <glm/glm.hpp>

namespace engine {

// An axis-aligned rectangle in some local space.
struct Rect {
    glm::vec2 min{0.f}, max{0.f};
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// A 2D affine map: p -> origin + p.x * x + p.y * y. Sprites and UI elements
// carry one from their local space to screen pixels.
struct Affine2 {
    glm::vec2 origin{0.f};
    glm::vec2 x{1.f, 0.f};
    glm::vec2 y{0.f, 1.f};

    glm::vec2 operator()(glm::vec2 p) const { return origin + p.x * x + p.y * y; }
    glm::vec2 Direction(glm::vec2 d) const { return d.x * x + d.y * y; }

    // this after `inner`: first inner, then this.
    Affine2 operator*(const Affine2& inner) const { return {(*this)(inner.origin), Direction(inner.x), Direction(inner.y)}; }

    float Determinant() const { return x.x * y.y - x.y * y.x; }

    // The identity when the map is degenerate (a zero scale), so nothing divides by zero.
    Affine2 Inverse() const {
        float det = Determinant();
        if (det == 0.f) return {};
        glm::vec2 ix{y.y / det, -x.y / det};
        glm::vec2 iy{-y.x / det, x.x / det};
        Affine2 inv{{0.f, 0.f}, ix, iy};
        inv.origin = -inv.Direction(origin);
        return inv;
    }

    static Affine2 Translation(glm::vec2 t) { return {t, {1.f, 0.f}, {0.f, 1.f}}; }
    static Affine2 RotationScale(float radians, glm::vec2 scale) {
        float c = glm::cos(radians), s = glm::sin(radians);
        return {{0.f, 0.f}, glm::vec2(c, s) * scale.x, glm::vec2(-s, c) * scale.y};
    }
};

}  // namespace engine
