#pragma once
#include <string_view>
#include <span>
#include <string>

#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "player/Impacto.hpp"

// The thrown banana: the weapon against sea creatures. It splats on the sand
// below the player or drops into the water and goes after 3 s.
class Platano : public engine::Behaviour {
public:
    std::string efectoPlatano;  // the splat's template

private:
    engine::Ref<engine::GameObject> jugador;

public:
    engine::AudioClipRef audio_;
    engine::Ref<engine::AudioSource> miAudio;

    static std::span<const Impacto> Tabla();

    void OnCreate() override;
    void OnStart() override;
    void FrameStep() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // The tags OnTriggerEnter looks for: its table's.
    std::span<const std::string_view> TriggerTags() const;

    // Whether a banana at this height is on the sand, for a player at that height.
    static bool EnLaArena(float yPlatano, float yJugador);

private:
    void Salpicar();
    bool retiroAguaPuesto = false;  // the 3-second removal is already set going
};
