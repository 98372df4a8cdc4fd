#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Log;

// Who this device is to the online leaderboard: 128 random bits as 32 hex
// digits, made on first start and kept in a small file of its own in the data
// folder (not in the settings store, so a damaged store does not change who the
// player is). It is the player's credential: only Masked() ever goes to a log.
class DeviceId {
public:
    static constexpr const char* kFileName = "device_id";

    // Reads the file, or makes and writes a new identifier (atomically: a temporary
    // file, flushed, then renamed over). A damaged file is replaced and said so.
    static std::string LoadOrCreate(const std::filesystem::path& dataDir, Log& log);
    static bool Valid(std::string_view id);
    static std::string Masked(std::string_view id);  // "3fa9…"
    static std::string Make();                       // 32 hex digits from the system's generator
};

}  // namespace engine
