#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "leaderboard/AllowedOrigins.hpp"
#include "leaderboard/HttpFront.hpp"
#include "leaderboard/FloodLimit.hpp"
#include "leaderboard/Service.hpp"
#include "leaderboard/TrustedProxies.hpp"
#include "leaderboard/WebRoot.hpp"

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace leaderboard {

struct HttpOptions {
    std::string host = "127.0.0.1";
    int port = 0;             // 0: any free port
    int threads = 32;         // requests handled at once (a connection holds no thread while it is read)
    double ratePerSecond = 20;  // per client address and operation; 0: no limit
    double rateBurst = 40;
    double requestSeconds = 10;      // for a request's header and body to arrive whole (HttpFront)
    int connectionsPerAddress = 64;  // open at once from one client address; 0: no limit
    std::size_t uploadMemoryBytes = 256u << 20;  // request bytes held at once; beyond: 503
    // Peers whose X-Forwarded-For names the client (a load balancer in front);
    // from any other peer the header is ignored. A proxy speaks for many
    // clients: its connections do not count against connectionsPerAddress.
    TrustedProxies trustedProxies;
    // Pages of other origins whose scripts may call the service (its own always may).
    AllowedOrigins allowOrigins;
    // The game's page, served beside the service (GET and HEAD; the /v1/ paths stay the service's).
    std::optional<WebRoot> webRoot;
    std::function<void(std::string_view)> log;  // one line per request (no bodies, no tokens)
};

// The service over HTTP with cpp-httplib, on threads of its own. Connections are
// accepted and read by HttpFront, which hands cpp-httplib only whole requests
// (its own reading bounds each read, not the request). Every answer, errors
// included, is a JSON object with the fitting status; bodies over the service's
// cap are refused before they are read. For a browser page:
//  - an answer to a request whose Origin is allowed (AllowedOrigins) carries
//    Access-Control-Allow-Origin with that origin, errors included;
//  - OPTIONS is a CORS preflight: from an allowed origin, 204 with the methods
//    and the headers the operations take (Authorization, Content-Type); any
//    other OPTIONS gets 405, "method_not_allowed";
//  - with a web root, a path outside /v1/ is a file of the page (WebRoot), read
//    with GET or HEAD (other methods: 405); /v1/ paths go to the service first.
class HttpServer {
public:
    HttpServer(LeaderboardService& service, HttpOptions options);
    ~HttpServer();  // stops
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and starts serving; false with a reason when it cannot.
    bool Start(std::string& error);
    void Stop();
    int port() const { return port_; }
    // The address a request's limits are counted against (see TrustedProxies).
    static std::string ClientAddress(const TrustedProxies& proxies, const httplib::Request& request);
    std::string url() const;

private:
    class Listener;
    void Route(const std::string& method);
    bool Cors(const httplib::Request& request, httplib::Response& response) const;
    void ServeFile(const httplib::Request& request, httplib::Response& response) const;

    LeaderboardService& service_;
    HttpOptions options_;
    FloodLimit limiter_;  // per client address and operation, shared by the servers of a set
    std::unique_ptr<Listener> server_;
    std::unique_ptr<HttpFront> front_;
    int port_ = 0;
};

}  // namespace leaderboard
