/*
 * Admits or delays calls by refilling a key's bucket lazily, from the time since its last call,
 * under one mutex.
 */
#include "leaderboard/RateLimiter.hpp"

#include <algorithm>
#include <cmath>

namespace leaderboard {

int RateLimiter::Admit(const std::string& key, Clock::time_point now) {
    if (rate_ <= 0) return 0;
    std::lock_guard lock(mutex_);
    if (buckets_.size() > kForgetAbove) Forget(now);
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& b = it->second;
    if (!fresh) {
        const double elapsed = std::chrono::duration<double>(now - b.last).count();
        // Capped at the burst, so a long pause earns no more than that.
        b.tokens = std::min(burst_, b.tokens + elapsed * rate_);
        b.last = now;
    }
    if (b.tokens >= 1.0) {
        b.tokens -= 1.0;
        return 0;
    }
    // A refused call takes no token. With 0.25 tokens at rate 0.5, 0.75 / 0.5 = 1.5 is rounded up
    // to 2 seconds.
    return std::max(1, static_cast<int>(std::ceil((1.0 - b.tokens) / rate_)));
}

// A bucket that has refilled is the same as no bucket.
void RateLimiter::Forget(Clock::time_point now) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        const double elapsed = std::chrono::duration<double>(now - it->second.last).count();
        if (it->second.tokens + elapsed * rate_ >= burst_)
            it = buckets_.erase(it);
        else
            ++it;
    }
}

}  // namespace leaderboard
