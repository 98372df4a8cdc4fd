/*
 * Runs the leaderboard's reads and writes as prepared statements over a pool of libpq connections.
 * The constructor migrates the schema and prepares the first connection; after that a public
 * method turns its arguments into text and gives Run a lambda, which gets its connection from
 * Acquire and ends in Release or Drop. Connection::Exec sends a statement by its name, so a
 * connection must have been through Prepare before it is lent out. The board reads turn rows into
 * entries, and After and Around also sort them and work out positions here from a count the
 * database gives. `idle_` and `open_` are shared between threads under `mutex_`.
 */
#include "leaderboard/PostgresStore.hpp"
#include "leaderboard/PgRows.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <tuple>
#include <chrono>
#include <initializer_list>
#include <iterator>
#include <utility>

#include <fmt/format.h>
#include <libpq-fe.h>

#include "leaderboard/BoardSql.hpp"
#include "leaderboard/Crypto.hpp"
#include "leaderboard/PgMigrations.hpp"

namespace leaderboard {

namespace {

using pg::Message;
using pg::Rows;

// Whole seconds, for a player's `created_at`; the proof queue's times are milliseconds and must
// not be mixed with these.
std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}


// The name identifies the statement on the server and in error messages, so it must be unique
// within `kAll`. Only pointers are held: the text must live as long as the program.
struct Statement {
    const char* name;
    const char* sql;
};

// Every statement the store runs, prepared on each connection.
constexpr Statement kFindByCredential{
    "find_by_credential", "SELECT player_id, COALESCE(display_name, '') FROM players WHERE credential = $1"};
// Gives a row back only when it inserted one; on a known credential the result is empty, which is
// how LogIn tells the two apart.
constexpr Statement kCreatePlayer{"create_player",
                                  "INSERT INTO players(player_id, credential, created_at) VALUES($1, $2, $3) "
                                  "ON CONFLICT (credential) DO NOTHING RETURNING player_id"};
constexpr Statement kFindPlayer{"find_player",
                                "SELECT player_id, COALESCE(display_name, '') FROM players WHERE player_id = $1"};
constexpr Statement kSetName{"set_name", "UPDATE players SET display_name = $2 WHERE player_id = $1"};
// One statement: the count says whether the player exists; the best is kept
// (LeaderboardStore::SetStatistic): a proved value over an unproved one, else
// the higher one, and a value reached anew takes the next place in the order.
// The last two columns are what the statistic holds afterwards (the main query
// sees the table as it was before the insert, so a value taken comes from `up`).
constexpr Statement kSetStatistic{
    "set_statistic",
    "WITH p AS (SELECT player_id FROM players WHERE player_id = $1), "
    "up AS (INSERT INTO statistics(player_id, name, value, reached, verified) "
    "       SELECT player_id, $2, $3, nextval('statistics_reached_order'), $4 FROM p "
    "       ON CONFLICT (player_id, name) DO UPDATE SET value = excluded.value, "
    "       reached = CASE WHEN statistics.value <> excluded.value THEN excluded.reached ELSE statistics.reached END, "
    "       verified = excluded.verified "
    "       WHERE excluded.verified > statistics.verified "
    "          OR (excluded.verified = statistics.verified AND excluded.value > statistics.value) "
    "       RETURNING value, verified), "
    "held AS (SELECT value, verified FROM statistics WHERE player_id = $1 AND name = $2) "
    "SELECT (SELECT count(*) FROM p), "
    "       COALESCE((SELECT value FROM up), (SELECT value FROM held)), "
    "       COALESCE((SELECT verified FROM up), (SELECT verified FROM held))"};
constexpr Statement kPing{"ping", "SELECT 1"};
// One token from a bucket ($1 key, $2 refill a second, $3 most held), on the
// database's clock so that servers whose clocks differ agree; one statement,
// so servers taking from one bucket at once take one token each.
#define LB_REFILLED "LEAST($3::float8, b.tokens + EXTRACT(EPOCH FROM now() - b.at)::float8 * $2::float8)"
// A new key starts full and pays at once: with 5 at most it is stored as 4. Each SET expression
// sees the row as it was, so the refill can be written out repeatedly while `tokens` and `at`
// change. With 0.2 left and 0.5 a second, one second later there is 0.7: refused, 0.7 kept, full
// in 8.6 seconds. Two seconds later there is 1.2: admitted, 0.2 left. A refusal stores the refill
// too, so asking early loses nothing.
constexpr Statement kTakeToken{
    "take_token",
    "INSERT INTO flood_buckets AS b (key, tokens, at, full_at, admitted) "
    "VALUES ($1, $3::float8 - 1, now(), now() + make_interval(secs => 1 / $2::float8), true) "
    "ON CONFLICT (key) DO UPDATE SET "
    "tokens = CASE WHEN " LB_REFILLED " >= 1 THEN " LB_REFILLED " - 1 ELSE " LB_REFILLED " END, "
    "admitted = " LB_REFILLED " >= 1, at = now(), "
    "full_at = now() + make_interval(secs => ($3::float8 - (CASE WHEN " LB_REFILLED " >= 1 THEN " LB_REFILLED
    " - 1 ELSE " LB_REFILLED " END)) / $2::float8) "
    "RETURNING tokens, admitted"};
#undef LB_REFILLED
constexpr Statement kForgetBuckets{"forget_buckets", "DELETE FROM flood_buckets WHERE full_at < now()"};
// EntryOf reads these columns by number, so their order must match it. Ending the sort with the
// player id leaves no ties, so pages cut by OFFSET have a definite order.
constexpr Statement kTop{"top",
                         "SELECT s.player_id, COALESCE(p.display_name, ''), s.value, s.verified, s.reached FROM statistics s "
                         "JOIN players p ON p.player_id = s.player_id WHERE s.name = $1 "
                         "ORDER BY s.value DESC, s.reached ASC, s.player_id ASC LIMIT $2 OFFSET $3"};
const Statement kAhead{"ahead", board_sql::kAhead};
const Statement kAfter{"after", board_sql::kAfter};
const Statement kBefore{"before", board_sql::kBefore};
const Statement kOwn{"own", board_sql::kOwn};
// These strings own the text that `kAround` and `kPage` point into, so they must stay defined
// above them: objects in one source file are initialised from top to bottom.
const std::string kAroundSql = board_sql::AroundInOne(), kPageSql = board_sql::PageInOne();
const Statement kAround{"around", kAroundSql.c_str()};
const Statement kPage{"page", kPageSql.c_str()};
// Prepare walks this list; a statement left out of it fails on the server at its first Exec.
const Statement kAll[] = {kPing, kTakeToken, kForgetBuckets, kFindByCredential, kCreatePlayer, kFindPlayer, kSetName, kSetStatistic, kTop,
                          kAhead,            kAfter,       kBefore,     kOwn,    kAround, kPage};


}  // namespace

