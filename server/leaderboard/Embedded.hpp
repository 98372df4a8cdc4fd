#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "leaderboard/HttpServer.hpp"
#include "leaderboard/ProofQueue.hpp"
#include "leaderboard/ProofWorkers.hpp"
#include "leaderboard/ReplayVerifier.hpp"
#include "leaderboard/Service.hpp"
#include "leaderboard/SqliteStore.hpp"

namespace leaderboard {

// The whole service inside another program (the game): its SQLite file, a
// secret made for this process only (tokens die with it), and either a server
// on a free loopback port (so two programs on one machine never clash) or no
// socket at all, the program handing each call to Handle.
class Embedded {
public:
    // None, with the reason, when the database or the socket cannot be had.
    // Best scores are proved by replaying their runs with `verifier` (ReplayVerifier),
    // one at a time, on a worker thread of this process started with the first
    // (or with the start, when the last session left some waiting); `gameVersion`
    // is the version it replays.
    static std::unique_ptr<Embedded> Start(const std::filesystem::path& database, std::string& error,
                                           bool withSocket = true, const std::filesystem::path& verifier = {},
                                           const std::string& gameVersion = {});
    const std::string& url() const { return url_; }  // empty without a socket

    // One call without HTTP: `target` is the path with its query. Status and JSON body.
    std::pair<int, std::string> Handle(const std::string& method, const std::string& target,
                                       const std::string& authorization, const std::string& body);

private:
    Embedded() = default;
    std::unique_ptr<SqliteStore> store_;
    std::unique_ptr<ProofQueue> queue_;
    std::unique_ptr<ReplayVerifier> verifier_;
    std::unique_ptr<LeaderboardService> service_;
    std::unique_ptr<ProofWorkers> workers_;  // before the server goes, and after the rest
    std::unique_ptr<HttpServer> server_;
    std::string url_;
};

}  // namespace leaderboard
