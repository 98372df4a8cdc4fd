#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound made by the game's own code: mono samples in [-1, 1].
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;
    float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.f; }
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
