/*
 * Holds the PostgreSQL schema as a list of numbered steps and applies those a database lacks.
 * MigratePostgres takes an advisory lock, reads schema_migrations, and runs each step not recorded
 * there in a transaction that also records it. Failures become StoreError through Check, and the
 * catch blocks undo the open step and then release the lock. Steps 3 and 4 install triggers that
 * keep rank_counts in line with statistics on every insert, delete or move.
 */
#include "leaderboard/PgMigrations.hpp"

#include <string>

#include <libpq-fe.h>

#include "leaderboard/BoardSql.hpp"
#include "leaderboard/Store.hpp"

namespace leaderboard {

namespace {
// Servers write at once: each trigger changes its counts in one statement, in
// the order of their key, so two moves between the same values never lock each
// other's rows in turn.
const char* Steps3() {
    // Static because Migration keeps only the pointer. Level 0 counts players per value, level 1
    // per range of 4096 values (value >> 12): 5000 counts in bucket 5000 and in bucket 1. An
    // update sums its four changes by key first, since ON CONFLICT DO UPDATE fails if one
    // statement touches a row twice. Moving 5000 to 5100 gives -1 and +1 for bucket 1 of level 1;
    // HAVING drops that zero, and only the two level 0 rows change.
    static const std::string sql = std::string(board_sql::kCountsTable) + R"sql(
CREATE FUNCTION rank_counts_follow() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'INSERT' THEN
        INSERT INTO rank_counts(name, level, bucket, players)
        VALUES (NEW.name, 0, NEW.value, 1), (NEW.name, 1, NEW.value >> 12, 1)
        ON CONFLICT (name, level, bucket) DO UPDATE SET players = rank_counts.players + excluded.players;
    ELSIF TG_OP = 'DELETE' THEN
        INSERT INTO rank_counts(name, level, bucket, players)
        VALUES (OLD.name, 0, OLD.value, -1), (OLD.name, 1, OLD.value >> 12, -1)
        ON CONFLICT (name, level, bucket) DO UPDATE SET players = rank_counts.players + excluded.players;
    ELSE
        INSERT INTO rank_counts(name, level, bucket, players)
        SELECT c.name, c.level, c.bucket, sum(c.d) FROM (VALUES
            (OLD.name, 0, OLD.value::bigint, -1), (OLD.name, 1, (OLD.value >> 12)::bigint, -1),
            (NEW.name, 0, NEW.value::bigint, 1), (NEW.name, 1, (NEW.value >> 12)::bigint, 1)) AS c(name, level, bucket, d)
        GROUP BY c.name, c.level, c.bucket HAVING sum(c.d) <> 0 ORDER BY c.name, c.level, c.bucket
        ON CONFLICT (name, level, bucket) DO UPDATE SET players = rank_counts.players + excluded.players;
    END IF;
    RETURN NULL;
END $$;
CREATE TRIGGER statistics_counted AFTER INSERT OR DELETE ON statistics
    FOR EACH ROW EXECUTE FUNCTION rank_counts_follow();
CREATE TRIGGER statistics_counted_moved AFTER UPDATE OF name, value ON statistics
    FOR EACH ROW WHEN (OLD.value <> NEW.value OR OLD.name <> NEW.name) EXECUTE FUNCTION rank_counts_follow();
)sql";
    return sql.c_str();
}

const char* Steps4() {
    // Level 2 splits a value's players into runs of 65536 `reached` numbers: value 5 with reached
    // 70000 goes to bucket (5 << 32) | 1 = 21474836481. The value is cast to bigint before the
    // shift because an INTEGER has only 32 bits, and `reached` must stay below 2^48 or it would
    // run into the value's bits. Replacing the function is enough for the insert and delete
    // trigger of step 3; the update trigger is made anew because it must now fire on `reached`
    // too.
    static const std::string sql = std::string(board_sql::kReachedCounts) + R"sql(
CREATE OR REPLACE FUNCTION rank_counts_follow() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'INSERT' THEN
        INSERT INTO rank_counts(name, level, bucket, players)
        VALUES (NEW.name, 0, NEW.value, 1), (NEW.name, 1, NEW.value >> 12, 1),
               (NEW.name, 2, (NEW.value::bigint << 32) | (NEW.reached >> 16), 1)
        ON CONFLICT (name, level, bucket) DO UPDATE SET players = rank_counts.players + excluded.players;
    ELSIF TG_OP = 'DELETE' THEN
        INSERT INTO rank_counts(name, level, bucket, players)
        VALUES (OLD.name, 0, OLD.value, -1), (OLD.name, 1, OLD.value >> 12, -1),
               (OLD.name, 2, (OLD.value::bigint << 32) | (OLD.reached >> 16), -1)
        ON CONFLICT (name, level, bucket) DO UPDATE SET players = rank_counts.players + excluded.players;
    ELSE
        INSERT INTO rank_counts(name, level, bucket, players)
        SELECT c.name, c.level, c.bucket, sum(c.d) FROM (VALUES
            (OLD.name, 0, OLD.value::bigint, -1), (OLD.name, 1, (OLD.value >> 12)::bigint, -1),
            (OLD.name, 2, (OLD.value::bigint << 32) | (OLD.reached >> 16), -1),
            (NEW.name, 0, NEW.value::bigint, 1), (NEW.name, 1, (NEW.value >> 12)::bigint, 1),
            (NEW.name, 2, (NEW.value::bigint << 32) | (NEW.reached >> 16), 1)) AS c(name, level, bucket, d)
        GROUP BY c.name, c.level, c.bucket HAVING sum(c.d) <> 0 ORDER BY c.name, c.level, c.bucket
        ON CONFLICT (name, level, bucket) DO UPDATE SET players = rank_counts.players + excluded.players;
    END IF;
    RETURN NULL;
END $$;
DROP TRIGGER statistics_counted_moved ON statistics;
CREATE TRIGGER statistics_counted_moved AFTER UPDATE OF name, value, reached ON statistics
    FOR EACH ROW WHEN (OLD.value <> NEW.value OR OLD.name <> NEW.name OR OLD.reached <> NEW.reached)
    EXECUTE FUNCTION rank_counts_follow();
)sql";
    return sql.c_str();
}
}  // namespace

