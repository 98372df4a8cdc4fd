#pragma once
#include <istream>
#include <string>

#include <nlohmann/json.hpp>

namespace app {

// lifeguard-verify: replays one recording read from `in` (at most kMaxBytes)
// headless, with the game's engine and content, no window, no sound, no data
// folder, and answers one JSON line: {"version", "score", "frames"} for a run
// that replayed as it was played, else {"version", "error": readable reason}.
// A recording of another version, a damaged one, or one whose adverts went
// another way than recorded is refused.
class ReplayCheck {
public:
    static constexpr std::size_t kMaxBytes = 32u << 20;
    static nlohmann::ordered_json Check(std::istream& in);
};

}  // namespace app
