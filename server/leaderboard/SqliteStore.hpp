#pragma once
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <mutex>
#include <vector>

#include "leaderboard/Store.hpp"

struct sqlite3;

namespace leaderboard {

// The store in one SQLite file: WAL journal, synchronous FULL (a commit is on
// the disk before it is acknowledged), every statement with bound parameters.
// Writes go through one connection; statistics sent at the same moment by many
// players are committed together (one transaction, one flush to the disk), and
// each call returns only once its batch is on the disk. Reads have a connection
// of their own, so they never wait behind a flush. Several processes may share
// the file.
class SqliteStore : public LeaderboardStore {
public:
    // Opens or creates the file and migrates it; throws StoreError.
    explicit SqliteStore(const std::filesystem::path& file);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::optional<Player> LogIn(std::string_view credentialHash, bool create) override;
    std::optional<Player> FindPlayer(std::string_view playerId) override;
    bool SetDisplayName(std::string_view playerId, std::string_view displayName) override;
    bool SetStatistic(std::string_view playerId, std::string_view name, std::int32_t value,
                      bool verified = false, KeptStatistic* kept = nullptr) override;
    std::vector<RankedEntry> Top(std::string_view name, std::int64_t start, int max) override;
    std::vector<RankedEntry> After(std::string_view name, const BoardKey& key, int max) override;
    Neighbourhood Around(std::string_view name, std::string_view playerId, int n) override;
    void Ping() override;

    int schemaVersion() const override { return schemaVersion_; }

private:
    struct PendingStatistic {
        std::string playerId, name;
        std::int32_t value;
        bool verified = false;
        bool found = false, done = false;
        KeptStatistic kept;
        std::exception_ptr error;
    };
    void CommitBatch(std::vector<PendingStatistic*>& batch);

    std::mutex mutex_;       // the write connection
    sqlite3* db_ = nullptr;
    std::mutex readMutex_;   // the read connection
    sqlite3* reader_ = nullptr;
    std::mutex batchMutex_;  // statistics waiting for the next commit
    std::condition_variable batchDone_;
    std::vector<PendingStatistic*> pending_;
    bool committing_ = false;
    int schemaVersion_ = 0;
};

}  // namespace leaderboard
