#pragma once
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Sprite.hpp"

namespace content {

// A sprite written as rows of characters, top row first, one character a pixel;
// the legend gives each character its colour and anything else is clear.
// Rows of different lengths are a mistake in the art and throw.
class PixelMap {
public:
    using Legend = std::map<char, engine::Color32>;
    static engine::SpriteRef Make(std::string name, std::initializer_list<std::string_view> rows, const Legend& legend,
                                  float pixelsPerUnit = 16.f);
};

}  // namespace content
