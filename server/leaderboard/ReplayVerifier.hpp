#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace leaderboard {

// What checking one recording came to.
struct ReplayVerdict {
    enum class Kind { Replayed, Refused, Busy };
    Kind kind = Kind::Refused;
    int score = 0;       // Replayed: the score the replay ends with
    std::string reason;  // Refused and Busy: why, readable
};

// Replays recordings in child processes: the game's own engine and content,
// headless (no window, no sound), fed the recording on standard input
// (`lifeguard-verify`). A child because the engine's singletons allow one game
// per process (the game itself runs this service inside it), and because it
// keeps a hostile recording away from the service. The rule:
//  - replays run on this verifier's own threads, at most `workers` at once; at
//    most `queue` more wait; beyond that a request is told at once that the
//    leaderboard is busy, so a flood of uploads slows the uploaders only;
//  - a request waits at most `wait` in all: a replay not started by then is
//    dropped as busy, and a running one gets what is left of it;
//  - a replay is killed after `timeLimit` of wall time and refused as too slow;
//    a child that crashes, or answers something else, is refused with the reason.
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
    ~ReplayVerifier();  // waits for the replays under way
    ReplayVerifier(const ReplayVerifier&) = delete;
    ReplayVerifier& operator=(const ReplayVerifier&) = delete;

    ReplayVerdict Verify(std::string recording);
    const Options& options() const { return options_; }

    // The program named `name` beside this one's executable (or one folder up).
    static std::filesystem::path Beside(const std::string& name);
    static constexpr const char* kProgram = "lifeguard-verify";

private:
    struct Job {
        std::string recording;
        std::chrono::steady_clock::time_point deadline;
        std::promise<ReplayVerdict> verdict;
    };
    void Work();
    ReplayVerdict RunChild(const std::string& recording, std::chrono::steady_clock::time_point deadline) const;

    Options options_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stop_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace leaderboard
