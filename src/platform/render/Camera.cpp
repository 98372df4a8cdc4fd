/*
 * Converts between world units and logical pixels through one affine map built from the camera's
 * position and size, and picks the camera a frame is drawn with.
 */
#include "platform/render/Camera.hpp"

#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/render/Screen.hpp"

namespace engine {

float Camera::pixelsPerUnit() const {
    // A zero or negative size falls back to 5, so the division below never meets zero; size 5
    // gives 720 / 10 = 72 pixels per unit.
    float size = orthographicSize > 0.f ? orthographicSize : 5.f;
    return static_cast<float>(kLogicalHeight) / (2.f * size);
}

Affine2 Camera::worldToScreen() const {
    const float ppu = pixelsPerUnit();
    glm::vec3 eye = transform().position();
    glm::vec2 centre(kLogicalWidth * 0.5f, kLogicalHeight * 0.5f);
    // Screen y grows downwards, world y upwards.
    return {centre - glm::vec2(eye.x * ppu, -eye.y * ppu), {ppu, 0.f}, {0.f, -ppu}};
}

glm::vec2 Camera::WorldToScreen(glm::vec3 world) const { return worldToScreen()(glm::vec2(world)); }

glm::vec3 Camera::ScreenToWorld(glm::vec2 screen) const {
    return glm::vec3(worldToScreen().Inverse()(screen), 0.f);
}

Camera* Camera::Main(const Scene& scene) {
    for (auto& object : scene.objects()) {
        if (object->destroyRequested() || !object->activeInHierarchy()) continue;
        if (auto* camera = object->GetComponent<Camera>(); camera && camera->enabled()) return camera;
    }
    return nullptr;
}

}  // namespace engine
