/*
 * Hands standard input to ReplayCheck, or answers --version and a usage text without reading it.
 */
#include <iostream>
#include <string_view>

#include "app/ReplayCheck.hpp"
#include "content/GameVersion.hpp"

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
    // A refused recording also exits with 0, so the caller must look for "error" in the JSON.
    std::cout << app::ReplayCheck::Check(std::cin).dump() << std::endl;
    return 0;
}
