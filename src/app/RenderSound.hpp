#pragma once
#include <string>

namespace app {

// --render-sound NAME FILE: writes one of the game's sounds to a WAV file, so a
// person can listen to it. The exit code (2 for an unknown name or an unwritable file).
int RenderSound(const std::string& name, const std::string& file);

}  // namespace app
