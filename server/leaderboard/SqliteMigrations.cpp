/*
 * Builds and upgrades the SQLite schema behind the leaderboard's store as an ordered list of
 * numbered SQL steps. Migrate walks that list on an open connection, runs the steps the database
 * has not recorded in schema_migrations, and records each one in the same transaction as its
 * changes. Steps 3 and 4 install triggers that keep rank_counts in line with the statistics table,
 * so code that writes a score does not update the counts itself. A step's text is not run again
 * once its version is recorded, so a later schema change needs a new step with a higher number.
 */
#include "leaderboard/SqliteMigrations.hpp"

#include <string>

#include <sqlite3.h>

#include "leaderboard/BoardSql.hpp"
#include "leaderboard/Store.hpp"

namespace leaderboard {

namespace {
// Each statistics row is counted twice: at level 0 under its exact value and at level 1 under
// value >> 12, a range of 4096 values. A score of 5000 adds one to bucket 5000 and to bucket 1.
// Raising it to 9000 takes one from both, then adds one to buckets 9000 and 2. The upsert creates
// a bucket on first use; a bucket that falls to zero keeps its row.
const char* Steps3() {
    // Static because the caller keeps only the pointer from c_str(), which must stay valid after
    // this function returns.
    static const std::string sql = std::string(board_sql::kCountsTable) + R"sql(
CREATE TRIGGER statistics_counted_in AFTER INSERT ON statistics BEGIN
    INSERT INTO rank_counts(name, level, bucket, players) VALUES (NEW.name, 0, NEW.value, 1), (NEW.name, 1, NEW.value >> 12, 1)
    ON CONFLICT(name, level, bucket) DO UPDATE SET players = players + excluded.players;
END;
CREATE TRIGGER statistics_counted_out AFTER DELETE ON statistics BEGIN
    UPDATE rank_counts SET players = players - 1
     WHERE name = OLD.name AND ((level = 0 AND bucket = OLD.value) OR (level = 1 AND bucket = OLD.value >> 12));
END;
CREATE TRIGGER statistics_counted_moved AFTER UPDATE OF name, value ON statistics
WHEN OLD.value <> NEW.value OR OLD.name <> NEW.name BEGIN
    UPDATE rank_counts SET players = players - 1
     WHERE name = OLD.name AND ((level = 0 AND bucket = OLD.value) OR (level = 1 AND bucket = OLD.value >> 12));
    INSERT INTO rank_counts(name, level, bucket, players) VALUES (NEW.name, 0, NEW.value, 1), (NEW.name, 1, NEW.value >> 12, 1)
    ON CONFLICT(name, level, bucket) DO UPDATE SET players = players + excluded.players;
END;
)sql";
    return sql.c_str();
}

// Adds level 2, which splits the players of one value by when they reached it: the value sits
// above bit 32 and reached >> 16 below it. Value 3 reached at 200000 gives bucket 3 * 2^32 + 3 =
// 12884901891. The old triggers are dropped first because their names are used again, and the
// moved trigger now also fires when only reached changes. The three triggers must compute buckets
// alike, or the counts drift from the rows.
const char* Steps4() {
    static const std::string sql = std::string(board_sql::kReachedCounts) + R"sql(
DROP TRIGGER statistics_counted_in;
DROP TRIGGER statistics_counted_out;
DROP TRIGGER statistics_counted_moved;
CREATE TRIGGER statistics_counted_in AFTER INSERT ON statistics BEGIN
    INSERT INTO rank_counts(name, level, bucket, players)
    VALUES (NEW.name, 0, NEW.value, 1), (NEW.name, 1, NEW.value >> 12, 1),
           (NEW.name, 2, (CAST(NEW.value AS BIGINT) << 32) | (NEW.reached >> 16), 1)
    ON CONFLICT(name, level, bucket) DO UPDATE SET players = players + excluded.players;
END;
CREATE TRIGGER statistics_counted_out AFTER DELETE ON statistics BEGIN
    UPDATE rank_counts SET players = players - 1
     WHERE name = OLD.name AND ((level = 0 AND bucket = OLD.value) OR (level = 1 AND bucket = OLD.value >> 12)
                                OR (level = 2 AND bucket = (CAST(OLD.value AS BIGINT) << 32) | (OLD.reached >> 16)));
END;
CREATE TRIGGER statistics_counted_moved AFTER UPDATE OF name, value, reached ON statistics
WHEN OLD.value <> NEW.value OR OLD.name <> NEW.name OR OLD.reached <> NEW.reached BEGIN
    UPDATE rank_counts SET players = players - 1
     WHERE name = OLD.name AND ((level = 0 AND bucket = OLD.value) OR (level = 1 AND bucket = OLD.value >> 12)
                                OR (level = 2 AND bucket = (CAST(OLD.value AS BIGINT) << 32) | (OLD.reached >> 16)));
    INSERT INTO rank_counts(name, level, bucket, players)
    VALUES (NEW.name, 0, NEW.value, 1), (NEW.name, 1, NEW.value >> 12, 1),
           (NEW.name, 2, (CAST(NEW.value AS BIGINT) << 32) | (NEW.reached >> 16), 1)
    ON CONFLICT(name, level, bucket) DO UPDATE SET players = players + excluded.players;
END;
)sql";
    return sql.c_str();
}
}  // namespace

