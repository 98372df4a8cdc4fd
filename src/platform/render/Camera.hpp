#pragma once
#include <glm/glm.hpp>

#include "platform/Color.hpp"
#include "platform/Component.hpp"
#include "platform/render/Affine2.hpp"

namespace engine {

class Scene;

// An orthographic view of the world, centred on its object's x and y. Screen
// positions are logical pixels with (0,0) at the top left, as pointers report them.
class Camera : public Component {
public:
    float orthographicSize = 5.f;   // half the view's height, in world units
    Color backgroundColor{0.f, 0.f, 0.f, 1.f};

    float pixelsPerUnit() const;
    glm::vec2 WorldToScreen(glm::vec3 world) const;
    glm::vec3 ScreenToWorld(glm::vec2 screen) const;   // z = 0
    // Maps world x, y to screen pixels.
    Affine2 worldToScreen() const;

    // The first switched-on camera in creation order; none: the world is not drawn.
    static Camera* Main(const Scene& scene);
};

}  // namespace engine
