// Places on a board of millions: the top ten, a player's own place with the
// scores around it, and a page 5 million places deep, each read at 200 clients
// through lifeguard-leaderboard processes over one PostgreSQL.
//
//   build/bench/bench_leaderboard_ranks [--players N] [--clients N] [--requests N]
//
// The board (10,000,000 players by default) is bulk-loaded in SQL, its counts
// made as the migration makes them, then VACUUM ANALYZE, as a board that has
// lived would be. Scores follow a log-normal spread in steps of 25 (median
// 8,000, most between 2,000 and 30,000), so ties are many, as in the game.
// Two servers (--trust-scores, no flood or per-address limit: every client is 127.0.0.1), each
// with 128 threads and 32 database connections; every client on its own
// kept-alive connection, half to each server, asks one kind of read after
// another for --requests rounds: once as fast as answers come (the service's
// most, where latency is the queue at its door), once paced at 20 a second each. The load generator runs on cores of its own
// (0-3), the servers and PostgreSQL on the rest. Not part of the tests: the
// load alone takes minutes.
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <httplib.h>
#include <libpq-fe.h>

#include "BenchShell.hpp"
#include "leaderboard/PostgresStore.hpp"
#include "leaderboard/TokenSigner.hpp"

namespace {

using bench_support::Clock;
using bench_support::Field;
using bench_support::Percentile;
using bench_support::Run;
using bench_support::Since;
const std::string kSecret(32, 'b');
constexpr const char* kGeneratorCores = "0-3";
constexpr const char* kServerCores = "4-14";
constexpr int kPaceMs = 50;  // the paced run: 20 reads a second per client

struct Pg {
    PGconn* c;
    explicit Pg(const std::string& url) : c(PQconnectdb(url.c_str())) {
        PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    }
    ~Pg() { PQfinish(c); }
    std::vector<std::vector<std::string>> Query(const std::string& sql) {
        PGresult* r = PQexec(c, sql.c_str());
        const auto status = PQresultStatus(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            std::string why = PQerrorMessage(c);
            PQclear(r);
            throw std::runtime_error(why);
        }
        std::vector<std::vector<std::string>> rows(static_cast<std::size_t>(PQntuples(r)));
        for (int i = 0; i < PQntuples(r); ++i)
            for (int j = 0; j < PQnfields(r); ++j) rows[i].emplace_back(PQgetvalue(r, i, j));
        PQclear(r);
        return rows;
    }
};

// One lifeguard-leaderboard process, on the servers' cores.
struct Server {
    pid_t pid = -1;
    int port = 0;
    explicit Server(const std::string& db) {
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe");
        pid = fork();
        if (pid == 0) {
            dup2(out[1], 1);
            close(out[0]);
            setenv("LIFEGUARD_LEADERBOARD_SECRET", kSecret.c_str(), 1);
            execlp("taskset", "taskset", "-c", kServerCores, LEADERBOARD_BINARY, "--listen", "127.0.0.1:0", "--db",
                   db.c_str(), "--quiet", "--rate", "0", "--trust-scores", "--threads", "128", "--db-connections", "32", "--connections-per-address", "4096",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        FILE* f = fdopen(out[0], "r");
        char line[512] = {};
        if (f && fgets(line, sizeof line, f)) {
            const std::string s(line);
            if (auto at = s.find("127.0.0.1:"); at != std::string::npos) port = std::atoi(s.c_str() + at + 10);
        }
        if (f) fclose(f);
        if (port <= 0) throw std::runtime_error("the server did not start");
    }
    ~Server() {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
};

struct Figures {
    std::vector<double> ms;
    long failures = 0;
    double seconds = 0;
};

// `clients` clients, each asking `rounds` times for the target that `ask` gives
// (with the token to send), every answer checked for 200.
// With `paceMs`, each client asks once every paceMs (from a random phase), else
// as soon as it has its answer.
Figures Load(const std::vector<int>& ports, int clients, int rounds,
             const std::function<std::pair<std::string, std::string>(std::mt19937&)>& ask, int paceMs = 0) {
    std::vector<std::vector<double>> ms(clients);
    std::atomic<long> failed{0};
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", ports[c % ports.size()]);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            std::mt19937 random(c + 1);
            ++ready;
            while (!go) std::this_thread::yield();
            auto slot = Clock::now() + std::chrono::microseconds(paceMs > 0 ? random() % (paceMs * 1000) : 0);
            for (int i = 0; i < rounds; ++i) {
                if (paceMs > 0) {
                    std::this_thread::sleep_until(slot);
                    slot += std::chrono::milliseconds(paceMs);
                }
                auto [target, token] = ask(random);
                httplib::Headers h;
                if (!token.empty()) h.emplace("Authorization", "Bearer " + token);
                const auto t0 = Clock::now();
                auto r = client.Get(target, h);
                ms[c].push_back(Since(t0) * 1000);
                if (!r || r->status != 200) ++failed;
            }
        });
    while (ready < clients) std::this_thread::yield();
    const auto start = Clock::now();
    go = true;
    for (auto& t : threads) t.join();
    Figures f;
    f.seconds = Since(start);
    f.failures = failed;
    for (auto& m : ms) f.ms.insert(f.ms.end(), m.begin(), m.end());
    return f;
}

std::string PlayerId(long g) { return fmt::format("{:016x}", g); }

}  // namespace

int main(int argc, char** argv) {
    long players = 10'000'000;
    int clients = 200, rounds = 200;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--players") players = std::atol(argv[i + 1]);
        else if (a == "--clients") clients = std::atoi(argv[i + 1]);
        else if (a == "--requests") rounds = std::atoi(argv[i + 1]);
    }
    if (argc % 2 == 0 || players < 1000 || clients < 1 || rounds < 1) {
        std::fprintf(stderr, "usage: %s [--players N (at least 1000)] [--clients N] [--requests N]\n", argv[0]);
        return 2;
    }
    const long deep = players / 2;
    std::printf("== machine: %u cores, load %s", std::thread::hardware_concurrency(),
                Run("cut -d' ' -f1-3 /proc/loadavg").c_str());
    const std::string started = Run(fmt::format("taskset -c {} {} start --fast --set shared_buffers=2GB --set "
                                                "max_connections=300 --set max_wal_size=8GB",
                                                kServerCores, PG_TEMP_SCRIPT));
    const std::string dir = Field(started, "dir"), url = Field(started, "url");
    int status = 0;
    try {
        { leaderboard::PostgresStore schema(url); }
        Pg pg(url);
        auto t = Clock::now();
        std::printf("== loading %ld players\n", players);
        std::fflush(stdout);
        pg.Query("SET maintenance_work_mem = '1GB'; SET max_parallel_maintenance_workers = 4;"
                 "ALTER TABLE statistics DISABLE TRIGGER ALL; DROP INDEX statistics_rank;");
        pg.Query(fmt::format("INSERT INTO players(player_id, credential, display_name, created_at) "
                             "SELECT lpad(to_hex(g), 16, '0'), md5(g::text), 'P' || g, 0 FROM generate_series(1, {}) g",
                             players));
        // A log-normal spread in steps of 25: exp of a normal of mean ln(8000), deviation 0.8.
        pg.Query(fmt::format(
            "SELECT setseed(0.26);"
            "INSERT INTO statistics(player_id, name, value, reached, verified) "
            "SELECT lpad(to_hex(g), 16, '0'), 'BrunzoTolvanoScore', "
            "  LEAST(2000000, 25 * round(exp(ln(8000) + 0.8 * sqrt(-2 * ln(1 - random())) * cos(2 * pi() * random())) / 25))::int, "
            "  g, random() < 0.5 FROM generate_series(1, {}) g;"
            "SELECT setval('statistics_reached_order', {});",
            players, players));
        std::printf("   rows in %.0f s\n", Since(t));
        std::fflush(stdout);
        pg.Query("SET maintenance_work_mem = '1GB'; SET max_parallel_maintenance_workers = 4;"
                 "CREATE INDEX statistics_rank ON statistics(name, value DESC, reached ASC, player_id ASC);"
                 "ALTER TABLE statistics ENABLE TRIGGER ALL;"
                 "INSERT INTO rank_counts(name, level, bucket, players) SELECT name, 0, value, count(*) FROM statistics GROUP BY 1, 3;"
                 "INSERT INTO rank_counts(name, level, bucket, players) SELECT name, 1, value >> 12, count(*) FROM statistics GROUP BY 1, 3;"
                 "INSERT INTO rank_counts(name, level, bucket, players) "
                 "SELECT name, 2, (value::bigint << 32) | (reached >> 16), count(*) FROM statistics GROUP BY 1, 3;");
        pg.Query("VACUUM ANALYZE");
        const auto shape = pg.Query(
            "SELECT count(*), max(players), (SELECT count(*) FROM rank_counts WHERE level = 1), "
            "(SELECT max(players) FROM rank_counts WHERE level = 2) FROM rank_counts WHERE level = 0");
        std::printf("   indexed, counted and vacuumed in %.0f s: %s distinct scores, at most %s players on one, %s ranges, "
                    "at most %s ties in one reaching window\n",
                    Since(t), shape[0][0].c_str(), shape[0][1].c_str(), shape[0][2].c_str(), shape[0][3].c_str());
        // Keys of the places around 5 million deep, walked to once here.
        const auto keys = pg.Query(fmt::format(
            "SELECT value || ',' || reached || ',' || player_id FROM statistics WHERE name = 'BrunzoTolvanoScore' "
            "ORDER BY value DESC, reached, player_id OFFSET {} LIMIT 2000",
            std::max(0L, deep - 1000)));  // a small board: from the top

        Server one(url), two(url);
        const std::vector<int> ports = {one.port, two.port};
        cpu_set_t mine;
        CPU_ZERO(&mine);
        for (int c = 0; c <= 3; ++c) CPU_SET(c, &mine);
        sched_setaffinity(0, sizeof mine, &mine);
        const leaderboard::TokenSigner signer(kSecret);
        const std::int64_t expires = std::time(nullptr) + 3600;
        const std::string stat = "statistic=BrunzoTolvanoScore";
        const std::string reader = signer.Issue(PlayerId(1), expires);  // reads need a player's token
        struct Kind {
            const char* name;
            std::function<std::pair<std::string, std::string>(std::mt19937&)> ask;
        };
        const Kind kinds[] = {
            {"top ten", [&](std::mt19937&) { return std::pair{"/v1/leaderboard?" + stat + "&max=10", reader}; }},
            {"around-me (2 each side)",
             [&](std::mt19937& r) {
                 const long g = 1 + static_cast<long>(r() % static_cast<unsigned long>(players));
                 return std::pair{"/v1/leaderboard/around-me?" + stat + "&neighbours=2", signer.Issue(PlayerId(g), expires)};
             }},
            {"page of 10, 5M deep",
             [&](std::mt19937& r) {
                 return std::pair{"/v1/leaderboard?" + stat + "&max=10&after=" + keys[r() % keys.size()][0], reader};
             }},
        };
        // Warm the caches and the connections first.
        for (const Kind& k : kinds) Load(ports, clients, 5, k.ask);
        for (int pace : {0, kPaceMs}) {
            std::printf("== %d clients, %d requests each, %s; two servers over one PostgreSQL (load %s)\n", clients, rounds,
                        pace ? fmt::format("one every {} ms each", pace).c_str() : "each asking again at once",
                        Run("cut -d' ' -f1-3 /proc/loadavg | tr -d '\\n'").c_str());
            std::printf("%-26s %10s %9s %9s %9s %8s\n", "read", "req/s", "p50 ms", "p99 ms", "max ms", "errors");
            for (const Kind& k : kinds) {
                Figures f = Load(ports, clients, rounds, k.ask, pace);
                std::printf("%-26s %10.0f %9.2f %9.2f %9.2f %8ld\n", k.name, static_cast<double>(f.ms.size()) / f.seconds,
                            Percentile(f.ms, 0.5), Percentile(f.ms, 0.99), Percentile(f.ms, 1.0), f.failures);
                std::fflush(stdout);
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_leaderboard_ranks: %s\n", e.what());
        status = 1;
    }
    Run(std::string(PG_TEMP_SCRIPT) + " stop " + dir);
    return status;
}
