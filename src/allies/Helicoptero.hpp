#pragma once
#include "platform/Behaviour.hpp"
#include "platform/Ref.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"

// The rescue helicopter: flies toward smaller x whatever its launch point,
// turns about at x -13, flies back and, past x 13, lets the director launch
// the next one and goes.
class Helicoptero : public engine::Behaviour {
public:
    float velocidad = 0;  // m/s; the template sets it
    engine::Ref<engine::AudioSource> miAudio;
    engine::AudioClipRef miAudioClip;  // at launch and at the turn
    bool mediaVuelta = false;          // turned, flying back

    static constexpr float kGiro = -13.f, kSalida = 13.f;
    static constexpr float kRetiro = 0.1f;

    void OnStart() override;
    void FrameStep() override;

private:
    void Sonar();

    bool devuelto_ = false;  // the director's flag handed back
};
