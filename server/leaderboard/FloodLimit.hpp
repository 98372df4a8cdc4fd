#pragma once
#include <string>

#include "leaderboard/RateLimiter.hpp"

namespace leaderboard {

class LeaderboardStore;

// A rate limit that holds across the servers of a scale-out set: each call
// takes a token from a bucket kept in the shared store (PostgreSQL), so three
// servers give a client one allowance, not three. A store that keeps no shared
// buckets (SQLite: one server), or one that fails for a moment, leaves the count
// to this server's own buckets, so the limit never stops the service itself.
class FloodLimit {
public:
    FloodLimit(double perSecond, double burst, LeaderboardStore* shared = nullptr)
        : local_(perSecond, burst), shared_(shared), rate_(perSecond), burst_(burst) {}

    // 0 when the call may go ahead, else the seconds to wait.
    int Admit(const std::string& key);
    bool enabled() const { return rate_ > 0; }

private:
    RateLimiter local_;
    LeaderboardStore* shared_;
    double rate_, burst_;
};

}  // namespace leaderboard
