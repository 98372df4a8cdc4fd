#pragma once
#include <span>
#include <string_view>
#include <string>

#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"

namespace engine {
class Animator;
class NavMeshAgent;
class Rigidbody;
class SpriteRenderer;
}  // namespace engine

// The conch: walks at the lifeguard's feet every frame and hurts him on contact.
// A banana, a lifebuoy, the clearing zone or a shield kills it (Muerte), worth 50
// points to whoever calls. It keeps the tag "Caracola" while it dies, so a dying
// conch can be hit again: each hit adds its points and runs the death again, but
// one floating points object and one burst are made in all.
class Caracola : public engine::Behaviour {
    engine::Ref<engine::NavMeshAgent> enemigo;
    engine::Ref<engine::GameObject> jugador;
    engine::Ref<engine::Animator> anim;

public:
    std::string PuntosCaracola;    // floating points template made at death
    std::string EfectoParticulas;  // burst template made at death
    engine::Ref<engine::GameObject> sombra;  // hidden at death
    bool controlPuntosCaracola = true;
    bool controlEfectoParticulas = true;

private:
    engine::Ref<engine::Rigidbody> rb;

public:
    float fuerzaRb = 0;
    float torqueRb = 0;
    bool puedeDamage = true;  // false from its death on

    Caracola();

    void OnCreate() override;
    void OnStart() override;
    void FrameStep() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // The tags OnTriggerEnter looks for.
    std::span<const std::string_view> TriggerTags() const { return kTriggerTags; }
    static constexpr std::string_view kTriggerTags[] = {"Jugador", "escudo", "escudoDos"};

    void Muerte();  // also callable by name

    // Where it walks: just below the lifeguard, at his feet.
    static constexpr float kBajoJugador = 0.9f;
    static constexpr int kPuntosEscudo = 50;

private:
    engine::Routine InstanciaDeParticulas();

    engine::Ref<engine::SpriteRenderer> sp_;
    bool muerteContada_ = false;
};
