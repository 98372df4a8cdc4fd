// Clients that dribble, say nothing, crowd in from one address or send more
// than the service holds: the others are still served.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "server/LiveServer.hpp"

using nlohmann::json;
using testing_support::DeviceId;
using testing_support::LiveServer;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

// A raw connection to the server from `from` (any 127.x.y.z is this machine).
struct Raw {
    int fd = -1;
    Raw(const std::string& from, int port) {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        ::inet_pton(AF_INET, from.c_str(), &a.sin_addr);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) Close();
    }
    ~Raw() { Close(); }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;
    void Close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    bool Send(std::string_view bytes) const {
        return fd >= 0 && ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // What the server sends until it closes, or `limit` has passed.
    std::string Receive(std::chrono::milliseconds limit, bool* closed = nullptr) const {
        std::string got;
        const auto until = Clock::now() + limit;
        if (closed) *closed = false;
        while (fd >= 0 && Clock::now() < until) {
            pollfd p{fd, POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            if (::poll(&p, 1, static_cast<int>(std::max<long long>(left, 1))) <= 0) continue;
            char buf[4096];
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) {
                if (closed) *closed = true;
                break;
            }
            got.append(buf, static_cast<std::size_t>(n));
        }
        return got;
    }
};

int StatusOf(const std::string& answer) {
    return answer.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(answer.c_str() + 9) : 0;
}

// `count` requests one after another from 127.0.0.1, each on a new connection;
// the slowest 1% of their times, or nothing if any failed or time ran out.
std::optional<double> P99Ms(int port, int count, int firstId) {
    std::vector<double> ms;
    const auto until = Clock::now() + 20s;  // bounded: a server that is down fails fast
    for (int i = 0; i < count && Clock::now() < until; ++i) {
        httplib::Client c("127.0.0.1", port);
        c.set_connection_timeout(3);
        c.set_read_timeout(3);
        const auto t0 = Clock::now();
        auto r = i % 2 ? c.Get("/v1/health")
                       : c.Post("/v1/login", json{{"customId", DeviceId(firstId + i)}, {"createAccount", true}}.dump(),
                                "application/json");
        if (!r || r->status != 200) return std::nullopt;
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    if (static_cast<int>(ms.size()) < count) return std::nullopt;
    std::sort(ms.begin(), ms.end());
    return ms[static_cast<std::size_t>(0.99 * (ms.size() - 1))];
}

std::string From(int n) { return "127.0." + std::to_string(n / 250) + "." + std::to_string(2 + n % 250); }

}  // namespace

// 200 connections from one address that send a byte every 200 ms and 320 that
// send nothing (from 32 addresses) take no worker from anyone: the others'
// slowest requests stay within twice their usual time. The usual time is taken
// as at least 20 ms, so that a loaded machine's noise on sub-millisecond
// answers does not decide; a server that fails here holds its answers for
// seconds, or gives none.
TEST(SlowClients, DribblersAndIdleConnectionsLeaveOthersServedAsUsual) {
    // Both ends of every connection live in this process.
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = std::max<rlim_t>(files.rlim_cur, std::min<rlim_t>(files.rlim_max, 4096));
    ::setrlimit(RLIMIT_NOFILE, &files);
    LiveServer s;
    const int port = s.http->port();
    const auto normal = P99Ms(port, 100, 0);
    ASSERT_TRUE(normal);

    std::vector<std::unique_ptr<Raw>> slow, idle;
    for (int i = 0; i < 200; ++i) slow.push_back(std::make_unique<Raw>("127.0.0.2", port));
    for (int i = 0; i < 320; ++i) idle.push_back(std::make_unique<Raw>(From(1 + i % 32), port));
    std::atomic<bool> stop{false};
    std::thread dribble([&] {
        const std::string request = "POST /v1/login HTTP/1.1\r\nHost: x\r\nContent-Length: 80\r\n\r\n" + std::string(80, ' ');
        for (std::size_t at = 0; !stop && at < request.size(); ++at) {
            for (auto& c : slow) c->Send(request.substr(at, 1));
            for (int i = 0; i < 20 && !stop; ++i) std::this_thread::sleep_for(10ms);
        }
    });
    std::this_thread::sleep_for(300ms);  // every slow one has begun its request
    const auto attacked = P99Ms(port, 100, 1000);
    stop = true;
    dribble.join();
    ASSERT_TRUE(attacked) << "requests failed or timed out beside the slow clients";
    std::printf("p99 alone %.2f ms, beside 200 slow and 320 idle clients %.2f ms\n", *normal, *attacked);
    EXPECT_LE(*attacked, 2 * std::max(*normal, 20.0));
}

