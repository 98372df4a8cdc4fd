#pragma once
#include <string>

namespace leaderboard {

// What checking one recording came to.
struct ReplayVerdict {
    // Replayed: the replay ran; `score` is what it proves. Refused: the recording
    // proves nothing, and saying it again will not change that. Busy: no checker
    // was free in time. Failed: the check itself went wrong (a checker crashed or
    // could not start): worth trying again, not the recording's fault as far as known.
    enum class Kind { Replayed, Refused, Busy, Failed };
    Kind kind = Kind::Refused;
    int score = 0;       // Replayed: the score the replay proves
    std::string reason;  // otherwise: why, readable
    long driftSecond = 0;  // Replayed: the second by which it left the recorded run (0: it never did)
};

}  // namespace leaderboard
