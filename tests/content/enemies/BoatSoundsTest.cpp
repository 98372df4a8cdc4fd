#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/enemies/BoatSounds.hpp"
#include "support/SoundChecks.hpp"

namespace {

using namespace content::enemies::boat_sounds;

TEST(BoatSoundsTest, EverySoundIsAudibleCleanShortAndMadeOnce) {
    std::vector<engine::AudioClipRef> clips{Lanzamiento(), Rebote(), ExplosionLancha()};
    for (const auto& c : Chillidos()) clips.push_back(c);
    ASSERT_EQ(clips.size(), 5u);
    for (const auto& clip : clips) {
        ASSERT_TRUE(clip);
        SCOPED_TRACE(clip->name);
        testing_support::ExpectAudibleAndClean(*clip);
        EXPECT_LE(clip->length(), 1.f);
    }
    EXPECT_EQ(Rebote(), clips[1]);
    // A pineapple the shield stopped stays as long as this sound: a moment, not more.
    EXPECT_LT(Rebote()->length(), 0.5f);
}

}  // namespace
