#include "platform/services/DeviceId.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "platform/Log.hpp"

namespace engine {

namespace {

constexpr std::size_t kBytes = 16;

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The new file appears whole or not at all, and survives a crash once renamed.
bool WriteAtomically(const std::filesystem::path& file, const std::string& text, std::string& error) {
    const std::filesystem::path tmp = file.string() + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    const bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    if (!ok) error = std::strerror(errno);
    ::close(fd);
    if (!ok || ::rename(tmp.c_str(), file.c_str()) != 0) {
        if (ok) error = std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (const int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// The file's first line; nothing when it is not there. `error` is set when it is
// there but cannot be read, which is not the same as holding something else.
std::optional<std::string> ReadFirstLine(const std::filesystem::path& file, std::string& error) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) error = std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char buf[256];
    // An identifier is 33 bytes; a little more tells a longer (damaged) file.
    while (text.size() < 1024) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text.substr(0, text.find('\n'));
}

}  // namespace

bool DeviceId::Valid(std::string_view id) {
    if (id.size() != kBytes * 2) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string DeviceId::Masked(std::string_view id) { return std::string(id.substr(0, 4)) + "…"; }

std::string DeviceId::Make() {
    unsigned char buf[kBytes];
    // getentropy: in both C libraries (the browser's takes it from its crypto); at most 256 bytes a call.
    static_assert(kBytes <= 256);
    if (::getentropy(buf, kBytes) != 0) throw std::runtime_error("no random bytes from the system");
    static const char* kHex = "0123456789abcdef";
    std::string id;
    for (unsigned char b : buf) {
        id += kHex[b >> 4];
        id += kHex[b & 15];
    }
    return id;
}

std::string DeviceId::LoadOrCreate(const std::filesystem::path& dataDir, Log& log) {
    const std::filesystem::path file = dataDir / kFileName;
    std::string unreadable;
    const std::optional<std::string> stored = ReadFirstLine(file, unreadable);
    if (!unreadable.empty()) {
        // It may well hold this player's identity: never written over.
        log.Warn("Device identifier: cannot read {} ({}); this identity lasts until the game closes", file.string(),
                 unreadable);
        return Make();
    }
    const bool exists = stored.has_value();
    if (exists) {
        if (Valid(*stored)) return *stored;
        log.Info("Device identifier: {} is damaged; this device gets a new identity", file.string());
    }
    std::string id = Make();
    std::string error;
    if (!WriteAtomically(file, id + "\n", error))
        log.Warn("Device identifier: cannot write {} ({}); this identity lasts until the game closes", file.string(),
                 error);
    else if (!exists)
        log.Info("Device identifier: made {}", Masked(id));
    return id;
}

}  // namespace engine
