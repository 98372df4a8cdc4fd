// The nginx front (server/nginx/lifeguard-leaderboard.conf, started by
// scripts/nginx-front) before two servers on one board, all on loopback: TLS
// with a certificate made here, forwarding headers it writes itself, slow
// clients shed before any server sees them, a server that is down passed over.
#include <poll.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <sstream>

#include <gtest/gtest.h>
#include <httplib.h>

#include "server/LiveServer.hpp"

using nlohmann::json;
using testing_support::DeviceId;
using testing_support::LiveServer;
using testing_support::TempDir;

namespace {

// A throwaway nginx before `upstreams`; `why` says why there is none.
struct Front {
    std::string dir, cert, why;
    int http = 0, https = 0;
    Front(const std::vector<int>& upstreams, const std::string& options = "") {
        std::string cmd = std::string(NGINX_FRONT_SCRIPT) + " start";
        for (int p : upstreams) cmd += " --upstream 127.0.0.1:" + std::to_string(p);
        cmd += " " + options + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        std::string out;
        char buf[512];
        while (p && fgets(buf, sizeof buf, p)) out += buf;
        const int status = p ? pclose(p) : -1;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            auto value = line.substr(line.find('=') + 1);
            if (line.rfind("dir=", 0) == 0) dir = value;
            if (line.rfind("cert=", 0) == 0) cert = value;
            if (line.rfind("http=", 0) == 0) http = std::stoi(value);
            if (line.rfind("https=", 0) == 0) https = std::stoi(value);
        }
        if (status != 0 || https == 0) why = out;
    }
    ~Front() {
        if (!dir.empty()) std::system((std::string(NGINX_FRONT_SCRIPT) + " stop " + dir).c_str());
    }
    std::unique_ptr<httplib::SSLClient> Client() const {
        auto c = std::make_unique<httplib::SSLClient>("127.0.0.1", https);
        c->set_ca_cert_path(cert.c_str());
        c->enable_server_certificate_verification(true);
        c->set_read_timeout(10);
        return c;
    }
};

// Skips, saying why, where nginx is not installed (scripts/setup installs it).
#define SKIP_WITHOUT_NGINX(front)                                                                      \
    do {                                                                                               \
        if ((front).https == 0) {                                                                      \
            if ((front).why.find("no nginx program") != std::string::npos) GTEST_SKIP() << (front).why; \
            FAIL() << "nginx did not start: " << (front).why;                                          \
        }                                                                                              \
    } while (0)

double Requests(const LiveServer& s) {
    double n = 0;
    std::istringstream in(s.metrics.Text());
    for (std::string line; std::getline(in, line);)
        if (line.rfind("lifeguard_requests_total{", 0) == 0) n += std::stod(line.substr(line.rfind(' ') + 1));
    return n;
}

// Two servers on one SQLite board, each trusting the front on this machine.
struct Pair {
    TempDir dir;
    std::unique_ptr<LiveServer> a, b;
    explicit Pair(double rate = 0, double burst = 1) {
        const std::string db = (dir.path / "board.db").string();
        for (auto* s : {&a, &b}) {
            *s = std::make_unique<LiveServer>(db);
            std::string error;
            EXPECT_TRUE((*s)->options.trustedProxies.Add("127.0.0.1", error)) << error;
            (*s)->options.ratePerSecond = rate;
            (*s)->options.rateBurst = burst;
            (*s)->Restart();
        }
    }
    std::vector<int> ports() const { return {a->http->port(), b->http->port()}; }
};

httplib::Headers Bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

}  // namespace

