#include "content/art/Scenery.hpp"

#include <cmath>
#include <cstdint>
#include <string>

#include "content/art/Palette.hpp"

namespace content {

namespace {

using engine::Color32;

Color32 Mix(Color32 a, Color32 b, float t) {
    auto lerp = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(x + (y - x) * t));
    };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

// A fixed scatter of bits, so the art looks hand-placed yet is the same every run.
std::uint32_t Scatter(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

std::shared_ptr<engine::Sprite> Blank(std::string name, int w, int h) {
    auto s = std::make_shared<engine::Sprite>();
    s->name = std::move(name);
    s->width = w;
    s->height = h;
    s->pixelsPerUnit = 16.f;
    s->pixels.assign(static_cast<std::size_t>(w * h), palette::kClear);
    return s;
}

engine::SpriteRef MakeSea() {
    using namespace palette;
    const int w = Scenery::kWidth, h = 180;
    auto s = Blank("sea", w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color32 c = Mix(kSeaDeep, kSeaShallow, static_cast<float>(y) / (h - 1));
            // Crests every 15 rows, rippling up and down, broken into dashes.
            int ripple = static_cast<int>(std::lround(1.5 * std::sin(x * 0.12 + y * 0.7)));
            if ((y + ripple) % 15 == 0 && Scatter(x / 7, y / 15) % 4 != 0) c = Mix(c, kSeaCrest, 0.7f);
            s->pixels[static_cast<std::size_t>(y * w + x)] = c;
        }
    return s;
}

engine::SpriteRef MakeBeach() {
    using namespace palette;
    const int w = Scenery::kWidth, h = 50;
    auto s = Blank("beach", w, h);
    for (int x = 0; x < w; ++x) {
        // The waterline wanders a little; above it the sea shows through.
        int edge = 2 + static_cast<int>(std::lround(1.5 * std::sin(x * 0.09) + std::sin(x * 0.23)));
        for (int y = edge; y < h; ++y) {
            Color32 c;
            if (y < edge + 3)
                c = kFoam;
            else if (y < edge + 8)
                c = Mix(kWetSand, kSand, static_cast<float>(y - edge - 3) / 5.f);
            else
                c = kSand;
            std::uint32_t speck = Scatter(x, y) % 29;
            if (y >= edge + 3 && speck == 0) c = kSandDark;
            if (y >= edge + 8 && speck == 1) c = kSandLight;
            s->pixels[static_cast<std::size_t>(y * w + x)] = c;
        }
    }
    return s;
}

engine::SpriteRef MakeSky() {
    using namespace palette;
    const int w = Scenery::kWidth, h = 45;
    auto s = Blank("sky", w, h);
    const float sunX = w * 0.82f, sunY = h * 0.45f, sunR = 9.f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color32 c = Mix(kSkyHigh, kSkyLow, static_cast<float>(y) / (h - 1));
            float d = std::hypot(x + 0.5f - sunX, y + 0.5f - sunY);
            if (d <= sunR)
                c = kSun;
            else if (d <= sunR + 3.f)
                c = Mix(c, kSun, 0.35f);
            s->pixels[static_cast<std::size_t>(y * w + x)] = c;
        }
    return s;
}

}  // namespace

engine::SpriteRef Scenery::Sea() {
    static const engine::SpriteRef sprite = MakeSea();
    return sprite;
}

engine::SpriteRef Scenery::Beach() {
    static const engine::SpriteRef sprite = MakeBeach();
    return sprite;
}

engine::SpriteRef Scenery::Sky() {
    static const engine::SpriteRef sprite = MakeSky();
    return sprite;
}

}  // namespace content
