/*
 * Stores players and their best statistics in SQLite, with db_ for writes under mutex_ and reader_
 * for reads under readMutex_. SetStatistic does not write by itself: it queues an entry in
 * pending_, and one of the waiting threads carries the whole queue through CommitBatch in a single
 * transaction. LogIn and SetDisplayName each run a transaction of their own on the same write
 * connection. Board reads turn rows into RankedEntry through EntryOf, and After and Around combine
 * several queries inside one ReadSnapshot so that positions and rows agree. The constructor must
 * migrate the schema before the reader is opened.
 */
#include "leaderboard/SqliteStore.hpp"

#include <chrono>
#include <string>

#include <sqlite3.h>

#include "leaderboard/BoardSql.hpp"
#include "leaderboard/Crypto.hpp"
#include "leaderboard/SqliteMigrations.hpp"
#include "leaderboard/SqliteTransaction.hpp"

namespace leaderboard {

namespace {

using sqlite::Exec;
using sqlite::Transaction;

constexpr int kBusyTimeoutMs = 5000;  // another process holding the write lock

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// One prepared statement, finalised on every path.
class Statement {
public:
    // If the prepare fails, SQLite leaves s_ null, so nothing is left to finalise when Fail throws
    // out of the constructor.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) != SQLITE_OK) Fail();
    }
    ~Statement() { sqlite3_finalize(s_); }
    Statement& Bind(int i, std::string_view text) {
        if (sqlite3_bind_text(s_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK) Fail();
        return *this;
    }
    Statement& Bind(int i, std::int64_t v) {
        if (sqlite3_bind_int64(s_, i, v) != SQLITE_OK) Fail();
        return *this;
    }
    bool Row() {  // true while there is a row; false when done
        const int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        Fail();
        return false;
    }
    std::string Text(int col) const {
        // The text is fetched before its length is asked for, because fetching may convert the
        // value and change its byte count. A NULL column becomes an empty string.
        const auto* p = sqlite3_column_text(s_, col);
        return p ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(s_, col)))
                 : std::string();
    }
    std::int64_t Int(int col) const { return sqlite3_column_int64(s_, col); }
    [[noreturn]] void Fail() const { throw StoreError(std::string("database: ") + sqlite3_errmsg(db_)); }

private:
    sqlite3* db_;
    sqlite3_stmt* s_ = nullptr;
};


// The best is kept (LeaderboardStore::SetStatistic): a proved value over an
// unproved one, else the higher one; a value reached anew takes the next place
// in the order of ties.
constexpr const char* kKeepBest =
    "INSERT INTO statistics(player_id, name, value, reached, verified) "
    "VALUES(?1, ?2, ?3, (SELECT COALESCE(MAX(reached), 0) + 1 FROM statistics), ?4) "
    "ON CONFLICT(player_id, name) DO UPDATE SET value = excluded.value, "
    "reached = CASE WHEN statistics.value <> excluded.value THEN excluded.reached ELSE statistics.reached END, "
    "verified = excluded.verified "
    "WHERE excluded.verified > statistics.verified "
    "OR (excluded.verified = statistics.verified AND excluded.value > statistics.value)";

}  // namespace

namespace {
// Opens a connection for one thread at a time; the caller's mutex does the locking that NOMUTEX
// leaves out. On failure SQLite usually still returns a handle, which holds the message and must
// be closed, so the message is copied first. A null handle means it could not be allocated.
sqlite3* Open(const std::filesystem::path& file, int flags) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw StoreError("cannot open the database " + file.string() + ": " + message);
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return db;
}
}  // namespace

