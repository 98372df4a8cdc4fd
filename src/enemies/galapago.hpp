#pragma once
#include <span>
#include <string_view>
#include <string>

#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"
#include "platform/audio/AudioClip.hpp"

namespace engine {
class Animator;
class AudioSource;
class NavMeshAgent;
class Rigidbody;
class SpriteRenderer;
}  // namespace engine

// The turtle: walks at the lifeguard's feet like the conch, and when he is in
// range (under 3 across and 1.5 up or down) attacks and fires an egg at him 0.2 s
// later, at most one shot every 5 s. Three lives: each accepted hit (Damage)
// stops it for 0.82 s and leaves it harmless and untouchable 0.4 s more, then it
// fires back. It dies when the lives run out, or at once from a shield "escudo" or
// the clearing zone; the death is worth 150, which it adds itself. It keeps the
// tag "Galapago" to the end. Every trigger goes to all four layers' animators.
class galapago : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animPiel, animConcha, animGorra, animNormal;

private:
    engine::Ref<engine::Rigidbody> rb;

public:
    float fuerzaRb = 0;
    float torqueRb = 0;
    std::string PuntosGalapago;    // floating points template made at death
    std::string EfectoParticulas;  // burst template made at death
    std::string Disparo;           // the egg template; it carries a `huevo`
    engine::Ref<engine::GameObject> sombra;  // hidden at death
    engine::Ref<engine::GameObject> lanzador1;  // the egg's start with the flip on (facing left)
    engine::Ref<engine::GameObject> lanzador2;  // with the flip off (facing right)
    engine::Ref<engine::SpriteRenderer> sp1_0, sp2_0, sp3_0;  // tinted at random on create
    engine::Ref<engine::SpriteRenderer> sp4_1;                // drawn over them, as it is

private:
    engine::Ref<engine::GameObject> jugador;
    engine::Ref<engine::NavMeshAgent> enemigo;

public:
    bool controlPuntosGalapago = true;
    bool controlEfectoParticulas = true;
    bool puedeRecibirDamage = true;    // a hit is accepted now
    bool controlGalapagoAtaca = false; // an attack started and its shot's cool-down runs
    bool puedeDisparar = true;
    bool puedeDamage = true;           // hurts the lifeguard on contact
    int vida = 3;

private:
    engine::Ref<engine::AudioSource> miAudio;

public:
    engine::AudioClipRef miAudioClip;  // the hit, while lives are left

    galapago();

    void OnCreate() override;
    void OnStart() override;
    void FrameStep() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // The tags OnTriggerEnter looks for.
    std::span<const std::string_view> TriggerTags() const { return kTriggerTags; }
    static constexpr std::string_view kTriggerTags[] = {"Jugador", "escudo", "escudoDos"};

    // Also callable by name, with "GalapagoDispara", "NuevoDisparo", "MoverGalapago"
    // and "HabilitarDamage".
    void Damage();
    void Muerte();

    static constexpr float kBajoJugador = 0.9f;  // it walks just below the lifeguard
    static constexpr float kAlcanceX = 3.f, kAlcanceY = 1.5f;
    static constexpr int kPuntosMuerte = 150;

private:
    void GalapagoAtaca();
    void GalapagoDispara();
    void NuevoDisparo();
    void MoverGalapago();
    void HabilitarDamage();
    void Disparar(const char* trigger);
    engine::Routine InstanciaDeParticulas();

    bool muerteContada_ = false;
};
