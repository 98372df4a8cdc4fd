/*
 * Keeps a durable job queue in the proof_jobs table, on one SQLite connection that mutex_ gives to
 * one call at a time. Enqueue adds a job as queued, Take marks it running under a lease, and
 * Finish stores its result or Retry puts it back to queued. A lease that runs out also opens a
 * running job to Take again, so Finish and Retry check worker and try number before they touch the
 * row. Outcome and Depth read the same rows, and Prune deletes finished ones. The table has to
 * exist already, as nothing here creates it.
 */
#include "leaderboard/SqliteProofQueue.hpp"

#include <string>

#include <sqlite3.h>

#include "leaderboard/SqliteTransaction.hpp"
#include "leaderboard/Store.hpp"

namespace leaderboard {

namespace {

using sqlite::Exec;
using sqlite::Transaction;

// How long SQLite keeps trying for a lock held by another connection; after that the call fails
// and surfaces as a StoreError.
constexpr int kBusyTimeoutMs = 5000;

// Owns one prepared statement and finalises it even when a later call throws. Parameters count
// from 1, columns from 0; a failed prepare, bind or step throws through Fail.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) != SQLITE_OK) Fail();
    }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& Bind(int i, std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's view need not outlive this
        // call.
        if (sqlite3_bind_text(s_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK) Fail();
        return *this;
    }
    Statement& Blob(int i, std::string_view bytes) {
        if (sqlite3_bind_blob64(s_, i, bytes.data(), bytes.size(), SQLITE_TRANSIENT) != SQLITE_OK) Fail();
        return *this;
    }
    Statement& Bind(int i, std::int64_t v) {
        if (sqlite3_bind_int64(s_, i, v) != SQLITE_OK) Fail();
        return *this;
    }
    bool Row() {
        const int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        Fail();
    }
    std::string Text(int col) const {
        // Read as a blob with an explicit length, so a recording with zero bytes in it comes back
        // whole. NULL and a zero-length blob both give an empty string.
        const auto* p = static_cast<const char*>(sqlite3_column_blob(s_, col));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s_, col))) : std::string();
    }
    std::int64_t Int(int col) const { return sqlite3_column_int64(s_, col); }
    int changes() const { return sqlite3_changes(db_); }
    [[noreturn]] void Fail() const { throw StoreError(std::string("database: ") + sqlite3_errmsg(db_)); }

private:
    sqlite3* db_;
    sqlite3_stmt* s_ = nullptr;
};



}  // namespace

SqliteProofQueue::SqliteProofQueue(const std::filesystem::path& file) {
    // Without SQLITE_OPEN_CREATE a missing file is an error. NOMUTEX turns off SQLite's own
    // locking of the connection, which is why every method must hold mutex_.
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError("cannot open the database " + file.string() + ": " + message);
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    try {
        Exec(db_, "PRAGMA synchronous=FULL");
        Exec(db_, "PRAGMA foreign_keys=ON");
    } catch (...) {
        // The destructor does not run when a constructor throws, so the connection is closed here.
        sqlite3_close(db_);
        throw;
    }
}

SqliteProofQueue::~SqliteProofQueue() { sqlite3_close(db_); }

ProofQueue::Enqueued SqliteProofQueue::Enqueue(const ProofJob& job, std::int64_t dueAt, std::int64_t now,
                                               const Limits& limits, std::int64_t& id) {
    std::lock_guard lock(mutex_);
    // The write lock is taken before counting, so no other connection can add a job between the
    // two counts and the insert. Both early returns roll back and leave id unset.
    Transaction t(db_);
    {
        Statement mine(db_, "SELECT count(*) FROM proof_jobs WHERE player_id = ?1 AND state IN ('queued', 'running')");
        mine.Bind(1, job.playerId).Row();
        // With perPlayer 3, a player with three queued or running jobs is turned away. This is
        // tested first, so a player over the limit gets PlayerFull even when the whole queue is
        // full.
        if (mine.Int(0) >= limits.perPlayer) return Enqueued::PlayerFull;
        Statement all(db_, "SELECT count(*) FROM proof_jobs WHERE state IN ('queued', 'running')");
        all.Row();
        if (all.Int(0) >= limits.total) return Enqueued::QueueFull;
    }
    Statement insert(db_,
                     "INSERT INTO proof_jobs(player_id, name, value, recording, state, due_at, enqueued_at) "
                     "VALUES(?1, ?2, ?3, ?4, 'queued', ?5, ?6)");
    insert.Bind(1, job.playerId).Bind(2, job.statistic).Bind(3, static_cast<std::int64_t>(job.value));
    insert.Blob(4, job.recording).Bind(5, dueAt).Bind(6, now);
    insert.Row();
    id = sqlite3_last_insert_rowid(db_);
    t.Commit();
    return Enqueued::Ok;
}

