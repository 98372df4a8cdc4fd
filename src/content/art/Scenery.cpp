/*
 * Paints the sea, beach and sky pixel by pixel into blank sprites 320 wide, mixing palette colours
 * by row and adding detail from sines and a fixed hash, so the result is the same on each run. The
 * public accessors run a painter on first use and keep its sprite in a static, so later calls draw
 * nothing.
 */
#include "content/art/Scenery.hpp"

#include <cmath>
#include <cstdint>
#include <string>

#include "content/art/Palette.hpp"
#include "content/art/PixelTools.hpp"

namespace content {

namespace {

using engine::Color32;

using art::Blank;
using art::Mix;
using art::Scatter;

engine::SpriteRef MakeSea() {
    using namespace palette;
    const int w = Scenery::kWidth, h = 180;
    auto s = Blank("sea", w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color32 c = Mix(kSeaDeep, kSeaShallow, static_cast<float>(y) / (h - 1));
            // Crests every 15 rows, rippling up and down, broken into dashes.
            int ripple = static_cast<int>(std::lround(1.5 * std::sin(x * 0.12 + y * 0.7)));
            // Dashes are 7 pixels wide, and the hash drops about one in four. With ripple 1, the
            // crest meant for row 15 lands on row 14.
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
        // The two sines together stay under 2.5, so edge runs from 0 to 4 and is never a negative
        // row. Rows above it keep Blank's clear pixels.
        for (int y = edge; y < h; ++y) {
            // With edge 2, rows 2 to 4 are foam, rows 5 to 9 blend from wet sand towards dry in
            // steps of 0.2, and plain sand starts at row 10.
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
            // Measured from the pixel's centre, hence the halves; a ring 3 pixels wide outside the
            // disc gets a 35% glow.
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
