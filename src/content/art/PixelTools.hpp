#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Color.hpp"
#include "platform/render/Sprite.hpp"

// Small tools for sprites drawn pixel by pixel in code.
namespace content::art {

// The colour a fraction `t` (0..1) of the way from `a` to `b`.
inline engine::Color32 Mix(engine::Color32 a, engine::Color32 b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    auto lerp = [t](std::uint8_t x, std::uint8_t y) { return static_cast<std::uint8_t>(std::lround(x + (y - x) * t)); };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

// A fixed scatter of bits, so the art looks hand-placed yet is the same every run.
inline std::uint32_t Scatter(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// A transparent sprite of the given size, to paint into.
inline std::shared_ptr<engine::Sprite> Blank(std::string name, int width, int height, float pixelsPerUnit = 16.f) {
    auto s = std::make_shared<engine::Sprite>();
    s->name = std::move(name);
    s->width = width;
    s->height = height;
    s->pixelsPerUnit = pixelsPerUnit;
    s->pixels.assign(static_cast<std::size_t>(width * height), engine::Color32{0, 0, 0, 0});
    return s;
}

}  // namespace content::art
