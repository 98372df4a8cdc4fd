// Mixed traffic through the nginx front (scripts/nginx-front start: TLS on
// loopback) to two lifeguard-leaderboard processes over one PostgreSQL, at 200
// and 1,000 clients; then 200 clients again while 200 slow ones hold
// connections open, each sending a byte of its request every second.
//
//   build/bench/bench_leaderboard_front [--seconds N] [--players N]
//
// A client is a player's session on its own kept-alive TLS connection, in a
// player's proportions: it logs in, then in turns reads the top ten, sends a
// score (trusted: the proof's check is bench_verify's), reads its own place,
// reads the top ten again (1 log-in, 1 upload and 3 reads in every 5 calls
// after the first), paced at 5 calls a second. The board holds --players
// players (100,000) bulk-loaded first. The load generator runs on cores of its
// own (0-3); nginx, the servers and PostgreSQL on the rest.
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <unistd.h>

#include <cerrno>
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
#include <nlohmann/json.hpp>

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
// PostgreSQL, both servers and nginx are started under `taskset` with this list. It must not
// overlap the cores 0-3 that main takes for itself, or the load generator would compete with what
// it measures.
constexpr const char* kServerCores = "4-14";
// The pace caps the offered load: 200 clients ask for about 1,000 requests a second and 1,000
// clients for 5,000. A req/s figure near that means the service kept up, not that it reached its
// limit.
constexpr int kPaceMs = 200;  // 5 calls a second per player

