#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "leaderboard/ProofQueue.hpp"

namespace leaderboard {

// The proof queue in PostgreSQL, for API servers and workers on many machines.
// A job is taken with FOR UPDATE SKIP LOCKED, so workers taking at once never
// wait on each other nor take one job twice; a player's uploads are counted
// with his row locked, so servers racing them keep his bound. Connections are
// pooled (at most `connections`); one found broken is made again once per call.
class PostgresProofQueue : public ProofQueue {
public:
    explicit PostgresProofQueue(std::string url, int connections = 4);  // throws StoreError
    ~PostgresProofQueue() override;
    PostgresProofQueue(const PostgresProofQueue&) = delete;
    PostgresProofQueue& operator=(const PostgresProofQueue&) = delete;

    Enqueued Enqueue(const ProofJob& job, std::int64_t dueAt, std::int64_t now, const Limits& limits,
                     std::int64_t& id) override;
    std::optional<ProofJob> Take(std::string_view worker, std::int64_t now, std::int64_t lease) override;
    bool Finish(const ProofJob& job, std::string_view worker, const ProofOutcome& outcome, std::int64_t now) override;
    bool Retry(const ProofJob& job, std::string_view worker, std::string_view reason, bool countTry = true) override;
    std::optional<ProofOutcome> Outcome(std::int64_t id, std::string_view playerId) override;
    ProofDepth Depth() override;
    std::int64_t Prune(std::int64_t before) override;

    // The statement that takes the next job ($1 now, $2 lease end, $3 worker), to look at its plan.
    static const char* TakeQuery();

private:
    class Connection;
    template <class F>
    auto Run(F&& work);

    std::string url_;
    int most_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<Connection>> idle_;
    int open_ = 0;
};

}  // namespace leaderboard
