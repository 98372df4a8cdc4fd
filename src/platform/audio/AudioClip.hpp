#pragma once
#include <memory>
#include <string>

#include "platform/audio/ClipSamples.hpp"

namespace engine {

// A sound made by the game's own code: mono samples in [-1, 1], given at once or
// rendered when first needed (see ClipSamples).
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    ClipSamples samples;
    float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.f; }
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
