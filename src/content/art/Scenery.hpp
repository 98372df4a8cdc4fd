#pragma once
#include "platform/render/Sprite.hpp"

namespace content {

// The backdrop, drawn by code in chunky pixels: stretched over the screen they
// keep a pixel-art look. Each is made once and shared.
class Scenery {
public:
    static engine::SpriteRef Sea();     // deep at the top, shallow at the bottom, with crests
    static engine::SpriteRef Beach();   // foam along the top edge, wet sand, then dry sand
    static engine::SpriteRef Sky();     // a gradient with a sun on the right

    static constexpr int kWidth = 320;  // a quarter of the logical width
};

}  // namespace content
