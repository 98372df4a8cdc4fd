#pragma once
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "leaderboard/HttpServer.hpp"
#include "leaderboard/Service.hpp"
#include "leaderboard/SqliteStore.hpp"

namespace testing_support {

inline const std::string kSecret(32, 's');

// A fresh folder under the system's temporary one, removed at the end.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string t = (std::filesystem::temp_directory_path() / "lb-test-XXXXXX").string();
        path = mkdtemp(t.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// The service over real HTTP on a loopback port, on a database in its own folder,
// with a clock the test moves.
struct LiveServer {
    TempDir dir;
    std::atomic<std::int64_t> now{1'800'000'000};
    std::unique_ptr<leaderboard::SqliteStore> store;
    std::unique_ptr<leaderboard::LeaderboardService> service;
    std::unique_ptr<leaderboard::HttpServer> http;
    leaderboard::HttpOptions options;

    explicit LiveServer(double ratePerSecond = 0, double burst = 1) {
        options.ratePerSecond = ratePerSecond;
        options.rateBurst = burst;
        Start();
    }
    void Start() {
        store = std::make_unique<leaderboard::SqliteStore>(dir.path / "lb.db");
        service = std::make_unique<leaderboard::LeaderboardService>(*store, leaderboard::TokenSigner(kSecret),
                                                                    leaderboard::ServiceOptions{}, [this] { return now.load(); });
        http = std::make_unique<leaderboard::HttpServer>(*service, options);
        std::string error;
        if (!http->Start(error)) throw std::runtime_error(error);
    }
    void Restart() {
        http.reset();
        service.reset();
        store.reset();
        Start();
    }

    struct Answer {
        int status = 0;  // 0: no answer
        nlohmann::json body;
        std::string retryAfter;
    };
    Answer Call(const std::string& method, const std::string& path, const std::string& body = "",
                const std::string& token = "") const {
        httplib::Client c("127.0.0.1", http->port());
        httplib::Headers h;
        if (!token.empty()) h.emplace("Authorization", "Bearer " + token);
        auto r = method == "GET" ? c.Get(path, h) : c.Post(path, h, body, "application/json");
        Answer a;
        if (!r) return a;
        a.status = r->status;
        a.body = nlohmann::json::parse(r->body, nullptr, false);
        a.retryAfter = r->get_header_value("Retry-After");
        return a;
    }
    // Logs in (making the account) and returns the session token.
    std::string LogIn(const std::string& customId, std::string* playerId = nullptr) const {
        Answer a = Call("POST", "/v1/login", nlohmann::json{{"customId", customId}, {"createAccount", true}}.dump());
        if (playerId) *playerId = a.body.value("playerId", "");
        return a.body.value("sessionToken", "");
    }
    Answer Send(const std::string& token, int value) const {
        return Call("POST", "/v1/statistics",
                    nlohmann::json{{"statistics", {{{"name", "BrunzoTolvanoScore"}, {"value", value}}}}}.dump(), token);
    }
    Answer Top(const std::string& token, int start = 0, int max = 10) const {
        return Call("GET", "/v1/leaderboard?statistic=BrunzoTolvanoScore&start=" + std::to_string(start) +
                               "&max=" + std::to_string(max),
                    "", token);
    }
};

// Custom identifiers as the game makes them: 32 hex digits.
inline std::string DeviceId(int n) {
    char buf[33];
    std::snprintf(buf, sizeof buf, "%032x", n + 0x1000);
    return buf;
}

}  // namespace testing_support
