#pragma once
#include <vector>

#include "leaderboard/Migration.hpp"

struct pg_conn;

namespace leaderboard {

// The PostgreSQL schema: the same tables, keys and ranking index as SQLite's,
// version for version.
const std::vector<Migration>& PgMigrations();

// Brings the database to the newest version, each step in its own transaction.
// Servers starting together take turns (an advisory lock), so each step runs
// once. Returns the version reached; throws StoreError when a step fails, or
// when the database already has a step newer than `steps` know (nothing is
// changed then).
int MigratePostgres(pg_conn* db, const std::vector<Migration>& steps);

}  // namespace leaderboard
