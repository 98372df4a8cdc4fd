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
class SortingGroup;
class SpriteRenderer;
}  // namespace engine

// The shark: roams the sea toward random points, facing the lifeguard, and never
// hurts him. A swimmer that touches it is chased; if the shark is close enough
// (its signed offsets from the swimmer, see Muerde) it bites, the swimmer is lost
// and the shark goes 0.6 s later. A banana or a lifebuoy kills it (Muerte).
// Its tag is "Tiburon" while it roams or hunts and "Neutralizado" once it has
// bitten or been hit, so throws no longer touch it.
class Tiburon : public engine::Behaviour {
    engine::Ref<engine::NavMeshAgent> enemigo_;
    engine::Ref<engine::GameObject> jugador;
    engine::Ref<engine::Animator> anim;

public:
    std::string PuntosTiburon;     // floating points template made at death
    std::string EfectoParticulas;  // burst template made at death
    bool controlPuntosTiburon = true;
    bool controlEfectoParticulas = true;

private:
    engine::Ref<engine::Rigidbody> rb;

public:
    float fuerzaRb = 0;   // death impulse along its up axis
    float torqueRb = 0;   // death torque, pushed for one physics step
    bool noVaPorNino = true;  // roaming; false for good once it goes for a swimmer or dies

    Tiburon();

    void OnCreate() override;
    void OnStart() override;
    void FrameStep() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // The tags OnTriggerEnter looks for.
    std::span<const std::string_view> TriggerTags() const { return kTriggerTags; }
    static constexpr std::string_view kTriggerTags[] = {"Nino"};

    // Also callable by name ("Muerte", "CambiandoDePosicion").
    void Muerte();
    void CambiandoDePosicion();

    // The bite test at the moment of contact: signed differences, not distances,
    // so a shark below and to the left of the swimmer bites from any way off.
    static bool Muerde(glm::vec2 tiburon, glm::vec2 nino);

    float periodo() const { return periodo_; }  // seconds between new destinations, drawn once

    static constexpr float kRetiroMordisco = 0.6f;

private:
    void GestorCapas();
    engine::Routine InstanciaDeParticulas();

    engine::Ref<engine::SpriteRenderer> sp_;
    engine::Ref<engine::SortingGroup> capas_;
    float periodo_ = 0;
    bool muerteContada_ = false;
};
