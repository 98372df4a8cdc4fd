/*
 * Runs a turtle that chases the player, fires eggs at close range and takes several hits to kill.
 * FrameStep sets destination, draw order and facing, and in range starts the chain GalapagoAtaca,
 * GalapagoDispara, NuevoDisparo, linked by delayed calls. Damage starts a second chain through
 * MoverGalapago, which stuns the turtle and then joins the first by firing back. puedeDisparar and
 * controlGalapagoAtaca gate the shots, puedeRecibirDamage the hits it takes, and puedeDamage the
 * hurt its touch does. Muerte scores, flings the body and leaves the removal to a coroutine.
 */
#include "enemies/galapago.hpp"

#include <cmath>

#include "enemies/Perseguir.hpp"
#include "enemies/Propio.hpp"
#include "enemies/Vuelo.hpp"
#include "enemies/huevo.hpp"
#include "flow/GameManager.hpp"
#include "flow/RunTally.hpp"
#include "platform/Engine.hpp"
#include "platform/Random.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "player/Jugador.hpp"

namespace {

constexpr float kEsperaDisparo = 0.2f;   // from the attack to the shot
constexpr float kEnfriamiento = 5.f;     // from a shot to the next attack
constexpr float kAturdido = 0.82f;       // a hit stops it this long
constexpr float kTrasAturdido = 0.4f;    // then fires back and is hittable again
constexpr float kVelocidadHerido = 1.f;  // its walk after the first hit
constexpr float kEsperaPuntos = 0.34f, kEsperaEfecto = 0.05f;

// Draw order of the tinted layers and the top layer: at or below the shore line
// in front, above it behind.
constexpr int kOrdenAbajo = 2, kOrdenArribaAbajo = 3;
constexpr int kOrdenArriba = -1, kOrdenArribaArriba = 0;

}  // namespace

galapago::galapago() {
    Expose("Damage", [this] { Damage(); });
    Expose("Muerte", [this] { Muerte(); });
    Expose("GalapagoDispara", [this] { GalapagoDispara(); });
    Expose("NuevoDisparo", [this] { NuevoDisparo(); });
    Expose("MoverGalapago", [this] { MoverGalapago(); });
    Expose("HabilitarDamage", [this] { HabilitarDamage(); });
}

void galapago::OnCreate() {
    enemigo = Propio<engine::NavMeshAgent>(gameObject());
    rb = Propio<engine::Rigidbody>(gameObject());
    miAudio = Propio<engine::AudioSource>(gameObject());
    for (auto* capa : {&sp1_0, &sp2_0, &sp3_0}) {
        // Drawn before the null check, so a missing layer still uses up its draw and the colours
        // of the others do not shift.
        const engine::Color color = random().ColorHSV();
        if (auto* sp = capa->get()) sp->color = color;
    }
}

void galapago::OnStart() {
    if (engine::GameObject* j = FindWithTag("Jugador")) jugador = j->ref();
    if (auto* a = enemigo.get()) {
        a->updateRotation = false;
        a->updateUpAxis = false;
    }
}

void galapago::Disparar(const char* trigger) {
    for (auto* a : {&animPiel, &animConcha, &animGorra, &animNormal})
        if (auto* anim = a->get()) anim->SetTrigger(trigger);
}

// Dying does not stop it: until it goes it still chases, sorts, flips and may attack.
void galapago::FrameStep() {
    engine::GameObject* j = jugador.get();
    if (!j) return;
    const glm::vec3 pj = j->transform().position();
    const glm::vec3 p = transform().position();
    // The goal lies kBajoJugador below the player's position, not on it.
    if (auto* a = enemigo.get()) Perseguir(*a, glm::vec2(pj.x, pj.y - kBajoJugador));

    const bool abajo = p.y <= 0.f;
    // At y -1 the tinted layers get 2 and the top one 3; at y 1 they get -1 and 0. The top layer
    // thus stays one step in front on both sides of the line.
    for (auto* capa : {&sp1_0, &sp2_0, &sp3_0})
        if (auto* sp = capa->get()) sp->sortingOrder = abajo ? kOrdenAbajo : kOrdenArriba;
    if (auto* sp = sp4_1.get()) sp->sortingOrder = abajo ? kOrdenArribaAbajo : kOrdenArribaArriba;

    // Written as a negation so that equal x counts as facing left.
    const bool volteado = !(p.x < pj.x);  // on: facing left, toward a lifeguard on its left
    for (auto* capa : {&sp1_0, &sp2_0, &sp3_0, &sp4_1})
        if (auto* sp = capa->get()) sp->flipX = volteado;

    // The two axes are tested apart, so the range is a box around the turtle, not a circle, and a
    // distance equal to the limit is outside.
    if (std::abs(pj.x - p.x) < kAlcanceX && std::abs(pj.y - p.y) < kAlcanceY)
        GalapagoAtaca();
    else
        Disparar("idle");
}

