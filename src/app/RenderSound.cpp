#include "app/RenderSound.hpp"

#include <iostream>

#include "content/audio/Sounds.hpp"
#include "platform/audio/WavFile.hpp"

namespace app {

int RenderSound(const std::string& name, const std::string& file) {
    auto clip = content::Sound(name);
    if (!clip) {
        std::cerr << "lifeguard: there is no sound named '" << name << "'; the sounds are:";
        for (auto n : content::SoundNames()) std::cerr << ' ' << n;
        std::cerr << "\n";
        return 2;
    }
    std::string error;
    if (!engine::WriteWav(*clip, file, error)) {
        std::cerr << "lifeguard: " << error << "\n";
        return 1;
    }
    std::cout << name << ": " << clip->length() << " s written to " << file << "\n";
    return 0;
}

}  // namespace app
