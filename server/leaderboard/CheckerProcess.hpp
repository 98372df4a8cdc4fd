#pragma once
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "leaderboard/ReplayVerdict.hpp"

namespace leaderboard {

// One warm checker: `lifeguard-verify --serve` in a child process of its own
// (its own process group, no terminal, close-on-exec pipes), started on the
// first check and fed recordings one after another; it replays each in a fork
// of itself. The rule:
//  - a check that takes longer than its deadline kills the checker's whole
//    group and is refused as too slow; the next check starts a new checker;
//  - a replay killed by its CPU limit is refused as too slow as well;
//  - a replay that died otherwise (a crash, a signal from outside), a checker
//    that died or could not be started, or an answer that is not one, is
//    Failed: not the recording's fault as far as anyone knows, to be tried again;
//    a checker that misbehaved is not used again.
// Used by one thread at a time.
class CheckerProcess {
public:
    CheckerProcess(std::filesystem::path program, long cpuSeconds);
    ~CheckerProcess();
    CheckerProcess(const CheckerProcess&) = delete;
    CheckerProcess& operator=(const CheckerProcess&) = delete;

    ReplayVerdict Check(const std::string& recording, std::optional<int> best,
                        std::chrono::steady_clock::time_point deadline, std::chrono::milliseconds limit);
    bool running() const { return pid_ > 0; }
    // From any thread: kills the checker, so that a check under way ends at once (Failed).
    void Interrupt();
    int started() const { return started_; }  // checkers started so far (1 while all goes well)

private:
    bool Start(std::string& error);
    void Kill();

    std::filesystem::path program_;
    long cpuSeconds_;
    pid_t pid_ = -1;
    std::atomic<pid_t> group_{-1};  // pid_, for Interrupt
    int toChild_ = -1, fromChild_ = -1;
    int started_ = 0;
};

}  // namespace leaderboard