// A server child process that belongs to this object: the constructor returns once the child has
// printed its address, and the destructor ends and reaps it. `taskset` replaces itself with the
// server, so `pid` is the server's own.
struct Server {
    pid_t pid = -1;
    int port = 0;
    explicit Server(const std::string& db) {
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe");
        pid = fork();
        if (pid == 0) {
            // The child listens on port 0, which lets the system pick a free port; its standard
            // output goes into the pipe so that the parent can read which one it got.
            dup2(out[1], 1);
            close(out[0]);
            setenv("LIFEGUARD_LEADERBOARD_SECRET", kSecret.c_str(), 1);
            execlp("taskset", "taskset", "-c", kServerCores, LEADERBOARD_BINARY, "--listen", "127.0.0.1:0", "--db",
                   db.c_str(), "--quiet", "--rate", "0", "--trust-scores", "--threads", "128", "--db-connections", "32",
                   "--trusted-proxy", "127.0.0.1", static_cast<char*>(nullptr));
            // Reached only when `execlp` fails. `_exit` skips the parent's exit handlers and its
            // copied stdio buffers; the pipe then closes without a line, `port` stays 0 and the
            // parent throws.
            _exit(127);
        }
        // The parent has to drop its own write end, or `fgets` would never see the end of the pipe
        // when the child dies without printing.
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

// `ms` has one entry per call, failed ones included; `seconds` is the measured time until the last
// player finished, which can run a little past the time asked for.
struct Figures {
    std::vector<double> ms;
    long failures = 0;
    double seconds = 0;
};

// `clients` players for `seconds`, through the front's HTTPS port.
Figures Players(int port, const std::string& cert, int clients, double seconds, int firstDevice) {
    // Each thread appends only to its own element, so no lock is needed; the lists are merged
    // after the joins.
    std::vector<std::vector<double>> ms(clients);
    std::atomic<long> failed{0};
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            httplib::SSLClient client("127.0.0.1", port);
            client.set_ca_cert_path(cert.c_str());
            client.enable_server_certificate_verification(true);
            client.set_keep_alive(true);
            client.set_read_timeout(30);
            std::mt19937 random(c + 1);
            // The same `firstDevice` gives the same accounts again: 0 with 200 clients covers ids
            // 1 to 200, and 200 with 1,000 clients covers 201 to 1200.
            const std::string id = fmt::format("{:032x}", firstDevice + c + 1);
            // Ready means the client object exists. httplib connects on the first request, so the
            // first log-in's latency includes the TLS handshake.
            ++ready;
            while (!go) std::this_thread::yield();
            const auto end = Clock::now() + std::chrono::duration<double>(seconds);
            // A first slot 0 to 199 ms away spreads the clients over one pace interval; without it
            // they would all call at the same instant.
            auto slot = Clock::now() + std::chrono::milliseconds(random() % kPaceMs);
            std::string token;
            for (int call = 0; Clock::now() < end; ++call) {
                std::this_thread::sleep_until(slot);
                // Slots advance from the plan, not from when a call ended. After a call of 450 ms
                // the next two slots have already passed, so those calls go out back to back until
                // the client has caught up. The latency clock starts after the sleep, so this
                // lateness is not part of it.
                slot += std::chrono::milliseconds(kPaceMs);
                const auto t0 = Clock::now();
                const httplib::Headers h = {{"Authorization", "Bearer " + token}};
                auto call1 = [&]() -> httplib::Result {
                    // Call 0 logs in, 1 reads the top ten, 2 sends a score, 3 reads the player's
                    // place, 4 reads the top ten; call 5 logs in again and replaces the token.
                    // When a log-in fails, the calls after it go on with the earlier token, empty
                    // at first.
                    switch (call % 5) {
                        case 0: {
                            auto r = client.Post("/v1/login", json{{"customId", id}, {"createAccount", true}}.dump(),
                                                 "application/json");
                            if (r && r->status == 200) token = json::parse(r->body).value("sessionToken", "");
                            return r;
                        }
                        case 2:
                            // Scores fall in the same 0 to 59,999 range as the bulk-loaded ones,
                            // so uploads land all over the board.
                            return client.Post("/v1/statistics", h,
                                               json{{"statistics", {{{"name", "BrunzoTolvanoScore"},
                                                                     {"value", static_cast<int>(random() % 60000)}}}}}.dump(),
                                               "application/json");
                        case 3: return client.Get("/v1/leaderboard/around-me?statistic=BrunzoTolvanoScore&neighbours=2", h);
                        default: return client.Get("/v1/leaderboard?statistic=BrunzoTolvanoScore&max=10", h);
                    }
                };
                auto r = call1();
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

// Clients that open a connection and then send their request a byte a second
// (`trickle`), or nothing at all (on the TLS port: not even a handshake), and
// open another when the front cuts them.
struct SlowClients {
    // The threads use this object through `this`, so the destructor sets `stop` and joins them
    // before the members go. Their waits are cut into 100 ms slices to notice it soon.
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    std::atomic<long> opened{0};
    SlowClients(int port, int count, bool trickle) {
        for (int i = 0; i < count; ++i)
            threads.emplace_back([this, port, trickle] {
                // These are 44 bytes, so at one a second a whole request takes about 44 seconds,
                // longer than a default 20-second run.
                const std::string request = "GET /v1/health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
                while (!stop) {
                    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
                    sockaddr_in to{};
                    to.sin_family = AF_INET;
                    to.sin_port = htons(static_cast<std::uint16_t>(port));
                    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
                        ++opened;
                        char b;
                        // A failed read with EAGAIN means the connection is open and silent. A
                        // result of 0 means the front closed it, which ends the wait and leads to
                        // a new connection.
                        while (!trickle && !stop && ::recv(fd, &b, 1, MSG_DONTWAIT) < 0 && errno == EAGAIN)
                            std::this_thread::sleep_for(std::chrono::milliseconds(100));
                        for (std::size_t b = 0; trickle && b < request.size() && !stop; ++b) {
                            // MSG_NOSIGNAL turns a write to a closed connection into an error; the
                            // default SIGPIPE would end the whole benchmark.
                            if (::send(fd, request.data() + b, 1, MSG_NOSIGNAL) <= 0) break;  // cut by the front
                            for (int t = 0; t < 10 && !stop; ++t) std::this_thread::sleep_for(std::chrono::milliseconds(100));
                        }
                    }
                    ::close(fd);
                }
            });
    }
    ~SlowClients() {
        stop = true;
        for (auto& t : threads) t.join();
    }
};

void Print(const char* what, int clients, const Figures& f) {
    std::printf("%-34s %7d %10.0f %9.2f %9.2f %9.2f %8ld\n", what, clients, static_cast<double>(f.ms.size()) / f.seconds,
                Percentile(f.ms, 0.5), Percentile(f.ms, 0.99), Percentile(f.ms, 1.0), f.failures);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 20;
    long players = 100'000;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--seconds") seconds = std::atof(argv[i + 1]);
        else if (a == "--players") players = std::atol(argv[i + 1]);
    }
    // Options come in pairs, so an even `argc` means a flag without its value. Text that is no
    // number reads as 0, which is refused for the seconds but gives an empty board for the
    // players.
    if (argc % 2 == 0 || seconds <= 0 || players < 0) {
        std::fprintf(stderr, "usage: %s [--seconds N] [--players N]\n", argv[0]);
        return 2;
    }
    std::printf("== machine: %u cores, load %s", std::thread::hardware_concurrency(),
                Run("cut -d' ' -f1-3 /proc/loadavg").c_str());
    const std::string pg = Run(fmt::format("taskset -c {} {} start --set shared_buffers=512MB", kServerCores, PG_TEMP_SCRIPT));
    const std::string pgDir = Field(pg, "dir"), url = Field(pg, "url");
    std::string frontDir;
    int status = 0;
    try {
        { leaderboard::PostgresStore schema(url); }
        // Scores step by 7919 modulo 60000: player 1 has 7919, player 8 has 3352. The two share no
        // factor, so values repeat only after 60,000 players, and 100,000 players include ties.
        PgExec(url, fmt::format("INSERT INTO players(player_id, credential, created_at) SELECT lpad(to_hex(g), 16, '0'), "
                                "md5(g::text), 0 FROM generate_series(1, {0}) g;"
                                "INSERT INTO statistics(player_id, name, value, reached) SELECT lpad(to_hex(g), 16, '0'), "
                                "'BrunzoTolvanoScore', (g * 7919) % 60000, nextval('statistics_reached_order') "
                                "FROM generate_series(1, {0}) g",
                                players));
        // VACUUM cannot run inside a transaction, and statements sent together in one string share
        // one, so it needs a call of its own.
        PgExec(url, "VACUUM ANALYZE");
        Server one(url), two(url);
        const std::string front =
            Run(fmt::format("taskset -c {} {} start --upstream 127.0.0.1:{} --upstream 127.0.0.1:{} --workers 4 "
                            "--per-address 60000 --rate 1000000 --burst 1000000",
                            kServerCores, NGINX_FRONT_SCRIPT, one.port, two.port));
        frontDir = Field(front, "dir");
        const int https = std::stoi(Field(front, "https")), http = std::stoi(Field(front, "http"));
        const std::string cert = Field(front, "cert");
        cpu_set_t mine;
        CPU_ZERO(&mine);
        for (int c = 0; c <= 3; ++c) CPU_SET(c, &mine);
        // Threads inherit the mask of the thread that creates them, so this must come before the
        // first call to Players.
        sched_setaffinity(0, sizeof mine, &mine);
        // The result is dropped; the run also creates accounts 1 to 200, so the measured run logs
        // in to existing ones.
        Players(https, cert, 200, 3, 0);  // warm
        std::printf("== through nginx (TLS, 4 workers), two servers over one PostgreSQL, %ld players on the board; "
                    "each client 5 calls a second for %.0f s\n", players, seconds);
        std::printf("%-34s %7s %10s %9s %9s %9s %8s\n", "", "clients", "req/s", "p50 ms", "p99 ms", "max ms", "errors");
        const Figures calm = Players(https, cert, 200, seconds, 0);
        Print("mixed", 200, calm);
        Print("mixed", 1000, Players(https, cert, 1000, seconds, 200));
        Figures slowed;
        long held = 0;
        {
            SlowClients slow(http, 100, /*trickle=*/true), slowTls(https, 100, /*trickle=*/false);
            std::this_thread::sleep_for(std::chrono::seconds(1));
            // Same client count, accounts and random seeds as `calm`, so the slow clients are the
            // intended difference behind the p99 ratio printed below.
            slowed = Players(https, cert, 200, seconds, 0);
            held = slow.opened + slowTls.opened;
        }
        Print("mixed, 200 slow clients beside", 200, slowed);
        std::printf("   slow connections opened: %ld (each cut by the front, then opened again); p99 with them / without: %.2f\n",
                    held, Percentile(slowed.ms, 0.99) / Percentile(calm.ms, 0.99));
        std::printf("== load %s", Run("cut -d' ' -f1-3 /proc/loadavg").c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_leaderboard_front: %s\n", e.what());
        status = 1;
    }
    // `frontDir` is still empty if the failure came before the front started, and then there is
    // nothing to stop. Both servers have already ended with the try block.
    if (!frontDir.empty()) Run(std::string(NGINX_FRONT_SCRIPT) + " stop " + frontDir);
    Run(std::string(PG_TEMP_SCRIPT) + " stop " + pgDir);
    return status;
}
