#pragma once
#include "platform/render/Sprite.hpp"

namespace content {

// A rounded frame in greys for sliced Images (set Image::sliced): the Image's
// colour tints it, its 4-pixel border keeps its size at any button size.
class ButtonFrame {
public:
    static engine::SpriteRef Sprite();
};

}  // namespace content
