// Scores that prove themselves, measured: how many recordings of a typical
// ten-minute run (the bot's, seed 8, 600 s of play from the play scene) one core
// verifies a second, in the child process the service uses (lifeguard-verify:
// start, read, replay headless, answer), and the service's latency for a score
// upload with that proof while many players upload at once. Replay speed is the
// engine's whole-run speed (bench_wholerun) plus the child's start.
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
#include <unistd.h>

#include "BenchProgram.hpp"
#include "content/GameVersion.hpp"
#include "leaderboard/HttpServer.hpp"
#include "leaderboard/ReplayVerifier.hpp"
#include "leaderboard/Service.hpp"
#include "leaderboard/SqliteStore.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Both fields come from the same run: `score` is what that run reported, so a correct replay of
// `recording` has to end on the same number.
struct Proof {
    std::string recording;
    int score = 0;
};

// Recorded once by the real program.
const Proof& TenMinuteRun() {
    // The lambda runs on the first call and both benchmarks then share its result. Each of them
    // calls this before its timed loop, so playing the run is not part of any measurement.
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
            // The block destroys the program before the recording is opened below, so whatever its
            // destructor still writes is in the file. The score has to be taken while the program
            // exists.
            bench_support::Silence quiet;
            app::Program program(o);
            program.Run();
            p.score = program.runLine().value("score", 0);
        }
        std::ifstream in(o.record);
        std::stringstream s;
        s << in.rdbuf();
        p.recording = s.str();
        std::filesystem::remove_all(dir);
        return p;
    }();
    return proof;
}

double Percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    const auto k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

// One worker: replays one after another on one core.
void BM_VerifyTenMinuteRun(benchmark::State& state) {
    const Proof& proof = TenMinuteRun();
    leaderboard::ReplayVerifier::Options o;
    o.program = VERIFY_BINARY;
    o.workers = 1;
    leaderboard::ReplayVerifier verifier(o);
    // Counts calls that did not end in a replay with the recorded score. Above 0, the speed figure
    // includes calls that did not do the expected work.
    long wrong = 0;
    for (auto _ : state) {
        auto v = verifier.Verify(proof.recording);
        if (v.kind != leaderboard::ReplayVerdict::Kind::Replayed || v.score != proof.score) ++wrong;
    }
    state.counters["replays_per_s_per_core"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                                  benchmark::Counter::kIsRate);
    state.counters["recording_kB"] = static_cast<double>(proof.recording.size()) / 1024.0;
    state.counters["wrong"] = static_cast<double>(wrong);
}
// Real time, because the replay runs in a child process whose CPU time is not charged to this
// thread.
BENCHMARK(BM_VerifyTenMinuteRun)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// `clients` players upload that proof at once, over and over, to a service with
// one replay worker per core; one more client reads the top ten all the while.
void BM_UploadUnderLoad(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    constexpr int kUploadsPerClient = 4;
    const Proof& proof = TenMinuteRun();
    // Serialised once and shared read-only by the client threads. The claimed value is the
    // recorded score, so the replay should confirm it.
    const std::string body = nlohmann::json{{"statistics", {{{"name", "BrunzoTolvanoScore"}, {"value", proof.score}}}},
                                            {"proof", {{"version", content::kGameVersion}, {"recording", proof.recording}}}}
                                 .dump();
    const auto dir = bench_support::ScratchDir("verify-load");
    std::vector<double> uploads, reads;
    long refused = 0, busy = 0;
    double wall = 0;
    for (auto _ : state) {
        // Each iteration starts from an empty database, even if an earlier run left its directory
        // behind.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // Store, verifier, service and server are declared in the order they depend on each other.
        // Destruction runs backwards, so the server stops before the service it calls goes away.
        leaderboard::SqliteStore store(dir / "lb.db");
        leaderboard::ReplayVerifier::Options vo;
        vo.program = VERIFY_BINARY;
        // Each client has at most one upload in flight, so at most 32 can be waiting and this
        // queue does not fill. What is measured is the waiting, not refusals for lack of room.
        vo.queue = 1024;
        vo.wait = std::chrono::seconds(120);
        leaderboard::ReplayVerifier verifier(vo);
        leaderboard::ServiceOptions so;
        so.verifier = &verifier;
        so.gameVersion = content::kGameVersion;
        leaderboard::LeaderboardService service(store, leaderboard::TokenSigner(std::string(32, 'v')), so);
        leaderboard::HttpOptions http;
        // An open connection holds a thread, so there is one for each uploader and eight more that
        // leave room for the reader: 12 threads for 4 clients.
        http.threads = clients + 8;
        // The clients share one loopback address and one path, so a rate limit would count them as
        // a single caller and turn uploads away.
        http.ratePerSecond = 0;
        leaderboard::HttpServer server(service, http);
        std::string error;
        if (!server.Start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // One list per client, sized before the threads start, so each thread appends to its own
        // without a lock.
        std::vector<std::vector<double>> mine(clients);
        std::atomic<long> refusedNow{0}, busyNow{0};
        std::atomic<bool> done{false};
        const auto start = Clock::now();
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c)
            threads.emplace_back([&, c] {
                httplib::Client client("127.0.0.1", server.port());
                // Longer than the verifier's 120 s wait, so that the server's own answer can
                // arrive before the client gives up.
                client.set_read_timeout(180);
                // 32 hex digits and the terminator. Client 0 becomes 28 zeros and "5000", client
                // 31 ends in "501f"; the reader's identifier is all f, so no two players share an
                // account.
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
                    // A missing reply is tested first, since `r` cannot be read then, and counts
                    // as busy together with 503. Any other status but 200 is a refusal. The
                    // latency is recorded in all these cases.
                    if (!r || r->status == 503) ++busyNow;
                    else if (r->status != 200) ++refusedNow;
                }
            });
        // Only this thread touches `reads` until it is joined, so the list needs no lock.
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
        // The uploaders are joined before `done` is set, so the top ten is read for as long as
        // uploads are running.
        for (auto& t : threads) t.join();
        done = true;
        reader.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        wall += seconds;
        state.SetIterationTime(seconds);
        // Merged after the joins, when no thread writes to the lists any more.
        for (auto& m : mine) uploads.insert(uploads.end(), m.begin(), m.end());
        refused += refusedNow;
        busy += busyNow;
    }
    std::filesystem::remove_all(dir);
    // Counts upload attempts, whatever their answer: 4 clients with 4 uploads each give 16, 32
    // clients give 128.
    const double n = static_cast<double>(uploads.size());
    state.counters["uploads_per_s"] = n / wall;
    state.counters["upload_p50_ms"] = Percentile(uploads, 0.5);
    state.counters["upload_p99_ms"] = Percentile(uploads, 0.99);
    state.counters["top10_p50_ms"] = Percentile(reads, 0.5);
    state.counters["top10_p99_ms"] = Percentile(reads, 0.99);
    state.counters["refused"] = static_cast<double>(refused);
    state.counters["busy"] = static_cast<double>(busy);
    state.counters["workers"] = static_cast<double>(std::thread::hardware_concurrency());
}
BENCHMARK(BM_UploadUnderLoad)->Arg(4)->Arg(32)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
