#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/services/LeaderboardClient.hpp"

namespace app {

// The game's own leaderboard service, used when no other is named: in this
// process, storing in the data folder, replaying every best score with the
// game's verifier. Only the desktop build has one (OwnLeaderboardNative.cpp);
// a page has no socket to serve from and no child process to verify with
// (OwnLeaderboardWeb.cpp).
class OwnLeaderboard {
public:
    virtual ~OwnLeaderboard() = default;
    // Null, with the reason, when there is none. Headless, it needs no socket and
    // no thread: the run stays single-threaded.
    static std::unique_ptr<OwnLeaderboard> Start(const std::filesystem::path& dataDir, bool headless,
                                                 std::string& error);
    // Points the client at it: a call in this process, or its loopback address.
    virtual void Connect(engine::LeaderboardClient::Options& options) = 0;
};

}  // namespace app
