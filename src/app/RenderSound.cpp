/*
 * Looks a sound up by exact name in the game's catalogue and writes its clip to a WAV file,
 * reporting on the console; an unknown name gets a list of the names that can be asked for.
 */
#include "app/RenderSound.hpp"

#include <iostream>

#include "content/audio/SoundCatalog.hpp"
#include "platform/audio/WavFile.hpp"

namespace app {

int RenderSound(const std::string& name, const std::string& file) {
    const auto catalog = content::SoundCatalog();
    engine::AudioClipRef clip;
    // The scan does not stop at a match, so if two clips shared a name the later one would win.
    for (const auto& c : catalog)
        if (c->name == name) clip = c;
    if (!clip) {
        std::cerr << "lifeguard: there is no sound named '" << name << "'; the sounds are (quote the names with spaces):\n";
        for (const auto& c : catalog) std::cerr << "  " << c->name << "\n";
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