// One libpq connection with every statement prepared; used by one thread at a time.
class PostgresStore::Connection {
public:
    explicit Connection(const std::string& url) : db_(pg::Connect(url, "lifeguard-leaderboard")) {}
    ~Connection() { PQfinish(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    PGconn* get() { return db_; }
    bool broken() const { return PQstatus(db_) != CONNECTION_OK; }

    // Prepared statements belong to the session and vanish with it, so each new connection goes
    // through this. The server checks the SQL against the tables here, which is why the schema has
    // to be migrated first.
    void Prepare() {
        for (const Statement& s : kAll) {
            Rows r(PQprepare(db_, s.name, s.sql, 0, nullptr));
            if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
                throw StoreError(std::string("database: preparing ") + s.name + ": " + Message(PQerrorMessage(db_)));
        }
    }

    Rows Exec(const Statement& s, std::initializer_list<std::string> params) {
        // Five slots, all used by `kPage`; a statement with more parameters needs a larger array.
        const char* values[5];
        if (params.size() > std::size(values)) throw StoreError("database: too many parameters");
        int n = 0;
        for (const std::string& p : params) values[n++] = p.c_str();
        // Parameters and results both travel as text, so a boolean comes back as "t" or "f", which
        // the readers compare with "t".
        Rows r(PQexecPrepared(db_, s.name, n, values, nullptr, nullptr, 0));
        const auto status = PQresultStatus(r.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw StoreError(std::string("database: ") + s.name + ": " + Message(PQerrorMessage(db_)));
        return r;
    }

private:
    PGconn* db_ = nullptr;
};

namespace {

// Expects the columns player id, name, value, verified, reached, in that order; the position is
// not among them and comes from the caller.
RankedEntry EntryOf(const Rows& r, int row, std::int64_t position) {
    return {position, r.Text(row, 1), static_cast<std::int32_t>(r.Int(row, 2)), r.Text(row, 0), r.Text(row, 3) == "t",
            r.Int(row, 4)};
}

}  // namespace


// A count below one is refused, since Acquire would otherwise wait for ever.
PostgresStore::PostgresStore(std::string url, int connections) : url_(std::move(url)), maxConnections_(connections) {
    if (maxConnections_ < 1) throw StoreError("a PostgreSQL store needs at least one connection");
    auto first = std::make_unique<Connection>(url_);
    // Before Prepare, which needs the tables to be there, and on the bare connection, as no
    // statement is prepared yet.
    schemaVersion_ = MigratePostgres(first->get(), PgMigrations());
    first->Prepare();
    open_ = 1;
    idle_.push_back(std::move(first));
}

PostgresStore::~PostgresStore() = default;

const char* PostgresStore::TopQuery() { return kTop.sql; }

std::vector<std::pair<const char*, const char*>> PostgresStore::KeyedQueries() {
    std::vector<std::pair<const char*, const char*>> out;
    // The list holds copies of the statements, but the pointers taken from them lead to text that
    // lasts as long as the program.
    for (const Statement& s : {kAhead, kAfter, kBefore, kOwn, kAround, kPage}) out.emplace_back(s.name, s.sql);
    return out;
}

std::unique_ptr<PostgresStore::Connection> PostgresStore::Acquire(bool fresh) {
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [this] { return !idle_.empty() || open_ < maxConnections_; });
    if (!idle_.empty()) {
        auto c = std::move(idle_.back());
        idle_.pop_back();
        // The connection returned last is lent first.
        if (!fresh) return c;
        lock.unlock();
        // Closed outside the lock so that other threads need not wait for it; `open_` keeps
        // counting the place.
        c.reset();  // its place goes to the new one
    } else {
        // Claimed before the lock is let go, so threads connecting at once stay within
        // `maxConnections_`.
        ++open_;
        lock.unlock();
    }
    try {
        auto c = std::make_unique<Connection>(url_);
        c->Prepare();
        return c;
    } catch (...) {
        // Both branches hold a place by now, and a failed connect or Prepare must return it, or
        // the pool would shrink for good.
        Drop();
        throw;
    }
}

// `open_` does not change: it counts idle connections as well as lent ones.
void PostgresStore::Release(std::unique_ptr<Connection> c) {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(c));
    freed_.notify_one();
}

// For a connection that is already closed or was never made. The wake-up matters because a waiter
// may go on when a place is free, even with nothing idle.
void PostgresStore::Drop() {
    std::lock_guard lock(mutex_);
    --open_;
    freed_.notify_one();
}

// Runs `work` on a pooled connection; once more on a new one if the first was
// broken (when one is, the idle ones may well be too: a restarted database).
template <class F>
auto PostgresStore::Run(F&& work) {
    for (int attempt = 0;; ++attempt) {
        // Outside the try block: a failure to connect goes straight to the caller, and Acquire has
        // already returned the place.
        std::unique_ptr<Connection> c = Acquire(/*fresh=*/attempt > 0);
        try {
            auto out = work(*c);
            Release(std::move(c));
            return out;
        } catch (const StoreError&) {
            const bool broken = c->broken();
            if (broken) {
                // Closed before Drop frees its place, so that the real number of connections does
                // not pass the limit.
                c.reset();
                Drop();
            } else {
                Release(std::move(c));
            }
            // A statement error on a healthy connection would only repeat; a second broken
            // connection ends the call.
            if (!broken || attempt > 0) throw;
        }
    }
}

std::optional<Player> PostgresStore::LogIn(std::string_view credentialHash, bool create) {
    const std::string credential(credentialHash);
    return Run([&](Connection& c) -> std::optional<Player> {
        if (Rows r = c.Exec(kFindByCredential, {credential}); r.count() > 0) return Player{r.Text(0, 0), r.Text(0, 1), false};
        if (!create) return std::nullopt;
        const std::string id = crypto::RandomHex(8);
        if (c.Exec(kCreatePlayer, {id, credential, std::to_string(Now())}).count() > 0) return Player{id, "", true};
        // Another server made it between our read and our insert: theirs is the one.
        Rows r = c.Exec(kFindByCredential, {credential});
        if (r.count() == 0) throw StoreError("database: a player made at the same moment cannot be read");
        return Player{r.Text(0, 0), r.Text(0, 1), false};
    });
}

std::optional<Player> PostgresStore::FindPlayer(std::string_view playerId) {
    const std::string id(playerId);
    return Run([&](Connection& c) -> std::optional<Player> {
        Rows r = c.Exec(kFindPlayer, {id});
        if (r.count() == 0) return std::nullopt;
        return Player{r.Text(0, 0), r.Text(0, 1), false};
    });
}

bool PostgresStore::SetDisplayName(std::string_view playerId, std::string_view displayName) {
    const std::string id(playerId), name(displayName);
    return Run([&](Connection& c) { return c.Exec(kSetName, {id, name}).changedOne(); });
}

// True means that the player exists, not that the value was taken; `kept` tells what stands now.
// With a proved 900 held, an unproved 1200 changes nothing and `kept` is 900, proved. With an
// unproved 900 held, a proved 500 replaces it. An unproved 900 sent again as proved becomes proved
// and keeps its place in the order.
bool PostgresStore::SetStatistic(std::string_view playerId, std::string_view name, std::int32_t value, bool verified,
                                 KeptStatistic* kept) {
    const std::string id(playerId), stat(name), v = std::to_string(value), proved = verified ? "true" : "false";
    return Run([&](Connection& c) {
        Rows r = c.Exec(kSetStatistic, {id, stat, v, proved});
        // No such player: nothing was inserted and `kept` is left untouched.
        if (r.Int(0, 0) == 0) return false;
        if (kept) *kept = {static_cast<std::int32_t>(r.Int(0, 1)), r.Text(0, 2) == "t"};
        return true;
    });
}

std::vector<RankedEntry> PostgresStore::Top(std::string_view name, std::int64_t start, int max) {
    const std::string stat(name), limit = std::to_string(max), offset = std::to_string(start);
    return Run([&](Connection& c) {
        Rows r = c.Exec(kTop, {stat, limit, offset});
        std::vector<RankedEntry> out;
        out.reserve(static_cast<std::size_t>(r.count()));
        // Positions count from 0, so a page starting at 10 numbers its rows 10, 11, 12.
        for (int i = 0; i < r.count(); ++i) out.push_back(EntryOf(r, i, start + i));
        return out;
    });
}

namespace {
// The board's order: value down, reached up, player id up.
bool Ahead(const RankedEntry& a, const RankedEntry& b) {
    // `value` is swapped between the sides to sort downwards: 300 against 200 compares 200 < 300,
    // so the 300 is ahead. At equal values the lower `reached` wins, then the lower player id. It
    // must agree with the ORDER BY of `kTop`, or the pages would disagree with each other.
    return std::tie(b.value, a.reached, a.playerId) < std::tie(a.value, b.reached, b.playerId);
}
}  // namespace

std::vector<RankedEntry> PostgresStore::After(std::string_view name, const BoardKey& key, int max) {
    const std::string stat(name);
    return Run([&](Connection& c) {
        Rows r = c.Exec(kPage, {stat, std::to_string(key.value), std::to_string(key.reached), key.playerId,
                                std::to_string(max)});
        std::vector<RankedEntry> out;
        // Column 5 gives the position of the page's first entry; the index is added only after
        // sorting, so the order in which rows arrive does not matter. From 40, three rows become
        // 40, 41 and 42.
        for (int i = 0; i < r.count(); ++i) out.push_back(EntryOf(r, i, r.Int(i, 5)));
        std::sort(out.begin(), out.end(), Ahead);
        for (std::size_t i = 0; i < out.size(); ++i) out[i].position += static_cast<std::int64_t>(i);
        return out;
    });
}

Neighbourhood PostgresStore::Around(std::string_view name, std::string_view playerId, int n) {
    const std::string stat(name), id(playerId);
    return Run([&](Connection& c) {
        Rows r = c.Exec(kAround, {stat, id, std::to_string(n)});
        Neighbourhood out;
        std::vector<RankedEntry> above, below;
        for (int i = 0; i < r.count(); ++i) {
            // Columns: side, then the entry's five, then the count ahead.
            RankedEntry e{0, r.Text(i, 2), static_cast<std::int32_t>(r.Int(i, 3)), r.Text(i, 1), r.Text(i, 4) == "t",
                          r.Int(i, 5)};
            // Below zero is ahead of the player, zero the player himself, above zero behind him.
            const std::int64_t side = r.Int(i, 0);
            if (side == 0) {
                e.position = r.Int(i, 6);
                out.me = e;
            } else {
                (side < 0 ? above : below).push_back(std::move(e));
            }
        }
        // Without a row for the player there is no position to count from, so the result stays
        // empty.
        if (!out.me) return out;
        std::sort(above.begin(), above.end(), Ahead);
        std::sort(below.begin(), below.end(), Ahead);
        // Counted back from the player: at position 7 with three above, they get 4, 5 and 6, and
        // those below start at 8.
        for (std::size_t i = 0; i < above.size(); ++i)
            above[i].position = out.me->position - static_cast<std::int64_t>(above.size() - i);
        for (std::size_t i = 0; i < below.size(); ++i) below[i].position = out.me->position + 1 + static_cast<std::int64_t>(i);
        out.entries = std::move(above);
        out.entries.push_back(*out.me);
        out.entries.insert(out.entries.end(), below.begin(), below.end());
        return out;
    });
}

// Returns 0 when the token was taken, else the whole seconds to wait before trying again.
std::optional<int> PostgresStore::TakeToken(std::string_view key, double perSecond, double burst) {
    // A rate of zero or less means no limit; it must not reach the statement, which divides by the
    // rate.
    if (perSecond <= 0) return 0;
    // fmt writes the shortest text that reads back as the same double; std::to_string would cut a
    // small rate to six decimals, perhaps to 0.
    const std::string k(key), rate = fmt::format("{}", perSecond), most = fmt::format("{}", burst);
    // Now and then, the buckets that have refilled go (a full bucket is the same as none).
    if (++takes_ % kForgetEvery == 0) Run([&](Connection& c) { return c.Exec(kForgetBuckets, {}).count(); });
    return Run([&](Connection& c) -> std::optional<int> {
        Rows r = c.Exec(kTakeToken, {k, rate, most});
        if (r.count() != 1) throw StoreError("database: a flood bucket that is not one");
        if (r.Text(0, 1) == "t") return 0;
        const double tokens = std::strtod(r.Text(0, 0).c_str(), nullptr);
        // The time until the bucket holds one token, rounded up: 0.2 left at 0.1 a second gives 8.
        // At least 1, because 0 would read as admitted.
        return std::max(1, static_cast<int>(std::ceil((1.0 - tokens) / perSecond)));
    });
}

void PostgresStore::Ping() {
    // Through Run like the rest, so a connection that died while idle is replaced and the ping
    // fails only if the new one fails too.
    Run([](Connection& c) { return c.Exec(kPing, {}).count(); });
}

}  // namespace leaderboard
