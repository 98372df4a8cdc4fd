// The API's other calls while the proof queue is full: one lifeguard-leaderboard
// over a throwaway PostgreSQL, and players who log in, read the top ten and read
// their own place (no uploads: those are what fills the queue), timed in three
// phases of --seconds each:
//   idle:         the queue empty, no worker running;
//   full:         --queued proofs waiting (the service's --replay-queue is 10,000),
//                 still no worker: what the queue's size alone costs;
//   full, spin:   still no worker, but as many processes spinning on the
//                 workers' cores: the machine as busy, the database left alone;
//   full, busy:   the same, with lifeguard-verify-worker checking them.
// The proofs are the real kept proof of a ten-minute bot session (seed 8), as
// the game sends it. Cores: the load generator 0-3, PostgreSQL and the service
// 4-8, the workers (and their checkers) 9-14.
//
//   build/bench/bench_leaderboard_queue [--seconds N] [--clients N] [--queued N] [--workers N]
#include <sched.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <nlohmann/json.hpp>

#include "BenchProgram.hpp"
#include "BenchPg.hpp"
#include "BenchShell.hpp"
#include "leaderboard/PostgresStore.hpp"

namespace {

using bench_support::Clock;
using bench_support::Field;
using bench_support::Percentile;
using bench_support::PgExec;
using bench_support::Run;
using bench_support::Since;
using nlohmann::json;
const std::string kSecret(32, 'f');
constexpr const char* kDatabaseCores = "4-8";
constexpr const char* kWorkerCores = "9-14";
constexpr int kPaceMs = 200;  // 5 calls a second per player
constexpr long kPlayers = 100'000;

// A program started on `cores`; stopped (SIGTERM, waited for) when it goes.
struct Child {
    pid_t pid = -1;
    int port = 0;  // the first "127.0.0.1:PORT" it prints, when asked to wait for one
    Child(const char* cores, std::vector<std::string> args, bool waitForPort) {
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe");
        pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);  // gone with the bench, however it ends
            dup2(out[1], 1);
            close(out[0]);
            setenv("LIFEGUARD_LEADERBOARD_SECRET", kSecret.c_str(), 1);
            std::vector<char*> argv = {const_cast<char*>("taskset"), const_cast<char*>("-c"), const_cast<char*>(cores)};
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execvp("taskset", argv.data());
            _exit(127);
        }
        close(out[1]);
        FILE* f = fdopen(out[0], "r");
        char line[512] = {};
        if (f && fgets(line, sizeof line, f) && waitForPort) {
            const std::string s(line);
            if (auto at = s.find("127.0.0.1:"); at != std::string::npos) port = std::atoi(s.c_str() + at + 10);
        }
        if (f) fclose(f);
        if (waitForPort && port <= 0) throw std::runtime_error(args.front() + " did not start");
    }
    ~Child() {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
};

// `count` processes that only spin, on `cores`: the machine as busy as the
// workers make it, without their work in the database.
struct Spinners {
    std::vector<pid_t> pids;
    Spinners(const char* cores, int count) {
        for (int i = 0; i < count; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                execlp("taskset", "taskset", "-c", cores, "sh", "-c", "while :; do :; done", static_cast<char*>(nullptr));
                _exit(127);
            }
            pids.push_back(pid);
        }
    }
    ~Spinners() {
        for (pid_t p : pids) kill(p, SIGKILL);
        for (pid_t p : pids) waitpid(p, nullptr, 0);
    }
};

// The game's own proof of its best in a ten-minute bot session: its bytes and its score.
std::pair<std::string, int> KeptProof() {
    const auto dir = bench_support::ScratchDir("queue-run");
    std::filesystem::create_directories(dir);
    app::Options o;
    o.scene = 1;
    o.seed = 8;
    o.headless = true;
    o.autoplay = true;
    o.seconds = 600;
    o.dataDir = (dir / "data").string();
    int score = 0;
    {
        bench_support::Silence quiet;
        app::Program program(o);
        program.Run();
        score = program.runLine().value("maxScore", 0);
    }
    std::ifstream in(dir / "data" / app::Program::kBestRunFile);
    std::stringstream s;
    s << in.rdbuf();
    std::filesystem::remove_all(dir);
    if (s.str().empty()) throw std::runtime_error("the bot's session kept no proof");
    return {s.str(), score};
}

enum Call { kLogin, kTopTen, kAroundMe, kCalls };
const char* const kCallNames[kCalls] = {"log-in", "top ten", "around-me"};

struct Figures {
    std::vector<double> ms[kCalls];
    long failures = 0;
    double seconds = 0;
};

