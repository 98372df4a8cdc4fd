/*
 * Flies a projectile that steers toward the player until DesviarDireccion clears apuntarAlJugador,
 * after which the last direction stands. FrameStep works out moveDirection and PhysicsStep turns
 * it into velocity, so aiming follows frames and motion follows physics steps. OnTriggerEnter ends
 * the flight in one of two ways, against the player or against the shield, and both go through
 * Estallar, which hides the sprite but leaves the object to its delayed removal.
 */
#include "enemies/Pina.hpp"

#include "flow/RunTally.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "player/Jugador.hpp"

namespace {

template <class T>
engine::Ref<T> RefDe(T* c) {
    return c ? engine::Ref<T>(std::static_pointer_cast<T>(c->shared_from_this())) : engine::Ref<T>();
}

}  // namespace

Pina::Pina() { Expose("DesviarDireccion", [this] { DesviarDireccion(); }); }

void Pina::OnCreate() {
    rb = RefDe(gameObject().GetComponent<engine::Rigidbody>());
    sp = RefDe(gameObject().GetComponent<engine::SpriteRenderer>());
}

void Pina::OnStart() {
    if (auto* s = miAudio.get(); s && audio_) s->PlayOneShot(audio_);
    // The integer draw excludes its upper bound, so with 3 sprites the index is 0, 1 or 2; an
    // empty list would leave nothing to draw and keeps the present sprite.
    if (auto* r = sp.get(); r && !sprites.empty())
        r->sprite = sprites[static_cast<std::size_t>(random().Range(0, static_cast<int>(sprites.size())))];
    if (engine::GameObject* j = Find("Jugador")) target = j->ref();
    Invoke("DesviarDireccion", kTiempoGuiado);
}

void Pina::FrameStep() {
    const glm::vec3 p = transform().position();
    if (apuntarAlJugador)
        if (engine::GameObject* t = target.get()) {
            const glm::vec3 d = t->transform().position() - p;
            // Sitting on the player already: keep the last direction.
            if (glm::dot(d, d) > 0) moveDirection = glm::vec2(glm::normalize(d));
        }
    if (p.y > kLimiteY || p.y < -kLimiteY || p.x > kLimiteX || p.x < -kLimiteX) Destroy(gameObject());
}

void Pina::PhysicsStep() {
    // Velocity is written anew at each step, so outside pushes do not build up: direction (0.6,
    // 0.8) at speed 4 gives (2.4, 3.2).
    if (auto* b = rb.get()) b->SetVelocity(moveSpeed * moveDirection);
}

void Pina::DesviarDireccion() { apuntarAlJugador = false; }

void Pina::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (o.tag == "Jugador" || o.tag == "colisionadorDisparos") {
        Jugador* j = Jugador::Instance();
        // Written before Damage is called. A pineapple at x 1 touching something at x 3 gives
        // true: the blow came from the left.
        if (j) j->impactoIzquierda = transform().position().x < o.transform().position().x;
        gameObject().tag = "Neutralizado";
        if (j) j->Damage();
        Estallar();
        Destroy(gameObject(), kEsperaTrasGolpe);
    } else if (o.tag == "escudo") {
        // The object lives on while the sound plays, so its circles are turned off to keep the
        // hidden pineapple from touching anything else.
        for (auto* c : {circle1.get(), circle2.get()})
            if (c) c->SetEnabled(false);
        if (auto* s = miAudio.get(); s && audio_2) s->PlayOneShot(audio_2);
        gameObject().tag = "Neutralizado";
        Estallar();
        RunTally::Contar(engine(), "pineapples_stopped");
        Destroy(gameObject(), audio_2 ? audio_2->length() : 0.f);
    }
}

void Pina::Estallar() {
    if (!explosionFruta.empty()) Instantiate(explosionFruta, transform().position());
    if (auto* r = sp.get()) r->SetEnabled(false);
}
