#pragma once
#include <string>
#include <vector>

namespace leaderboard {

// One step of a store's schema. A step is never edited once shipped: a change
// is a new step. Both stores keep the same versions, each in its own dialect.
struct Migration {
    int version;
    const char* sql;
};

// The newest version in `steps`.
int NewestVersion(const std::vector<Migration>& steps);

// The refusal when a database has been migrated by a newer program than this one:
// this program would not know what the newer steps changed.
std::string NewerSchemaMessage(int found, int known);

}  // namespace leaderboard
