#pragma once
#include <filesystem>
#include <mutex>

#include "leaderboard/Store.hpp"

struct sqlite3;

namespace leaderboard {

// The store in one SQLite file: WAL journal, synchronous FULL (a commit is on
// the disk before it is acknowledged), every statement with bound parameters.
// One connection, one call at a time; several processes may share the file.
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
    bool SetStatistic(std::string_view playerId, std::string_view name, std::int32_t value) override;
    std::vector<RankedEntry> Top(std::string_view name, std::int64_t start, int max) override;

    int schemaVersion() const { return schemaVersion_; }

private:
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    int schemaVersion_ = 0;
};

}  // namespace leaderboard
