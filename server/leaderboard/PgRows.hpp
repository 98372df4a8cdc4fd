#pragma once
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include <libpq-fe.h>

#include "leaderboard/Store.hpp"

namespace leaderboard::pg {

// libpq's messages end in a line break.
inline std::string Message(const char* text) {
    std::string m = text ? text : "";
    while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
    return m;
}

// An open connection under `applicationName` (what the server's activity lists
// show), or a StoreError saying why not. The URL's own settings come last, so
// they win over these defaults. Notices ("already exists, skipping") are not
// errors, and libpq would print them: they are silenced.
inline PGconn* Connect(const std::string& url, const char* applicationName) {
    const char* keys[] = {"application_name", "connect_timeout", "dbname", nullptr};
    const char* values[] = {applicationName, "10", url.c_str(), nullptr};
    PGconn* db = PQconnectdbParams(keys, values, /*expand_dbname=*/1);
    if (!db) throw StoreError("cannot connect to PostgreSQL: out of memory");
    if (PQstatus(db) != CONNECTION_OK) {
        std::string why = Message(PQerrorMessage(db));
        PQfinish(db);
        throw StoreError("cannot connect to PostgreSQL: " + why);
    }
    PQsetNoticeProcessor(db, [](void*, const char*) {}, nullptr);
    return db;
}

// A statement's answer, cleared on every path.
class Rows {
public:
    explicit Rows(PGresult* r) : r_(r) {}
    ~Rows() { PQclear(r_); }
    Rows(Rows&& o) noexcept : r_(std::exchange(o.r_, nullptr)) {}
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;
    PGresult* get() const { return r_; }
    int count() const { return PQntuples(r_); }
    std::string Text(int row, int col) const {
        return std::string(PQgetvalue(r_, row, col), static_cast<std::size_t>(PQgetlength(r_, row, col)));
    }
    std::int64_t Int(int row, int col) const {
        const char* p = PQgetvalue(r_, row, col);
        std::int64_t v = 0;
        if (std::from_chars(p, p + PQgetlength(r_, row, col), v).ec != std::errc())
            throw StoreError("database: a number that is not one");
        return v;
    }
    bool changedOne() const { return std::string_view(PQcmdTuples(r_)) == "1"; }

private:
    PGresult* r_;
};

}  // namespace leaderboard::pg
