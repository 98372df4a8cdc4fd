#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace leaderboard {

// A score waiting for its check: the run that set it, replayed by a worker.
struct ProofJob {
    std::int64_t id = 0;
    std::string playerId, statistic;
    std::int32_t value = 0;
    std::string recording;
    int tries = 0;            // takes so far, this one included
    std::string lastFailure;  // why the last try did not come to a verdict (empty: none known)
};

enum class ProofState { Queued, Running, Verified, Refused };

// How a state is kept in the queue's table.
inline const char* StateName(ProofState s) {
    switch (s) {
        case ProofState::Queued: return "queued";
        case ProofState::Running: return "running";
        case ProofState::Verified: return "verified";
        case ProofState::Refused: return "refused";
    }
    return "queued";
}
inline ProofState StateNamed(std::string_view s) {
    if (s == "running") return ProofState::Running;
    if (s == "verified") return ProofState::Verified;
    if (s == "refused") return ProofState::Refused;
    return ProofState::Queued;
}

// What a player is told of his upload.
struct ProofOutcome {
    ProofState state = ProofState::Queued;
    std::string statistic;
    std::int32_t value = 0;
    int status = 0;  // Refused: the refusal's HTTP status, code and readable message
    std::string code, message;  // Verified: a message when a better value stays (code "not_taken")
};

struct ProofDepth {
    std::int64_t queued = 0, running = 0;
};

// Scores waiting for their checks, kept in the database beside the board, so
// that any number of workers on any number of machines can take them, and none
// is lost when a worker or a server dies. The rule:
//  - Enqueue refuses a player's upload while `perPlayer` of his wait (queued or
//    being checked), and any upload while `total` wait in all;
//  - jobs are taken in the order of their due time (the service gives a score
//    that would not enter the top ten a later one: it may wait behind those
//    that would, for at most that much longer); each take counts a try and
//    lends the job to its worker for `lease` ms; one whose lease ran out (its
//    worker died) is taken again by the next worker;
//  - a job's verdict (Finish) or its return to the queue (Retry) counts only
//    from the worker that holds its lease: a late worker changes nothing;
//  - once checked a job keeps only its outcome (its recording goes), for its
//    player to read until Prune removes it.
// Times are milliseconds of the callers' clock. Every method is one transaction,
// safe from many threads (and, on PostgreSQL, many processes) at once.
class ProofQueue {
public:
    virtual ~ProofQueue() = default;

    enum class Enqueued { Ok, PlayerFull, QueueFull };
    struct Limits {
        int perPlayer = 3;
        std::int64_t total = 10000;
    };
    // The new job's id in `id` when Ok.
    virtual Enqueued Enqueue(const ProofJob& job, std::int64_t dueAt, std::int64_t now, const Limits& limits,
                             std::int64_t& id) = 0;
    virtual std::optional<ProofJob> Take(std::string_view worker, std::int64_t now, std::int64_t lease) = 0;
    // Finished as Verified or Refused; false when the job's lease is no longer this worker's.
    virtual bool Finish(const ProofJob& job, std::string_view worker, const ProofOutcome& outcome, std::int64_t now) = 0;
    // Back to the queue, to be taken again; false when the lease is no longer this worker's.
    // `countTry` false: the take does not count (the worker stopped mid-check).
    virtual bool Retry(const ProofJob& job, std::string_view worker, std::string_view reason, bool countTry = true) = 0;
    // The player's own job only; none for another's or one that is not (or no longer) there.
    virtual std::optional<ProofOutcome> Outcome(std::int64_t id, std::string_view playerId) = 0;
    virtual ProofDepth Depth() = 0;
    // Removes the outcomes of jobs finished before `before`; how many went.
    virtual std::int64_t Prune(std::int64_t before) = 0;
};

// The queue beside the store that `database` names (as OpenStore takes it:
// a SQLite file, or a PostgreSQL URL), whose schema the store has made.
std::unique_ptr<ProofQueue> OpenProofQueue(const std::string& database);

}  // namespace leaderboard
