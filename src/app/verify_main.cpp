/*
 * Command-line front of the replay check: it parses the arguments, caps the process's memory, then
 * either serves recordings one after another or checks a single one from standard input. The
 * answer goes to standard output as JSON, while usage problems go to standard error with exit code
 * 2.
 */
#include <unistd.h>

#include <charconv>
#include <iostream>
#include <new>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/CheckServer.hpp"
#include "app/ReplayCheck.hpp"
#include "content/GameVersion.hpp"
#include "platform/MemoryLimit.hpp"

namespace {
// A whole run's replay peaks near 80 MB of address space (a 20-minute run at 60
// fps); this leaves it six times that, and keeps a recording made to swell a
// checker (1.4 million events: 240 MB) from taking more.
constexpr std::size_t kMemoryBytes = 512u << 20;

constexpr const char* kUsage =
    "Usage: lifeguard-verify [--best N] < RECORDING\n"
    "       lifeguard-verify --serve [--cpu-seconds N]\n"
    "Replays a recorded run headless and prints {\"version\", \"score\", \"frames\"} (and\n"
    "\"drift_s\", the second by which the replay left the recorded run, where it did),\n"
    "or {\"version\", \"error\"} when the recording cannot prove a score.\n"
    "  --best N         the best score the recording is to prove: the replay stops at\n"
    "                   the record check that stored it (a session may hold several runs)\n"
    "  --serve          a warm checker: recordings one after another on standard input,\n"
    "                   each as a line \"check BYTES BEST\" (BEST a number or -) and its bytes;\n"
    "                   one JSON line each, {\"failed\", \"signal\"} when its replay died\n"
    "  --cpu-seconds N  with --serve: each replay's CPU limit (default: none)\n"
    "  --version        the game's version\n";

// Accepts a number only when it fills the whole text: "12" and "-3" pass, while "", "12x" and "+5"
// give nothing, as from_chars takes no plus sign and the end pointer must reach the end.
std::optional<long> Number(std::string_view text) {
    long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

int Usage(std::string_view problem) {
    std::cerr << "lifeguard-verify: " << problem << "\n" << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool serve = false;
    std::optional<long> best, cpu;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--version") {
            // Answers at once, so arguments after it are not looked at; --help does the same.
            std::cout << content::kGameVersion << "\n";
            return 0;
        }
        if (arg == "--help") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--serve") {
            serve = true;
            continue;
        }
        if (arg == "--best" || arg == "--cpu-seconds") {
            // Without this test, the ++i below would step past the last argument.
            if (i + 1 == argc) return Usage(std::string(arg) + " needs a number");
            auto n = Number(argv[++i]);
            const bool isBest = arg == "--best";
            // The range is tested while the value is still a long, so a best too big for an int is
            // refused here and not cut down by the cast further on. A best may be negative; CPU
            // seconds run from 0 to one day.
            if (!n || (isBest ? (*n < INT32_MIN || *n > INT32_MAX) : (*n < 0 || *n > 86400)))
                return Usage(std::string(arg) + (isBest ? " wants a whole number of 32 bits"
                                                        : " wants a whole number of seconds from 0 to 86400"));
            (isBest ? best : cpu) = n;
            continue;
        }
        return Usage("unknown option " + std::string(arg));
    }
    // These pairings are tested after the loop so that the order of the options does not matter.
    if (serve && best) return Usage("--best goes with each recording to --serve, not on its command line");
    if (!serve && cpu) return Usage("--cpu-seconds goes with --serve");
    // Bounded before anything is read; a warm checker's replays, forks of it, inherit it.
    engine::LimitAddressSpace(kMemoryBytes);
    // Without --cpu-seconds the server is given 0, which stands for no limit.
    if (serve) return app::CheckServer::Serve(std::cin, STDOUT_FILENO, cpu.value_or(0));
    // Stays empty without --best, and the score is then the one the replay ends with.
    std::optional<int> claim;
    if (best) claim = static_cast<int>(*best);
    try {
        // A refused recording comes back as JSON with an "error" key, not as an exception, and the
        // exit code is still 0. Callers must read the line to tell a refusal from a score.
        std::cout << app::ReplayCheck::Check(std::cin, claim).dump() << std::endl;
    } catch (const std::bad_alloc&) {
        // The recording's fault, not the checker's: more than any run needs.
        std::cout << nlohmann::json{{"version", content::kGameVersion},
                                    {"error", "the replay needs more memory than any run does"}}
                         .dump()
                  << std::endl;
    }
    return 0;
}
