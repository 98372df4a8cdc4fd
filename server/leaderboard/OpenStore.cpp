/*
 * Chooses the store from the form of the database name. A PostgreSQL URL is first parsed by libpq,
 * without connecting, and is refused if it is malformed or holds a password; only then is the
 * store built.
 */
#include "leaderboard/OpenStore.hpp"

#include <libpq-fe.h>

#include "leaderboard/PostgresStore.hpp"
#include "leaderboard/SqliteStore.hpp"

namespace leaderboard {

namespace {

// True when libpq would take a password from the URL itself.
bool CarriesPassword(const std::string& url, std::string& error) {
    // False has two meanings: no password, or a URL that could not be parsed. Only the second
    // fills `error`, so the caller must look at it too.
    char* why = nullptr;
    PQconninfoOption* options = PQconninfoParse(url.c_str(), &why);
    if (!options) {
        error = why ? why : "out of memory";
        PQfreemem(why);
        while (!error.empty() && error.back() == '\n') error.pop_back();
        return false;
    }
    bool password = false;
    // The option array ends with an entry whose keyword is null. An empty password does not count.
    for (PQconninfoOption* o = options; o->keyword; ++o)
        if (std::string_view(o->keyword) == "password" && o->val && *o->val) password = true;
    PQconninfoFree(options);
    return password;
}

}  // namespace

bool IsPostgresUrl(const std::string& database) {
    return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

std::unique_ptr<LeaderboardStore> OpenStore(const std::string& database, const StoreOptions& options) {
    if (!IsPostgresUrl(database)) return std::make_unique<SqliteStore>(database);
    std::string error;
    if (CarriesPassword(database, error))
        throw StoreError("the PostgreSQL URL carries a password, which every user of the machine could read; "
                         "give it in PGPASSWORD or a password file (~/.pgpass, PGPASSFILE) instead");
    if (!error.empty()) throw StoreError("the PostgreSQL URL cannot be read: " + error);
    return std::make_unique<PostgresStore>(database, options.postgresConnections);
}

}  // namespace leaderboard