// `clients` players for `seconds`: a log-in, then the top ten, their place, the
// top ten, their place and a log-in again, and so on.
Figures Players(int port, int clients, double seconds) {
    std::vector<Figures> each(clients);
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_read_timeout(30);
            std::mt19937 random(c + 1);
            const std::string id = fmt::format("{:032x}", c + 1);
            ++ready;
            while (!go) std::this_thread::yield();
            const auto end = Clock::now() + std::chrono::duration<double>(seconds);
            auto slot = Clock::now() + std::chrono::milliseconds(random() % kPaceMs);
            std::string token;
            for (int call = 0; Clock::now() < end; ++call) {
                std::this_thread::sleep_until(slot);
                slot += std::chrono::milliseconds(kPaceMs);
                const httplib::Headers h = {{"Authorization", "Bearer " + token}};
                const Call kind = call % 5 == 0 ? kLogin : call % 2 ? kTopTen : kAroundMe;
                const auto t0 = Clock::now();
                httplib::Result r =
                    kind == kLogin ? client.Post("/v1/login", json{{"customId", id}, {"createAccount", true}}.dump(),
                                                 "application/json")
                    : kind == kTopTen ? client.Get("/v1/leaderboard?statistic=BrunzoTolvanoScore&max=10", h)
                                      : client.Get("/v1/leaderboard/around-me?statistic=BrunzoTolvanoScore&neighbours=2", h);
                each[c].ms[kind].push_back(Since(t0) * 1000);
                if (!r || r->status != 200) ++each[c].failures;
                else if (kind == kLogin) token = json::parse(r->body).value("sessionToken", "");
            }
        });
    while (ready < clients) std::this_thread::yield();
    const auto start = Clock::now();
    go = true;
    for (auto& t : threads) t.join();
    Figures f;
    f.seconds = Since(start);
    for (auto& e : each) {
        f.failures += e.failures;
        for (int k = 0; k < kCalls; ++k) f.ms[k].insert(f.ms[k].end(), e.ms[k].begin(), e.ms[k].end());
    }
    return f;
}

// Each player logs in and sends a score (the server trusts scores, so that it
// needs no proof): the measured players have a place of their own.
void Warm(int port, int clients) {
    std::atomic<long> failed{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_read_timeout(30);
            auto r = client.Post("/v1/login", json{{"customId", fmt::format("{:032x}", c + 1)}, {"createAccount", true}}.dump(),
                                 "application/json");
            if (!r || r->status != 200) return void(++failed);
            const httplib::Headers h = {{"Authorization", "Bearer " + json::parse(r->body).value("sessionToken", "")}};
            r = client.Post("/v1/statistics", h,
                            json{{"statistics", {{{"name", "BrunzoTolvanoScore"}, {"value", (c * 7919) % 60000}}}}}.dump(),
                            "application/json");
            if (!r || r->status != 200) ++failed;
        });
    for (auto& t : threads) t.join();
    if (failed) throw std::runtime_error(fmt::format("{} players could not log in and send a score", failed.load()));
}

