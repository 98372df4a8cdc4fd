#pragma once
#include <cstdint>
#include <random>

#include "platform/Color.hpp"

namespace engine {

// The one seeded generator every draw of the game goes through, so a run is
// reproducible from its seed. Integer draws exclude the upper bound, real draws
// include both bounds.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed) { gen_.seed(seed); seed_ = seed; }
    std::uint64_t seed() const { return seed_; }
    // What the next draw would be, without drawing it: two generators that drew
    // differently from one seed disagree here (a replay's check of its state).
    std::uint64_t Digest() const {
        auto copy = gen_;
        return copy();
    }

    int Range(int min, int maxExclusive);           // min when the range is empty
    float Range(float min, float max);              // both bounds can come out
    float Value() { return Range(0.f, 1.f); }
    bool Chance(float probability) { return Range(0.f, 1.f) < probability; }
    Color32 Pick(const ColorRange& range);          // each entry equally likely; white when empty
    Color ColorHSV();                               // hue, saturation, value in [0, 1], alpha 1

private:
    std::mt19937_64 gen_;
    std::uint64_t seed_ = 1;
};

}  // namespace engine
