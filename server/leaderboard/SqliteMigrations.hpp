#pragma once
#include <vector>

#include "leaderboard/Migration.hpp"

struct sqlite3;

namespace leaderboard {

// The SQLite schema, one step a version; a step is never edited once shipped,
// a change is a new step.
const std::vector<Migration>& SqliteMigrations();

// Brings the database to the newest version, each step in its own transaction.
// Returns the version reached; throws StoreError when a step fails, or when the
// database already has a step newer than `steps` know (nothing is changed then).
int Migrate(sqlite3* db, const std::vector<Migration>& steps);

}  // namespace leaderboard
