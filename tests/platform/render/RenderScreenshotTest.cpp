/*
 * Runs the game program headless and checks the screenshot it writes, along with its exit code and
 * the JSON report on its last output line. The fixture gives each test a temporary folder for the
 * image and the program's data, and removes it afterwards. One test covers a successful run, the
 * other a path that cannot be written.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/render/Screen.hpp"
#include "support/RunProgram.hpp"

namespace {

namespace fs = std::filesystem;

struct RenderScreenshot : ::testing::Test {
    // The process id keeps test processes running at the same time out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("lifeguard-shot-" + std::to_string(::getpid()));
    RenderScreenshot() { fs::create_directories(dir); }
    ~RenderScreenshot() override { fs::remove_all(dir); }
    std::string DataDir() const { return (dir / "data").string(); }
};

TEST_F(RenderScreenshot, HeadlessRunWritesAPngOfTheLogicalSize) {
    fs::path png = dir / "title.png";
    // No display is needed.
    std::vector<std::pair<const char*, std::string>> saved;
    // The values are copied into strings because a pointer from getenv may not survive the
    // unsetenv that follows.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
    for (auto& [name, value] : saved) ::unsetenv(name);
    auto run = testing_support::RunLifeguard("--headless --scene 0 --seconds 0.5 --seed 3 --screenshot " + png.string() +
                                             " --data-dir " + DataDir());
    // Restored before the first ASSERT, which would leave the test early on failure and keep the
    // variables unset for later tests.
    for (auto& [name, value] : saved) ::setenv(name, value.c_str(), 1);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // Half a second makes 30 frames, so the run advances 60 frames per simulated second.
    EXPECT_EQ(nlohmann::json::parse(run.lastLine)["frames"], 30);
    SDL_Surface* image = IMG_Load(png.string().c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, engine::kLogicalWidth);
    EXPECT_EQ(image->h, engine::kLogicalHeight);
    // Something was drawn: not every pixel is the same.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* px = static_cast<const Uint32*>(rgba->pixels);
    bool varied = false;
    for (int i = 1; i < rgba->w * rgba->h && !varied; ++i) varied = px[i] != px[0];
    EXPECT_TRUE(varied);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(image);
}

TEST_F(RenderScreenshot, AnUnwritablePathFailsTheRunButKeepsItsReport) {
    // The parent folder is never created, so the image cannot be saved there.
    fs::path png = dir / "missing-folder" / "title.png";
    auto run = testing_support::RunLifeguard("--headless --seconds 0.1 --screenshot " + png.string() + " --data-dir " +
                                             DataDir());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(fs::exists(png));
    EXPECT_EQ(nlohmann::json::parse(run.lastLine)["frames"], 6);
}

}  // namespace