const std::vector<Migration>& PgMigrations() {
    // Keep the steps in ascending order: MigratePostgres runs them as listed, and later ones alter
    // what earlier ones made.
    static const std::vector<Migration> steps = {
        // SQLite orders ties by MAX(reached) + 1 inside its single writer; here
        // many servers write at once, so the order comes from a sequence.
        {1, R"sql(
CREATE TABLE players (
    player_id      TEXT PRIMARY KEY,
    credential     TEXT NOT NULL UNIQUE,   -- SHA-256 of the custom identifier, never the identifier
    display_name   TEXT,
    created_at     BIGINT NOT NULL
);
CREATE TABLE statistics (
    player_id  TEXT NOT NULL REFERENCES players(player_id),
    name       TEXT NOT NULL,
    value      INTEGER NOT NULL,
    reached    BIGINT NOT NULL,            -- order in which values were reached, for ties
    PRIMARY KEY (player_id, name)
);
CREATE INDEX statistics_rank ON statistics(name, value DESC, reached ASC);
CREATE SEQUENCE statistics_reached_order;
)sql"},
        // Whether a value was proved by replaying the run that set it.
        {2, R"sql(
ALTER TABLE statistics ADD COLUMN verified BOOLEAN NOT NULL DEFAULT FALSE;
)sql"},
        // Places counted per value and per range of values (BoardSql.hpp), kept
        // by the statement that stores the value; the key's last part, the player, in the index.
        {3, Steps3()},
        // Each value's players counted by when they reached it, so ties are counted too.
        {4, Steps4()},
        // Flood limits shared by the servers of a set: one token bucket a key
        // (a client's address and operation, a player's run tickets). `full_at`:
        // when the bucket will have refilled, after which the row says nothing.
        {5, R"sql(
CREATE TABLE IF NOT EXISTS flood_buckets (
    key      TEXT PRIMARY KEY,
    tokens   DOUBLE PRECISION NOT NULL,
    at       TIMESTAMPTZ NOT NULL,
    full_at  TIMESTAMPTZ NOT NULL,
    admitted BOOLEAN NOT NULL
);
CREATE INDEX IF NOT EXISTS flood_buckets_full ON flood_buckets(full_at);
)sql"},
        // Scores waiting for their check (ProofQueue), taken by workers on any machine.
        {6, R"sql(
CREATE TABLE IF NOT EXISTS proof_jobs (
    id           BIGSERIAL PRIMARY KEY,
    player_id    TEXT NOT NULL REFERENCES players(player_id),
    name         TEXT NOT NULL,
    value        INTEGER NOT NULL,
    recording    BYTEA,                 -- gone once checked
    state        TEXT NOT NULL,         -- queued, running, verified, refused
    due_at       BIGINT NOT NULL,       -- taken in this order (ms)
    enqueued_at  BIGINT NOT NULL,
    lease_until  BIGINT,                -- running: taken again after this
    worker       TEXT,
    tries        INTEGER NOT NULL DEFAULT 0,
    status       INTEGER,               -- a refusal's HTTP status, code and reason; a retry's note
    code         TEXT,
    message      TEXT,
    finished_at  BIGINT
);
CREATE INDEX IF NOT EXISTS proof_jobs_due ON proof_jobs(due_at) WHERE state IN ('queued', 'running');
CREATE INDEX IF NOT EXISTS proof_jobs_waiting ON proof_jobs(player_id) WHERE state IN ('queued', 'running');
CREATE INDEX IF NOT EXISTS proof_jobs_finished ON proof_jobs(finished_at) WHERE state IN ('verified', 'refused');
)sql"},
    };
    return steps;
}

