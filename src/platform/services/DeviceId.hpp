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

    // Reads the file, or makes a new identifier and creates the file once (written
    // whole, then linked to its name, which fails if another game started at the
    // same moment made it first: then its identifier is read back and used). A
    // damaged file is kept aside as device_id.damaged-YYYYMMDD-HHMMSS, never
    // written over, and said so; one that cannot be read is left alone.
    static std::string LoadOrCreate(const std::filesystem::path& dataDir, Log& log);
    static bool Valid(std::string_view id);
    static std::string Masked(std::string_view id);  // "3fa9…"
    static std::string Make();                       // 32 hex digits from the system's generator
};

}  // namespace engine
