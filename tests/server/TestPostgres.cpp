/*
 * Gives the tests a PostgreSQL server and throwaway databases on it. The one TestPostgres takes
 * its URL from a state file when that holds a url or skip line, and otherwise runs a start script
 * and reads the same kind of key=value lines from its output. PgDatabase creates a randomly named
 * database through PgQuery, which opens and closes a connection for each call, and drops it in its
 * destructor.
 */
#include "server/TestPostgres.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include <libpq-fe.h>

namespace testing_support {

namespace {

// The value of "key=..." lines in `text`.
std::string Field(const std::string& text, const std::string& key) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return "";
}

std::string Run(const std::string& command, int& status) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) {
        status = -1;
        return out;
    }
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    status = pclose(p);
    return out;
}

}  // namespace

TestPostgres& TestPostgres::Get() {
    static TestPostgres server;
    return server;
}

TestPostgres::TestPostgres() {
    if (const char* state = std::getenv("LIFEGUARD_TEST_PG"); state && *state) {
        std::ifstream in(state);
        if (in) {
            std::stringstream all;
            all << in.rdbuf();
            url_ = Field(all.str(), "url");
            reason_ = url_.empty() ? Field(all.str(), "skip") : "";
            // A file with neither line falls through to starting a server here.
            if (!url_.empty() || !reason_.empty()) return;
        }
    }
    int status = 0;
    const std::string out = Run(std::string(PG_TEMP_SCRIPT) + " start --fast 2>&1", status);
    url_ = status == 0 ? Field(out, "url") : "";
    // Read even when the start failed, so the destructor can still stop what was left behind. It
    // stays empty for a server taken from the state file, which is then not stopped here.
    ownDir_ = Field(out, "dir");
    if (url_.empty()) reason_ = out.empty() ? "scripts/pg-temp said nothing" : out;
}

TestPostgres::~TestPostgres() {
    if (ownDir_.empty()) return;
    int status = 0;
    Run(std::string(PG_TEMP_SCRIPT) + " stop '" + ownDir_ + "' 2>&1", status);
}

// Keeps everything up to the last slash: "a/b" with the name "c" gives "a/c".
std::string TestPostgres::UrlOf(const std::string& name) const { return url_.substr(0, url_.rfind('/') + 1) + name; }

std::string PgQuery(const std::string& url, const std::string& sql) {
    PGconn* c = PQconnectdb(url.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        std::string why = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("cannot connect to " + url + ": " + why);
    }
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    PGresult* r = PQexec(c, sql.c_str());
    const auto status = PQresultStatus(r);
    // The message and the value are copied into strings before PQclear and PQfinish free the
    // memory they point to.
    std::string value, why = PQerrorMessage(c);
    if (status == PGRES_TUPLES_OK && PQntuples(r) > 0) value = PQgetvalue(r, 0, 0);
    PQclear(r);
    PQfinish(c);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) throw std::runtime_error(sql + ": " + why);
    return value;
}

PgDatabase::PgDatabase() {
    const TestPostgres& pg = TestPostgres::Get();
    if (!pg.available()) throw std::runtime_error("no PostgreSQL: " + pg.reason());
    std::random_device random;
    name_ = "lbtest_" + std::to_string(random()) + "_" + std::to_string(random());
    PgQuery(pg.UrlOf("postgres"), "CREATE DATABASE " + name_);
    url_ = pg.UrlOf(name_);
}

PgDatabase::~PgDatabase() {
    try {
        // Connects to "postgres" because a database cannot be dropped over a connection to itself.
        PgQuery(TestPostgres::Get().UrlOf("postgres"), "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (const std::exception&) {
        // The server went first; its folder goes with it.
    }
}

}  // namespace testing_support
