#pragma once
#include <span>
#include <string_view>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/Sprite.hpp"

namespace engine {
class CircleCollider;
class Rigidbody;
class SpriteRenderer;
}  // namespace engine

// A monkey's pineapple: homes on the lifeguard for its first half second, then
// flies straight. It hurts the player it touches and flies on unseen for 0.25 s;
// the shield stops it with a sound; it is gone at once past x ±10 or y ±6.
class Pina : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> target;   // on start: the object named "Jugador"
    float moveSpeed = 4;                      // m/s
    engine::Ref<engine::Rigidbody> rb;        // on create: the root's body
    engine::Ref<engine::SpriteRenderer> sp;   // on create: the root's renderer
    glm::vec2 moveDirection{0.f};
    bool apuntarAlJugador = true;
    std::vector<engine::SpriteRef> sprites;   // one is drawn at random
    std::string explosionFruta;               // the burst where it hits
    engine::AudioClipRef audio_;              // launch
    engine::AudioClipRef audio_2;             // stopped by the shield
    engine::Ref<engine::AudioSource> miAudio;
    engine::Ref<engine::CircleCollider> circle1, circle2;

    static constexpr float kTiempoGuiado = 0.5f;
    static constexpr float kLimiteX = 10.f, kLimiteY = 6.f;
    static constexpr float kEsperaTrasGolpe = 0.25f;

    Pina();

    void OnCreate() override;
    void OnStart() override;
    void FrameStep() override;
    void PhysicsStep() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // The tags OnTriggerEnter looks for.
    std::span<const std::string_view> TriggerTags() const { return kTriggerTags; }
    static constexpr std::string_view kTriggerTags[] = {"Jugador", "colisionadorDisparos", "escudo"};

private:
    void DesviarDireccion();
    void Estallar();
};
