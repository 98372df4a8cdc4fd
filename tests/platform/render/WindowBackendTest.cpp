/*
 * Opens real SDL windows through WindowBackend and reads back from SDL how the picture is scaled
 * and centred, and where the window stands. The fixture starts the video subsystem before each
 * test and skips when no window system is there. Window changes take effect with a delay, so the
 * tests pump events after each one before they measure.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/render/Screen.hpp"
#include "platform/render/WindowBackend.hpp"

// These need a display; CTest runs them under Xvfb (window.under_xvfb), and
// elsewhere they are skipped.
namespace {

struct Ventana : ::testing::Test {
    void SetUp() override {
        if (!std::getenv("DISPLAY") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display";
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        // SDL can also start on a driver with no window system behind it, where sizes and
        // positions would mean nothing.
        if (driver != "x11" && driver != "wayland") GTEST_SKIP() << "video driver " << driver;
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    // Polls and drops events until the time is up, so SDL learns the new size or position. Without
    // this the checks could read the values from before the change.
    static void Eventos(int ms) {
        const Uint32 fin = SDL_GetTicks() + static_cast<Uint32>(ms);
        SDL_Event e;
        while (SDL_GetTicks() < fin) {
            while (SDL_PollEvent(&e)) {
            }
            SDL_Delay(5);
        }
    }
    // The logical picture fills the drawable letterboxed: the largest 16:9 that fits, centred.
    static void LlenaLaVentana(engine::WindowBackend& w) {
        int ancho = 0, alto = 0;
        SDL_GetRendererOutputSize(w.renderer(), &ancho, &alto);
        const float escala = std::min(ancho / float(engine::kLogicalWidth), alto / float(engine::kLogicalHeight));
        float sx = 0, sy = 0;
        SDL_RenderGetScale(w.renderer(), &sx, &sy);
        EXPECT_NEAR(sx, escala, 0.01f) << ancho << "x" << alto;
        // The viewport is the whole logical picture (to a pixel of rounding), centred in the drawable.
        SDL_Rect vista;
        SDL_RenderGetViewport(w.renderer(), &vista);
        EXPECT_NEAR(vista.w, engine::kLogicalWidth, 2);
        EXPECT_NEAR(vista.h, engine::kLogicalHeight, 2);
        // Equal margins mean that twice the offset plus the picture gives the whole drawable. In a
        // 1000x420 one the height decides: the picture is about 747 wide with 127 on each side,
        // and 2 * 127 + 747 is about 1000.
        EXPECT_NEAR((vista.x * 2 + vista.w) * escala, ancho, 4);
        EXPECT_NEAR((vista.y * 2 + vista.h) * escala, alto, 4);
    }
};

}  // namespace

TEST_F(Ventana, FullScreenFromAResizedWindowShowsTheWholePicture) {
    std::string error;
    auto w = engine::WindowBackend::Open("test", {false, 640, 360, false, {}, {}}, error);
    ASSERT_TRUE(w) << error;
    Eventos(100);
    SDL_SetWindowSize(w->window(), 1000, 420);
    Eventos(200);
    LlenaLaVentana(*w);
    w->ToggleFullscreen();
    Eventos(300);
    EXPECT_TRUE(w->fullscreen());
    LlenaLaVentana(*w);
    w->ToggleFullscreen();
    Eventos(300);
    LlenaLaVentana(*w);
}

TEST_F(Ventana, TheWindowOpensWhereItWasUnlessThatIsOnNoDisplay) {
    std::string error;
    SDL_Rect pantalla;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &pantalla), 0);
    struct Caso {
        std::optional<int> x, y;
        // True when the window must open exactly at x, y; otherwise it must be centred across
        // display 0.
        bool alli;
    } casos[] = {{pantalla.x + 90, pantalla.y + 70, true}, {pantalla.x + pantalla.w + 500, 70, false}, {{}, {}, false}};
    for (const Caso& c : casos) {
        auto w = engine::WindowBackend::Open("test", {false, 640, 360, false, c.x, c.y}, error);
        ASSERT_TRUE(w) << error;
        Eventos(100);
        int x = 0, y = 0;
        w->windowedPosition(x, y);
        if (c.alli) {
            EXPECT_EQ(x, *c.x);
            EXPECT_EQ(y, *c.y);
        } else {
            EXPECT_EQ(x, pantalla.x + (pantalla.w - 640) / 2);  // centred
        }
    }
}