// The list is built on the first call and shared afterwards. Keep it in ascending order: Migrate
// runs it as it stands, and later steps alter what earlier ones created.
const std::vector<Migration>& SqliteMigrations() {
    static const std::vector<Migration> steps = {
        {1, R"sql(
CREATE TABLE players (
    player_id      TEXT PRIMARY KEY,
    credential     TEXT NOT NULL UNIQUE,   -- SHA-256 of the custom identifier, never the identifier
    display_name   TEXT,
    created_at     INTEGER NOT NULL
);
CREATE TABLE statistics (
    player_id  TEXT NOT NULL REFERENCES players(player_id),
    name       TEXT NOT NULL,
    value      INTEGER NOT NULL,
    reached    INTEGER NOT NULL,           -- order in which values were reached, for ties
    PRIMARY KEY (player_id, name)
);
CREATE INDEX statistics_rank ON statistics(name, value DESC, reached ASC);
CREATE INDEX statistics_reached ON statistics(reached);
)sql"},
        // Whether a value was proved by replaying the run that set it.
        {2, R"sql(
ALTER TABLE statistics ADD COLUMN verified INTEGER NOT NULL DEFAULT 0;
)sql"},
        // Places counted per value and per range of values (BoardSql.hpp), kept
        // by the statement that stores the value; the key's last part, the player, in the index.
        {3, Steps3()},
        // Each value's players counted by when they reached it, so ties are counted too.
        {4, Steps4()},
        // Scores waiting for their check (ProofQueue), and the outcomes their players read.
        // (5, PostgreSQL's shared flood limits, has nothing to do here.)
        {6, R"sql(
CREATE TABLE IF NOT EXISTS proof_jobs (
    id           INTEGER PRIMARY KEY,
    player_id    TEXT NOT NULL REFERENCES players(player_id),
    name         TEXT NOT NULL,
    value        INTEGER NOT NULL,
    recording    BLOB,                  -- gone once checked
    state        TEXT NOT NULL,         -- queued, running, verified, refused
    due_at       INTEGER NOT NULL,      -- taken in this order (ms)
    enqueued_at  INTEGER NOT NULL,
    lease_until  INTEGER,               -- running: taken again after this
    worker       TEXT,
    tries        INTEGER NOT NULL DEFAULT 0,
    status       INTEGER,               -- a refusal's HTTP status, code and reason; a retry's note
    code         TEXT,
    message      TEXT,
    finished_at  INTEGER
);
CREATE INDEX IF NOT EXISTS proof_jobs_due ON proof_jobs(due_at) WHERE state IN ('queued', 'running');
CREATE INDEX IF NOT EXISTS proof_jobs_waiting ON proof_jobs(player_id) WHERE state IN ('queued', 'running');
CREATE INDEX IF NOT EXISTS proof_jobs_finished ON proof_jobs(finished_at) WHERE state IN ('verified', 'refused');
)sql"},
    };
    return steps;
}

namespace {
// Runs a whole script, since sqlite3_exec takes several statements and stops at the first that
// fails. The message is copied before SQLite's buffer is freed, then thrown as a StoreError.
void Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw StoreError("database: " + message);
    }
}
}  // namespace

// Returns the version of the last step in the list, or 0 for an empty list. A database that has
// recorded 1 to 4 skips those, runs 6 and returns 6. The connection must not be inside a
// transaction already, because SQLite does not nest BEGIN.
int Migrate(sqlite3* db, const std::vector<Migration>& steps) {
    Exec(db, "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_at INTEGER NOT NULL)");
    {
        sqlite3_stmt* q = nullptr;
        // COALESCE turns the NULL that MAX gives on an empty table into 0, so a new database
        // counts as version 0.
        sqlite3_prepare_v2(db, "SELECT COALESCE(MAX(version), 0) FROM schema_migrations", -1, &q, nullptr);
        const int found = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int(q, 0) : 0;
        sqlite3_finalize(q);
        // Checked before any step runs, so a database with a version above this list's newest is
        // refused without its tables being altered.
        if (found > NewestVersion(steps)) throw StoreError(NewerSchemaMessage(found, NewestVersion(steps)));
    }
    int current = 0;
    for (const Migration& m : steps) {
        // IMMEDIATE takes the write lock before the check below. When two servers start together,
        // the second sees the step the first committed instead of creating the same tables again.
        // It stands outside the try because a failed BEGIN leaves nothing to roll back.
        Exec(db, "BEGIN IMMEDIATE");
        try {
            sqlite3_stmt* q = nullptr;
            sqlite3_prepare_v2(db, "SELECT 1 FROM schema_migrations WHERE version = ?1", -1, &q, nullptr);
            sqlite3_bind_int(q, 1, m.version);
            const bool applied = sqlite3_step(q) == SQLITE_ROW;
            sqlite3_finalize(q);
            if (!applied) {
                // SQLite's schema changes are transactional, so a step that breaks off halfway
                // leaves neither tables nor a record and is run whole next time.
                Exec(db, m.sql);
                sqlite3_prepare_v2(db, "INSERT INTO schema_migrations(version, applied_at) VALUES(?1, strftime('%s','now'))",
                                   -1, &q, nullptr);
                sqlite3_bind_int(q, 1, m.version);
                const int rc = sqlite3_step(q);
                // Finalized before rc is tested, so the throw does not leak the statement.
                sqlite3_finalize(q);
                if (rc != SQLITE_DONE) throw StoreError("database: cannot record migration " + std::to_string(m.version));
            }
            Exec(db, "COMMIT");
        } catch (...) {
            // Calls sqlite3_exec directly and ignores its result: a throw from Exec here would
            // replace the error that stopped the step.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        current = m.version;
    }
    return current;
}

}  // namespace leaderboard