// A request's header and body must arrive whole in their time, however often
// bytes come: one that dribbles is told 408 and closed.
TEST(SlowClients, ARequestThatDribblesIsCutAtItsDeadline) {
    LiveServer s;
    s.options.requestSeconds = 1;
    s.Restart();
    Raw c("127.0.0.1", s.http->port());
    const std::string request = "POST /v1/login HTTP/1.1\r\nHost: x\r\nContent-Length: 500\r\n\r\n" + std::string(500, ' ');
    const auto t0 = Clock::now();
    std::string answer;
    bool closed = false;
    for (std::size_t at = 0; at < request.size() && !closed && Clock::now() - t0 < 5s; ++at) {
        c.Send(request.substr(at, 1));
        answer += c.Receive(50ms, &closed);
    }
    const double took = std::chrono::duration<double>(Clock::now() - t0).count();
    EXPECT_EQ(StatusOf(answer), 408) << answer;
    EXPECT_NE(answer.find("\"request_timeout\""), std::string::npos) << answer;
    EXPECT_TRUE(closed);
    EXPECT_LT(took, 3.0);
}

// One address holds at most so many connections; the next is told 429 at once,
// other addresses are not held up, and a trusted proxy's are not counted.
TEST(SlowClients, OneAddressMayHoldOnlySoManyConnections) {
    LiveServer s;
    s.options.connectionsPerAddress = 4;
    std::string error;
    ASSERT_TRUE(s.options.trustedProxies.Add("127.0.0.9", error)) << error;
    s.Restart();
    const int port = s.http->port();
    std::vector<std::unique_ptr<Raw>> held, proxy;
    for (int i = 0; i < 4; ++i) held.push_back(std::make_unique<Raw>("127.0.0.5", port));
    std::this_thread::sleep_for(100ms);  // all four accepted
    Raw fifth("127.0.0.5", port);
    const std::string refused = fifth.Receive(2s);
    EXPECT_EQ(StatusOf(refused), 429) << refused;
    EXPECT_NE(refused.find("\"too_many_connections\""), std::string::npos) << refused;
    EXPECT_EQ(s.Call("GET", "/v1/health").status, 200);  // 127.0.0.1 is someone else
    for (int i = 0; i < 8; ++i) proxy.push_back(std::make_unique<Raw>("127.0.0.9", port));
    for (auto& p : proxy) {
        ASSERT_TRUE(p->Send("GET /v1/health HTTP/1.1\r\nHost: x\r\n\r\n"));
        EXPECT_EQ(StatusOf(p->Receive(300ms)), 200);
    }
    // One gone, one more may come.
    held.pop_back();
    std::this_thread::sleep_for(100ms);
    Raw again("127.0.0.5", port);
    ASSERT_TRUE(again.Send("GET /v1/health HTTP/1.1\r\nHost: x\r\n\r\n"));
    EXPECT_EQ(StatusOf(again.Receive(300ms)), 200);
}

