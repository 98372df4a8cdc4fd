/*
 * Paints the prototype's sprites pixel by pixel from flat colours, with no image files. Disco
 * draws the round ones, while the card and the wall are filled squares with slice margins, so they
 * can be stretched. Pixels are addressed as y * width + x, and a sprite's size in units is its
 * pixels divided by the last number given to art::Blank.
 */
#include "content/side_scenes/PrototipoArt.hpp"

#include <cmath>

#include "content/art/Palette.hpp"
#include "content/art/PixelTools.hpp"

namespace content::side_scenes {

namespace {

using engine::Color32;
namespace pal = content::palette;

// A disc of `diametro` pixels: `relleno` inside a one-pixel `borde`.
std::shared_ptr<engine::Sprite> Disco(const char* nombre, int diametro, Color32 relleno, Color32 borde, float ppu) {
    auto s = art::Blank(nombre, diametro, diametro, ppu);
    const float r = diametro / 2.f;
    for (int y = 0; y < diametro; ++y)
        for (int x = 0; x < diametro; ++x) {
            // Measured from the pixel's centre, hence the 0.5. With a diameter of 10, r is 5:
            // pixel (0, 4) is 4.53 away and gets the rim, (2, 4) at 2.55 gets the fill, and corner
            // (0, 0) at 6.36 stays as Blank left it.
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            if (d <= r) s->pixels[static_cast<std::size_t>(y * diametro + x)] = d > r - 1.5f ? borde : relleno;
        }
    return s;
}

}  // namespace

// The eyes are written over the disc at rows 10 to 13, columns 11 to 13 and 19 to 21. Their index
// uses the width 32 directly, so a new diameter means changing it there too.
engine::SpriteRef Figura() {
    auto s = Disco("proto_figura", 32, Color32{250, 120, 60, 255}, pal::kInk, 32.f);  // 1 unit across
    // Two eyes, so the figure reads as a character.
    for (int ojo : {11, 19})
        for (int dy = 0; dy < 4; ++dy)
            for (int dx = 0; dx < 3; ++dx) s->pixels[static_cast<std::size_t>((10 + dy) * 32 + ojo + dx)] = pal::kInk;
    return s;
}

engine::SpriteRef Carta() {
    auto s = art::Blank("proto_carta", 12, 12, 16.f);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // Two pixels on every side: 0 and 1, 10 and 11.
            const bool borde = x < 2 || y < 2 || x > 9 || y > 9;
            s->pixels[static_cast<std::size_t>(y * 12 + x)] = borde ? Color32{200, 200, 210, 255} : Color32{255, 255, 255, 255};
        }
    // One pixel wider than the grey rim, so the middle that stretches in both directions is plain
    // white.
    s->border = {3, 3, 3, 3};
    return s;
}

engine::SpriteRef Marca() { return Disco("proto_marca", 12, Color32{60, 170, 250, 255}, pal::kInk, 32.f); }

engine::SpriteRef Disparo() { return Disco("proto_disparo", 10, Color32{255, 230, 60, 255}, Color32{200, 90, 20, 255}, 32.f); }

// 8 pixels at 8 per unit make one unit; a single flat colour means stretching leaves no visible
// seams.
engine::SpriteRef Muro() {
    auto s = art::Blank("proto_muro", 8, 8, 8.f);
    for (auto& p : s->pixels) p = Color32{70, 90, 120, 255};
    s->border = {2, 2, 2, 2};
    return s;
}

}  // namespace content::side_scenes
