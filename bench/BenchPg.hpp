#pragma once
// One SQL statement on a connection of its own, for the service benchmarks'
// setting up and reading back: seldom enough that a connection each is fine.
#include <stdexcept>
#include <string>

#include <libpq-fe.h>

#include "leaderboard/PgRows.hpp"

namespace bench_support {

// `bytes`, when given, is the statement's $1, as binary (then `sql` is one
// statement; without it, several may follow one another). Gives the last
// statement's first value ("" when no row); throws with PostgreSQL's reason.
inline std::string PgExec(const std::string& url, const std::string& sql, const std::string* bytes = nullptr) {
    PGconn* c = leaderboard::pg::Connect(url, "lifeguard-bench");
    PGresult* r = nullptr;
    if (bytes) {
        const char* values[1] = {bytes->data()};
        const int lengths[1] = {static_cast<int>(bytes->size())}, formats[1] = {1};
        r = PQexecParams(c, sql.c_str(), 1, nullptr, values, lengths, formats, 0);
    } else {
        r = PQexec(c, sql.c_str());  // may hold several statements; the last one's result
    }
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    std::string out = ok ? (PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "") : leaderboard::pg::Message(PQerrorMessage(c));
    PQclear(r);
    PQfinish(c);
    if (!ok) throw std::runtime_error(out);
    return out;
}

}  // namespace bench_support
