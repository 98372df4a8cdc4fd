#pragma once
#include <vector>

struct sqlite3;

namespace leaderboard {

struct Migration {
    int version;
    const char* sql;
};

// The SQLite schema, one step a version; a step is never edited once shipped,
// a change is a new step.
const std::vector<Migration>& SqliteMigrations();

// Brings the database to the newest version, each step in its own transaction.
// Returns the version reached; throws StoreError when a step fails.
int Migrate(sqlite3* db, const std::vector<Migration>& steps);

}  // namespace leaderboard
