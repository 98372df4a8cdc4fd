// The leaderboard service scaled out: the load generator against real
// lifeguard-leaderboard processes on loopback, one over SQLite (the embedded
// store), one and three over one PostgreSQL, at 50 and 200 clients; then the
// top-ten read alone at 1,000 and 1,000,000 players on each store.
//
// Load: each client logs in, then does 50 rounds of (write its score, read the
// top ten), every request on its own kept-alive connection, client c talking
// to server c % servers (a load balancer's round robin). The flood limit is
// off, as every client shares 127.0.0.1, and scores are trusted as sent (no
// replays: this measures the store and the service around it). PostgreSQL is a throwaway cluster
// (scripts/pg-temp) with its defaults: every commit flushed to the disk before
// it is acknowledged, as SQLite's synchronous FULL does.
// bench/leaderboard_scale.sh runs this beside Redis.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include <libpq-fe.h>
#include <sqlite3.h>

#include "BenchPg.hpp"
#include "LoadPlayers.hpp"
#include "leaderboard/PostgresStore.hpp"
#include "leaderboard/SqliteStore.hpp"

namespace {

using bench_support::PgExec;
constexpr int kRoundsPerClient = 50;  // each round: one write, one read
constexpr int kDbConnections = 16;    // per PostgreSQL server
constexpr const char* kStatistic = "BrunzoTolvanoScore";

namespace fs = std::filesystem;

std::string Field(const std::string& text, const std::string& key) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return "";
}

// The first value of the first row, as a number (0 when there is none).
double PgNumber(const std::string& url, const std::string& sql) {
    PGconn* c = PQconnectdb(url.c_str());
    PGresult* r = PQexec(c, sql.c_str());
    double v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 && !PQgetisnull(r, 0, 0)
                   ? std::atof(PQgetvalue(r, 0, 0))
                   : 0;
    PQclear(r);
    PQfinish(c);
    return v;
}

