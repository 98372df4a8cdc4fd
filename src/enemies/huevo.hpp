#pragma once
#include <span>
#include <string_view>
#include <string>

#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"
#include "platform/audio/AudioClip.hpp"

namespace engine {
class AudioSource;
class CircleCollider;
class Rigidbody;
}  // namespace engine

// The turtle's egg: slides straight along its own right (or left) axis at a
// steady speed while its picture rolls, hurts the lifeguard it meets, is stopped
// by his shield "escudo" (not by "escudoDos"), and goes once it is out of the
// play area. Spent, it is tagged "Neutralizado"; after hitting the lifeguard it
// keeps flying for 0.25 s with its colliders on, so a second contact in that time
// hurts again if his own grace period allows.
class huevo : public engine::Behaviour {
public:
    float moveSpeed = 4;  // units a second

private:
    engine::Ref<engine::Rigidbody> rb;

public:
    engine::Ref<engine::GameObject> imagenHuevo;  // the rolling picture
    std::string explosionFruta;                   // burst template made on a hit
    engine::AudioClipRef audio_;                  // the launch
    engine::AudioClipRef audio_2;                 // stopped by the shield
    engine::Ref<engine::AudioSource> miAudio;
    bool direccionDerecha = false;                // set by the turtle right after it is made
    engine::Ref<engine::CircleCollider> circle1, circle2;


    void OnCreate() override;
    void OnStart() override;
    void FrameStep() override;
    void PhysicsStep() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // The tags OnTriggerEnter looks for.
    std::span<const std::string_view> TriggerTags() const { return kTriggerTags; }
    static constexpr std::string_view kTriggerTags[] = {"Jugador", "colisionadorDisparos", "escudo"};

    // Beyond these, on either side, it is gone.
    static constexpr float kLimiteY = 6.f, kLimiteX = 10.f;
    static constexpr float kGiroPaso = 15.f;         // degrees a physics step
    static constexpr float kRetiroJugador = 0.25f;   // s from a hit on the lifeguard
};
