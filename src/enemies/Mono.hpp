#pragma once
#include <string>

#include "platform/Behaviour.hpp"
#include "platform/Color.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"

namespace engine {
class Animator;
class Rigidbody;
class SpriteRenderer;
}  // namespace engine

// A monkey riding a boat: throws a pineapple at its own steady rhythm. A banana or
// a lifebuoy kills it (the thrower adds the 125 points): it reports to its boat,
// is retagged "Neutralizado", jumps off the boat and is gone 0.58 s later. It dies
// once, however many throws reach it in one step. A throw that falls due while it
// is dying still comes: the rhythm is not cancelled.
class Mono : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> lancha;  // the boat it rides (carries a Lancha)
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Animator> AnimSombrero, AnimCuerpo, AnimBase;
    engine::Ref<engine::SpriteRenderer> SpSombrero, SpCuerpo;
    std::string PuntosMono;                  // floating points at the death
    std::string EfectoParticulas;            // burst at the end of the death
    engine::Ref<engine::GameObject> disparador;  // pineapples start here; its up axis aims the death leap
    float tiempoMinimoDisparo = 0, tiempoMaximoDisparo = 0;  // seconds between throws
    std::string pina;                        // the pineapple's template
    engine::ColorRange colorSombreroRango, colorCuerpoRango;
    bool puntosMono = true;
    bool efectoParticulas = true;

    static constexpr float kEsperaSuelta = 0.23f;   // from "ataca" to the pineapple leaving the hand
    static constexpr float kTorquePina = 45.f;
    static constexpr float kEsperaEfecto = 0.48f;
    static constexpr float kEsperaRetirada = 0.1f;

    Mono();

    void OnStart() override;

    // Also by name: "Muerte", "Disparando", "EventoDisparo", "MostrarEfecto".
    void Muerte();

private:
    void Disparando();
    void EventoDisparo();
    void MostrarEfecto();
    void Disparar(const char* trigger);

    bool muerto = false;
};
