#pragma once
#include "platform/Color.hpp"
#include "platform/Component.hpp"
#include "platform/render/Sprite.hpp"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced };

// Draws a sprite at its object's transform. Higher `sortingOrder` is drawn later
// (in front); a SortingGroup up the parents orders the whole subtree as one.
class SpriteRenderer : public Component {
public:
    SpriteRef sprite;
    Color color;                   // tint, multiplied with the pixels
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    glm::vec2 size{1.f, 1.f};      // world size when sliced
    // Its sprite's highlight is drawn again after the whole world (over every
    // other sprite and effect), in the renderers' own draw order.
    bool highlightOnTop = false;
};

// Orders a whole subtree as one when drawing: its renderers sort inside the group
// by their own order, and the group sorts among others by its own.
class SortingGroup : public Component {
public:
    int sortingOrder = 0;
};

}  // namespace engine