TEST(FrontProxy, TwoServersBehindTlsServeOneBoardAndSayWhoAnswered) {
    Pair servers;
    Front front(servers.ports());
    SKIP_WITHOUT_NGINX(front);
    auto c = front.Client();
    std::vector<std::string> tokens;
    for (int i = 0; i < 6; ++i) {
        auto r = c->Post("/v1/login", json{{"customId", DeviceId(i)}, {"createAccount", true}}.dump(), "application/json");
        ASSERT_TRUE(r) << httplib::to_string(r.error());
        ASSERT_EQ(r->status, 200) << r->body;
        tokens.push_back(json::parse(r->body)["sessionToken"]);
        auto s = c->Post("/v1/statistics", Bearer(tokens.back()),
                         json{{"statistics", {{{"name", "BrunzoTolvanoScore"}, {"value", 100 * (i + 1)}}}}}.dump(),
                         "application/json");
        ASSERT_TRUE(s);
        EXPECT_EQ(s->status, 200) << s->body;
    }
    auto top = c->Get("/v1/leaderboard?statistic=BrunzoTolvanoScore&max=3", Bearer(tokens[0]));
    ASSERT_TRUE(top);
    ASSERT_EQ(top->status, 200);
    EXPECT_EQ(json::parse(top->body)["entries"].size(), 3u);
    auto around = c->Get("/v1/leaderboard/around-me?statistic=BrunzoTolvanoScore&neighbours=1", Bearer(tokens[0]));
    ASSERT_TRUE(around);
    EXPECT_EQ(json::parse(around->body)["me"]["position"], 5);
    auto health = c->Get("/v1/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    // Both servers took their turns.
    EXPECT_GT(Requests(*servers.a), 0);
    EXPECT_GT(Requests(*servers.b), 0);
    EXPECT_EQ(Requests(*servers.a) + Requests(*servers.b), 6 + 6 + 3);
    // Plain HTTP only sends the player to HTTPS, on the front's own port.
    httplib::Client plain("127.0.0.1", front.http);
    auto moved = plain.Get("/v1/health");
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->status, 301);
    EXPECT_EQ(moved->get_header_value("Location"), "https://127.0.0.1:" + std::to_string(front.https) + "/v1/health");
    // A certificate the client was not told to trust is refused.
    httplib::SSLClient stranger("127.0.0.1", front.https);
    stranger.enable_server_certificate_verification(true);
    stranger.set_ca_cert_path("/nonexistent");
    EXPECT_FALSE(stranger.Get("/v1/health"));
}

// The flood limit counts the client the front names: a header the client
// wrote itself never gets past the front, however it is written.
TEST(FrontProxy, AForwardedForTheClientWroteIsNotBelieved) {
    Pair servers(/*rate=*/0.001, /*burst=*/2);
    Front front(servers.ports());
    SKIP_WITHOUT_NGINX(front);
    auto c = front.Client();
    int served = 0, flooded = 0;
    for (int i = 0; i < 10; ++i) {
        const std::string forged = "203.0.113." + std::to_string(i + 1);
        auto r = c->Get("/v1/health", {{"X-Forwarded-For", forged}, {"X-Real-IP", forged}});
        ASSERT_TRUE(r);
        served += r->status == 200;
        flooded += r->status == 429;
    }
    EXPECT_EQ(served, 4);  // a burst of two on each server, all of it one client
    EXPECT_EQ(flooded, 6);
}

TEST(FrontProxy, SlowClientsAreShedBeforeAnyServerSeesThem) {
    Pair servers;
    Front front(servers.ports(), "--client-timeout 2s");
    SKIP_WITHOUT_NGINX(front);
    // 40 connections that never finish a request: some send nothing, some half a header.
    std::vector<int> slow;
    for (int i = 0; i < 40; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(i % 2 ? front.https : front.http));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
        if (i % 2 == 0) ASSERT_GT(::send(fd, "GET /v1/health HTTP/1.1\r\nHo", 27, 0), 0);
        slow.push_back(fd);
    }
    // Everyone else is served meanwhile.
    auto c = front.Client();
    for (int i = 0; i < 10; ++i) {
        auto r = c->Get("/v1/health");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
    }
    // The front cuts every slow one (a 408 to the plain ones, or the connection closed).
    for (int fd : slow) {
        pollfd p{fd, POLLIN, 0};
        ASSERT_EQ(::poll(&p, 1, 20'000), 1) << "a slow client was not cut";
        char buf[512];
        const auto n = ::recv(fd, buf, sizeof buf, 0);
        if (n > 0) EXPECT_NE(std::string(buf, static_cast<std::size_t>(n)).find(" 408 "), std::string::npos);
        ::close(fd);
    }
    // No server saw any of them.
    EXPECT_EQ(Requests(*servers.a) + Requests(*servers.b), 10);
}

TEST(FrontProxy, AServerThatIsDownIsPassedOverAndRefusalsAreTheServicesJson) {
    Pair servers;
    Front front(servers.ports(), "--metrics-from 10.1.2.3");
    SKIP_WITHOUT_NGINX(front);
    servers.b->http.reset();  // one server stops
    auto c = front.Client();
    for (int i = 0; i < 6; ++i) {
        auto r = c->Post("/v1/login", json{{"customId", DeviceId(i)}, {"createAccount", true}}.dump(), "application/json");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200) << r->body;
    }
    // A body over what the service ever takes is refused here, in the service's words.
    auto big = c->Post("/v1/statistics", std::string(17u << 20, ' '), "application/json");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413);
    EXPECT_EQ(json::parse(big->body, nullptr, false).value("error", ""), "payload_too_large");
    // The metrics are the operators': not from an address they did not name.
    auto m = c->Get("/metrics");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->status, 403);
    // With no server left, the game gets JSON it can read.
    servers.a->http.reset();
    auto none = c->Get("/v1/health");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->status, 503);
    EXPECT_EQ(json::parse(none->body, nullptr, false).value("error", ""), "unavailable");
}
