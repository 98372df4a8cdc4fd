#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "leaderboard/Metrics.hpp"
#include "leaderboard/ProofQueue.hpp"
#include "leaderboard/ReplayVerifier.hpp"
#include "leaderboard/Store.hpp"

namespace leaderboard {

// Works the proof queue: each worker takes the next job, replays its recording
// with the verifier (stopping at the record check that stored the score), and
// stores the verdict. The rule, per job:
//  - the replay proves the value: it is stored, marked verified (the store
//    keeps what it keeps of a player's values), and the job is Verified;
//  - the replay proves another value, or the recording proves nothing: Refused
//    (422, with the reason), for good;
//  - the check itself went wrong (its checker crashed or could not start, the
//    store failed): the job goes back to the queue, to be tried again; after
//    `tries` tries (a worker that died holding it counts as one) it is Refused
//    as a recording that cannot be checked;
//  - when the workers stop, a check under way is given back untried.
// Counters (for the service's metrics) say what was done and how long checks took.
class ProofWorkers {
public:
    struct Options {
        int workers = 1;
        std::chrono::milliseconds lease{60000};  // longer than a check may take
        int tries = 3;
        std::chrono::milliseconds idle{250};     // how often an idle worker looks again (other processes enqueue)
        std::string name = "worker";             // this process among the workers, in the jobs it holds
        std::function<std::int64_t()> clock;     // milliseconds; default: the system's
        bool startOnWake = false;                // no thread until the first job (a game that never sends a best has none)
        std::function<void(std::string_view)> log;  // a line per job done (none: quiet)
        Metrics* metrics = nullptr;                  // the checks' times, by verdict (none: not kept)
    };
    struct Counters {
        std::atomic<std::int64_t> checks{0}, verified{0}, refused{0}, retried{0}, givenUp{0};
        std::atomic<std::int64_t> checkMicros{0};  // time spent replaying, in all
    };

    ProofWorkers(ProofQueue& queue, LeaderboardStore& store, ReplayVerifier& verifier, Options options);
    ~ProofWorkers();  // stops
    ProofWorkers(const ProofWorkers&) = delete;
    ProofWorkers& operator=(const ProofWorkers&) = delete;

    void Wake();  // a job was queued
    void Stop();
    // One job on the calling thread, as worker `worker`; false when none was waiting.
    bool WorkOne(const std::string& worker);
    const Counters& counters() const { return counters_; }
    std::int64_t Now() const;
    // "HOST:PID": this process among the workers of every machine.
    static std::string ProcessName();

private:
    void Start();
    void Loop(int index);

    ProofQueue& queue_;
    LeaderboardStore& store_;
    ReplayVerifier& verifier_;
    Options options_;
    Counters counters_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false, started_ = false;
    std::uint64_t wakes_ = 0;
    std::vector<std::thread> threads_;
    std::chrono::steady_clock::time_point lastPrune_{};
};

}  // namespace leaderboard
