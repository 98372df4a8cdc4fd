// Start-up: from starting the game's process to its first frame done (drawn and
// presented when there is a window), headless and in a window. The game logs the
// moment of its first frame on the monotonic clock, which every process shares.
// The window rows need a display (run under xvfb-run); without one they are skipped.
// Every repetition starts from an empty data folder, as a first start would.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchProgram.hpp"

extern char** environ;

namespace {

long long MonotonicNs() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Milliseconds from spawning to the first frame, or a negative number on failure.
double StartOnce(const std::vector<std::string>& args, const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    std::vector<std::string> all{LIFEGUARD_BINARY, "--data-dir", dir.string(), "--seconds", "0.02"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const long long start = MonotonicNs();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (failed) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    std::ifstream log(dir / "lifeguard.log");
    const std::string mark = "First frame done at ";
    for (std::string line; std::getline(log, line);)
        if (auto at = line.find(mark); at != std::string::npos)
            return static_cast<double>(std::stoll(line.substr(at + mark.size())) - start) / 1e6;
    return -1;
}

void Start(benchmark::State& state, std::vector<std::string> args, bool window) {
    if (window && !std::getenv("DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    auto dir = bench_support::ScratchDir("startup");
    std::vector<double> ms;
    for (auto _ : state) {
        const double t = StartOnce(args, dir);
        if (t < 0) {
            state.SkipWithError("the game did not start");
            break;
        }
        ms.push_back(t);
        state.SetIterationTime(t / 1000.0);
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["worst_ms"] = ms.back();
    }
    std::filesystem::remove_all(dir);
}

void BM_StartHeadlessTitle(benchmark::State& s) { Start(s, {"--headless", "--scene", "0"}, false); }
void BM_StartHeadlessPlay(benchmark::State& s) { Start(s, {"--headless", "--scene", "1", "--seed", "1"}, false); }
void BM_StartWindowTitle(benchmark::State& s) { Start(s, {"--scene", "0"}, true); }
void BM_StartWindowPlay(benchmark::State& s) { Start(s, {"--scene", "1", "--seed", "1"}, true); }
BENCHMARK(BM_StartHeadlessTitle)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartHeadlessPlay)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartWindowTitle)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartWindowPlay)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace
