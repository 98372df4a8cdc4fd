/*
 * Finds the highest schema version in a list of steps and words the refusal of a newer database.
 */
#include "leaderboard/Migration.hpp"

#include <algorithm>

namespace leaderboard {

// Takes the maximum, so the list need not be sorted; an empty one gives 0.
int NewestVersion(const std::vector<Migration>& steps) {
    int newest = 0;
    for (const Migration& m : steps) newest = std::max(newest, m.version);
    return newest;
}

std::string NewerSchemaMessage(int found, int known) {
    return "the database's schema is version " + std::to_string(found) + ", newer than this program knows (" +
           std::to_string(known) + "); run the newer lifeguard-leaderboard that migrated it, or another database";
}

}  // namespace leaderboard
