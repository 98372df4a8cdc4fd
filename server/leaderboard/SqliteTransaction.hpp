/*
 * Gives both SQLite classes one way to run plain SQL with failures thrown as StoreError, and a
 * scope-bound write transaction built on it.
 */
#pragma once
#include <string>

#include <sqlite3.h>

#include "leaderboard/Store.hpp"

namespace leaderboard::sqlite {

inline void Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw StoreError("database: " + message);
    }
}

// A write transaction: committed by Commit, rolled back if left before.
class Transaction {
public:
    explicit Transaction(sqlite3* db) : db_(db) { Exec(db_, "BEGIN IMMEDIATE"); }
    // The result is ignored, since a destructor must not throw.
    ~Transaction() {
        if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit() {
        Exec(db_, "COMMIT");
        // Set only after COMMIT succeeded, so a failed one still gets rolled back.
        done_ = true;
    }

private:
    sqlite3* db_;
    bool done_ = false;
};

}  // namespace leaderboard::sqlite
