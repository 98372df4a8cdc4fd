#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Color.hpp"

namespace engine {

// A picture made by the game's own code: RGBA pixels, row 0 at the top.
struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;   // width * height
    float pixelsPerUnit = 32.f;    // world units = pixels / pixelsPerUnit
    glm::vec2 pivot{0.5f, 0.5f};   // 0..1 from the bottom left
    glm::vec4 border{0.f};         // sliced drawing: left, bottom, right, top, in pixels
    // Drawn over the whole world at the same place, the same size and pivot, by a
    // renderer that asks for it (an outline that shows a figure others cover).
    std::shared_ptr<const Sprite> highlight;
    // Drawn in its place when motion is reduced (Renderer::calmEnabled): the
    // steady look of a frame that flashes or blinks. Its highlight stays this one's.
    std::shared_ptr<const Sprite> calm;

    glm::vec2 worldSize() const { return glm::vec2(width, height) / pixelsPerUnit; }
};

using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace engine
