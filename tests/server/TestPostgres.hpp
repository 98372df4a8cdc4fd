#pragma once
#include <string>

#include <gtest/gtest.h>

namespace testing_support {

// The PostgreSQL the tests share. Under ctest it is the one the postgres
// fixture started for the whole run (its state file is named by
// LIFEGUARD_TEST_PG); a test binary run by hand starts one through
// scripts/pg-temp on first use and stops it when it exits. When none can
// start, available() is false and reason() says why.
class TestPostgres {
public:
    static TestPostgres& Get();
    bool available() const { return !url_.empty(); }
    const std::string& reason() const { return reason_; }
    // The URL of database `name` on this server.
    std::string UrlOf(const std::string& name) const;
    ~TestPostgres();

private:
    TestPostgres();
    std::string url_, reason_, ownDir_;
};

// A new, empty database on the shared server, dropped at the end (with any
// connection still open to it). Throws when there is no server.
class PgDatabase {
public:
    PgDatabase();
    ~PgDatabase();
    PgDatabase(const PgDatabase&) = delete;
    PgDatabase& operator=(const PgDatabase&) = delete;
    const std::string& url() const { return url_; }

private:
    std::string name_, url_;
};

// One SQL text on `url` (the tests' own set-up, no outside input); the first
// row's first value, or empty. Throws with the server's message.
std::string PgQuery(const std::string& url, const std::string& sql);

}  // namespace testing_support

// Skips the test, saying why, when the shared PostgreSQL is not there.
#define SKIP_WITHOUT_POSTGRES()                                                                          \
    do {                                                                                                 \
        if (!::testing_support::TestPostgres::Get().available())                                         \
            GTEST_SKIP() << "PostgreSQL cannot start here: " << ::testing_support::TestPostgres::Get().reason(); \
    } while (0)
