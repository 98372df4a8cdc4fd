/*
 * Runs the program through its command line and judges it by its exit code, its output and the
 * JSON report on its last line. Repeat tests run the same arguments twice and compare the two
 * reports. Tests that pass a data folder take it from one helper, so they share it within a
 * process.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "support/RunProgram.hpp"

using testing_support::RunLifeguard;

namespace {

// Only names the folder, neither creating nor emptying it; the process id keeps test processes
// running side by side apart.
std::string DataDir() {
    auto dir = std::filesystem::temp_directory_path() / ("lifeguard-program-" + std::to_string(::getpid()));
    return dir.string();
}

TEST(ProgramTest, HeadlessRunPrintsItsReportAndRepeatsWithTheSameSeed) {
    std::string args = "--headless --scene 0 --seconds 60 --seed 1 --data-dir " + DataDir();
    auto a = RunLifeguard(args);
    auto b = RunLifeguard(args);
    ASSERT_EQ(a.exitCode, 0) << a.out;
    ASSERT_EQ(b.exitCode, 0);
    auto ja = nlohmann::json::parse(a.lastLine);
    EXPECT_EQ(ja["scene"], 0);
    EXPECT_EQ(ja["seconds"], 60.0);
    // With no --fps given: 60 seconds at 60 frames each.
    EXPECT_EQ(ja["frames"], 3600);
    EXPECT_EQ(ja["seed"], 1);
    EXPECT_TRUE(ja["wall_s"].is_number());
    EXPECT_EQ(testing_support::RunReportWithoutWallTime(a), testing_support::RunReportWithoutWallTime(b));
}

TEST(ProgramTest, ABotRunRepeatsWithTheSameSeed) {
    auto run = [](const std::string& dir) {
        // Emptied before each run, or the second would start from the record the first one stored
        // and its report could differ.
        std::filesystem::remove_all(dir);
        return RunLifeguard("--headless --scene 1 --autoplay --seconds 120 --seed 9 --data-dir " + dir);
    };
    auto a = run(DataDir() + "-bot");
    auto b = run(DataDir() + "-bot");
    ASSERT_EQ(a.exitCode, 0) << a.out;
    auto ja = testing_support::RunReportWithoutWallTime(a);
    for (const char* key : {"score", "saved", "vida", "salud", "tiempoQueQueda", "swimmers_spawned"})
        EXPECT_TRUE(ja.contains(key)) << key;
    // A bot that did nothing would also repeat itself exactly.
    EXPECT_GT(ja["saved"].get<int>(), 0);
    EXPECT_EQ(ja, testing_support::RunReportWithoutWallTime(b));
}

TEST(ProgramTest, FpsSetsTheFrameCount) {
    auto r = RunLifeguard("--headless --seconds 2 --fps 30 --seed 5 --data-dir " + DataDir());
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(r.lastLine)["frames"], 60);
}

TEST(ProgramTest, BadOptionsExitWithTwo) {
    for (const char* bad : {"--bogus", "--scene -1", "--seconds abc", "--fps 0", "--headless --scene 99"}) {
        auto r = RunLifeguard(std::string(bad) + " --data-dir " + DataDir());
        EXPECT_EQ(r.exitCode, 2) << bad;
    }
}

TEST(ProgramTest, HelpNamesTheOptions) {
    auto r = RunLifeguard("--help");
    EXPECT_EQ(r.exitCode, 0);
    for (const char* opt : {"--scene", "--seed", "--data-dir", "--headless", "--seconds", "--fps"})
        EXPECT_NE(r.out.find(opt), std::string::npos) << opt;
}

}  // namespace
