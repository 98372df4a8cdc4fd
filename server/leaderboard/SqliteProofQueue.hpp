#pragma once
#include <filesystem>
#include <mutex>

#include "leaderboard/ProofQueue.hpp"

struct sqlite3;

namespace leaderboard {

// The proof queue in the store's SQLite file, on a connection of its own (the
// store has made the tables): one service on one machine, its checks done in
// its own process.
class SqliteProofQueue : public ProofQueue {
public:
    explicit SqliteProofQueue(const std::filesystem::path& file);  // throws StoreError
    ~SqliteProofQueue() override;
    SqliteProofQueue(const SqliteProofQueue&) = delete;
    SqliteProofQueue& operator=(const SqliteProofQueue&) = delete;

    Enqueued Enqueue(const ProofJob& job, std::int64_t dueAt, std::int64_t now, const Limits& limits,
                     std::int64_t& id) override;
    std::optional<ProofJob> Take(std::string_view worker, std::int64_t now, std::int64_t lease) override;
    bool Finish(const ProofJob& job, std::string_view worker, const ProofOutcome& outcome, std::int64_t now) override;
    bool Retry(const ProofJob& job, std::string_view worker, std::string_view reason, bool countTry = true) override;
    std::optional<ProofOutcome> Outcome(std::int64_t id, std::string_view playerId) override;
    ProofDepth Depth() override;
    std::int64_t Prune(std::int64_t before) override;

private:
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace leaderboard
