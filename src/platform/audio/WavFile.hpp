#pragma once
#include <filesystem>
#include <string>

#include "platform/audio/AudioClip.hpp"

namespace engine {

// Writes a clip as 16-bit mono PCM WAV, so a person can listen to it.
// False with `error` set when the file cannot be written.
bool WriteWav(const AudioClip& clip, const std::filesystem::path& path, std::string& error);

}  // namespace engine
