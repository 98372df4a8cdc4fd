#pragma once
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
}  // namespace engine

// The sea monster: shadows the player along a line in the sea, throws its arms
// and launches offspring every few seconds, takes ten hits (three seconds apart)
// and dies with its arms flying loose. Its clips say when an arm reaches out and
// comes back, when an offspring leaves, and when each attack is available again.
class catulu : public engine::Behaviour {
public:
    engine::Ref<engine::NavMeshAgent> miCatulu;
    engine::Ref<engine::CapsuleCollider> cap_isTr;   // the first capsule: a trigger
    engine::Ref<engine::CapsuleCollider> cap_notTr;  // the solid one
    engine::Ref<engine::GameObject> go_brazoIzquierdo, go_brazoDerecho;
    engine::Ref<engine::GameObject> lanzadorHijo;
    std::string miniCatulu;       // templates, by name
    std::string explosionCatulu;
    std::string puntosCatulu;
    engine::Ref<engine::GameObject> goColisionadorBrazoIzquierdo, goColisionadorBrazoDerecho;
    engine::Ref<engine::Animator> animBase, animMask;
    engine::Ref<engine::Animator> animBase_brazoIzquierdo, animMask_brazoIzquierdo;
    engine::Ref<engine::Animator> animBase_brazoDerecho, animMask_brazoDerecho;
    engine::Ref<engine::SpriteRenderer> spMask, spMask_brazoIzquierdo, spMask_brazoDerecho;
    engine::Ref<engine::AudioSource> miAudio;
    engine::AudioClipRef miAudioClip_lanzaBrazo, miAudioClip_lanzaHijo, miAudioClip_Damage;
    engine::ColorRange colorMask;
    engine::Color32 miColor;
    int vida = 10;
    engine::Ref<engine::SpriteRenderer> mascaraBarraEnergia;
    engine::Ref<engine::Animator> barraVerde;
    engine::Ref<engine::GameObject> jugador;
    bool controlCoroutina = true;
    bool puedeDamage = true;
    bool puedeMorir = true;
    bool lanzaHijos = true;
    bool lanzaBrazoIzquierdo = true;
    bool lanzaBrazoDerecho = true;

    // The Q, W, E and R shortcuts for trying the monster out; off in normal play,
    // where W walks up.
    bool teclasDePrueba = false;

    catulu();

    void OnCreate() override;
    void OnStart() override;
    void PhysicsStep() override;
    void FrameStep() override;

    void Damage();
    void Muerte();

    // Bound to animation events (also forwarded by accesoCatulu).
    void LanzaHijos();
    void LanzaBrazoIzquierdo();
    void LanzaBrazoDerecho();
    void InstanciarHijo();
    void ActivarLanzadorHijos();
    void ReactivarLanzadoresBrazos();
    void ActivarColisionador();
    void DesactivarColisionador();
    void RestablecerDamage();

    // The line it shadows the player along, the height at or below which it makes
    // no attacks, and the depth at which it is gone.
    static constexpr float kLinea = -1.4f, kAlturaAtaque = -3.f, kFondo = -10.f;
    static constexpr int kPuntos = 5000;

private:
    void Comportamiento();
    engine::Routine CatuluHaceCosas();
    void Loteria();
    void RedibujarBarraVerde();
    void AccionesTeclado();
    void DispararEnTodos(const char* trigger);
    void Soltar(engine::GameObject* brazo, float signo, float torque, glm::vec2 eje);
};
