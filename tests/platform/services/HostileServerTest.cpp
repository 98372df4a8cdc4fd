// The game's leaderboard client against servers that misbehave on purpose: an
// answer that never ends, bytes that are not HTTP, a server that never answers
// while the game closes.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/services/LeaderboardClient.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A loopback server that treats each connection with `treat` (given the socket), one after another.
class RawServer {
public:
    explicit RawServer(std::function<void(int)> treat) : treat_(std::move(treat)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 16);
        socklen_t len = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] {
            while (!stop_) {
                pollfd p{listener_, POLLIN, 0};
                if (::poll(&p, 1, 50) <= 0) continue;
                const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd < 0) continue;
                treat_(fd);
                ::close(fd);
            }
        });
    }
    ~RawServer() {
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    const std::atomic<bool>& stopping() const { return stop_; }

private:
    std::function<void(int)> treat_;
    int listener_ = -1, port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Reads what the client sent (its request), so that the answer comes after it.
void TakeRequest(int fd) {
    char buf[4096];
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 2000) > 0) (void)::recv(fd, buf, sizeof buf, 0);
}

struct Asked {
    std::unique_ptr<engine::LeaderboardClient> client;
    std::string report;
    bool answered = false;
    explicit Asked(const std::string& url, std::chrono::milliseconds proofTimeout = 40s) {
        engine::LeaderboardClient::Options o;
        o.url = url;
        o.deviceId = std::string(32, 'a');
        o.proofTimeout = proofTimeout;
        client = std::make_unique<engine::LeaderboardClient>(std::move(o));
    }
    void Read() {
        client->GetLeaderboard("BrunzoTolvanoScore", 0, 10, [this](const auto&) { answered = true; },
                               [this](const std::string& r) { report = r, answered = true; });
        ASSERT_TRUE(client->WaitForAnswers(20s));
        client->BeginFrame();
    }
};

}  // namespace

// An answer that never ends (here, 64 MiB of it) is cut at the cap and
// refused, instead of growing the game until the system kills it.
TEST(HostileServer, AnAnswerThatNeverEndsIsCutAtTheCap) {
    std::atomic<std::size_t> sent{0};
    RawServer server([&](int fd) {
        TakeRequest(fd);
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n[";
        ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
        const std::string chunk(64 * 1024, '1');
        while (sent < (64u << 20)) {
            const ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
    });
    Asked a(server.url());
    a.Read();
    EXPECT_TRUE(a.answered);
    EXPECT_NE(a.report.find("sent an answer larger than 256 KiB"), std::string::npos) << a.report;
    EXPECT_LT(sent.load(), 32u << 20) << "the client read on past its cap";
}

// Bytes that are not HTTP are said to be so, not taken for a time-out.
TEST(HostileServer, BytesThatAreNotHttpAreToldApartFromSilence) {
    RawServer server([](int fd) {
        TakeRequest(fd);
        const std::string noise = "\x7f\x45\x4c\x46 garbage \x01\x02\x03\r\n\r\nmore";
        ::send(fd, noise.data(), noise.size(), MSG_NOSIGNAL);
    });
    Asked a(server.url());
    const auto t0 = Clock::now();
    a.Read();
    EXPECT_NE(a.report.find("closed the connection or answered with something that is not HTTP"), std::string::npos)
        << a.report;
    EXPECT_EQ(a.report.find("did not answer in time"), std::string::npos) << a.report;
    EXPECT_LT(Clock::now() - t0, 4s);
}

// At exit a server that never answers holds the game for the 2 s the client
// promises, not for the request's own time-out (a score's is 40 s; 10 s here).
TEST(HostileServer, AServerThatNeverAnswersHoldsTheExitForTwoSeconds) {
    RawServer server([&](int fd) {
        TakeRequest(fd);
        while (!server.stopping()) std::this_thread::sleep_for(10ms);  // and says nothing
    });
    Asked a(server.url(), /*proofTimeout=*/10s);
    a.client->UpdatePlayerStatistics({{"BrunzoTolvanoScore", 10}}, [](const std::string&) {}, [](const std::string&) {},
                                     {"1.0.0", "lifeguard-input 7\n"});
    std::this_thread::sleep_for(200ms);  // it is under way
    const auto t0 = Clock::now();
    a.client.reset();
    const double took = std::chrono::duration<double>(Clock::now() - t0).count();
    EXPECT_GE(took, 1.5);  // it did wait for the answer a while
    EXPECT_LT(took, 4.0);
}
