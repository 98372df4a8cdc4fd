/*
 * Drives an egg in flight and settles what it touches. The physics step moves it along its own
 * axis, the frame step destroys it outside the limits, and the trigger handler ends it. Both
 * endings hide the picture, change the tag, make the burst and leave a delayed Destroy().
 */
#include "enemies/huevo.hpp"

#include <cmath>

#include "enemies/Propio.hpp"
#include "platform/Engine.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "player/Jugador.hpp"

void huevo::OnCreate() { rb = Propio<engine::Rigidbody>(gameObject()); }

void huevo::OnStart() {
    if (auto* s = miAudio.get(); s && audio_) s->PlayOneShot(audio_);
}

void huevo::FrameStep() {
    const glm::vec3 p = transform().position();
    if (std::abs(p.y) > kLimiteY || std::abs(p.x) > kLimiteX) Destroy(gameObject());
}

// Moved by code alone: the body is held still and the step carries the new pose.
void huevo::PhysicsStep() {
    if (auto* b = rb.get()) b->SetVelocity({0.f, 0.f});
    const glm::vec3 eje = direccionDerecha ? transform().right() : transform().left();
    // With moveSpeed 4 and a step of 0.02 s, for example, this is 0.08 units.
    transform().Translate(eje * (moveSpeed * time().fixedDeltaTime));
    // Only the picture turns: rolling the egg itself would swing the axis read above and bend its
    // path.
    if (engine::GameObject* imagen = imagenHuevo.get())
        imagen->transform().Rotate({0.f, 0.f, direccionDerecha ? -kGiroPaso : kGiroPaso});
}

void huevo::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (o.CompareTag("Jugador") || o.CompareTag("colisionadorDisparos")) {
        Jugador* j = Jugador::Instance();
        // True when the egg is on his left: egg at x = -2, lifeguard at x = 1. Set before Damage()
        // is called.
        if (j) j->impactoIzquierda = transform().position().x < o.transform().position().x;
        if (engine::GameObject* imagen = imagenHuevo.get()) imagen->SetActive(false);
        gameObject().tag = "Neutralizado";
        if (j) j->Damage();
        Instantiate(explosionFruta, transform().position());
        Destroy(gameObject(), kRetiroJugador);
    } else if (o.CompareTag("escudo")) {
        // With the colliders off, the egg meets nothing more while it waits for its sound to end.
        for (auto* c : {&circle1, &circle2})
            if (auto* col = c->get()) col->SetEnabled(false);
        if (engine::GameObject* imagen = imagenHuevo.get()) imagen->SetActive(false);
        gameObject().tag = "Neutralizado";
        if (auto* s = miAudio.get(); s && audio_2) s->PlayOneShot(audio_2);
        Instantiate(explosionFruta, transform().position());
        // The source belongs to the egg, so it outlives the clip; with no clip the delay is zero.
        Destroy(gameObject(), audio_2 ? audio_2->length() : 0.f);
    }
}
