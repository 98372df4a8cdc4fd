/*
 * Runs a walker that heads for the player's feet each frame, hurts him on contact and dies to a
 * shield or to an outside call of Muerte. OnCreate gathers its components and OnStart finds the
 * player; a missing component skips its own step, while a missing player skips the whole frame.
 * Muerte starts InstanciaDeParticulas, which makes the points and the burst and then removes the
 * object. Muerte can run again in the meantime, so flags guard what must happen once.
 */
#include "enemies/Caracola.hpp"

#include <cmath>

#include "enemies/Perseguir.hpp"
#include "enemies/Propio.hpp"
#include "enemies/Vuelo.hpp"
#include "flow/GameManager.hpp"
#include "flow/RunTally.hpp"
#include "platform/Engine.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "player/Jugador.hpp"

namespace {

constexpr float kAlcanceAtaque = 1.5f;  // on each axis, strictly closer attacks
constexpr int kOrdenAbajo = 2, kOrdenArriba = -2;  // at or below the shore line, above it
constexpr float kEsperaPuntos = 0.34f, kEsperaEfecto = 0.05f;

}  // namespace

// The clearing zone calls the death by this string, so it must match the "Caracola" row in
// DestruccionEnemigos.
Caracola::Caracola() { Expose("Muerte", [this] { Muerte(); }); }

void Caracola::OnCreate() {
    enemigo = Propio<engine::NavMeshAgent>(gameObject());
    anim = Propio<engine::Animator>(gameObject());
    rb = Propio<engine::Rigidbody>(gameObject());
    sp_ = Propio<engine::SpriteRenderer>(gameObject());
}

void Caracola::OnStart() {
    if (engine::GameObject* j = FindWithTag("Jugador")) jugador = j->ref();
    if (auto* a = enemigo.get()) {
        // Left on, these would let the agent turn the object to its heading and up axis, tilting a
        // flat sprite out of the picture.
        a->updateRotation = false;
        a->updateUpAxis = false;
    }
}

// Dying does not stop it: until it goes it still chases, sorts, flips and animates.
void Caracola::FrameStep() {
    engine::GameObject* j = jugador.get();
    if (!j) return;
    const glm::vec3 pj = j->transform().position();
    const glm::vec3 p = transform().position();
    // With the player at (2, 1) the goal is (2, 0.1).
    if (auto* a = enemigo.get()) Perseguir(*a, glm::vec2(pj.x, pj.y - kBajoJugador));
    if (auto* sp = sp_.get()) {
        // The conch's own height decides, not the player's: y 0 gives order 2 and y 0.1 gives -2.
        sp->sortingOrder = p.y <= 0.f ? kOrdenAbajo : kOrdenArriba;
        // Flipped when the player is to the right; with equal x it stays unflipped.
        sp->flipX = p.x < pj.x;
    }
    // The reach is a square, not a circle: 1.4 off on both axes attacks, though that is 1.98 away,
    // while 1.5 on either axis walks. It is measured to the player's position, so standing at his
    // feet, 0.9 below, still counts.
    if (auto* a = anim.get())
        a->SetTrigger(std::abs(pj.x - p.x) < kAlcanceAtaque && std::abs(pj.y - p.y) < kAlcanceAtaque ? "ataca"
                                                                                                      : "camina");
}

void Caracola::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (o.CompareTag("Jugador")) {
        // A dying conch no longer hurts, yet the shield branch below stays open to it.
        if (!puedeDamage) return;
        if (Jugador* j = Jugador::Instance()) {
            // The side is set before Damage so that it is already in place during the call; true
            // means the conch is to his left.
            j->impactoIzquierda = transform().position().x < o.transform().position().x;
            j->Damage();
        }
    } else if (o.CompareTag("escudo") || o.CompareTag("escudoDos")) {
        // Muerte adds no points, so whoever causes the death adds them.
        if (GameManager* gm = GameManager::Instance()) gm->RedibujarScore(kPuntosEscudo);
        Muerte();
    }
}

void Caracola::Muerte() {
    // Cleared at once because the object and its collider remain during the death.
    puedeDamage = false;
    if (auto* a = anim.get()) a->SetTrigger("muere");
    if (engine::GameObject* s = sombra.get()) s->SetActive(false);
    if (auto* b = rb.get()) LanzarPorLosAires(*b, transform(), fuerzaRb, torqueRb);
    // Repeated hits throw the body again but count as one kill.
    if (!muerteContada_) {
        muerteContada_ = true;
        RunTally::Contar(engine(), "kills", "conch");
    }
    StartCoroutine("InstanciaDeParticulas", InstanciaDeParticulas());
}

// From its start to the removal takes 0.34 + 0.05 = 0.39 seconds. The flags belong to the object,
// not to the routine, so a second run finds them cleared and makes no second copy.
engine::Routine Caracola::InstanciaDeParticulas() {
    if (controlPuntosCaracola) {
        Instantiate(PuntosCaracola, transform().position());
        controlPuntosCaracola = false;
    }
    co_await engine::Wait{kEsperaPuntos};
    if (controlEfectoParticulas) {
        Instantiate(EfectoParticulas, transform().position());
        controlEfectoParticulas = false;
    }
    co_await engine::Wait{kEsperaEfecto};
    Destroy(gameObject());
}
