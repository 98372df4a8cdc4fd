#include <iostream>
#include <new>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/ReplayCheck.hpp"
#include "content/GameVersion.hpp"
#include "platform/MemoryLimit.hpp"

namespace {
// A whole run's replay peaks near 80 MB of address space (a 20-minute run at 60
// fps); this leaves it six times that, and keeps a recording made to swell a
// checker (1.4 million events: 240 MB) from taking more.
constexpr std::size_t kMemoryBytes = 512u << 20;
}  // namespace

// Replays the recording on standard input and prints its verdict as one JSON line.
int main(int argc, char** argv) {
    if (argc > 1) {
        const std::string_view arg = argv[1];
        if (arg == "--version") {
            std::cout << content::kGameVersion << "\n";
            return 0;
        }
        std::cout << "Usage: lifeguard-verify < RECORDING\n"
                     "Replays a recorded run headless and prints {\"version\", \"score\", \"frames\"},\n"
                     "or {\"version\", \"error\"} when the recording cannot prove a score.\n";
        return arg == "--help" ? 0 : 2;
    }
    engine::LimitAddressSpace(kMemoryBytes);
    try {
        std::cout << app::ReplayCheck::Check(std::cin).dump() << std::endl;
    } catch (const std::bad_alloc&) {
        // The recording's fault, not the checker's: more than any run needs.
        std::cout << nlohmann::json{{"version", content::kGameVersion},
                                    {"error", "the replay needs more memory than any run does"}}
                         .dump()
                  << std::endl;
    }
    return 0;
}
