/*
 * On start gives the sprite sliced mode and a size of 1.24 by 1.6, then copies that size to the
 * collider; either component may be absent.
 */
#include "side_scenes/TrabajandoOffset.hpp"

#include "platform/GameObject.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace {
constexpr glm::vec2 kTamano{1.24f, 1.6f};
}

void TrabajandoOffset::OnStart() {
    glm::vec2 size = kTamano;
    if (auto* s = gameObject().GetComponent<engine::SpriteRenderer>()) {
        s->drawMode = engine::SpriteDrawMode::Sliced;
        s->size = kTamano;
        size = s->size;
    }
    if (auto* box = gameObject().GetComponent<engine::BoxCollider>()) box->size = size;
}
