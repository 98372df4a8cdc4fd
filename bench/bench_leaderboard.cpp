// The leaderboard service under load, on loopback: many clients at once, each
// logging in, then writing its score and reading the top ten in turns, every
// request on its own kept-alive connection. Requests per second and latency
// percentiles at 50 and 200 clients. The server is the real one (cpp-httplib,
// SQLite in WAL with synchronous FULL, one fsync per acknowledged write), in
// this process, with the flood limit off (every client shares 127.0.0.1).
// bench/leaderboard_vs_redis.sh puts these beside Redis doing the same work.
#include <benchmark/benchmark.h>

#include <filesystem>

#include <unistd.h>

#include "LoadPlayers.hpp"
#include "leaderboard/HttpServer.hpp"
#include "leaderboard/Service.hpp"
#include "leaderboard/SqliteStore.hpp"

namespace {

constexpr int kRoundsPerClient = 20;  // each round: one write, one read

void BM_LeaderboardLoad(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    const auto dir = std::filesystem::temp_directory_path() / ("lifeguard-lb-bench-" + std::to_string(::getpid()));
    bench_support::LoadPlayers players;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        leaderboard::SqliteStore store(dir / "lb.db");
        leaderboard::LeaderboardService service(store, leaderboard::TokenSigner(std::string(32, 'b')));
        leaderboard::HttpOptions http;
        http.threads = clients + 8;  // every client's request handled at once
        http.ratePerSecond = 0;
        http.connectionsPerAddress = 0;  // every client comes from 127.0.0.1
        leaderboard::HttpServer server(service, http);
        std::string error;
        if (!server.Start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(players.Run(clients, kRoundsPerClient, [&](int) { return server.port(); }));
    }
    std::filesystem::remove_all(dir);
    players.Report(state, clients);
}

BENCHMARK(BM_LeaderboardLoad)->Arg(50)->Arg(200)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
