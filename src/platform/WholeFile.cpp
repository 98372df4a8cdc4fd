/*
 * Folds the results of the write, the flush and the close into one outcome, and the file is closed
 * whichever of them fails.
 */
#include "platform/WholeFile.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Copied at once, because the flush and close below may overwrite errno; the first failure's
    // reason is kept.
    int why = ok ? 0 : errno;
    if (std::fflush(f) != 0 && ok) ok = false, why = errno;
    if (std::fclose(f) != 0 && ok) ok = false, why = errno;
    if (ok) return true;
    error = std::strerror(why ? why : EIO);
    // A regular file only: never a device such as /dev/full.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    return false;
}

}  // namespace engine
