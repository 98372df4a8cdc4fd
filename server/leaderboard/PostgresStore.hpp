#pragma once
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "leaderboard/Store.hpp"

namespace leaderboard {

// The store in a PostgreSQL database, through libpq, for several servers at
// once. Nothing of a player lives in the process: every call is one statement
// (or, for a first log-in, a few that each stand alone) that commits before it
// returns, so any server sees what any other acknowledged.
//
// - A first log-in inserts "on conflict do nothing" on the credential's unique
//   key and then reads the row, so servers racing one identifier make one
//   player, and only one of them says it was created.
// - The order in which values are reached comes from a sequence shared by all
//   servers; an unchanged value keeps its place.
// - The top-N read walks the ranking index (name, value DESC, reached ASC,
//   player_id ASC) and stops after N rows, whatever the number of players; pages
//   behind a key and a player's place are counted and walked as BoardSql.hpp says,
//   each in one statement (one snapshot, one round trip).
// - Connections are pooled (at most `connections`, opened when needed). A call
//   whose connection turns out broken (the database restarted, a proxy dropped
//   it) is tried once more on a new one; every operation is safe to repeat.
// - Every statement is prepared once per connection with bound parameters.
class PostgresStore : public LeaderboardStore {
public:
    // Connects, migrates and checks the schema; throws StoreError. `url` is a
    // libpq connection URL (postgresql://USER@HOST:PORT/DATABASE?...).
    explicit PostgresStore(std::string url, int connections = 8);
    ~PostgresStore() override;
    PostgresStore(const PostgresStore&) = delete;
    PostgresStore& operator=(const PostgresStore&) = delete;

    std::optional<Player> LogIn(std::string_view credentialHash, bool create) override;
    std::optional<Player> FindPlayer(std::string_view playerId) override;
    bool SetDisplayName(std::string_view playerId, std::string_view displayName) override;
    bool SetStatistic(std::string_view playerId, std::string_view name, std::int32_t value,
                      bool verified = false, KeptStatistic* kept = nullptr) override;
    std::vector<RankedEntry> Top(std::string_view name, std::int64_t start, int max) override;
    std::vector<RankedEntry> After(std::string_view name, const BoardKey& key, int max) override;
    Neighbourhood Around(std::string_view name, std::string_view playerId, int n) override;
    void Ping() override;
    // The bucket in the database: every server of the set takes from the same one.
    std::optional<int> TakeToken(std::string_view key, double perSecond, double burst) override;
    int schemaVersion() const override { return schemaVersion_; }

    // The statement behind Top ($1 name, $2 max, $3 start), to look at its plan.
    static const char* TopQuery();
    // The reads by key, by name, to look at their plans.
    static std::vector<std::pair<const char*, const char*>> KeyedQueries();

    class Connection;

private:
    // An idle connection, or a new one while there are fewer than the most;
    // `fresh`: always a new one (in an idle one's place when the pool is full).
    std::unique_ptr<Connection> Acquire(bool fresh);
    void Release(std::unique_ptr<Connection> c);
    void Drop();
    template <class F>
    auto Run(F&& work);

    std::string url_;
    int maxConnections_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<Connection>> idle_;
    int open_ = 0;  // idle and lent out
    int schemaVersion_ = 0;
    std::atomic<unsigned> takes_{0};
    static constexpr unsigned kForgetEvery = 4096;
};

}  // namespace leaderboard
