#pragma once
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace leaderboard {

// A token bucket for each (client address, operation): `perSecond` calls a
// second on average, bursts of up to `burst`. A client past its share is told
// to wait (429 with Retry-After) instead of being served; others are not held up.
// perSecond 0 turns it off. Idle buckets are forgotten, so the table stays small.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double perSecond, double burst) : rate_(perSecond), burst_(burst) {}

    // 0 when the call may go ahead, else the seconds to wait.
    int Admit(const std::string& key, Clock::time_point now = Clock::now());
    bool enabled() const { return rate_ > 0; }

private:
    struct Bucket {
        double tokens;
        Clock::time_point last;
    };
    void Forget(Clock::time_point now);

    double rate_, burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    static constexpr std::size_t kForgetAbove = 10000;
};

}  // namespace leaderboard
