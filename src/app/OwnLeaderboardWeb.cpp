/*
 * Start returns null here, with a reason that Program::AddLeaderboard writes to the log.
 */
#include "app/OwnLeaderboard.hpp"

namespace app {

std::unique_ptr<OwnLeaderboard> OwnLeaderboard::Start(const std::filesystem::path&, bool, std::string& error) {
    error = "the browser build has none; name one with --leaderboard-url";
    return nullptr;
}

}  // namespace app
