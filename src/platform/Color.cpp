/*
 * Converts colours between real channels and bytes, and from hue, saturation and value.
 */
#include "platform/Color.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

// Clamping first keeps the cast in range; 0.5 becomes 127.5 and rounds to 128.
static std::uint8_t to8(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

Color32 Color::to32() const { return {to8(r), to8(g), to8(b), to8(a)}; }

Color Color::FromHSV(float h, float s, float v, float a) {
    h = std::clamp(h, 0.f, 1.f) * 6.f;
    // Hue 1 is the same red as hue 0.
    if (h >= 6.f) h = 0.f;
    int sector = static_cast<int>(h);
    float f = h - sector;
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0: return {v, t, p, a};
        case 1: return {q, v, p, a};
        case 2: return {p, v, t, a};
        case 3: return {p, q, v, a};
        case 4: return {t, p, v, a};
        default: return {v, p, q, a};
    }
}

}  // namespace engine
