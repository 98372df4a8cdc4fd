#pragma once
#include <filesystem>
#include <string>

namespace engine {

// The user's data folder for this game: $XDG_DATA_HOME/lifeguard, else
// ~/.local/share/lifeguard; an explicit folder wins. Created when missing;
// throws std::runtime_error, naming the folder and why, when it cannot be made or written.
std::filesystem::path UserDataDir(const std::string& overrideDir = "");

}  // namespace engine
