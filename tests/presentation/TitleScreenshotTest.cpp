/*
 * Runs the program headless for two seconds, reads back the screenshot it saves and checks the
 * colours in it. The same scene is run inside the test for the same number of frames, to learn
 * where the named elements lie and which lights are on. Each check then asks what share of a
 * rectangle passes a colour test, so small differences in drawing do not matter.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include <SDL_image.h>

#include "content/Content.hpp"
#include "platform/GameObject.hpp"
#include "platform/render/Screen.hpp"
#include "platform/ui/UILayout.hpp"
#include "support/RunProgram.hpp"
#include "support/TestEngine.hpp"

namespace {

// Must match the program's run time, or the two scenes could be showing different halves of the
// lights.
constexpr int kFrames = 120;  // --seconds 2 at 60 frames a second

struct Pixel {
    int r, g, b;
};

// The PNG, read back into plain pixels.
class Captura {
public:
    // On a failed load the surface stays null, so ok() has to be checked before the size or a
    // pixel is asked for.
    explicit Captura(const std::filesystem::path& path) {
        SDL_Surface* raw = IMG_Load(path.c_str());
        if (!raw) return;
        // RGBA32 puts red, green, blue and alpha in that byte order on any machine, which At
        // relies on.
        surface_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
    }
    ~Captura() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    Pixel At(int x, int y) const {
        // Rows are pitch bytes apart, which may be more than four times the width. With a pitch of
        // 5120, pixel (10, 2) starts at byte 2 * 5120 + 40 = 10280.
        auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    // The share of pixels inside `r` (screen pixels) that pass `test`.
    double Share(engine::Rect r, const std::function<bool(Pixel)>& test) const {
        // Edges are cut down to whole pixels and the far edge is left out, so {0, 0} to {1280, 40}
        // counts 51200 pixels. The rectangle must lie inside the image, as At checks no bounds; an
        // empty one gives 0.
        int hits = 0, all = 0;
        for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y)
            for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x, ++all) hits += test(At(x, y));
        return all ? static_cast<double>(hits) / all : 0;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

bool Amarillo(Pixel p) { return p.r > 220 && p.g > 180 && p.b < 90; }      // a lit banana
bool Coral(Pixel p) { return p.r > 170 && p.g < 110 && p.b < 90; }         // the name and the play button
bool Cielo(Pixel p) { return p.b > 200 && p.g > 150 && p.r < 200; }        // light blue
bool Mar(Pixel p) { return p.b > 120 && p.r < 80; }                        // deep blue
// The last condition keeps greys out: (230, 200, 150) passes as 230 > 210, while (200, 195, 185)
// fails as 200 < 245.
bool Arena(Pixel p) { return p.r > 190 && p.g > 150 && p.b > 80 && p.b < 190 && p.r > p.b + 60; }

// The same scene built in the test tells where things are and which lights are on.
struct Escena {
    std::unique_ptr<engine::Engine> e = testing_support::MakeEngine();
    engine::UILayout layout;
    Escena() {
        content::RegisterContent(*e);
        e->LoadSceneNow(0);
        for (int i = 0; i < kFrames; ++i) e->Frame(1.f / 60.f);
        // Built after the last frame, so the rectangles are those of the moment the screenshot
        // shows.
        layout.Build(e->scene());
    }
    engine::Rect Donde(std::string_view nombre) const {
        for (const auto& el : layout.elements())
            if (el.object->name == nombre) return engine::UILayout::ScreenRect(el);
        ADD_FAILURE() << "nothing named " << nombre << " on the screen";
        return {};
    }
    bool Encendida(int i) const {
        engine::GameObject* luz = nullptr;
        for (const auto& o : e->scene().objects())
            if (o->name == "platanito" + std::to_string(i)) luz = o.get();
        return luz && luz->activeSelf();
    }
};

TEST(TitleScreenshotTest, HeadlessScreenshotShowsTheTitle) {
    // The process id keeps test runs going on at the same time out of each other's files.
    const auto png = std::filesystem::temp_directory_path() / ("title-" + std::to_string(::getpid()) + ".png");
    const auto datos = std::filesystem::temp_directory_path() / ("title-data-" + std::to_string(::getpid()));
    auto run = testing_support::RunLifeguard("--headless --scene 0 --seconds 2 --seed 1 --screenshot '" +
                                             png.string() + "' --data-dir '" + datos.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    Captura c(png);
    ASSERT_TRUE(c.ok()) << IMG_GetError();
    // The rectangles from the layout fit the image only if it has the logical size.
    EXPECT_EQ(c.width(), engine::kLogicalWidth);
    EXPECT_EQ(c.height(), engine::kLogicalHeight);

    Escena s;
    // Fixed strips of the background: sky along the top, sand along the bottom and sea at the
    // left.
    EXPECT_GT(c.Share({{0, 0}, {1280, 40}}, Cielo), 0.9);
    EXPECT_GT(c.Share({{0, 690}, {1280, 720}}, Arena), 0.8);
    EXPECT_GT(c.Share({{0, 330}, {200, 360}}, Mar), 0.6);
    EXPECT_GT(c.Share(s.Donde("Nombre"), Coral), 0.1);
    EXPECT_GT(c.Share(s.Donde("BotonJugar"), Coral), 0.6);
    int encendidas = 0;
    for (int i = 0; i < 24; ++i) {
        // Measured over the Casquillo in both cases, so lit and unlit lights are judged by the
        // same kind of area.
        const double amarillo = c.Share(s.Donde("Casquillo" + std::to_string(i)), Amarillo);
        if (s.Encendida(i)) {
            ++encendidas;
            EXPECT_GT(amarillo, 0.1) << "light " << i;  // the body is a sixth of the sprite
        } else {
            EXPECT_LT(amarillo, 0.02) << "light " << i;
        }
    }
    // Exactly half of the 24, which also rules out a match where both scenes have every light off.
    EXPECT_EQ(encendidas, 12);
    std::filesystem::remove(png);
    std::filesystem::remove_all(datos);
}

}  // namespace