// What the front itself reads: requests kept alive and sent back to back, a
// body announced with Expect: 100-continue, and the ones it refuses unread.
TEST(SlowClients, KeptAlivePipelinedExpectedAndRefusedRequests) {
    LiveServer s;
    const int port = s.http->port();
    {
        httplib::Client c("127.0.0.1", port);
        c.set_keep_alive(true);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(c.Get("/v1/health")->status, 200);
    }
    {
        Raw c("127.0.0.1", port);
        c.Send("GET /v1/health HTTP/1.1\r\nHost: x\r\n\r\nGET /v1/nothing HTTP/1.1\r\nHost: x\r\n\r\n");
        const std::string both = c.Receive(500ms);
        EXPECT_NE(both.find("HTTP/1.1 200"), std::string::npos) << both;
        EXPECT_NE(both.find("HTTP/1.1 404"), std::string::npos) << both;
        EXPECT_LT(both.find("HTTP/1.1 200"), both.find("HTTP/1.1 404"));
    }
    {
        Raw c("127.0.0.1", port);
        const std::string body = json{{"customId", DeviceId(7)}, {"createAccount", true}}.dump();
        c.Send("POST /v1/login HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\n\r\n");
        EXPECT_EQ(c.Receive(300ms), "HTTP/1.1 100 Continue\r\n\r\n");
        c.Send(body);
        const std::string answer = c.Receive(500ms);
        EXPECT_EQ(StatusOf(answer), 200) << answer;
        EXPECT_EQ(answer.find("100 Continue"), std::string::npos) << "told to go on twice";
    }
    struct Case {
        const char* name;
        std::string request;
        int status;
    };
    const Case cases[] = {
        {"chunked", "POST /v1/login HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", 411},
        {"two lengths", "POST /v1/login HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\n{}", 400},
        {"a length that is not a number", "POST /v1/login HTTP/1.1\r\nHost: x\r\nContent-Length: 0x10\r\n\r\n", 400},
        {"too large", "POST /v1/login HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999\r\n\r\n", 413},
        {"a header without end", "GET /v1/health HTTP/1.1\r\nX: " + std::string(40000, 'a'), 431},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Raw c("127.0.0.1", port);
        c.Send(k.request);
        bool closed = false;
        const std::string answer = c.Receive(3s, &closed);
        EXPECT_EQ(StatusOf(answer), k.status) << answer;
        EXPECT_TRUE(closed);
    }
}

// Large bodies held at once stay within the memory budget: beyond it an upload
// is told 503 (try again), while small requests go on.
TEST(SlowClients, UploadsBeyondTheMemoryBudgetAreToldToComeBack) {
    LiveServer s;
    s.serviceOptions.maxBodyBytes = 4u << 20;
    s.options.uploadMemoryBytes = 1u << 20;
    s.Restart();
    const int port = s.http->port();
    const std::size_t length = 800 * 1024;
    const std::string header = "POST /v1/login HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n";
    Raw first("127.0.0.1", port), second("127.0.0.1", port);
    ASSERT_TRUE(first.Send(header + std::string(700 * 1024, ' ')));
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(second.Send(header + std::string(400 * 1024, ' ')));
    const std::string told = second.Receive(2s);
    EXPECT_EQ(StatusOf(told), 503) << told;
    EXPECT_NE(told.find("Retry-After: 1"), std::string::npos) << told;
    EXPECT_EQ(s.Call("POST", "/v1/login", json{{"customId", DeviceId(1)}, {"createAccount", true}}.dump()).status, 200);
    // The first one, within the budget, is read whole and answered by the service.
    ASSERT_TRUE(first.Send(std::string(100 * 1024, ' ')));
    const std::string answered = first.Receive(2s);
    EXPECT_EQ(StatusOf(answered), 400) << answered;  // blanks are no JSON object
    EXPECT_NE(answered.find("\"bad_request\""), std::string::npos) << answered;
}

// A program the service starts (a checker) holds none of its sockets: the
// listening one and the clients' are closed on exec.
TEST(SlowClients, ProgramsStartedBesideTheServiceHoldNoneOfItsSockets) {
    LiveServer s;
    Raw c("127.0.0.1", s.http->port());
    ASSERT_TRUE(c.Send("GET /v1/health HTTP/1.1\r\nHost: x\r\n\r\n"));
    ASSERT_EQ(StatusOf(c.Receive(500ms)), 200);  // accepted, and kept alive
    FILE* child = ::popen("ls -l /proc/self/fd/ 2>/dev/null", "r");
    ASSERT_NE(child, nullptr);
    char line[512];
    std::string held;
    while (std::fgets(line, sizeof line, child))
        if (std::strstr(line, "socket:")) held += line;
    ::pclose(child);
    EXPECT_EQ(held, "");
}
