#pragma once
#include <istream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace app {

// lifeguard-verify: replays one recording (at most kMaxBytes) headless, with
// the game's engine and content, no window, no sound, no data folder, and
// answers one JSON line: {"version", "score", "frames"} for a run that replayed
// as it was played, else {"version", "error": readable reason}. A recording of
// another version, a damaged one, or one whose adverts went another way than
// recorded is refused. With a claimed best, the replay stops at the record
// check that stored it (its score is then that best); without one, or when no
// record check stores it, the score is the one the replay ends with.
class ReplayCheck {
public:
    static constexpr std::size_t kMaxBytes = 32u << 20;
    // Reads `in` to its end in pieces (nothing is allocated beyond what comes).
    static nlohmann::ordered_json Check(std::istream& in, std::optional<int> claimedBest = std::nullopt);
    // `teardown` false: the game is left as it is, for a process that ends right after (a checker's fork).
    static nlohmann::ordered_json CheckText(std::string text, std::optional<int> claimedBest = std::nullopt,
                                            bool teardown = true);
    // Reads up to `limit` bytes of `in` (all of it: up to limit + 1); false when it held more.
    static bool ReadUpTo(std::istream& in, std::size_t limit, std::string& text);
};

}  // namespace app
