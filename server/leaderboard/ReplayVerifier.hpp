#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "leaderboard/ReplayVerdict.hpp"

namespace leaderboard {

// Replays recordings in child processes: the game's own engine and content,
// headless (no window, no sound), in warm checkers (CheckerProcess: one
// `lifeguard-verify --serve` per worker, fed recordings one after another, each
// replayed in a fork of it). A child because the engine's singletons allow one
// game per process (the game itself runs this service inside it), and because
// it keeps a hostile recording away from the service. The rule:
//  - replays run on this verifier's own threads, at most `workers` at once; at
//    most `queue` more wait; beyond that a request is told at once that the
//    leaderboard is busy, so a flood of uploads slows the uploaders only;
//  - a request waits at most `wait` in all: a replay not started by then is
//    dropped as busy, and a running one gets what is left of it;
//  - a replay is killed after `timeLimit` of wall time (or its CPU time) and
//    refused as too slow; a checker that crashes or answers something else is
//    Failed (try again), never taken for the recording's verdict.
// Verify blocks its caller until the verdict; it may be called from many threads.
class ReplayVerifier {
public:
    struct Options {
        std::filesystem::path program;  // the verifier program
        int workers = 0;                // 0: one per core
        std::size_t queue = 32;
        std::chrono::milliseconds timeLimit{20000};
        std::chrono::milliseconds wait{30000};
    };

    explicit ReplayVerifier(Options options);
    ~ReplayVerifier();  // stops
    // Ends every check now: those waiting are answered Busy, those under way are cut short (Failed).
    void Interrupt();
    // Interrupts, and takes no more.
    void Stop();
    ReplayVerifier(const ReplayVerifier&) = delete;
    ReplayVerifier& operator=(const ReplayVerifier&) = delete;

    // `best`: the best score the recording is to prove (the replay stops at the record check that stored it).
    ReplayVerdict Verify(std::string recording, std::optional<int> best = std::nullopt);
    const Options& options() const { return options_; }

    // The program named `name` beside this one's executable (or one folder up).
    static std::filesystem::path Beside(const std::string& name);
    static constexpr const char* kProgram = "lifeguard-verify";

private:
    struct Job {
        std::string recording;
        std::optional<int> best;
        std::chrono::steady_clock::time_point deadline;
        std::promise<ReplayVerdict> verdict;
    };
    void Work();
    long CpuSeconds() const;

    Options options_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stop_ = false;
    std::vector<std::thread> workers_;
    std::vector<class CheckerProcess*> checkers_;  // the workers', while they run
};

}  // namespace leaderboard
