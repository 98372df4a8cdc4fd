#pragma once
#include <string_view>
#include <span>

#include "platform/Behaviour.hpp"
#include "platform/Ref.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "player/Impacto.hpp"

// The thrown lifebuoy: saves swimmers, hurts creatures, and goes when it falls
// past the bottom of the sea.
class Salvavidas : public engine::Behaviour {
public:
    engine::AudioClipRef audio_;
    engine::Ref<engine::AudioSource> miAudio;

    static constexpr float kFondo = -8.f;

    static std::span<const Impacto> Tabla();

    void OnStart() override;
    void FrameStep() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // The tags OnTriggerEnter looks for: its table's.
    std::span<const std::string_view> TriggerTags() const;
};
