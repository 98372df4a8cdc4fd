/*
 * Plays its call once on start; DispararNabo, called by name, drops a lifebuoy with the launcher's
 * position and rotation.
 */
#include "allies/rancius.hpp"

#include "platform/Engine.hpp"

rancius::rancius() { Expose("DispararNabo", [this] { DispararNabo(); }); }

void rancius::OnStart() {
    if (auto* s = miAudio.get(); s && miAudioClip) s->PlayOneShot(miAudioClip);
}

void rancius::DispararNabo() {
    engine::GameObject* l = lanzador.get();
    if (!l) return;
    Instantiate(salvavidas, l->transform().position(), l->transform().rotation());
}
