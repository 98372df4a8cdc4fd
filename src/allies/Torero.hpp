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
class NavMeshAgent;
class Rigidbody;
}  // namespace engine

// The bullfighter: follows the lifeguard for 30 s, with pauses, then walks off
// the beach by one side. Hit (a banana, a lifebuoy, the shield, a clearing zone)
// he falls once, cheers and drops his bag of power-ups (`item`).
class Torero : public engine::Behaviour {
public:
    // Shadow, the bag on his back, the tinted mask layer and the base layer.
    engine::Ref<engine::GameObject> shadow, bolsaItem, mascara, base_;
    std::string item;          // the bag dropped when hit
    std::string puntosTorero;  // floating points shown when hit
    engine::Ref<engine::Animator> mascaraAnim, baseAnim;
    engine::Ref<engine::SpriteRenderer> mascaraSp, baseSp, ItemSp, sombraSp;

private:
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::GameObject> jugador;
    engine::Ref<engine::NavMeshAgent> amigo;
    int lugarMuerte = 1;  // exit side: 1 left, 2 right

public:
    float velocidad = 0;
    bool estaOperativo = true;  // still following the player
    engine::ColorRange colorMascaraRango;
    engine::Ref<engine::AudioSource> miAudio;
    engine::AudioClipRef miClip;  // the cheer when hit
    bool puedeInstanciarItem = true;
    int miValor = 0;  // cheer counter that sets the pitch

    // Where he walks off: the destinations and the lines past which he is gone.
    static constexpr float kSalidaX = 13.5f, kSalidaY = 2.f;

    Torero();

    void OnCreate() override;
    void OnStart() override;
    void FrameStep() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // The tags OnTriggerEnter looks for.
    std::span<const std::string_view> TriggerTags() const { return kTriggerTags; }
    static constexpr std::string_view kTriggerTags[] = {"escudo", "escudoDos"};
    void OnDestroy() override;

    // Also callable by name, as the thrown objects and the clearing zone call it.
    void InstanciarItem();

    int LugarMuerte() const { return lugarMuerte; }

private:
    void CambiarVelocidad();
    void CambiarVelocidadDeNuevo();
    void AdiosOportunidad();
    void ReproducirOle();
    void DesactivarObjeto();
    void GestorCapas(bool delante);
    void Voltear(bool volteado);
    bool EnLaSalida(float x) const;
};
