/*
 * Turns raw 64-bit draws from one generator into bounded integers, floats and colours.
 */
#include "platform/Random.hpp"

namespace engine {

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Unbiased: reject the top sliver that would favour low values.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // A multiple of span: for span 10 the remainder is 5, so the top six values are redrawn.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t x;
    do { x = gen_(); } while (x >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(x % span));
}

float Random::Range(float min, float max) {
    // 24 bits over [0, 2^24 - 1] so both ends are reachable.
    constexpr std::uint64_t steps = (1u << 24) - 1;
    // The shift leaves 24 bits: 0 gives 0 and 2^24 - 1 gives exactly 1.
    float u = static_cast<float>(gen_() >> 40) / static_cast<float>(steps);
    return min + (max - min) * u;
}

Color32 Random::Pick(const ColorRange& range) {
    if (range.empty()) return {};
    return range[static_cast<std::size_t>(Range(0, static_cast<int>(range.size())))];
}

Color Random::ColorHSV() {
    // Drawn in this order; as call arguments their order would be unspecified, and so would a
    // seed's colours.
    float h = Value(), s = Value(), v = Value();
    return Color::FromHSV(h, s, v, 1.f);
}

}  // namespace engine
