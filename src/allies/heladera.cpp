/*
 * Looks up the player and its own sorting group once on creation, then each frame picks its
 * drawing order, rolls on and asks for its removal past kFin.
 */
#include "allies/heladera.hpp"

#include "platform/Engine.hpp"
#include "player/Jugador.hpp"

void heladera::OnCreate() {
    if (engine::GameObject* j = Find("Jugador")) jugador = j->ref();
    if (auto* g = gameObject().GetComponent<engine::SortingGroup>())
        miSp = engine::Ref<engine::SortingGroup>(std::static_pointer_cast<engine::SortingGroup>(g->shared_from_this()));
}

void heladera::FrameStep() {
    engine::Transform& t = transform();
    if (engine::SortingGroup* g = miSp.get()) {
        engine::GameObject* j = jugador.get();
        const Jugador* jj = Jugador::Instance();
        const bool saltando = jj && jj->restriccionY;
        // Without a player object this is false, so the cart is drawn in front. A jump changes the
        // player's height, not his place on the sand, hence the exception.
        const bool detras = j && j->transform().position().y <= t.position().y && !saltando;
        g->sortingOrder = detras ? kDetras : kDelante;
    }
    t.Translate(t.right() * velocidad * time().deltaTime);
    if (t.position().x > kFin && !gameObject().destroyRequested()) Destroy(gameObject());
}
