/*
 * Drives a boat rider that throws on a timer and dies once. Disparando repeats from OnStart, plays
 * the attack and schedules EventoDisparo, which spawns the projectile. Muerte reports to the boat,
 * detaches the monkey, flings it and schedules MostrarEfecto for the burst and removal. Disparar
 * keeps the three animators in step by sending them the same trigger.
 */
#include "enemies/Mono.hpp"

#include "enemies/Lancha.hpp"
#include "flow/RunTally.hpp"
#include "platform/Engine.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace {

constexpr int kPrimeraMin = 4, kPrimeraMaxExcl = 6;   // first throw, whole seconds
constexpr float kSaltoMin = 2.5f, kSaltoMax = 4.f;    // the death leap's impulse

}  // namespace

Mono::Mono() {
    Expose("Muerte", [this] { Muerte(); });
    Expose("Disparando", [this] { Disparando(); });
    Expose("EventoDisparo", [this] { EventoDisparo(); });
    Expose("MostrarEfecto", [this] { MostrarEfecto(); });
}

void Mono::OnStart() {
    if (auto* sp = SpSombrero.get()) sp->color = random().Pick(colorSombreroRango);
    if (auto* sp = SpCuerpo.get()) sp->color = random().Pick(colorCuerpoRango);
    const float primera = static_cast<float>(random().Range(kPrimeraMin, kPrimeraMaxExcl));
    // The interval is drawn once and kept. With a first throw at 5 s and an interval of 2 s,
    // attacks start at 5, 7 and 9 s, and the pineapples leave at 5.23, 7.23 and 9.23 s.
    InvokeRepeating("Disparando", primera, random().Range(tiempoMinimoDisparo, tiempoMaximoDisparo));
}

void Mono::Disparar(const char* trigger) {
    for (auto* a : {AnimSombrero.get(), AnimCuerpo.get(), AnimBase.get()})
        if (a) a->SetTrigger(trigger);
}

void Mono::Disparando() {
    Disparar("ataca");
    Invoke("EventoDisparo", kEsperaSuelta);
}

void Mono::EventoDisparo() {
    engine::GameObject* d = disparador.get();
    if (!d || pina.empty()) return;
    if (engine::GameObject* p = Instantiate(pina, d->transform().position(), d->transform().rotation()))
        if (auto* b = p->GetComponent<engine::Rigidbody>()) b->AddTorqueOnce(kTorquePina);
}

void Mono::Muerte() {
    // Two throws in one step both find the monkey alive by the time they look: the
    // first one kills it, the second finds it dead.
    if (muerto) return;
    // Set before the report to the boat, so one monkey adds only one to the count that sets off
    // the explosion.
    muerto = true;
    if (engine::GameObject* l = lancha.get())
        if (auto* boat = l->GetComponent<Lancha>()) boat->DesbloquearExplosion();
    gameObject().tag = "Neutralizado";
    RunTally::Contar(engine(), "kills", "monkey");
    // The two names differ only in case: puntosMono is the once-only flag, PuntosMono the
    // template.
    if (puntosMono) {
        puntosMono = false;
        if (!PuntosMono.empty()) Instantiate(PuntosMono, transform().position());
    }
    engine::Rigidbody* b = rb.get();
    // The body must be dynamic before the impulse below, or the leap would have no effect.
    if (b) b->SetBodyType(engine::BodyType::Dynamic);
    // Leaving the parent with its world position kept lets the leap run free of the boat's
    // movement.
    transform().SetParent(nullptr, true);
    if (b) {
        const glm::vec3 arriba = disparador ? disparador->transform().up() : transform().up();
        b->AddImpulse(glm::vec2(arriba) * random().Range(kSaltoMin, kSaltoMax));
    }
    Disparar("muere");
    Invoke("MostrarEfecto", kEsperaEfecto);
}

void Mono::MostrarEfecto() {
    if (!efectoParticulas) return;
    efectoParticulas = false;
    if (!EfectoParticulas.empty()) Instantiate(EfectoParticulas, transform().position());
    Destroy(gameObject(), kEsperaRetirada);
}
