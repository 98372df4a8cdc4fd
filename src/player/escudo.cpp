/*
 * Plays its sound and announces the shield at start, then copies the player's position each
 * physics step. Two methods are exposed so they can be called by name.
 */
#include "player/escudo.hpp"

#include "flow/GameManager.hpp"
#include "player/Jugador.hpp"

escudo::escudo() {
    Expose("DestruirObjeto", [this] { DestruirObjeto(); });
    Expose("HabilitarPoderUsarEscudo", [this] { HabilitarPoderUsarEscudo(); });
}

void escudo::OnStart() {
    if (engine::GameObject* j = Find("Jugador")) jugador = j->ref();
    if (auto* s = miAudio.get(); s && miAudioClip) s->PlayOneShot(miAudioClip);
    if (auto* gm = GameManager::Instance()) gm->AvisoEscudoActivado();
}

void escudo::PhysicsStep() {
    if (engine::GameObject* j = jugador.get()) transform().SetPosition(j->transform().position());
}

void escudo::DestruirObjeto() { Destroy(gameObject()); }

// The flag lives on the player, so it stays set after this bubble is destroyed.
void escudo::HabilitarPoderUsarEscudo() {
    if (Jugador* j = Jugador::Instance()) j->puedeActivarEscudo = true;
}
