#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace engine {

// How a leaderboard request travels to the service and its answer back. The
// client builds the request and reads the answer; a transport only carries it:
// over a socket of ours from a worker thread (the desktop), straight into a
// service in this process, or through the browser's fetch (no threads there).
// The rule:
//  - Send calls `done` exactly once, with the service's status and body, or
//    with `reached` false and a readable report of why there is no answer;
//  - a blocking transport calls it before Send returns (the client then runs
//    it off the main thread); an asynchronous one calls it later, on the main
//    thread, between frames, never inside Send's caller's frame step;
//  - a transport that goes calls no `done` it still owes;
//  - an answer's body over kMaxAnswerBytes (a top ten is a few KB) is no
//    answer: it is not read on, and `done` gets `reached` false saying so;
//  - Abort, from another thread, ends a blocking Send under way at once (its
//    `done` gets `reached` false), so that a client that goes is not held.
class LeaderboardTransport {
public:
    static constexpr std::size_t kMaxAnswerBytes = 256 * 1024;
    struct Request {
        std::string method, target, authorization, body;  // target: path and query
        std::chrono::milliseconds timeout{5000};          // for the answer, once connected
        std::chrono::milliseconds connectTimeout{0};      // 0: the transport's own
    };
    struct Result {
        bool reached = false;  // false: no answer (report says why)
        int status = 0;
        std::string body;
        std::string report;
    };
    using Done = std::function<void(Result)>;

    virtual ~LeaderboardTransport() = default;
    virtual bool blocking() const = 0;
    virtual void Send(const Request& request, Done done) = 0;
    virtual void Abort() {}
};

// The network transport this build has (a file of its own per platform):
// `url` like "http://127.0.0.1:8080"; connectTimeout bounds reaching it.
std::unique_ptr<LeaderboardTransport> MakeNetworkTransport(const std::string& url,
                                                           std::chrono::milliseconds connectTimeout);

}  // namespace engine