SqliteStore::SqliteStore(const std::filesystem::path& file) {
    db_ = Open(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    try {
        Exec(db_, "PRAGMA journal_mode=WAL");
        Exec(db_, "PRAGMA synchronous=FULL");
        Exec(db_, "PRAGMA foreign_keys=ON");
        schemaVersion_ = Migrate(db_, SqliteMigrations());
        // Opened last, because a read-only connection can neither create the file nor bring its
        // tables up to date.
        reader_ = Open(file, SQLITE_OPEN_READONLY);
    } catch (...) {
        // The destructor does not run after a throwing constructor, so the writer is closed here.
        // reader_ needs nothing: opening it is the last step, and a failed Open closes its own
        // handle.
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

SqliteStore::~SqliteStore() {
    sqlite3_close(reader_);
    sqlite3_close(db_);
}

std::optional<Player> SqliteStore::LogIn(std::string_view credentialHash, bool create) {
    std::lock_guard lock(mutex_);
    // The write lock is held from before the lookup, so a second first log-in with the same
    // credential waits and then finds the row made by the first.
    Transaction t(db_);
    {
        Statement q(db_, "SELECT player_id, COALESCE(display_name, '') FROM players WHERE credential = ?1");
        q.Bind(1, credentialHash);
        if (q.Row()) {
            Player p{q.Text(0), q.Text(1), false};
            return p;  // nothing written; the rollback is harmless
        }
    }
    // Leaving here without Commit rolls back an empty transaction.
    if (!create) return std::nullopt;
    Player p{crypto::RandomHex(8), "", true};
    Statement insert(db_, "INSERT INTO players(player_id, credential, created_at) VALUES(?1, ?2, ?3)");
    insert.Bind(1, p.playerId).Bind(2, credentialHash).Bind(3, Now());
    insert.Row();
    t.Commit();
    return p;
}

std::optional<Player> SqliteStore::FindPlayer(std::string_view playerId) {
    std::lock_guard lock(readMutex_);
    Statement q(reader_, "SELECT player_id, COALESCE(display_name, '') FROM players WHERE player_id = ?1");
    q.Bind(1, playerId);
    if (!q.Row()) return std::nullopt;
    return Player{q.Text(0), q.Text(1), false};
}

bool SqliteStore::SetDisplayName(std::string_view playerId, std::string_view displayName) {
    std::lock_guard lock(mutex_);
    Transaction t(db_);
    Statement q(db_, "UPDATE players SET display_name = ?2 WHERE player_id = ?1");
    q.Bind(1, playerId).Bind(2, displayName);
    q.Row();
    // SQLite counts the rows matched by the UPDATE, so setting the name a player already has still
    // reports found.
    const bool found = sqlite3_changes(db_) == 1;
    t.Commit();
    return found;
}

// Whoever finds no commit under way commits everything waiting, its own write
// among them; the others wait for the commit that carries theirs.
bool SqliteStore::SetStatistic(std::string_view playerId, std::string_view name, std::int32_t value, bool verified,
                               KeptStatistic* kept) {
    // Lives on this thread's stack while pending_ and the batch point to it. That holds because
    // the call does not return before done is set, which happens after the committing thread's
    // last use of it.
    PendingStatistic mine{std::string(playerId), std::string(name), value, verified, false, false, {}, nullptr};
    std::unique_lock lock(batchMutex_);
    pending_.push_back(&mine);
    while (!mine.done) {
        // Example: A commits alone while B and C arrive and wait. When A is finished both wake,
        // one of them takes the two entries as the next batch, and the other waits again until its
        // entry is done.
        if (committing_) {
            batchDone_.wait(lock);
            continue;
        }
        committing_ = true;
        std::vector<PendingStatistic*> batch;
        batch.swap(pending_);
        // batchMutex_ is released during the commit so that new callers can queue up for the next
        // batch. CommitBatch must not let an exception out, or committing_ would stay true and the
        // waiters would never go on.
        lock.unlock();
        CommitBatch(batch);
        lock.lock();
        for (PendingStatistic* p : batch) p->done = true;
        committing_ = false;
        // Everyone is woken: those in this batch have to return, and one of those queued since has
        // to start the next commit.
        batchDone_.notify_all();
    }
    // On an error kept is left untouched. For an unknown player it receives the default, value 0
    // and not verified.
    if (mine.error) std::rethrow_exception(mine.error);
    if (kept) *kept = mine.kept;
    return mine.found;
}

// One transaction for the batch: all of it reaches the disk, or none of it is acknowledged.
void SqliteStore::CommitBatch(std::vector<PendingStatistic*>& batch) {
    try {
        std::lock_guard lock(mutex_);
        // Declared after the lock, so a rollback runs while the write connection is still held.
        Transaction t(db_);
        for (PendingStatistic* p : batch) {
            Statement e(db_, "SELECT 1 FROM players WHERE player_id = ?1");
            e.Bind(1, p->playerId);
            p->found = e.Row();
            // An unknown player is skipped without failing the others in the batch.
            if (!p->found) continue;
            // Entries apply in order of arrival, each seeing the ones before it. Over an
            // unverified 100, a verified 80 is taken; an unverified 200 after it changes nothing,
            // and both callers are told 80, verified.
            Statement q(db_, kKeepBest);
            q.Bind(1, p->playerId).Bind(2, p->name).Bind(3, static_cast<std::int64_t>(p->value));
            q.Bind(4, static_cast<std::int64_t>(p->verified ? 1 : 0));
            q.Row();
            Statement held(db_, "SELECT value, verified FROM statistics WHERE player_id = ?1 AND name = ?2");
            held.Bind(1, p->playerId).Bind(2, p->name);
            if (!held.Row()) held.Fail();
            p->kept = {static_cast<std::int32_t>(held.Int(0)), held.Int(1) != 0};
        }
        t.Commit();
    } catch (...) {
        // By now the transaction has rolled back, so every caller in the batch gets the error,
        // including those whose own statements succeeded.
        for (PendingStatistic* p : batch) p->error = std::current_exception();
    }
}

namespace {

// Relies on the column order player_id, display_name, value, verified, reached; every query passed
// here has to select them that way.
RankedEntry EntryOf(const Statement& q, std::int64_t position) {
    return {position, q.Text(1), static_cast<std::int32_t>(q.Int(2)), q.Text(0), q.Int(3) != 0, q.Int(4)};
}

// The reads of one answer see one state of the board.
class ReadSnapshot {
public:
    // A plain BEGIN takes no lock yet: the state is fixed by the first read and kept until COMMIT,
    // whatever the write connection commits meanwhile.
    explicit ReadSnapshot(sqlite3* db) : db_(db) { Exec(db_, "BEGIN"); }
    ~ReadSnapshot() { sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); }

private:
    sqlite3* db_;
};

// Fills parameters 1 to 4, which the key queries share; Walk adds its row limit as the fifth.
Statement& BindKey(Statement& q, std::string_view name, const BoardKey& key) {
    return q.Bind(1, name).Bind(2, static_cast<std::int64_t>(key.value)).Bind(3, key.reached).Bind(4, key.playerId);
}

std::int64_t Ahead(sqlite3* db, std::string_view name, const BoardKey& key) {
    // Adapted to SQLite once, at the first call, and reused; Walk converts each time because its
    // text varies.
    static const std::string sql = board_sql::ForSqlite(board_sql::kAhead);
    Statement q(db, sql.c_str());
    BindKey(q, name, key);
    return q.Row() ? q.Int(0) : 0;
}

// The entries on one side of the key, nearest first, numbered from `first` by `step`.
void Walk(sqlite3* db, const char* text, std::string_view name, const BoardKey& key, int max, std::int64_t first,
          int step, std::vector<RankedEntry>& out) {
    const std::string sql = board_sql::ForSqlite(text);
    Statement q(db, sql.c_str());
    BindKey(q, name, key).Bind(5, static_cast<std::int64_t>(max));
    for (std::int64_t position = first; q.Row(); position += step) out.push_back(EntryOf(q, position));
}

}  // namespace

std::vector<RankedEntry> SqliteStore::Top(std::string_view name, std::int64_t start, int max) {
    std::lock_guard lock(readMutex_);
    // The ORDER BY must agree with the order BoardKey describes, or pages from After would not
    // continue this one. Rows are numbered from start: with start 20 the first is 20, the next 21.
    Statement q(reader_,
                "SELECT s.player_id, COALESCE(p.display_name, ''), s.value, s.verified, s.reached FROM statistics s "
                "JOIN players p ON p.player_id = s.player_id WHERE s.name = ?1 "
                "ORDER BY s.value DESC, s.reached ASC, s.player_id ASC LIMIT ?2 OFFSET ?3");
    q.Bind(1, name).Bind(2, static_cast<std::int64_t>(max)).Bind(3, start);
    std::vector<RankedEntry> out;
    while (q.Row()) out.push_back(EntryOf(q, start + static_cast<std::int64_t>(out.size())));
    return out;
}

std::vector<RankedEntry> SqliteStore::After(std::string_view name, const BoardKey& key, int max) {
    std::lock_guard lock(readMutex_);
    ReadSnapshot snapshot(reader_);
    std::vector<RankedEntry> out;
    Walk(reader_, board_sql::kAfter, name, key, max, 0, 1, out);
    if (out.empty()) return out;
    // The page was numbered from 0 and is now shifted by the place of its first entry: if 40
    // entries are ahead of it, the page becomes 40, 41, 42. Counting from the entry found, not
    // from the key, keeps this right when the key's own entry has since moved.
    const std::int64_t first = Ahead(reader_, name, {out[0].value, out[0].reached, out[0].playerId});
    for (RankedEntry& e : out) e.position += first;
    return out;
}

Neighbourhood SqliteStore::Around(std::string_view name, std::string_view playerId, int n) {
    std::lock_guard lock(readMutex_);
    ReadSnapshot snapshot(reader_);
    Neighbourhood out;
    {
        static const std::string sql = board_sql::ForSqlite(board_sql::kOwn);
        Statement q(reader_, sql.c_str());
        q.Bind(1, name).Bind(2, playerId);
        if (!q.Row()) return out;
        // The position is not known yet; Ahead supplies it below.
        out.me = EntryOf(q, 0);
    }
    const BoardKey key{out.me->value, out.me->reached, out.me->playerId};
    out.me->position = Ahead(reader_, name, key);
    std::vector<RankedEntry> above;
    // Walks upwards, nearest first, so the result is reversed to board order. For a player at 10
    // with n 2, it yields 9, 8, stored as 8, 9; then come 10 itself and 11, 12 from the second
    // walk.
    Walk(reader_, board_sql::kBefore, name, key, n, out.me->position - 1, -1, above);
    out.entries.assign(above.rbegin(), above.rend());
    out.entries.push_back(*out.me);
    Walk(reader_, board_sql::kAfter, name, key, n, out.me->position + 1, 1, out.entries);
    return out;
}

void SqliteStore::Ping() {
    std::lock_guard lock(readMutex_);
    // Uses the read connection only, so it does not wait for a commit and says nothing about
    // whether writes succeed.
    Statement q(reader_, "SELECT count(*) FROM schema_migrations");
    q.Row();
}

}  // namespace leaderboard
