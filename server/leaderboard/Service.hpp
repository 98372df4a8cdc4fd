#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "leaderboard/Store.hpp"
#include "leaderboard/TokenSigner.hpp"

namespace leaderboard {

// One call as the transport hands it over: no sockets here, so the same rules
// serve over HTTP and in tests.
struct ServiceRequest {
    std::string method;   // "GET", "POST"
    std::string path;     // "/v1/login"
    std::string authorization;  // the Authorization header, empty when absent
    std::string body;
    std::map<std::string, std::string> query;
};

struct ServiceReply {
    int status = 200;
    nlohmann::json body;  // an object; errors are {"error": code, "message": readable text}
};

struct ServiceOptions {
    std::int64_t tokenLifetimeSeconds = 24 * 3600;
    std::vector<std::string> statistics = {"BrunzoTolvanoScore"};  // the names that may be written and read
    std::size_t maxBodyBytes = 4096;
    int maxResults = 100;  // the most rows one read returns
};

// The leaderboard's operations:
//   POST /v1/login         {"customId", "createAccount", "getPlayerProfile"} -> a session token and the player
//   POST /v1/display-name  {"displayName"}                                    -> the name as stored (trimmed)
//   POST /v1/statistics    {"statistics": [{"name", "value"}]}                -> what was stored
//   GET  /v1/leaderboard   ?statistic=&start=&max=                            -> {"entries": [...]}
//   GET  /v1/health                                                           -> {"status": "ok"}
// Every call but log-in and health needs "Authorization: Bearer <token>"; the
// player is the token's, never the body's. A missing, malformed, forged or
// expired token gets 401 and changes nothing. Bodies are JSON objects of at most
// maxBodyBytes; a wrong type, a value out of range or an unknown statistic gets
// 400 with a readable message.
class LeaderboardService {
public:
    using Clock = std::function<std::int64_t()>;  // Unix seconds

    LeaderboardService(LeaderboardStore& store, TokenSigner signer, ServiceOptions options = {}, Clock clock = {});

    ServiceReply Handle(const ServiceRequest& request);
    const ServiceOptions& options() const { return options_; }

    static ServiceReply Error(int status, std::string code, std::string message);

private:
    ServiceReply LogIn(const nlohmann::json& body);
    ServiceReply DisplayName(const std::string& player, const nlohmann::json& body);
    ServiceReply Statistics(const std::string& player, const nlohmann::json& body);
    ServiceReply Leaderboard(const ServiceRequest& request);
    bool KnownStatistic(const std::string& name) const;

    LeaderboardStore& store_;
    TokenSigner signer_;
    ServiceOptions options_;
    Clock clock_;
};

}  // namespace leaderboard