void Print(const char* phase, const Figures& f, const Figures* idle) {
    std::vector<double> all;
    for (const auto& m : f.ms) all.insert(all.end(), m.begin(), m.end());
    std::printf("%-12s %-10s %8.0f %8.2f %8.2f %8.2f %7s %6ld\n", phase, "all", static_cast<double>(all.size()) / f.seconds,
                Percentile(all, 0.5), Percentile(all, 0.99), Percentile(all, 1.0), "", f.failures);
    for (int k = 0; k < kCalls; ++k) {
        const double p99 = Percentile(f.ms[k], 0.99);
        const std::string ratio = idle ? fmt::format("{:.2f}", p99 / Percentile(idle->ms[k], 0.99)) : "";
        std::printf("%-12s %-10s %8.0f %8.2f %8.2f %8.2f %7s\n", "", kCallNames[k],
                    static_cast<double>(f.ms[k].size()) / f.seconds, Percentile(f.ms[k], 0.5), p99,
                    Percentile(f.ms[k], 1.0), ratio.c_str());
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 20;
    int clients = 200, workers = 6;
    long queued = 10'000;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--seconds") seconds = std::atof(argv[i + 1]);
        else if (a == "--clients") clients = std::atoi(argv[i + 1]);
        else if (a == "--queued") queued = std::atol(argv[i + 1]);
        else if (a == "--workers") workers = std::atoi(argv[i + 1]);
        else argc = 0;
    }
    if (argc % 2 == 0 || seconds <= 0 || clients < 1 || clients > kPlayers || queued < 1 || queued > kPlayers ||
        workers < 1) {
        std::fprintf(stderr, "usage: %s [--seconds N] [--clients N] [--queued N (at most %ld)] [--workers N]\n",
                     argv[0], kPlayers);
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);  // a connection the server closed is a failed call, not the bench's end
    std::printf("== machine: %u cores, load %s", std::thread::hardware_concurrency(),
                Run("cut -d' ' -f1-3 /proc/loadavg").c_str());
    const auto [proof, score] = KeptProof();
    const std::string pg = Run(fmt::format("taskset -c {} {} start --set shared_buffers=512MB", kDatabaseCores, PG_TEMP_SCRIPT));
    const std::string pgDir = Field(pg, "dir"), url = Field(pg, "url");
    int status = 0;
    try {
        { leaderboard::PostgresStore schema(url); }
        PgExec(url, fmt::format("INSERT INTO players(player_id, credential, created_at) SELECT lpad(to_hex(g), 16, '0'), "
                                "md5(g::text), 0 FROM generate_series(1, {0}) g;",
                                kPlayers));
        PgExec(url, fmt::format("INSERT INTO statistics(player_id, name, value, reached) SELECT lpad(to_hex(g), 16, '0'), "
                                "'BrunzoTolvanoScore', (g * 7919) % 60000, nextval('statistics_reached_order') "
                                "FROM generate_series(1, {0}) g",
                                kPlayers));
        PgExec(url, "VACUUM ANALYZE");
        Child server(kDatabaseCores,
                     {LEADERBOARD_BINARY, "--listen", "127.0.0.1:0", "--db", url, "--quiet", "--rate", "0", "--connections-per-address", "0", "--threads",
                      "256", "--db-connections", "32", "--trust-scores"},
                     true);
        cpu_set_t mine;
        CPU_ZERO(&mine);
        for (int c = 0; c <= 3; ++c) CPU_SET(c, &mine);
        sched_setaffinity(0, sizeof mine, &mine);
        Warm(server.port, clients);
        Players(server.port, clients, 3);  // the caches fill
        std::printf("== one server over PostgreSQL, %ld players on the board, %d clients at 5 calls a second for %.0f s;\n"
                    "   the queue: %ld proofs of %zu bytes (a score of %d), %d checks at once on cores %s\n",
                    kPlayers, clients, seconds, queued, proof.size(), score, workers, kWorkerCores);
        std::printf("%-12s %-10s %8s %8s %8s %8s %7s %6s\n", "phase", "call", "req/s", "p50 ms", "p99 ms", "max ms",
                    "p99/idle", "errors");
        const Figures idle = Players(server.port, clients, seconds);
        Print("idle", idle, nullptr);

        // Waiting proofs as uploads leave them: one per player, due in the order they came.
        const auto nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch()).count();
        PgExec(url,
               fmt::format("INSERT INTO proof_jobs(player_id, name, value, recording, state, due_at, enqueued_at) "
                           "SELECT lpad(to_hex(g), 16, '0'), 'BrunzoTolvanoScore', {0}, $1, 'queued', {1} + g, {1} + g "
                           "FROM generate_series(1, {2}) g",
                           score, nowMs, queued),
               &proof);
        PgExec(url, "ANALYZE proof_jobs");
        const Figures full = Players(server.port, clients, seconds);
        Print("full", full, &idle);

        Figures spun;
        {
            Spinners spinners(kWorkerCores, workers);
            spun = Players(server.port, clients, seconds);
        }
        Print("full, spin", spun, &idle);

        Figures busy;
        long checked = 0, left = 0;
        double checkSeconds = 0;
        {
            Child checkers(kWorkerCores,
                           {WORKER_BINARY, "--db", url, "--verifier", VERIFY_BINARY, "--workers", std::to_string(workers),
                            "--quiet"},
                           false);
            std::this_thread::sleep_for(std::chrono::seconds(2));  // the warm checkers start and take their first
            const long before = std::stol(PgExec(url, "SELECT count(*) FROM proof_jobs WHERE state <> 'queued'"));
            const auto t0 = Clock::now();
            busy = Players(server.port, clients, seconds);
            checkSeconds = Since(t0);
            checked = std::stol(PgExec(url, "SELECT count(*) FROM proof_jobs WHERE state <> 'queued'")) - before;
            left = std::stol(PgExec(url, "SELECT count(*) FROM proof_jobs WHERE state = 'queued'"));
        }
        Print("full, busy", busy, &idle);
        const long refused = std::stol(PgExec(url, "SELECT count(*) FROM proof_jobs WHERE state = 'refused'"));
        std::printf("   checks while busy: %.1f a second (%ld in %.0f s), %ld still queued after, %ld refused\n",
                    static_cast<double>(checked) / checkSeconds, checked, checkSeconds, left, refused);
        std::printf("== load %s", Run("cut -d' ' -f1-3 /proc/loadavg").c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_leaderboard_queue: %s\n", e.what());
        status = 1;
    }
    Run(std::string(PG_TEMP_SCRIPT) + " stop " + pgDir);
    return status;
}
