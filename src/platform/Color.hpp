#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// 8-bit RGBA.
struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Color32&) const = default;
};

// Real-valued RGBA in [0, 1], as colours are tinted and blended.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    Color() = default;
    Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    Color(Color32 c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
    Color32 to32() const;
    bool operator==(const Color&) const = default;
    static Color FromHSV(float h, float s, float v, float a = 1);
};

// An editor-set list of colours; behaviours draw one entry and tint with it.
using ColorRange = std::vector<Color32>;

}  // namespace engine
