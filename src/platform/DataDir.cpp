#include "platform/DataDir.hpp"

#include <cstdlib>
#include <stdexcept>

namespace engine {

std::filesystem::path UserDataDir(const std::string& overrideDir) {
    std::filesystem::path dir;
    if (!overrideDir.empty()) {
        dir = overrideDir;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        dir = std::filesystem::path(xdg) / "lifeguard";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = std::filesystem::path(home) / ".local" / "share" / "lifeguard";
    } else {
        throw std::runtime_error("no data folder: set HOME, XDG_DATA_HOME or --data-dir");
    }
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace engine
