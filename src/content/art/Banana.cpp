/*
 * Draws one banana as a 16 by 12 character map and colours it through two legends, so the bright
 * and the dark sprite share exactly the same outline. Each accessor builds its sprite on the first
 * call and hands out that same sprite afterwards.
 */
#include "content/art/Banana.hpp"

#include "content/art/Palette.hpp"
#include "content/art/PixelMap.hpp"

namespace content {

namespace {

// h highlight, y body, d shade, k stalk and tip.
engine::SpriteRef Make(const char* name, const PixelMap::Legend& legend) {
    // Rows must stay 16 characters long, because PixelMap::Make throws when lengths differ. The
    // dots are in neither legend and so come out clear.
    return PixelMap::Make(name,
                          {
                              "............kk..",
                              "...........kyk..",
                              "...........yyd..",
                              "..........hyyd..",
                              ".........hyyyd..",
                              "........hyyyd...",
                              "......hhyyyd....",
                              "....hhyyyydd....",
                              ".khhyyyyydd.....",
                              "kyyyyyyddd......",
                              ".ddddddd........",
                              "................",
                          },
                          legend);
}

}  // namespace

engine::SpriteRef Banana::Lit() {
    using namespace palette;
    static const engine::SpriteRef sprite =
        Make("banana", {{'h', kBananaLight}, {'y', kBanana}, {'d', kBananaShade}, {'k', kBananaTip}});
    return sprite;
}

engine::SpriteRef Banana::Dim() {
    using namespace palette;
    // Opaque like the lit colours: the dimming comes from darker values, not from transparency.
    static const engine::SpriteRef sprite = Make("banana_dim", {{'h', {150, 132, 70, 255}},
                                                                {'y', {120, 104, 48, 255}},
                                                                {'d', {92, 76, 30, 255}},
                                                                {'k', {60, 44, 24, 255}}});
    return sprite;
}

}  // namespace content
