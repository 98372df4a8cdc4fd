// The leaderboard service under load, on loopback: many clients at once, each
// logging in, then writing its score and reading the top ten in turns, every
// request on its own kept-alive connection. Requests per second and latency
// percentiles at 50 and 200 clients. The server is the real one (cpp-httplib,
// SQLite in WAL with synchronous FULL, one fsync per acknowledged write), in
// this process, with the flood limit off (every client shares 127.0.0.1).
// bench/leaderboard_vs_redis.sh puts these beside Redis doing the same work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "leaderboard/HttpServer.hpp"
#include "leaderboard/Service.hpp"
#include "leaderboard/SqliteStore.hpp"

namespace {

constexpr int kRoundsPerClient = 20;  // each round: one write, one read

using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    const auto k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

void BM_LeaderboardLoad(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    const auto dir = std::filesystem::temp_directory_path() / ("lifeguard-lb-bench-" + std::to_string(::getpid()));
    std::vector<double> latencies, writes, reads;
    double wall = 0;
    long requests = 0, failures = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        leaderboard::SqliteStore store(dir / "lb.db");
        leaderboard::LeaderboardService service(store, leaderboard::TokenSigner(std::string(32, 'b')));
        leaderboard::HttpOptions http;
        http.threads = clients + 8;  // the library holds a thread per open connection
        http.ratePerSecond = 0;
        leaderboard::HttpServer server(service, http);
        std::string error;
        if (!server.Start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        std::vector<std::vector<double>> all(clients), w(clients), r(clients);
        std::atomic<long> failed{0};
        std::atomic<int> ready{0};
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c)
            threads.emplace_back([&, c] {
                httplib::Client client("127.0.0.1", server.port());
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);
                char id[33];
                std::snprintf(id, sizeof id, "%032x", c + 1);
                ++ready;
                while (!go) std::this_thread::yield();
                auto timed = [&](auto call, std::vector<double>* kind) {
                    const auto t0 = Clock::now();
                    auto res = call();
                    const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
                    all[c].push_back(us);
                    if (kind) kind->push_back(us);
                    if (!res || res->status != 200) ++failed;
                    return res;
                };
                auto login = timed(
                    [&] {
                        return client.Post("/v1/login",
                                           nlohmann::json{{"customId", id}, {"createAccount", true}}.dump(),
                                           "application/json");
                    },
                    nullptr);
                if (!login || login->status != 200) return;
                const httplib::Headers auth{
                    {"Authorization", "Bearer " + nlohmann::json::parse(login->body)["sessionToken"].get<std::string>()}};
                for (int i = 0; i < kRoundsPerClient; ++i) {
                    const std::string body =
                        nlohmann::json{{"statistics", {{{"name", "BrunzoTolvanoScore"}, {"value", c * 1000 + i}}}}}.dump();
                    timed([&] { return client.Post("/v1/statistics", auth, body, "application/json"); }, &w[c]);
                    timed([&] { return client.Get("/v1/leaderboard?statistic=BrunzoTolvanoScore&start=0&max=10", auth); },
                          &r[c]);
                }
            });
        while (ready < clients) std::this_thread::yield();
        const auto start = Clock::now();
        go = true;
        for (auto& t : threads) t.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        wall += seconds;
        failures += failed;
        for (int c = 0; c < clients; ++c) {
            requests += static_cast<long>(all[c].size());
            latencies.insert(latencies.end(), all[c].begin(), all[c].end());
            writes.insert(writes.end(), w[c].begin(), w[c].end());
            reads.insert(reads.end(), r[c].begin(), r[c].end());
        }
    }
    std::filesystem::remove_all(dir);
    state.counters["clients"] = clients;
    state.counters["req_per_s"] = static_cast<double>(requests) / wall;
    state.counters["p50_ms"] = Percentile(latencies, 0.50) / 1000;
    state.counters["p99_ms"] = Percentile(latencies, 0.99) / 1000;
    state.counters["write_p50_ms"] = Percentile(writes, 0.50) / 1000;
    state.counters["write_p99_ms"] = Percentile(writes, 0.99) / 1000;
    state.counters["read_p50_ms"] = Percentile(reads, 0.50) / 1000;
    state.counters["read_p99_ms"] = Percentile(reads, 0.99) / 1000;
    state.counters["failed"] = static_cast<double>(failures);
}

BENCHMARK(BM_LeaderboardLoad)->Arg(50)->Arg(200)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