namespace {

// An advisory lock excludes only those asking for the same number, so a server built with another
// one would migrate at the same time.
constexpr long long kMigrationLock = 0x6c69666567756172;  // any fixed number: "lifeguar" in ASCII

// A result, cleared on every path.
struct Result {
    // Owned, so a copy would clear it twice: build a Result in place and pass it by reference.
    // PQclear accepts null.
    PGresult* r;
    ~Result() { PQclear(r); }
};

void Check(pg_conn* db, const Result& res, const std::string& what) {
    // A null result reads as a fatal error and throws too. The message is the connection's latest,
    // so check a result before sending the next command.
    const auto status = PQresultStatus(res.r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw StoreError("database: " + what + ": " + PQerrorMessage(db));
}

// PQexec takes several statements in one string, which the steps need; PQexecParams takes only
// one.
void Exec(pg_conn* db, const char* sql, const std::string& what) { Check(db, Result{PQexec(db, sql)}, what); }

int AppliedVersion(pg_conn* db) {
    // MAX over an empty table is NULL, which becomes 0, so row 0 exists and a new database counts
    // as version 0.
    Result r{PQexec(db, "SELECT COALESCE(MAX(version), 0) FROM schema_migrations")};
    Check(db, r, "reading the schema version");
    return std::stoi(PQgetvalue(r.r, 0, 0));
}

// Asks for this very version instead of comparing with the highest, so a gap in the recorded steps
// is filled.
bool Applied(pg_conn* db, int version) {
    const std::string v = std::to_string(version);
    const char* params[] = {v.c_str()};
    Result r{PQexecParams(db, "SELECT 1 FROM schema_migrations WHERE version = $1::integer", 1, nullptr, params, nullptr,
                          nullptr, 0)};
    Check(db, r, "reading the schema version");
    return PQntuples(r.r) > 0;
}

}  // namespace

int MigratePostgres(pg_conn* db, const std::vector<Migration>& steps) {
    const std::string lockSql = "SELECT pg_advisory_lock(" + std::to_string(kMigrationLock) + ")";
    const std::string unlockSql = "SELECT pg_advisory_unlock(" + std::to_string(kMigrationLock) + ")";
    // A session lock, since it must outlast the transaction of each step. Versions are read only
    // after it is held, so a server that waited sees the steps the other one recorded.
    Exec(db, lockSql.c_str(), "waiting for another server's migration");
    try {
        Exec(db,
             "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_at BIGINT NOT NULL)",
             "creating the migrations table");
        const int newest = NewestVersion(steps);
        // With steps up to 6, a database at 7 is refused here, before any step runs.
        if (const int found = AppliedVersion(db); found > newest) throw StoreError(NewerSchemaMessage(found, newest));
        int current = 0;
        for (const Migration& m : steps) {
            if (!Applied(db, m.version)) {
                // PostgreSQL rolls back schema changes as well, so a step and its record appear
                // together or not at all. A step must therefore hold no COMMIT of its own and
                // nothing that refuses to run in a transaction.
                Exec(db, "BEGIN", "starting a migration");
                try {
                    Exec(db, m.sql, "migration " + std::to_string(m.version));
                    const std::string v = std::to_string(m.version);
                    const char* params[] = {v.c_str()};
                    Check(db,
                          Result{PQexecParams(db,
                                              "INSERT INTO schema_migrations(version, applied_at) "
                                              "VALUES($1::integer, EXTRACT(EPOCH FROM now())::bigint)",
                                              1, nullptr, params, nullptr, nullptr, 0)},
                          "recording migration " + v);
                    Exec(db, "COMMIT", "committing migration " + v);
                } catch (...) {
                    // Left unchecked so that the first error is the one reported. It must come
                    // before the unlock below: a failed transaction refuses every other command
                    // until it ends.
                    PQclear(PQexec(db, "ROLLBACK"));
                    throw;
                }
            }
            // Set for steps already applied too, so the result is the last step's version even
            // when nothing ran.
            current = m.version;
        }
        Exec(db, unlockSql.c_str(), "ending the migration");
        return current;
    } catch (...) {
        // If the connection is gone this fails unnoticed, but the lock ended with the session.
        PQclear(PQexec(db, unlockSql.c_str()));
        throw;
    }
}

}  // namespace leaderboard
