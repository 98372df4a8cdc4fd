#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.hpp"

namespace testing_support {

// A synthesised sound a player can hear: finite samples, clearly audible, with
// headroom (never clipping), and no offset that thumps as it starts.
inline void ExpectAudibleAndClean(const engine::AudioClip& clip) {
    float peak = 0;
    double sum = 0;
    bool finite = true;
    for (float s : clip.samples) {
        finite = finite && std::isfinite(s);
        peak = std::max(peak, std::abs(s));
        sum += s;
    }
    EXPECT_TRUE(finite) << clip.name;
    EXPECT_GT(peak, 0.3f) << clip.name;
    EXPECT_LE(peak, 0.9f) << clip.name;
    EXPECT_LT(std::abs(sum / static_cast<double>(clip.samples.size())), 0.02) << clip.name;
}

}  // namespace testing_support
