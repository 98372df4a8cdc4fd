#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace leaderboard {

struct Player {
    std::string playerId;
    std::string displayName;  // empty until the player sets one
    bool newlyCreated = false;
};

// What a player's statistic holds after a write.
struct KeptStatistic {
    std::int32_t value = 0;
    bool verified = false;
};

struct RankedEntry {
    std::int64_t position = 0;  // 0-based
    std::string displayName;
    std::int32_t value = 0;
    std::string playerId;
    bool verified = false;  // the value came with the run that set it, replayed to that value
    std::int64_t reached = 0;  // when the value was reached, in the store's own order (settles ties)
};

// A place on the board, in its order: value down, then who reached it first,
// then the player id. A page "after" a key starts with the first entry behind it.
struct BoardKey {
    std::int32_t value = 0;
    std::int64_t reached = 0;
    std::string playerId;
};

// A player's own place and the entries around it. `me` is empty when the
// player has no value for the statistic; then `entries` is empty too.
struct Neighbourhood {
    std::optional<RankedEntry> me;
    std::vector<RankedEntry> entries;  // up to n above, the player, up to n below, in the board's order
};

// The store failed (disk, database); the request gets a 500 and nothing is acknowledged.
struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Where players and their statistics live. Every method is one transaction,
// durable when it returns, and safe to call from many threads at once.
class LeaderboardStore {
public:
    virtual ~LeaderboardStore() = default;

    // The player with this credential (a hash of the custom identifier); made
    // when missing and `create` is set, else none. Two first log-ins with one
    // credential, even at the same moment, make one player.
    virtual std::optional<Player> LogIn(std::string_view credentialHash, bool create) = 0;
    virtual std::optional<Player> FindPlayer(std::string_view playerId) = 0;
    // False when there is no such player.
    virtual bool SetDisplayName(std::string_view playerId, std::string_view displayName) = 0;
    // Keeps the player's best: the value is taken when there is none yet, when
    // it is higher than the one held and proved as well as it, or when it is
    // proved and the one held is not (an unproved number never replaces a
    // proved one, whatever its size). A lower value changes nothing, so a device
    // whose records were lost cannot lower its player. An unchanged value keeps
    // the moment it was first reached, which settles ties (a proof arriving later
    // only marks it verified). `kept`, when given, gets what the statistic holds
    // afterwards. False when there is no such player.
    virtual bool SetStatistic(std::string_view playerId, std::string_view name, std::int32_t value,
                              bool verified = false, KeptStatistic* kept = nullptr) = 0;
    // Highest value first; on ties, whoever reached the value first (then the
    // player id). `start` skips that many entries, walking them: the top of the
    // board, not its depths (After is for those).
    virtual std::vector<RankedEntry> Top(std::string_view name, std::int64_t start, int max) = 0;
    // The page of at most `max` entries behind `key`, with their positions.
    // Neither finding the page nor numbering it walks the entries ahead of it.
    virtual std::vector<RankedEntry> After(std::string_view name, const BoardKey& key, int max) = 0;
    // The player's entry and up to `n` entries on each side of it.
    virtual Neighbourhood Around(std::string_view name, std::string_view playerId, int n) = 0;
    // Throws StoreError when the database does not answer a trivial read now.
    virtual void Ping() = 0;
    // A token bucket shared by every server on this store: takes one token from
    // `key`'s bucket (refilled at `perSecond`, holding at most `burst`). 0: go
    // ahead; n > 0: wait n seconds. None: this store keeps no shared buckets, and
    // the caller counts on its own.
    virtual std::optional<int> TakeToken(std::string_view /*key*/, double /*perSecond*/, double /*burst*/) {
        return std::nullopt;
    }
    // The schema version the database was brought to when the store opened.
    virtual int schemaVersion() const = 0;
};

}  // namespace leaderboard
