/*
 * Chooses the folder, creates it with its parents, and returns it only once it has proved usable.
 */
#include "platform/DataDir.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace engine {

std::filesystem::path UserDataDir(const std::string& overrideDir) {
    std::filesystem::path dir;
    // The explicit folder may be relative, but a relative or empty XDG_DATA_HOME is passed over
    // and HOME is tried instead.
    if (!overrideDir.empty()) {
        dir = overrideDir;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        dir = std::filesystem::path(xdg) / "lifeguard";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = std::filesystem::path(home) / ".local" / "share" / "lifeguard";
    } else {
        throw std::runtime_error("no data folder: set HOME, XDG_DATA_HOME or --data-dir");
    }
    // Said plainly, with the way out: a raw filesystem error names neither.
    auto refuse = [&](const std::string& why) {
        return std::runtime_error("cannot use the data folder " + dir.string() + ": " + why +
                                  "; pick another with --data-dir");
    };
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) throw refuse(ec.message());
    if (!std::filesystem::is_directory(dir, ec)) throw refuse("it is not a folder");
    // Creating a folder that already exists is no error, so its rights are still unknown here;
    // adding files to it takes both write and search permission.
    if (::access(dir.c_str(), W_OK | X_OK) != 0) throw refuse(std::strerror(errno));
    return dir;
}

}  // namespace engine
