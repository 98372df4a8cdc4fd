#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace httplib {
class Stream;
}

namespace leaderboard {

// The connections' side of the HTTP server: it accepts them, reads each request
// whole, and only then hands it to a worker. cpp-httplib bounds each read of a
// request, not the request: a client that sends a byte every few seconds, or
// nothing at all, holds one of its threads for as long as it likes, and a few
// dozen of them stop the service. Here the rule is:
//  - one thread reads every connection at once (epoll, non-blocking), so an
//    open connection costs a file and a buffer, never a worker;
//  - a request's header and body must arrive whole within `requestTime` of its
//    first byte, plus the time its body takes at `minimumRate` (a large upload
//    on a slow line still gets there); past it the client is told 408 and the
//    connection is closed. A connection that starts no request within
//    `idleTime` (a new one, or a kept-alive one between requests) is closed;
//  - workers (`workers` threads) only ever see complete requests, so the
//    slowest client takes no worker from the others;
//  - a client address may hold at most `perAddress` connections open (those of
//    a trusted proxy, which speaks for many, do not count); one more is told
//    429 and closed. `maxConnections` bounds them all;
//  - request bytes held in memory (read, or with a worker) stay within
//    `memoryBudget`: a body that would go beyond it is told 503 (try again)
//    and dropped. Bodies of `smallBody` bytes or less are never refused so,
//    which keeps log-ins and reads going while large uploads queue up;
//  - a body over `maxBody` is refused (413) unread; one with no Content-Length
//    (chunked) is refused (411); a header block over `maxHeader` gets 431;
//  - every socket is close-on-exec (child processes hold none).
// `serve` answers one complete request on the stream it is given (the request
// bytes, then the socket for the answer) and says whether the connection may
// stay open. `refusal` makes the body of the front's own answers.
class HttpFront {
public:
    struct Options {
        int workers = 32;
        std::chrono::milliseconds requestTime{10000};
        std::chrono::milliseconds idleTime{5000};
        std::chrono::milliseconds writeTime{10000};  // an answer the client takes nothing of for so long is dropped
        double minimumRate = 64 * 1024;              // body bytes a second, beyond requestTime
        int perAddress = 64;
        int maxConnections = 4096;
        std::size_t memoryBudget = 256u << 20;
        std::size_t smallBody = 16 * 1024;
        std::size_t maxBody = 16u << 20;
        std::size_t maxHeader = 32 * 1024;
        std::function<bool(const std::string& address)> trustedProxy;  // none: no address is one
    };
    // (stream, close after this answer) -> the connection may stay open
    using Serve = std::function<bool(httplib::Stream&, bool closeAfter)>;
    using Refusal = std::function<std::string(int status, const std::string& code, const std::string& message)>;

    HttpFront(Options options, Serve serve, Refusal refusal);
    ~HttpFront();  // stops
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Binds and listens on host:port (0: any free port); false with a reason.
    bool Listen(const std::string& host, int port, std::string& error);
    void Start();  // the reading thread and the workers
    void Stop();
    int port() const { return port_; }

    // What the front holds now (for tests and the log).
    std::size_t connections() const;
    std::size_t heldBytes() const { return held_.load(); }

    struct Connection;

private:
    using Clock = std::chrono::steady_clock;
    void Loop();
    void Work();
    void Accept();
    void Read(Connection& c);
    // The request in the buffer is whole (true), not yet (false), or refused (c closed).
    bool Complete(Connection& c);
    void Refuse(Connection& c, int status, const std::string& code, const std::string& message);
    void Close(Connection* c);
    void Watch(Connection& c);
    void Sweep(Clock::time_point now);
    void Hold(Connection& c, std::size_t bytes);
    void Release(Connection& c);

    Options options_;
    Serve serve_;
    Refusal refusal_;
    int listener_ = -1, epoll_ = -1, wake_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> held_{0};
    std::thread loop_;
    std::vector<std::thread> workers_;

    // Owned by the reading thread: the connections it reads.
    std::unordered_map<int, std::unique_ptr<Connection>> reading_;

    mutable std::mutex mutex_;  // what the workers share with the reading thread
    std::condition_variable ready_;
    std::deque<std::unique_ptr<Connection>> complete_;  // whole requests for the workers
    std::vector<std::unique_ptr<Connection>> back_;     // kept-alive connections returned by workers
    std::unordered_map<std::string, int> perAddress_;
    std::size_t open_ = 0;
};

}  // namespace leaderboard
