#pragma once
#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"

// The shield bubble: follows the player; its clip says when a new shield may
// come (HabilitarPoderUsarEscudo) and when this one goes (DestruirObjeto).
class escudo : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> anim;

private:
    engine::Ref<engine::GameObject> jugador;

public:
    engine::Ref<engine::AudioSource> miAudio;
    engine::AudioClipRef miAudioClip;

    escudo();

    void OnStart() override;
    void PhysicsStep() override;

    void DestruirObjeto();
    void HabilitarPoderUsarEscudo();
};
