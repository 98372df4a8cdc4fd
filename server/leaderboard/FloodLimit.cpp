#include "leaderboard/FloodLimit.hpp"

#include "leaderboard/Store.hpp"

namespace leaderboard {

int FloodLimit::Admit(const std::string& key) {
    if (rate_ <= 0) return 0;
    if (shared_) {
        try {
            if (auto wait = shared_->TakeToken(key, rate_, burst_)) return *wait;
        } catch (const std::exception&) {
            // The database is away: this server's own count stands in.
        }
    }
    return local_.Admit(key);
}

}  // namespace leaderboard