void galapago::GalapagoAtaca() {
    // FrameStep calls this on every frame in range; the flag lets one attack through until
    // NuevoDisparo clears it.
    if (controlGalapagoAtaca) return;
    controlGalapagoAtaca = true;
    Disparar("ataca");
    Invoke("GalapagoDispara", kEsperaDisparo);
}

void galapago::GalapagoDispara() {
    // Reached both from an attack and from MoverGalapago after a hit. Whichever comes first takes
    // the shot, and the other finds the flag down and returns without starting a second cooldown.
    if (!puedeDisparar) return;
    puedeDisparar = false;
    engine::SpriteRenderer* sp = sp1_0.get();
    // The side is read now, not when the attack began, so a turn during the 0.2 s wait changes the
    // launcher. Without this sprite the egg goes right, from lanzador2.
    const bool volteado = sp && sp->flipX;
    if (vida > 0) {
        engine::GameObject* lanzador = (volteado ? lanzador1 : lanzador2).get();
        const engine::Transform& desde = lanzador ? lanzador->transform() : transform();
        if (engine::GameObject* o = Instantiate(Disparo, desde.position(), desde.rotation())) {
            if (auto* h = o->GetComponent<huevo>()) h->direccionDerecha = !volteado;
            RunTally::Contar(engine(), "eggs_fired");
        }
    }
    // Scheduled even when no egg was made. An attack at 0 s shoots at 0.2 s and the next may begin
    // at 5.2 s.
    Invoke("NuevoDisparo", kEnfriamiento);
}

// Also ends a hit's untouchable spell early, if one is still running.
void galapago::NuevoDisparo() {
    puedeDisparar = true;
    puedeRecibirDamage = true;
    controlGalapagoAtaca = false;
}

void galapago::Damage() {
    if (!puedeRecibirDamage) return;
    puedeDamage = false;
    puedeRecibirDamage = false;
    // With vida at 2, the first hit leaves 1 and stuns; the second leaves 0 and goes to Muerte.
    // Hits between them are ignored for 0.82 + 0.4 = 1.22 s, unless NuevoDisparo comes sooner.
    --vida;
    if (vida > 0) {
        if (auto* s = miAudio.get(); s && miAudioClip) s->PlayOneShot(miAudioClip);
        Disparar("damage");
        if (auto* a = enemigo.get()) a->SetSpeed(0);
        Invoke("MoverGalapago", kAturdido);
    } else {
        vida = 0;
        Muerte();
    }
}

void galapago::MoverGalapago() {
    // The speed from before the hit is not restored: the turtle walks at 1 from here on.
    if (auto* a = enemigo.get()) a->SetSpeed(kVelocidadHerido);
    Invoke("GalapagoDispara", kTrasAturdido);
    Invoke("HabilitarDamage", kTrasAturdido);
}

void galapago::HabilitarDamage() {
    puedeDamage = true;
    puedeRecibirDamage = true;
}

void galapago::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (o.CompareTag("Jugador")) {
        if (!puedeDamage) return;
        if (Jugador* j = Jugador::Instance()) {
            j->impactoIzquierda = transform().position().x < o.transform().position().x;
            j->Damage();
        }
    } else if (o.CompareTag("escudo")) {
        // This contact kills whatever vida is left and ignores puedeRecibirDamage, while
        // "escudoDos" takes one life and respects it.
        Muerte();
    } else if (o.CompareTag("escudoDos")) {
        Damage();
    }
}

// No guard: a dying turtle hit again dies again, with 150 more; the flags make
// one floating points object and one burst in all.
void galapago::Muerte() {
    if (GameManager* gm = GameManager::Instance()) gm->RedibujarScore(kPuntosMuerte);
    vida = 0;
    puedeDamage = false;
    Disparar("damage");
    if (engine::GameObject* s = sombra.get()) s->SetActive(false);
    if (auto* b = rb.get()) LanzarPorLosAires(*b, transform(), fuerzaRb, torqueRb);
    if (!muerteContada_) {
        muerteContada_ = true;
        RunTally::Contar(engine(), "kills", "turtle");
    }
    StartCoroutine("InstanciaDeParticulas", InstanciaDeParticulas());
}

// The points appear at once, the burst after 0.34 s, and the turtle goes at 0.39 s. The position
// is read again for the burst, so it shows where the fling has carried the body.
engine::Routine galapago::InstanciaDeParticulas() {
    if (controlPuntosGalapago) {
        Instantiate(PuntosGalapago, transform().position());
        controlPuntosGalapago = false;
    }
    co_await engine::Wait{kEsperaPuntos};
    if (controlEfectoParticulas) {
        Instantiate(EfectoParticulas, transform().position());
        controlEfectoParticulas = false;
    }
    co_await engine::Wait{kEsperaEfecto};
    Destroy(gameObject());
}