double CpuSeconds(const rusage& u) {
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// One throwaway PostgreSQL for the whole run; each case takes a new database on it.
class Postgres {
public:
    static Postgres& Get() {
        static Postgres pg;
        return pg;
    }
    bool ok() const { return !url_.empty(); }
    const std::string& why() const { return why_; }
    std::string NewDatabase() {
        const std::string name = "lbbench_" + std::to_string(++databases_);
        PgExec(url_, "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
        PgExec(url_, "CREATE DATABASE " + name);
        return url_.substr(0, url_.rfind('/') + 1) + name;
    }
    const std::string& adminUrl() const { return url_; }
    // CPU spent by the database's server processes that have ended (each
    // connection has one, and it ends with the connection).
    double EndedBackendsCpu() const {
        std::ifstream pidFile(fs::path(dir_) / "data" / "postmaster.pid");
        long pid = 0;
        pidFile >> pid;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        std::istringstream fields(all.substr(all.rfind(')') + 2));
        std::string f;
        double ticks = 0;
        for (int i = 3; i <= 17 && fields >> f; ++i)
            if (i == 16 || i == 17) ticks += std::atof(f.c_str());  // cutime, cstime
        return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    ~Postgres() {
        if (!dir_.empty()) std::system((std::string(PG_TEMP_SCRIPT) + " stop '" + dir_ + "'").c_str());
    }

private:
    Postgres() {
        // WAL timing and statement statistics say where a write's time goes.
        FILE* p = popen((std::string(PG_TEMP_SCRIPT) +
                         " start --set track_wal_io_timing=on --set shared_preload_libraries=pg_stat_statements 2>&1")
                            .c_str(),
                        "r");
        std::string out;
        char buf[512];
        while (p && std::fgets(buf, sizeof buf, p)) out += buf;
        const int status = p ? pclose(p) : -1;
        dir_ = Field(out, "dir");
        url_ = status == 0 ? Field(out, "url") : "";
        why_ = out;
        if (!url_.empty()) PgExec(url_, "CREATE EXTENSION IF NOT EXISTS pg_stat_statements");
    }
    std::string url_, dir_, why_;
    int databases_ = 0;
};

// A lifeguard-leaderboard process; its first line names its port.
class Server {
public:
    Server(const std::string& db, const fs::path& secretFile, int threads) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            const std::string t = std::to_string(threads), c = std::to_string(kDbConnections);
            // Every client comes from 127.0.0.1: no share per address.
            execl(LEADERBOARD_BINARY, LEADERBOARD_BINARY, "--listen", "127.0.0.1:0", "--db", db.c_str(), "--secret-file",
                  secretFile.c_str(), "--quiet", "--rate", "0", "--connections-per-address", "0", "--threads", t.c_str(),
                  "--db-connections", c.c_str(), "--trust-scores", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        FILE* f = fdopen(out[0], "r");
        char line[512] = {};
        if (f && std::fgets(line, sizeof line, f)) {
            const std::string s(line);
            if (auto at = s.find("127.0.0.1:"); at != std::string::npos) port_ = std::atoi(s.c_str() + at + 10);
        }
        if (f) fclose(f);
    }
    ~Server() { Stop(); }
    // Stops it; the CPU seconds it used.
    double Stop() {
        if (pid_ <= 0) return 0;
        kill(pid_, SIGTERM);
        int status = 0;
        rusage used{};
        wait4(pid_, &status, 0, &used);
        pid_ = -1;
        return CpuSeconds(used);
    }
    int port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

struct Folder {
    fs::path path = fs::temp_directory_path() / ("lifeguard-lb-scale-" + std::to_string(::getpid()));
    Folder() {
        fs::remove_all(path);
        fs::create_directories(path);
        std::ofstream(path / "secret") << std::string(40, 'k') << '\n';
    }
    ~Folder() { fs::remove_all(path); }
};

enum Store { kSqlite = 0, kPostgres = 1 };

// args: store, servers, clients
void BM_ScaleOutLoad(benchmark::State& state) {
    const auto store = static_cast<Store>(state.range(0));
    const int serverCount = static_cast<int>(state.range(1)), clients = static_cast<int>(state.range(2));
    if (store == kPostgres && !Postgres::Get().ok()) {
        state.SkipWithError(("PostgreSQL did not start: " + Postgres::Get().why()).c_str());
        return;
    }
    Folder folder;
    bench_support::LoadPlayers players;
    double serverCpu = 0, clientCpu = 0, pgCpu = 0, walSyncs = 0, walSyncMs = 0, writeExecMs = 0, readExecMs = 0,
           writeCalls = 0, readCalls = 0;
    const std::string admin = store == kPostgres ? Postgres::Get().adminUrl() : "";
    for (auto _ : state) {
        const std::string db = store == kPostgres ? Postgres::Get().NewDatabase() : (folder.path / "lb.db").string();
        if (store == kSqlite) fs::remove(folder.path / "lb.db");
        std::vector<std::unique_ptr<Server>> servers;
        for (int i = 0; i < serverCount; ++i) {
            // The first one migrates an empty database; the others find it done.
            servers.push_back(std::make_unique<Server>(db, folder.path / "secret", clients / serverCount + 8));
            if (servers.back()->port() == 0) {
                state.SkipWithError("a server did not start");
                return;
            }
        }
        double walBefore[2] = {0, 0}, pgCpuBefore = 0;
        rusage self0{}, self1{};
        // The database's counters and this process's time are read with every player connected.
        const double seconds = players.Run(
            clients, kRoundsPerClient, [&](int c) { return servers[c % serverCount]->port(); }, [&] {
                if (store == kPostgres) {
                    PgExec(admin, "SELECT pg_stat_statements_reset()");
                    walBefore[0] = PgNumber(admin, "SELECT wal_sync FROM pg_stat_wal");
                    walBefore[1] = PgNumber(admin, "SELECT wal_sync_time FROM pg_stat_wal");
                    pgCpuBefore = Postgres::Get().EndedBackendsCpu();
                }
                getrusage(RUSAGE_SELF, &self0);
            });
        getrusage(RUSAGE_SELF, &self1);
        clientCpu += CpuSeconds(self1) - CpuSeconds(self0);
        for (auto& server : servers) serverCpu += server->Stop();
        if (store == kPostgres) {
            walSyncs += PgNumber(admin, "SELECT wal_sync FROM pg_stat_wal") - walBefore[0];
            walSyncMs += PgNumber(admin, "SELECT wal_sync_time FROM pg_stat_wal") - walBefore[1];
            const std::string of = "FROM pg_stat_statements WHERE query LIKE ";
            writeExecMs += PgNumber(admin, "SELECT sum(total_exec_time) " + of + "'WITH p AS%'");
            writeCalls += PgNumber(admin, "SELECT sum(calls) " + of + "'WITH p AS%'");
            readExecMs += PgNumber(admin, "SELECT sum(total_exec_time) " + of + "'SELECT s.player_id%'");
            readCalls += PgNumber(admin, "SELECT sum(calls) " + of + "'SELECT s.player_id%'");
            std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the connections' processes end
            pgCpu += Postgres::Get().EndedBackendsCpu() - pgCpuBefore;
        }
        state.SetIterationTime(seconds);
    }
    const long requests = players.requests;
    const long writeCount = static_cast<long>(players.writes.size());
    // Where the time goes: CPU per request in the load generator, in our
    // servers and in the database's processes; the database's disk flushes
    // per write and their time; its own time to run a write and a read.
    const double perRequest = 1e6 / static_cast<double>(std::max(1L, requests));
    state.counters["cpu_us_client"] = clientCpu * perRequest;
    state.counters["cpu_us_server"] = serverCpu * perRequest;
    if (store == kPostgres) {
        state.counters["cpu_us_pg"] = pgCpu * perRequest;
        state.counters["fsync_per_write"] = walSyncs / static_cast<double>(std::max(1L, writeCount));
        state.counters["fsync_ms"] = walSyncs > 0 ? walSyncMs / walSyncs : 0;
        state.counters["pg_write_us"] = writeCalls > 0 ? 1000 * writeExecMs / writeCalls : 0;
        state.counters["pg_read_us"] = readCalls > 0 ? 1000 * readExecMs / readCalls : 0;
    }
    state.SetLabel(std::string(store == kPostgres ? "postgres" : "sqlite") + " x" + std::to_string(serverCount));
    players.Report(state, clients);
}

BENCHMARK(BM_ScaleOutLoad)
    ->ArgNames({"store", "servers", "clients"})
    ->Args({kSqlite, 1, 50})
    ->Args({kSqlite, 1, 200})
    ->Args({kPostgres, 1, 50})
    ->Args({kPostgres, 1, 200})
    ->Args({kPostgres, 3, 50})
    ->Args({kPostgres, 3, 200})
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// `players` players with a score each, written straight into the tables
// (scores spread over a wide range, in no order), then the ranking statistics
// refreshed.
constexpr const char* kFillPg =
    "INSERT INTO players(player_id, credential, created_at) "
    "SELECT 'p' || g, 'c' || g, 0 FROM generate_series(1, {n}) g;"
    "INSERT INTO statistics(player_id, name, value, reached) "
    "SELECT 'p' || g, 'BrunzoTolvanoScore', (g::bigint * 7919) % 1000003, nextval('statistics_reached_order') "
    "FROM generate_series(1, {n}) g";
constexpr const char* kFillSqlite =
    "BEGIN;"
    "WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < {n}) "
    "INSERT INTO players(player_id, credential, created_at) SELECT 'p' || i, 'c' || i, 0 FROM g;"
    "WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < {n}) "
    "INSERT INTO statistics(player_id, name, value, reached) SELECT 'p' || i, 'BrunzoTolvanoScore', "
    "(i * 7919) % 1000003, i FROM g;"
    "COMMIT; ANALYZE";

std::string WithCount(std::string sql, long players) {
    for (auto at = sql.find("{n}"); at != std::string::npos; at = sql.find("{n}"))
        sql.replace(at, 3, std::to_string(players));
    return sql;
}

// args: store, players. The read as a server does it (the store, no HTTP).
void BM_TopTen(benchmark::State& state) {
    const auto store = static_cast<Store>(state.range(0));
    const long players = state.range(1);
    Folder folder;
    std::unique_ptr<leaderboard::LeaderboardStore> s;
    try {
        if (store == kPostgres) {
            if (!Postgres::Get().ok()) {
                state.SkipWithError(("PostgreSQL did not start: " + Postgres::Get().why()).c_str());
                return;
            }
            const std::string url = Postgres::Get().NewDatabase();
            s = std::make_unique<leaderboard::PostgresStore>(url, 1);
            PgExec(url, WithCount(kFillPg, players));
            PgExec(url, "VACUUM ANALYZE players");  // one at a time: not inside the fill's transaction
            PgExec(url, "VACUUM ANALYZE statistics");
        } else {
            const auto file = folder.path / "top.db";
            s = std::make_unique<leaderboard::SqliteStore>(file);
            sqlite3* db = nullptr;
            sqlite3_open(file.c_str(), &db);
            char* error = nullptr;
            if (sqlite3_exec(db, WithCount(kFillSqlite, players).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
                state.SkipWithError(error ? error : "fill failed");
                sqlite3_free(error);
                sqlite3_close(db);
                return;
            }
            sqlite3_close(db);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    std::int32_t best = 0;
    for (auto _ : state) {
        auto top = s->Top(kStatistic, 0, 10);
        best = top.empty() ? -1 : top[0].value;
        benchmark::DoNotOptimize(best);
    }
    state.SetLabel(std::string(store == kPostgres ? "postgres" : "sqlite") + ", best " + std::to_string(best));
    state.counters["players"] = static_cast<double>(players);
}

BENCHMARK(BM_TopTen)
    ->ArgNames({"store", "players"})
    ->Args({kSqlite, 1000})
    ->Args({kSqlite, 1000000})
    ->Args({kPostgres, 1000})
    ->Args({kPostgres, 1000000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
