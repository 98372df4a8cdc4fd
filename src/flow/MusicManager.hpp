#pragma once
#include "platform/Behaviour.hpp"
#include "platform/Ref.hpp"
#include "platform/Singleton.hpp"
#include "platform/audio/AudioSource.hpp"

// Owns the music and the interface sound. One lives at a time; the run manager,
// the game over and the player drive `miAudio` directly through the instance.
class MusicManager : public engine::Behaviour, public engine::Singleton<MusicManager> {
public:
    engine::Ref<engine::AudioSource> miAudio;   // the music of the scene
    engine::Ref<engine::AudioSource> miAudio2;  // the game-over music
    engine::Ref<engine::AudioSource> miAudio3;  // the button click

    MusicManager();

    void OnCreate() override;

    void PausarMusica();
    void ReanudarMusica();
    void PararMusica();
    void ActivarMiAudio2();
    void DesactivarMiAudio2();
    void SonidoBoton();
};
