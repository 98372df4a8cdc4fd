#pragma once
#include <vector>

#include "platform/Behaviour.hpp"
#include "platform/Ref.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"

namespace engine {
class Rigidbody;
}

// Floating points: shows the fixed amount of its template, jumps up once from
// where it was made, may make a sound, and goes 4 s later.
class EfectoPuntos : public engine::Behaviour {
    engine::Ref<engine::Rigidbody> rb;

public:
    float velocidadPuntos = 0;                 // the upward impulse
    engine::Ref<engine::AudioSource> miAudio;  // plays ninoAhogado
    engine::Ref<engine::AudioSource> miAudio2; // plays the screams
    engine::AudioClipRef ninoAhogado;
    std::vector<engine::AudioClipRef> gritoMono;  // one drawn for each scream
    bool usaAudio1 = false;                    // ninoAhogado on start
    bool usaAudio2 = false;                    // a scream on start and on SonarAudio

    static constexpr float kVida = 4.f;

    EfectoPuntos();

    void OnCreate() override;
    void OnStart() override;

    void SonarAudio();  // one more scream now

private:
    void Gritar();
};
