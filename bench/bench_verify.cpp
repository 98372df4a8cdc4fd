// Scores that prove themselves, measured: how many recordings of a typical
// ten-minute session (the bot's, seed 8, 600 s from the play scene: its game
// over comes at 3:06, the rest is the game-over panel) are checked a second,
// - cold: one `lifeguard-verify` process per recording, started, fed, waited
//   for (what the service did before its checkers were kept warm);
// - warm: the service's verifier (warm checkers, one per worker, the replay
//   stopped at the record check that stored the score) with 1, 2, 4 and 8
//   workers, given as checks a second and per worker;
// both for the whole session and for the proof the game itself keeps (the
// session up to the record check: nothing after it to skip); and the service's
// latency for a score upload with that proof while many players upload at
// once. Replay speed is the engine's whole-run speed (bench_wholerun).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include "BenchProgram.hpp"
#include "BenchShell.hpp"
#include "content/GameVersion.hpp"
#include "leaderboard/HttpServer.hpp"
#include "leaderboard/ProofWorkers.hpp"
#include "leaderboard/SqliteProofQueue.hpp"
#include "leaderboard/ReplayVerifier.hpp"
#include "leaderboard/Service.hpp"
#include "leaderboard/SqliteStore.hpp"

namespace {

using bench_support::Percentile;
using Clock = std::chrono::steady_clock;

struct Proof {
    std::string recording;  // the whole session
    std::string kept;       // what the game keeps as the best's proof: the session up to its record check
    int score = 0;
};

// Recorded once by the real program.
const Proof& TenMinuteRun() {
    static const Proof proof = [] {
        const auto dir = bench_support::ScratchDir("verify-run");
        std::filesystem::create_directories(dir);
        app::Options o;
        o.scene = 1;
        o.seed = 8;
        o.headless = true;
        o.autoplay = true;
        o.seconds = 600;
        o.dataDir = (dir / "data").string();
        o.record = (dir / "run.lifeguard-input").string();
        Proof p;
        {
            bench_support::Silence quiet;
            app::Program program(o);
            program.Run();
            p.score = program.runLine().value("score", 0);
        }
        auto read = [](const std::filesystem::path& file) {
            std::ifstream in(file);
            std::stringstream s;
            s << in.rdbuf();
            return s.str();
        };
        p.recording = read(o.record);
        p.kept = read(dir / "data" / app::Program::kBestRunFile);
        std::filesystem::remove_all(dir);
        return p;
    }();
    return proof;
}

const std::string& Recording(const Proof& p, bool kept) { return kept ? p.kept : p.recording; }

// One `lifeguard-verify` run on `recording`, as the service ran one per check: its score, or -1.
int ColdCheck(const std::string& recording) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::close(in[0]), ::close(in[1]), ::close(out[0]), ::close(out[1]);
        ::execl(VERIFY_BINARY, VERIFY_BINARY, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(in[0]), ::close(out[1]);
    // A recording of ~90 KB is more than a pipe holds: write from a thread of its own.
    std::thread writer([&] {
        for (std::size_t done = 0; done < recording.size();) {
            const ssize_t w = ::write(in[1], recording.data() + done, recording.size() - done);
            if (w <= 0) break;
            done += static_cast<std::size_t>(w);
        }
        ::close(in[1]);
    });
    std::string answer;
    char buffer[4096];
    for (ssize_t r; (r = ::read(out[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<std::size_t>(r));
    writer.join();
    ::close(out[0]);
    ::waitpid(pid, nullptr, 0);
    auto j = nlohmann::json::parse(answer, nullptr, false);
    return j.is_object() && j.contains("score") ? j["score"].get<int>() : -1;
}

// Before: a process started for each check, one after another on one core.
void BM_ColdCheck(benchmark::State& state) {
    const Proof& proof = TenMinuteRun();
    const std::string& recording = Recording(proof, state.range(0) != 0);
    long wrong = 0;
    for (auto _ : state)
        if (ColdCheck(recording) != proof.score) ++wrong;
    state.SetLabel(state.range(0) ? "kept proof" : "whole session");
    state.counters["checks_per_s_per_core"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                                 benchmark::Counter::kIsRate);
    state.counters["recording_kB"] = static_cast<double>(recording.size()) / 1024.0;
    state.counters["wrong"] = static_cast<double>(wrong);
}
BENCHMARK(BM_ColdCheck)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// Now: the service's verifier, `workers` warm checkers, each round as many
// checks at once as there are workers times four.
void BM_WarmChecks(benchmark::State& state) {
    const Proof& proof = TenMinuteRun();
    const bool kept = state.range(0) != 0;
    const int workers = static_cast<int>(state.range(1));
    const std::string& recording = Recording(proof, kept);
    leaderboard::ReplayVerifier::Options o;
    o.program = VERIFY_BINARY;
    o.workers = workers;
    o.queue = 1024;
    o.wait = std::chrono::seconds(600);
    leaderboard::ReplayVerifier verifier(o);
    std::atomic<long> wrong{0};
    auto round = [&](int checks) {
        std::vector<std::thread> threads;
        for (int i = 0; i < checks; ++i)
            threads.emplace_back([&] {
                auto v = verifier.Verify(recording, proof.score);
                if (v.kind != leaderboard::ReplayVerdict::Kind::Replayed || v.score != proof.score) ++wrong;
            });
        for (auto& t : threads) t.join();
    };
    round(workers);  // the checkers start
    wrong = 0;
    long checks = 0;
    for (auto _ : state) {
        round(workers * 4);
        checks += workers * 4;
    }
    state.SetLabel(kept ? "kept proof" : "whole session");
    state.counters["checks_per_s"] = benchmark::Counter(static_cast<double>(checks), benchmark::Counter::kIsRate);
    state.counters["checks_per_s_per_worker"] =
        benchmark::Counter(static_cast<double>(checks) / workers, benchmark::Counter::kIsRate);
    state.counters["wrong"] = static_cast<double>(wrong);
}
BENCHMARK(BM_WarmChecks)
    ->ArgNames({"kept", "workers"})
    ->ArgsProduct({{0, 1}, {1, 2, 4, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);

// `clients` players upload that proof at once, over and over, to a service with
// one check worker per core; one more client reads the top ten all the while.
// An upload is answered at once (pending); each client then asks for its
// outcome until it is verified: upload_* is the answer's time, verified_* the
// time from sending to the verdict.
void BM_UploadUnderLoad(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    constexpr int kUploadsPerClient = 4;
    const Proof& proof = TenMinuteRun();
    const std::string body = nlohmann::json{{"statistics", {{{"name", "BrunzoTolvanoScore"}, {"value", proof.score}}}},
                                            {"proof", {{"version", content::kGameVersion}, {"recording", proof.recording}}}}
                                 .dump();
    const auto dir = bench_support::ScratchDir("verify-load");
    std::vector<double> uploads, reads, verdicts;
    long refused = 0, busy = 0;
    double wall = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        leaderboard::SqliteStore store(dir / "lb.db");
        leaderboard::SqliteProofQueue queue(dir / "lb.db");
        leaderboard::ReplayVerifier::Options vo;
        vo.program = VERIFY_BINARY;
        vo.queue = 1024;
        vo.wait = std::chrono::seconds(600);
        leaderboard::ReplayVerifier verifier(vo);
        leaderboard::ProofWorkers::Options wo;
        wo.workers = static_cast<int>(std::thread::hardware_concurrency());
        leaderboard::ProofWorkers workers(queue, store, verifier, wo);
        leaderboard::ServiceOptions so;
        so.proofs = &queue;
        so.proofQueued = [&workers] { workers.Wake(); };
        so.proofLimits.perPlayer = kUploadsPerClient;
        so.gameVersion = content::kGameVersion;
        so.requireTicket = false;  // the replays alone: the bench's session has no run ticket
        leaderboard::LeaderboardService service(store, leaderboard::TokenSigner(std::string(32, 'v')), so);
        leaderboard::HttpOptions http;
        http.threads = clients + 8;
        http.ratePerSecond = 0;
        leaderboard::HttpServer server(service, http);
        std::string error;
        if (!server.Start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        std::vector<std::vector<double>> mine(clients), verified(clients);
        std::atomic<long> refusedNow{0}, busyNow{0};
        std::atomic<bool> done{false};
        const auto start = Clock::now();
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c)
            threads.emplace_back([&, c] {
                httplib::Client client("127.0.0.1", server.port());
                client.set_read_timeout(180);
                char id[33];
                std::snprintf(id, sizeof id, "%032x", c + 0x5000);
                auto login = client.Post("/v1/login", nlohmann::json{{"customId", id}, {"createAccount", true}}.dump(),
                                         "application/json");
                if (!login || login->status != 200) return;
                const httplib::Headers auth{
                    {"Authorization", "Bearer " + nlohmann::json::parse(login->body)["sessionToken"].get<std::string>()}};
                for (int i = 0; i < kUploadsPerClient; ++i) {
                    const auto t = Clock::now();
                    auto r = client.Post("/v1/statistics", auth, body, "application/json");
                    mine[c].push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
                    if (!r || r->status == 503) {
                        ++busyNow;
                        continue;
                    }
                    if (r->status != 202) {
                        ++refusedNow;
                        continue;
                    }
                    const std::string path =
                        "/v1/proofs/" + std::to_string(nlohmann::json::parse(r->body)["proofId"].get<long long>());
                    for (;;) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(50));
                        auto o = client.Get(path, auth);
                        const auto j = o ? nlohmann::json::parse(o->body, nullptr, false) : nlohmann::json();
                        const std::string status = j.is_object() ? j.value("status", "") : "";
                        if (status == "pending") continue;
                        if (status != "verified") ++refusedNow;
                        verified[c].push_back(std::chrono::duration<double>(Clock::now() - t).count());
                        break;
                    }
                }
            });
        std::thread reader([&] {
            httplib::Client client("127.0.0.1", server.port());
            auto login = client.Post("/v1/login",
                                     nlohmann::json{{"customId", std::string(32, 'f')}, {"createAccount", true}}.dump(),
                                     "application/json");
            if (!login || login->status != 200) return;
            const httplib::Headers auth{
                {"Authorization", "Bearer " + nlohmann::json::parse(login->body)["sessionToken"].get<std::string>()}};
            while (!done) {
                const auto t = Clock::now();
                client.Get("/v1/leaderboard?statistic=BrunzoTolvanoScore&max=10", auth);
                reads.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        for (auto& t : threads) t.join();
        done = true;
        reader.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        wall += seconds;
        state.SetIterationTime(seconds);
        for (auto& m : mine) uploads.insert(uploads.end(), m.begin(), m.end());
        for (auto& m : verified) verdicts.insert(verdicts.end(), m.begin(), m.end());
        refused += refusedNow;
        busy += busyNow;
    }
    std::filesystem::remove_all(dir);
    const double n = static_cast<double>(uploads.size());
    state.counters["uploads_per_s"] = n / wall;
    state.counters["upload_p50_ms"] = Percentile(uploads, 0.5);
    state.counters["upload_p99_ms"] = Percentile(uploads, 0.99);
    state.counters["verified_p50_s"] = Percentile(verdicts, 0.5);
    state.counters["verified_p99_s"] = Percentile(verdicts, 0.99);
    state.counters["top10_p50_ms"] = Percentile(reads, 0.5);
    state.counters["top10_p99_ms"] = Percentile(reads, 0.99);
    state.counters["refused"] = static_cast<double>(refused);
    state.counters["busy"] = static_cast<double>(busy);
    state.counters["workers"] = static_cast<double>(std::thread::hardware_concurrency());
}
BENCHMARK(BM_UploadUnderLoad)->Arg(4)->Arg(32)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
