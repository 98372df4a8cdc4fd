#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "leaderboard/HttpServer.hpp"
#include "leaderboard/Service.hpp"
#include "leaderboard/SqliteStore.hpp"

namespace leaderboard {

// The whole service inside another program (the game): its SQLite file, a
// secret made for this process only (tokens die with it), and a server on a
// free loopback port, so two programs on one machine never clash.
class Embedded {
public:
    // None, with the reason, when the database or the socket cannot be had.
    static std::unique_ptr<Embedded> Start(const std::filesystem::path& database, std::string& error);
    const std::string& url() const { return url_; }

private:
    Embedded() = default;
    std::unique_ptr<SqliteStore> store_;
    std::unique_ptr<LeaderboardService> service_;
    std::unique_ptr<HttpServer> server_;
    std::string url_;
};

}  // namespace leaderboard
