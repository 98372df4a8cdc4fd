/*
 * Tints a sprite once on creation, then each frame sets its sorting order from its height and
 * mirrors it by the side of the player it is on.
 */
#include "enemies/Mascara.hpp"

#include "platform/Engine.hpp"
#include "platform/render/SpriteRenderer.hpp"

void Mascara::OnCreate() {
    if (auto* r = gameObject().GetComponent<engine::SpriteRenderer>()) {
        sp = engine::Ref<engine::SpriteRenderer>(std::static_pointer_cast<engine::SpriteRenderer>(r->shared_from_this()));
        r->color = random().ColorHSV();
    }
}

void Mascara::OnStart() {
    if (engine::GameObject* j = FindWithTag("Jugador")) jugador = j->ref();
}

void Mascara::FrameStep() {
    engine::SpriteRenderer* r = sp.get();
    if (!r) return;
    const glm::vec3 p = transform().position();
    r->sortingOrder = p.y <= 0 ? kOrdenDelante : kOrdenDetras;
    // Without a player the last flip stays; at equal x it is off.
    if (engine::GameObject* j = jugador.get()) r->flipX = p.x < j->transform().position().x;
}
