#pragma once
#include "platform/render/Sprite.hpp"

namespace content {

// The banana: thrown by the lifeguard and strung as the title's lights.
class Banana {
public:
    static engine::SpriteRef Lit();   // bright yellow
    static engine::SpriteRef Dim();   // the same shape, switched off
};

}  // namespace content
