#include "leaderboard/Embedded.hpp"

#include "leaderboard/Crypto.hpp"

namespace leaderboard {

namespace {
constexpr int kThreads = 4;  // one game's requests, one at a time
}

std::unique_ptr<Embedded> Embedded::Start(const std::filesystem::path& database, std::string& error) {
    std::unique_ptr<Embedded> e(new Embedded);
    try {
        e->store_ = std::make_unique<SqliteStore>(database);
        e->service_ = std::make_unique<LeaderboardService>(*e->store_, TokenSigner(crypto::RandomHex(32)));
    } catch (const std::exception& ex) {
        error = ex.what();
        return nullptr;
    }
    HttpOptions http;
    http.host = "127.0.0.1";
    http.port = 0;
    http.threads = kThreads;
    e->server_ = std::make_unique<HttpServer>(*e->service_, http);
    if (!e->server_->Start(error)) return nullptr;
    e->url_ = e->server_->url();
    return e;
}

}  // namespace leaderboard
