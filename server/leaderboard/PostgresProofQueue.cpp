/*
 * Keeps the queue as rows of `proof_jobs`, each moving from queued to running to verified or
 * refused, with a retry or a lapsed lease making it takeable again. The public methods wrap their
 * SQL in a lambda and hand it to Run, which lends a pooled connection, puts it back afterwards and
 * decides whether a failure is worth a second go. Only Enqueue opens a transaction by hand; the
 * other calls are single statements that commit by themselves. The pool's `idle_` and `open_` are
 * shared by all calling threads and change under `mutex_` once the constructor is done.
 */
#include "leaderboard/PostgresProofQueue.hpp"

#include <charconv>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include <libpq-fe.h>

#include "leaderboard/PgRows.hpp"
#include "leaderboard/Store.hpp"

namespace leaderboard {

namespace {

using pg::Message;
using pg::Rows;

// `due_at` only sorts: a job due later than now is still taken when none stands before it. A
// running job is open again once its lease lies strictly in the past: taken at 1000 for 500, it
// can go to another worker from 1501. RETURNING gives `tries` after the increment, the number
// Finish and Retry must show again.
constexpr const char* kTake =
    "UPDATE proof_jobs SET state = 'running', lease_until = $2, worker = $3, tries = tries + 1 "
    "WHERE id = (SELECT id FROM proof_jobs WHERE state IN ('queued', 'running') "
    "            AND (state = 'queued' OR lease_until < $1) ORDER BY due_at, id LIMIT 1 FOR UPDATE SKIP LOCKED) "
    "RETURNING id::text, player_id, name, value::text, recording, tries::text, COALESCE(message, '')";




// A parameter: text, or bytes (the recording) sent as they are.
struct Param {
    std::string value;
    bool binary = false;
};

}  // namespace

class PostgresProofQueue::Connection {
public:
    explicit Connection(const std::string& url) : db_(pg::Connect(url, "lifeguard-proofs")) {}
    ~Connection() { PQfinish(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    // Reads the state libpq noted at its last use of the connection; it does not ask the server,
    // so a dead link shows only after a statement has failed.
    bool broken() const { return PQstatus(db_) != CONNECTION_OK; }

    // `binaryResult`: every column as its bytes (the recording's BYTEA among them; the others are cast to text).
    Rows Exec(const char* sql, std::initializer_list<Param> params, bool binaryResult = false) {
        // Eight slots, which Finish fills completely; a statement with more parameters needs these
        // arrays and the check below raised together.
        const char* values[8] = {};
        int lengths[8] = {}, formats[8] = {};
        if (params.size() > 8) throw StoreError("database: too many parameters");
        int n = 0;
        for (const Param& p : params) {
            // libpq ignores the length of a text parameter and reads up to its zero byte; only a
            // binary one is sent by length. Hence the recording, which may hold zero bytes, must
            // be marked binary.
            values[n] = p.value.data();
            lengths[n] = static_cast<int>(p.value.size());
            formats[n] = p.binary ? 1 : 0;
            ++n;
        }
        Rows r(PQexecParams(db_, sql, n, nullptr, values, lengths, formats, binaryResult ? 1 : 0));
        const auto status = PQresultStatus(r.get());
        // A query that finds no rows still ends as PGRES_TUPLES_OK, so an empty result reaches the
        // caller as a count of 0, not as an error.
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw StoreError("database: proof queue: " + Message(PQerrorMessage(db_)));
        return r;
    }
    void Do(const char* sql) { Exec(sql, {}); }

private:
    PGconn* db_ = nullptr;
};

PostgresProofQueue::PostgresProofQueue(std::string url, int connections) : url_(std::move(url)), most_(connections) {
    if (most_ < 1) most_ = 1;
    auto first = std::make_unique<Connection>(url_);
    // Returns no rows, but fails when the table is missing, so a wrong database is noticed here
    // and not at the first job.
    first->Exec("SELECT 1 FROM proof_jobs LIMIT 0", {});  // the store has made the schema
    open_ = 1;
    idle_.push_back(std::move(first));
}

PostgresProofQueue::~PostgresProofQueue() = default;

const char* PostgresProofQueue::TakeQuery() { return kTake; }

// Runs `work` on a pooled connection; once more on a new one if the first was broken.
template <class F>
auto PostgresProofQueue::Run(F&& work) {
    // `work` may run twice, so it must build its parameters anew each time and use up nothing it
    // captured.
    for (int attempt = 0;; ++attempt) {
        std::unique_ptr<Connection> c;
        {
            std::unique_lock lock(mutex_);
            freed_.wait(lock, [this] { return !idle_.empty() || open_ < most_; });
            if (!idle_.empty() && attempt == 0) {
                c = std::move(idle_.back());
                idle_.pop_back();
            } else if (!idle_.empty()) {
                // `open_` stays as it is: the closed connection's place passes to the one made
                // below.
                idle_.pop_back();  // likely broken too: its place goes to a new one
            } else {
                // The place is claimed under the lock, before the slow connect outside it, so
                // threads connecting at the same time cannot exceed `most_`.
                ++open_;
            }
        }
        try {
            if (!c) c = std::make_unique<Connection>(url_);
            auto out = work(*c);
            std::lock_guard lock(mutex_);
            idle_.push_back(std::move(c));
            freed_.notify_one();
            return out;
        } catch (const StoreError&) {
            // `c` is still empty when the connect itself failed; that counts as broken and gets
            // the one second attempt too.
            const bool broken = !c || c->broken();
            {
                std::lock_guard lock(mutex_);
                // The place is given back, so a second attempt waits for and claims one like any
                // other call.
                if (broken) --open_;
                else idle_.push_back(std::move(c));
                freed_.notify_one();
            }
            // An error on a healthy connection comes from the statement and would only come again.
            if (!broken || attempt > 0) throw;
            if (c) c.reset();
        }
    }
}

ProofQueue::Enqueued PostgresProofQueue::Enqueue(const ProofJob& job, std::int64_t dueAt, std::int64_t now,
                                                 const Limits& limits, std::int64_t& id) {
    return Run([&](Connection& c) {
        c.Do("BEGIN");
        try {
            // His row locked: two servers counting his uploads at once count one after the other.
            c.Exec("SELECT 1 FROM players WHERE player_id = $1 FOR UPDATE", {{job.playerId}});
            Rows mine = c.Exec("SELECT count(*) FROM proof_jobs WHERE player_id = $1 AND state IN ('queued', 'running')",
                               {{job.playerId}});
            Enqueued verdict = Enqueued::Ok;
            // Jobs being checked count as well: with a bound of 3, two waiting let a third in, and
            // three refuse the next.
            if (mine.Int(0, 0) >= limits.perPlayer) {
                verdict = Enqueued::PlayerFull;
            } else if (c.Exec("SELECT count(*) FROM proof_jobs WHERE state IN ('queued', 'running')", {}).Int(0, 0) >=
                       limits.total) {
                verdict = Enqueued::QueueFull;
            } else {
                Rows r = c.Exec(
                    "INSERT INTO proof_jobs(player_id, name, value, recording, state, due_at, enqueued_at) "
                    "VALUES($1, $2, $3::integer, $4, 'queued', $5::bigint, $6::bigint) RETURNING id",
                    {{job.playerId}, {job.statistic}, {std::to_string(job.value)}, {job.recording, true},
                     {std::to_string(dueAt)}, {std::to_string(now)}});
                // Set before the COMMIT, so the id means something only when Ok is returned.
                id = r.Int(0, 0);
            }
            c.Do(verdict == Enqueued::Ok ? "COMMIT" : "ROLLBACK");
            return verdict;
        } catch (...) {
            // A healthy connection goes back to the pool, and with the transaction left open its
            // next borrower would work inside it. A failing ROLLBACK is swallowed so that the
            // first error is the one thrown.
            if (!c.broken()) try {
                    c.Do("ROLLBACK");
                } catch (const StoreError&) {
                }
            throw;
        }
    });
}

std::optional<ProofJob> PostgresProofQueue::Take(std::string_view worker, std::int64_t now, std::int64_t lease) {
    const std::string w(worker), at = std::to_string(now), until = std::to_string(now + lease);
    return Run([&](Connection& c) -> std::optional<ProofJob> {
        // Binary results bring the recording as raw bytes; the parameters still go as text.
        Rows r = c.Exec(kTake, {{at}, {until}, {w}}, /*binaryResult=*/true);
        if (r.count() == 0) return std::nullopt;
        return ProofJob{r.Int(0, 0), r.Text(0, 1), r.Text(0, 2), static_cast<std::int32_t>(r.Int(0, 3)), r.Text(0, 4),
                        static_cast<int>(r.Int(0, 5)), r.Text(0, 6)};
    });
}

// The row must still carry this worker and this `tries`. A job taken as try 2, lapsed and taken
// again as try 3 under the same worker name ignores the verdict of try 2.
bool PostgresProofQueue::Finish(const ProofJob& job, std::string_view worker, const ProofOutcome& outcome,
                                std::int64_t now) {
    return Run([&](Connection& c) {
        return c
            .Exec("UPDATE proof_jobs SET state = $4, status = $5::integer, code = $6, message = $7, recording = NULL, "
                  "lease_until = NULL, finished_at = $8::bigint "
                  "WHERE id = $1::bigint AND state = 'running' AND worker = $2 AND tries = $3::integer",
                  {{std::to_string(job.id)}, {std::string(worker)}, {std::to_string(job.tries)},
                   {StateName(outcome.state)}, {std::to_string(outcome.status)}, {outcome.code}, {outcome.message},
                   {std::to_string(now)}})
            .changedOne();
    });
}

// `due_at` is left alone, so the job returns to its old place in the order. The reason goes into
// `message`, which the next Take hands over as `lastFailure`. An uncounted try is subtracted
// again: taken as 3, it goes back as 2 and is next taken as 3.
bool PostgresProofQueue::Retry(const ProofJob& job, std::string_view worker, std::string_view reason, bool countTry) {
    return Run([&](Connection& c) {
        return c
            .Exec("UPDATE proof_jobs SET state = 'queued', lease_until = NULL, worker = NULL, message = $4, "
                  "tries = tries - $5::integer WHERE id = $1::bigint AND state = 'running' AND worker = $2 AND tries = $3::integer",
                  {{std::to_string(job.id)}, {std::string(worker)}, {std::to_string(job.tries)}, {std::string(reason)},
                   {countTry ? "0" : "1"}})
            .changedOne();
    });
}

std::optional<ProofOutcome> PostgresProofQueue::Outcome(std::int64_t id, std::string_view playerId) {
    return Run([&](Connection& c) -> std::optional<ProofOutcome> {
        Rows r = c.Exec(
            "SELECT state, name, value, COALESCE(status, 0), COALESCE(code, ''), COALESCE(message, '') "
            "FROM proof_jobs WHERE id = $1::bigint AND player_id = $2",
            {{std::to_string(id)}, {std::string(playerId)}});
        if (r.count() == 0) return std::nullopt;
        ProofOutcome o{StateNamed(r.Text(0, 0)), r.Text(0, 1), static_cast<std::int32_t>(r.Int(0, 2)),
                       static_cast<int>(r.Int(0, 3)), r.Text(0, 4), r.Text(0, 5)};
        // Until there is a verdict, `message` may hold the reason of a Retry, which is for workers
        // and not for the player.
        if (o.state != ProofState::Refused && o.state != ProofState::Verified) o.status = 0, o.code.clear(), o.message.clear();
        return o;
    });
}

ProofDepth PostgresProofQueue::Depth() {
    return Run([&](Connection& c) {
        Rows r = c.Exec(
            "SELECT count(*) FILTER (WHERE state = 'queued'), count(*) FILTER (WHERE state = 'running') "
            "FROM proof_jobs WHERE state IN ('queued', 'running')",
            {});
        return ProofDepth{r.Int(0, 0), r.Int(0, 1)};
    });
}

// Strictly earlier: a job finished exactly at `before` stays, and queued or running ones are not
// touched.
std::int64_t PostgresProofQueue::Prune(std::int64_t before) {
    return Run([&](Connection& c) {
        Rows r = c.Exec("DELETE FROM proof_jobs WHERE state IN ('verified', 'refused') AND finished_at < $1::bigint",
                        {{std::to_string(before)}});
        // libpq gives the number of deleted rows as a string, "0" when none matched.
        return static_cast<std::int64_t>(std::atoll(PQcmdTuples(r.get())));
    });
}

}  // namespace leaderboard
