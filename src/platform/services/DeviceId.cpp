#include "platform/services/DeviceId.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <cstring>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/Log.hpp"

namespace engine {

namespace {

constexpr std::size_t kBytes = 16;

// write may take only part of the data or be interrupted by a signal, so the loop goes on with
// what is left.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool SyncFile(int fd, std::string_view text, std::string& error) {
    if (WriteAll(fd, text) && ::fsync(fd) == 0) return true;
    error = std::strerror(errno);
    return false;
}

void SyncFolder(const std::filesystem::path& dir) {
    if (const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

enum class Made { Ours, Theirs, Failed };

// Creates `file` holding `text` only if there is none: written whole to a file
// of this process's own, then linked to the name, which fails when another
// game got there first (games started together on a new data folder); a folder
// without hard links gets an exclusive create instead. Theirs: it was there.
Made CreateOnce(const std::filesystem::path& file, const std::string& text, std::string& error) {
    const std::filesystem::path tmp = fmt::format("{}.new-{}-{}", file.string(), ::getpid(), DeviceId::Make().substr(0, 8));
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = std::strerror(errno);
        return Made::Failed;
    }
    const bool written = SyncFile(fd, text, error);
    ::close(fd);
    if (!written) {
        ::unlink(tmp.c_str());
        return Made::Failed;
    }
    const int linked = ::link(tmp.c_str(), file.c_str());
    const int why = errno;
    ::unlink(tmp.c_str());
    if (linked == 0) {
        SyncFolder(file.parent_path());
        return Made::Ours;
    }
    if (why == EEXIST) return Made::Theirs;
    // The browser build's file system has no hard links at all: it says EMLINK.
    if (why != EPERM && why != ENOTSUP && why != ENOSYS && why != EXDEV && why != EMLINK) {
        error = std::strerror(why);
        return Made::Failed;
    }
    const int direct = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (direct < 0) {
        if (errno == EEXIST) return Made::Theirs;
        error = std::strerror(errno);
        return Made::Failed;
    }
    const bool ok = SyncFile(direct, text, error);
    ::close(direct);
    if (ok) SyncFolder(file.parent_path());
    return ok ? Made::Ours : Made::Failed;
}

// A damaged identity file, kept beside under a name of its own (as a damaged
// store is): it may be all that is left of the player's account. Empty when it
// could not be moved.
std::filesystem::path KeepAside(const std::filesystem::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    for (int n = 0; n < 100; ++n) {
        const std::filesystem::path aside =
            n == 0 ? fmt::format("{}.damaged-{}", file.string(), stamp) : fmt::format("{}.damaged-{}-{}", file.string(), stamp, n);
        // link then unlink: never over another kept file.
        if (::link(file.c_str(), aside.c_str()) == 0) {
            ::unlink(file.c_str());
            return aside;
        }
        if (errno == EEXIST) continue;
        std::error_code ec;
        if (std::filesystem::exists(aside, ec)) continue;
        std::filesystem::rename(file, aside, ec);
        return ec ? std::filesystem::path() : aside;
    }
    return {};
}

// The file's first line; nothing when it is not there. `error` is set when it is
// there but cannot be read, which is not the same as holding something else.
std::optional<std::string> ReadFirstLine(const std::filesystem::path& file, std::string& error) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is the normal first start, so it leaves the error empty.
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
    // A whole file of 33 bytes gives the 32 digits before its newline. Without a newline find
    // returns npos and all the text is kept; an empty file gives an empty string, not nullopt.
    return text.substr(0, text.find('\n'));
}

}  // namespace

bool DeviceId::Valid(std::string_view id) {
    // Two digits stand for each byte, so 16 bytes make 32. Capitals are refused, as Make writes
    // lower case only.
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
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::string unreadable;
        const std::optional<std::string> stored = ReadFirstLine(file, unreadable);
        if (!unreadable.empty()) {
            // It may well hold this player's identity: never written over.
            log.Warn("Device identifier: cannot read {} ({}); this identity lasts until the game closes",
                     file.string(), unreadable);
            return Make();
        }
        if (stored && Valid(*stored)) return *stored;
        if (stored) {
            const std::filesystem::path aside = KeepAside(file);
            std::error_code ec;
            if (aside.empty() && !std::filesystem::exists(file, ec)) continue;  // another game moved it first
            if (aside.empty()) {
                log.Warn("Device identifier: {} is damaged and cannot be moved aside; this identity lasts until the "
                         "game closes",
                         file.string());
                return Make();
            }
            log.Info("Device identifier: {} is damaged, kept as {}; this device gets a new identity", file.string(),
                     aside.string());
        }
        // Made once, whoever comes first; the others read back what it made.
        const std::string id = Make();
        std::string error;
        switch (CreateOnce(file, id + "\n", error)) {
            case Made::Ours:
                if (!stored) log.Info("Device identifier: made {}", Masked(id));
                return id;
            case Made::Theirs: continue;
            case Made::Failed:
                log.Warn("Device identifier: cannot write {} ({}); this identity lasts until the game closes",
                         file.string(), error);
                return id;
        }
    }
    log.Warn("Device identifier: {} keeps changing under this game; this identity lasts until the game closes",
             file.string());
    return Make();
}

}  // namespace engine
