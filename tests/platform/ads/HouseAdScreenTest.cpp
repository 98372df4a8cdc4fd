/*
 * Saves rendered frames as PNG files and reads one pixel back to tell what is on top. A blue
 * camera background and a red advert make the answer plain in two colour channels, sampled before,
 * during and after one interstitial. The placement and the advert must be added, and the service
 * initialised and loaded, before Show.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <SDL_image.h>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/ads/HouseAdService.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderBackend.hpp"
#include "platform/render/Renderer.hpp"
#include "support/TestEngine.hpp"

namespace {

// Ignores what it hears, since the test judges by pixels and by showing().
struct Oyente : engine::AdInitListener, engine::AdLoadListener, engine::AdShowListener {
    void OnInitializationComplete() override {}
    void OnInitializationFailed(engine::AdInitError, const std::string&) override {}
    void OnAdLoaded(const std::string&) override {}
    void OnAdFailedToLoad(const std::string&, engine::AdLoadError, const std::string&) override {}
    void OnShowFailure(const std::string&, engine::AdShowError, const std::string&) override {}
    void OnShowStart(const std::string&) override {}
    void OnShowClick(const std::string&) override {}
    void OnShowComplete(const std::string&, engine::AdCompletion) override {}
};

// The colour of one pixel of a frame drawn to a PNG.
SDL_Color Pixel(engine::Renderer& r, int x, int y) {
    // The process id keeps test processes that run side by side from overwriting each other's
    // picture.
    const auto path = std::filesystem::temp_directory_path() / ("lifeguard-ad-" + std::to_string(::getpid()) + ".png");
    std::string error;
    EXPECT_TRUE(r.SaveScreenshot(path, error)) << error;
    SDL_Surface* raw = IMG_Load(path.c_str());
    // Stays all zero if the picture can't be read, so a check for 255 fails instead of using a
    // null surface.
    SDL_Color c{};
    if (raw) {
        // RGBA32 puts the bytes in the order R, G, B, A whatever the machine's byte order, so they
        // can be read one by one.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        // Rows lie pitch bytes apart, which may be more than width times 4. With x = 300 the pixel
        // starts 1200 bytes into its row.
        auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        c = {p[0], p[1], p[2], p[3]};
        SDL_FreeSurface(s);
        SDL_FreeSurface(raw);
    }
    std::filesystem::remove(path);
    return c;
}

// The advert is drawn over the whole game, its interface included, and goes with it.
TEST(HouseAdScreenTest, TheAdvertCoversTheGameAndGoesWhenItCloses) {
    auto e = testing_support::MakeEngine();
    auto& renderer = e->AddSubsystem<engine::Renderer>(*e, nullptr);
    auto& ads = e->AddSubsystem<engine::HouseAdService>(*e);
    e->CreateObject("Main Camera").AddComponent<engine::Camera>().backgroundColor = {0.f, 0.f, 1.f, 1.f};
    ads.AddPlacement("Inter", engine::AdFormat::Interstitial);
    ads.AddAdvert({"TIP", "words", nullptr, engine::Color(1.f, 0.f, 0.f, 1.f)});
    auto oyente = std::make_shared<Oyente>();
    ads.Initialize("game", false, oyente);
    ads.Load("Inter", oyente);
    e->Frame(1.f / 60);
    const SDL_Color antes = Pixel(renderer, 300, 650);
    EXPECT_EQ(antes.b, 255);
    ads.Show("Inter", oyente);
    // Taken with no Frame call after Show, so the advert has to be visible as soon as Show
    // returns.
    const SDL_Color durante = Pixel(renderer, 300, 650);
    EXPECT_EQ(durante.r, 255);
    EXPECT_EQ(durante.b, 0);
    testing_support::RunFor(*e, ads.timing.interstitialLength + 0.1);
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(Pixel(renderer, 300, 650).b, 255);
}

}  // namespace
