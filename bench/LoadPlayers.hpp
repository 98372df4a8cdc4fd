#pragma once
// Simulated players for the leaderboard's load benchmarks: each on its own
// kept-alive connection logs in, then writes its score and reads the top ten in
// turns, every call timed. They start together once every one is connected.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "BenchShell.hpp"

namespace bench_support {

struct LoadPlayers {
    // Latencies in microseconds, gathered over every run.
    std::vector<double> all, writes, reads;
    long requests = 0, failures = 0;
    double seconds = 0;  // wall time of the runs, from the start signal to the last player done

    // One run of `players` players; `portOf(i)` is player i's server. `beforeStart`
    // is called with every player connected, just before they are let go.
    // Returns the run's wall time.
    double Run(int players, int rounds, const std::function<int(int)>& portOf,
               const std::function<void()>& beforeStart = {}) {
        using Clock = std::chrono::steady_clock;
        std::vector<std::vector<double>> a(players), w(players), r(players);
        std::atomic<long> failed{0};
        std::atomic<int> ready{0};
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int c = 0; c < players; ++c)
            threads.emplace_back([&, c] {
                httplib::Client client("127.0.0.1", portOf(c));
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
                    a[c].push_back(us);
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
                for (int i = 0; i < rounds; ++i) {
                    const std::string body =
                        nlohmann::json{{"statistics", {{{"name", "BrunzoTolvanoScore"}, {"value", c * 1000 + i}}}}}.dump();
                    timed([&] { return client.Post("/v1/statistics", auth, body, "application/json"); }, &w[c]);
                    timed([&] { return client.Get("/v1/leaderboard?statistic=BrunzoTolvanoScore&start=0&max=10", auth); },
                          &r[c]);
                }
            });
        while (ready < players) std::this_thread::yield();
        if (beforeStart) beforeStart();
        const auto start = Clock::now();
        go = true;
        for (auto& t : threads) t.join();
        const double run = std::chrono::duration<double>(Clock::now() - start).count();
        seconds += run;
        failures += failed;
        for (int c = 0; c < players; ++c) {
            requests += static_cast<long>(a[c].size());
            all.insert(all.end(), a[c].begin(), a[c].end());
            writes.insert(writes.end(), w[c].begin(), w[c].end());
            reads.insert(reads.end(), r[c].begin(), r[c].end());
        }
        return run;
    }

    // Requests per second and the latency percentiles, in milliseconds.
    void Report(benchmark::State& state, int players) {
        state.counters["clients"] = players;
        state.counters["req_per_s"] = static_cast<double>(requests) / seconds;
        state.counters["p50_ms"] = Percentile(all, 0.50) / 1000;
        state.counters["p99_ms"] = Percentile(all, 0.99) / 1000;
        state.counters["write_p50_ms"] = Percentile(writes, 0.50) / 1000;
        state.counters["write_p99_ms"] = Percentile(writes, 0.99) / 1000;
        state.counters["read_p50_ms"] = Percentile(reads, 0.50) / 1000;
        state.counters["read_p99_ms"] = Percentile(reads, 0.99) / 1000;
        state.counters["failed"] = static_cast<double>(failures);
    }
};

}  // namespace bench_support
