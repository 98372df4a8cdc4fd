#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/RunProgram.hpp"

namespace {

// A bot run meets the monster (the first comes 50 to 60 s in) and fights it; the
// line, with the monster's counts, is the same for the same seed. Two minutes are
// enough to meet it and short enough under the sanitizers.
TEST(BossRunTest, ABotRunMeetsTheMonsterAndItsLineRepeats) {
    auto dir = std::filesystem::temp_directory_path() / ("lifeguard-boss-" + std::to_string(::getpid()));
    nlohmann::json lines[2];
    for (int i = 0; i < 2; ++i) {
        std::filesystem::remove_all(dir);
        auto r = testing_support::RunLifeguard("--headless --scene 1 --seconds 120 --seed 7 --autoplay --data-dir " +
                                               dir.string());
        ASSERT_EQ(r.exitCode, 0);
        lines[i] = testing_support::RunReportWithoutWallTime(r);
    }
    std::filesystem::remove_all(dir);
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_GE(lines[0]["boss_fights"].get<int>(), 1);
    EXPECT_TRUE(lines[0]["kills"].contains("offspring"));
}

}  // namespace
