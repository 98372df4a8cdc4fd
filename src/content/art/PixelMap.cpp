/*
 * Turns rows of characters into a sprite by looking up each one's colour in a legend, and refuses
 * uneven rows so that the pixel count matches width times height.
 */
#include "content/art/PixelMap.hpp"

#include <stdexcept>

#include "content/art/Palette.hpp"

namespace content {

engine::SpriteRef PixelMap::Make(std::string name, std::initializer_list<std::string_view> rows, const Legend& legend,
                                 float pixelsPerUnit) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = std::move(name);
    sprite->height = static_cast<int>(rows.size());
    // The first row sets the width; no rows at all give an empty 0 by 0 sprite.
    sprite->width = rows.size() ? static_cast<int>(rows.begin()->size()) : 0;
    sprite->pixelsPerUnit = pixelsPerUnit;
    for (std::string_view row : rows) {
        if (static_cast<int>(row.size()) != sprite->width)
            throw std::invalid_argument("pixel map " + sprite->name + " has rows of different lengths");
        for (char c : row) {
            auto it = legend.find(c);
            sprite->pixels.push_back(it != legend.end() ? it->second : palette::kClear);
        }
    }
    return sprite;
}

}  // namespace content
