/*
 * Spawns the shot's template at its own position when asked, but only once puedeDisparar is set,
 * which JugadorSprite does on pick-up.
 */
#include "side_scenes/ComportamientoSprite.hpp"

ComportamientoSprite::ComportamientoSprite() { Expose("DispararObjeto", [this] { DispararObjeto(); }); }

void ComportamientoSprite::DispararObjeto() {
    if (!puedeDisparar) return;
    if (engine::GameObject* s = sensibleADisparo.get()) s->SetActive(false);
    Instantiate(Disparo, transform().position());
}