std::optional<ProofJob> SqliteProofQueue::Take(std::string_view worker, std::int64_t now, std::int64_t lease) {
    std::lock_guard lock(mutex_);
    Transaction t(db_);
    // A running job is open again only once its lease has passed: lease_until 130 is still held at
    // 130 and free at 131. due_at only sets the order, so a job can be taken before it is due; id
    // settles equal times.
    Statement next(db_,
                   "SELECT id FROM proof_jobs WHERE state IN ('queued', 'running') "
                   "AND (state = 'queued' OR lease_until < ?1) ORDER BY due_at, id LIMIT 1");
    if (!next.Bind(1, now).Row()) return std::nullopt;
    const std::int64_t id = next.Int(0);
    // Raising tries on each take gives this holder a number that Finish and Retry must match.
    Statement take(db_,
                   "UPDATE proof_jobs SET state = 'running', lease_until = ?2, worker = ?3, tries = tries + 1 "
                   "WHERE id = ?1 RETURNING player_id, name, value, recording, tries, COALESCE(message, '')");
    take.Bind(1, id).Bind(2, now + lease).Bind(3, worker);
    if (!take.Row()) return std::nullopt;
    ProofJob job{id, take.Text(0), take.Text(1), static_cast<std::int32_t>(take.Int(2)), take.Text(3),
                 static_cast<int>(take.Int(4)), take.Text(5)};
    // Steps the UPDATE to its end, since SQLite refuses to commit while a writing statement is
    // still in progress.
    while (take.Row()) {
    }
    t.Commit();
    return job;
}

bool SqliteProofQueue::Finish(const ProofJob& job, std::string_view worker, const ProofOutcome& outcome,
                              std::int64_t now) {
    std::lock_guard lock(mutex_);
    // Only the current holder matches. If a job taken as try 1 expires and is taken again as try
    // 2, the first holder's Finish changes no row and returns false. The recording is dropped with
    // the result, while the row stays for Outcome.
    Statement q(db_,
                "UPDATE proof_jobs SET state = ?4, status = ?5, code = ?6, message = ?7, recording = NULL, "
                "lease_until = NULL, finished_at = ?8 WHERE id = ?1 AND state = 'running' AND worker = ?2 AND tries = ?3");
    q.Bind(1, job.id).Bind(2, worker).Bind(3, static_cast<std::int64_t>(job.tries)).Bind(4, StateName(outcome.state));
    q.Bind(5, static_cast<std::int64_t>(outcome.status)).Bind(6, outcome.code).Bind(7, outcome.message).Bind(8, now);
    q.Row();
    return q.changes() == 1;
}

bool SqliteProofQueue::Retry(const ProofJob& job, std::string_view worker, std::string_view reason, bool countTry) {
    std::lock_guard lock(mutex_);
    Statement q(db_,
                "UPDATE proof_jobs SET state = 'queued', lease_until = NULL, worker = NULL, message = ?4, "
                "tries = tries - ?5 WHERE id = ?1 AND state = 'running' AND worker = ?2 AND tries = ?3");
    // Subtracting 1 undoes the increment made by Take: a job on try 3 goes back to 2 and is handed
    // out as 3 again. With countTry the number stays, and the next take makes it 4.
    q.Bind(1, job.id).Bind(2, worker).Bind(3, static_cast<std::int64_t>(job.tries)).Bind(4, reason).Bind(5, std::int64_t{countTry ? 0 : 1});
    q.Row();
    return q.changes() == 1;
}

std::optional<ProofOutcome> SqliteProofQueue::Outcome(std::int64_t id, std::string_view playerId) {
    std::lock_guard lock(mutex_);
    Statement q(db_,
                "SELECT state, name, value, COALESCE(status, 0), COALESCE(code, ''), COALESCE(message, '') "
                "FROM proof_jobs WHERE id = ?1 AND player_id = ?2");
    // A job of another player looks the same as one that does not exist.
    if (!q.Bind(1, id).Bind(2, playerId).Row()) return std::nullopt;
    ProofOutcome o{StateNamed(q.Text(0)), q.Text(1), static_cast<std::int32_t>(q.Int(2)), static_cast<int>(q.Int(3)),
                   q.Text(4), q.Text(5)};
    if (o.state != ProofState::Refused && o.state != ProofState::Verified) o.status = 0, o.code.clear(), o.message.clear();  // a retry's note is not the player's
    return o;
}

ProofDepth SqliteProofQueue::Depth() {
    std::lock_guard lock(mutex_);
    // Each comparison yields 1 or 0, so SUM counts the matches; over no rows SUM is NULL, which
    // COALESCE turns into 0.
    Statement q(db_,
                "SELECT COALESCE(SUM(state = 'queued'), 0), COALESCE(SUM(state = 'running'), 0) FROM proof_jobs "
                "WHERE state IN ('queued', 'running')");
    q.Row();
    return {q.Int(0), q.Int(1)};
}

std::int64_t SqliteProofQueue::Prune(std::int64_t before) {
    std::lock_guard lock(mutex_);
    Statement q(db_, "DELETE FROM proof_jobs WHERE state IN ('verified', 'refused') AND finished_at < ?1");
    q.Bind(1, before).Row();
    return q.changes();
}

}  // namespace leaderboard
