#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Writes `bytes` as the whole of the file at `path`, checking every step to the
// close (a full disk often shows only there). On failure it says why in `error`
// (the reason alone)
// and removes what it left of a regular file, so no half-written file looks done.
bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string& error);

}  // namespace engine
