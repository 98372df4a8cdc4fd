#pragma once
#include <memory>
#include <string>

#include "leaderboard/Store.hpp"

namespace leaderboard {

struct StoreOptions {
    int postgresConnections = 8;  // per server
};

// postgresql:// and postgres:// name a PostgreSQL database; anything else is a SQLite file.
bool IsPostgresUrl(const std::string& database);

// The store `database` names, opened and migrated; throws StoreError. A
// PostgreSQL URL that carries a password is refused: a command line is seen by
// every user of the machine, and libpq reads the password from PGPASSWORD or
// a password file (~/.pgpass, PGPASSFILE) instead.
std::unique_ptr<LeaderboardStore> OpenStore(const std::string& database, const StoreOptions& options = {});

}  // namespace leaderboard
