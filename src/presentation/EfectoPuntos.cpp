/*
 * Finds the body in OnCreate, then OnStart plays the chosen sounds, pushes the body once and books
 * the removal. Gritar serves both the start and later SonarAudio calls.
 */
#include "presentation/EfectoPuntos.hpp"

#include <memory>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/physics/Rigidbody.hpp"

EfectoPuntos::EfectoPuntos() { Expose("SonarAudio", [this] { SonarAudio(); }); }

void EfectoPuntos::OnCreate() {
    if (auto* body = gameObject().GetComponent<engine::Rigidbody>())
        rb = engine::Ref<engine::Rigidbody>(std::static_pointer_cast<engine::Rigidbody>(body->shared_from_this()));
}

void EfectoPuntos::OnStart() {
    if (usaAudio1)
        if (auto* s = miAudio.get(); s && ninoAhogado) s->PlayOneShot(ninoAhogado);
    if (usaAudio2) Gritar();
    // up() is cut to x and y for the 2D impulse.
    if (auto* body = rb.get()) body->AddImpulse(velocidadPuntos * glm::vec2(transform().up()));
    Destroy(gameObject(), kVida);
}

void EfectoPuntos::SonarAudio() {
    if (usaAudio2) Gritar();
}

void EfectoPuntos::Gritar() {
    if (gritoMono.empty()) return;
    // With three clips i must be 0 to 2, so this relies on Range leaving out its upper bound.
    const int i = random().Range(0, static_cast<int>(gritoMono.size()));
    if (auto* s = miAudio2.get()) s->PlayOneShot(gritoMono[static_cast<std::size_t>(i)]);
}
