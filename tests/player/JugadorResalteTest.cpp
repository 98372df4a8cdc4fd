#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include <SDL_image.h>

#include "content/play/PlayerArt.hpp"
#include "player/EscenaJugador.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/SurfaceBackend.hpp"

using testing_support::EscenaJugador;

namespace {

struct Recuento {
    int anillo = 0;  // the lifeguard's light magenta: his ring and outline
    int chaleco = 0; // his vest
};

// A creature standing right over the lifeguard, drawn in front of him as the
// draw order by height puts one lower on the screen; then a headless screenshot.
Recuento FotoConAlguienEncima(bool resaltes) {
    EscenaJugador s({.extra = [](engine::Engine& en) {
        en.CreateObject("Main Camera").AddComponent<engine::Camera>().orthographicSize = 5.f;
    }});
    s.Colocar({0.f, 0.f, 0.f});
    s.Correr(0.2);
    auto& tapa = s.e->CreateObject("Caracola");
    tapa.transform().SetPosition({0.f, -0.8f, 0.f});
    auto& r = tapa.AddComponent<engine::SpriteRenderer>();
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->width = sprite->height = 8;
    sprite->pixelsPerUnit = 2;  // four units square: it hides him whole
    sprite->pixels.assign(64, engine::Color32{40, 110, 60, 255});
    r.sprite = sprite;
    r.sortingOrder = 1000;
    if (!resaltes)
        for (engine::SpriteRenderer* sr : s.j().gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
            sr->highlightOnTop = false;

    auto& renderer = s.e->AddSubsystem<engine::Renderer>(*s.e, nullptr);
    const auto png = std::filesystem::temp_directory_path() / ("lifeguard-resalte-" + std::to_string(::getpid()) + ".png");
    std::string error;
    EXPECT_TRUE(renderer.SaveScreenshot(png, error)) << error;
    SDL_Surface* raw = IMG_Load(png.c_str());
    EXPECT_NE(raw, nullptr);
    Recuento n;
    if (!raw) return n;
    SDL_Surface* f = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    std::filesystem::remove(png);
    // The 1280 x 720 picture shows 10 units of height: 72 pixels a unit, the lifeguard in the middle.
    for (int y = 200; y < 520; ++y)
        for (int x = 480; x < 800; ++x) {
            const auto* p = static_cast<const Uint8*>(f->pixels) + y * f->pitch + x * 4;
            if (p[0] > 230 && p[1] > 70 && p[1] < 130 && p[2] > 200) ++n.anillo;
            if (p[0] > 200 && p[1] < 40 && p[2] > 150) ++n.chaleco;
        }
    SDL_FreeSurface(f);
    return n;
}

}  // namespace

TEST(JugadorResalte, HisRingAndOutlineShowOverACreatureThatCoversHim) {
    const Recuento con = FotoConAlguienEncima(true);
    const Recuento sin = FotoConAlguienEncima(false);
    EXPECT_EQ(sin.anillo, 0);   // covered, and without his highlights nothing of him shows
    EXPECT_EQ(sin.chaleco, 0);
    EXPECT_GT(con.anillo, 150); // the ring at his feet and the outline of his figure
    EXPECT_EQ(con.chaleco, 0);  // the creature still covers him: only his outline is over it
}

// His colour is his own: the bullfighter keeps the red, the lifeguard wears none of it.
TEST(JugadorResalte, TheLifeguardWearsNoneOfTheBullfightersRed) {
    const auto& a = content::play::arte::Jugador();
    int rojos = 0, suyos = 0;
    for (const auto& s : {a.quieto[0], a.corre[0], a.lanza, a.salta}) {
        ASSERT_TRUE(s->highlight) << s->name;
        for (const auto& c : s->pixels) {
            rojos += c.a && c.r > 180 && c.g < 70 && c.b < 70;
            suyos += c.a && c.r > 200 && c.g < 40 && c.b > 150;
        }
    }
    EXPECT_EQ(rojos, 0);
    EXPECT_GT(suyos, 200);
}
