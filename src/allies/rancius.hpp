#pragma once
#include <string>

#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"

// The helicopter's crewman: calls out as he comes and drops a lifebuoy
// whenever his clip says so (DispararNabo). The lifebuoy just falls.
class rancius : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> lanzador;  // where a dropped lifebuoy starts
    std::string salvavidas;                    // the lifebuoy template
    engine::Ref<engine::AudioSource> miAudio;
    engine::AudioClipRef miAudioClip;

    rancius();
    void OnStart() override;
    void DispararNabo();
};
