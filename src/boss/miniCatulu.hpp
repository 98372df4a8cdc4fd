#pragma once
#include <span>
#include <string_view>
#include <string>

#include "platform/Behaviour.hpp"
#include "platform/Color.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace engine {
class CapsuleCollider;
class NavMeshAgent;
class Rigidbody;
}  // namespace engine

// The monster's offspring: flung up from the monster, it falls onto the beach,
// walks at the player, punches and whips with its tails. Projectiles alternate
// between raising its electric shield and hurting it; it dies after three hurts,
// the fifth shield, the player's shield or the clearing zone, for 2000 points.
class miniCatulu : public engine::Behaviour {
public:
    engine::Ref<engine::NavMeshAgent> miCatulu;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::CapsuleCollider> noTrigger_cap;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::SortingGroup> miSG;
    engine::Ref<engine::GameObject> go_shadow;
    engine::Ref<engine::GameObject> colaIzquierda, colaDerecha;
    engine::Ref<engine::GameObject> lanzaPunch_izq, lanzaPunch_dch;
    engine::Ref<engine::GameObject> gancho_izq, gancho_dch;
    std::string efectoElectrico;  // templates, by name
    std::string explosionCatulu;
    std::string puntosCatulu;
    engine::Ref<engine::Animator> animBase, animMask;
    engine::Ref<engine::SpriteRenderer> spMask, spBase;
    engine::Ref<engine::SpriteRenderer> spColaIzquierda, spColaDerecha;
    engine::Ref<engine::AudioSource> miAudio;
    engine::AudioClipRef miAudioClip_Damage, miAudioClip_Lanza, miAudioClip_SeProtege;
    engine::ColorRange colorMask;
    engine::Color32 miColor;
    int vida = 3;
    engine::Ref<engine::GameObject> jugador;
    bool puedeLanzar = true;
    bool ahoraDamage = false;
    int acabarConEsteTipo = 0;
    bool puedeRecibirDamage = true;
    bool impactoIzquierda = true;
    bool puntosMiniCatulu = true;
    bool puedeMorir = true;
    bool efectoParticulas = true;

    // The L and D shortcuts for trying it out; off in normal play, where D faces right.
    bool teclasDePrueba = false;

    miniCatulu();

    void OnCreate() override;
    void OnStart() override;
    void FrameStep() override;
    void PhysicsStep() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // The tags OnTriggerEnter looks for.
    std::span<const std::string_view> TriggerTags() const { return kTriggerTags; }
    static constexpr std::string_view kTriggerTags[] = {"escudo"};

    void Muerte();
    void Damage();

    // Bound to animation events (some forwarded by animBaseCatulu2).
    void EnMarcha();
    void PararMiniCatulu();
    void PuedeRecibirDamage();
    void LanzaPunch();
    void Lanza();
    void ActivarLanzaPunch();
    void DesactivarLanzaPunch();
    void EmitirSonidoLanza();
    void LanzarCola();
    void DesactivarColas();
    void DeshabilitarCollider();
    void HabilitarCollider();
    void SeProtege();

    static constexpr int kPuntos = 2000;
    static constexpr int kProteccionesMortales = 5;

private:
    void Caida();
    void TocaSuelo();
    void RestablecerLanzar();
    void SubsidiarioLanza();
    void MostrarEfecto();
    void GestorCapas();
    void AccionesTeclado();
    void Velocidad(float v);
    void EnAmbos(const char* trigger);
};
