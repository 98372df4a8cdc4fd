// Several servers over one PostgreSQL database, and the stores' schema rules.
#include <atomic>
#include <barrier>
#include <regex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "leaderboard/Crypto.hpp"
#include "leaderboard/Migration.hpp"
#include "leaderboard/PgMigrations.hpp"
#include "leaderboard/PostgresStore.hpp"
#include "leaderboard/SqliteStore.hpp"
#include "server/LiveServer.hpp"

using nlohmann::json;
using testing_support::DeviceId;
using testing_support::LiveServer;
using testing_support::PgDatabase;
using testing_support::PgQuery;
using testing_support::StoreKind;

namespace {

class ScaleOut : public testing::Test {
protected:
    void SetUp() override { SKIP_WITHOUT_POSTGRES(); }
};

std::string Name(const LiveServer& s, const std::string& token, const std::string& name) {
    return s.Call("POST", "/v1/display-name", json{{"displayName", name}}.dump(), token).body.value("displayName", "");
}

}  // namespace

TEST_F(ScaleOut, AClientTalksToTwoServersInTurn) {
    PgDatabase db;
    LiveServer a(db.url()), b(db.url());
    std::string id;
    const std::string token = a.LogIn(DeviceId(1), &id);  // a log-in on one,
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(Name(b, token, "Marina"), "Marina");        // a write on the other,
    ASSERT_EQ(b.Send(token, 640).status, 200);
    for (const LiveServer* s : {&a, &b}) {                // a read on either
        auto top = s->Top(token);
        ASSERT_EQ(top.status, 200);
        EXPECT_EQ(top.body["entries"], json::parse(R"([{"position":0,"displayName":"Marina","value":640,"playerId":")" +
                                                   id + R"(","verified":false}])"));
    }
    // The same device logging in on the other server is the same player.
    std::string again;
    b.LogIn(DeviceId(1), &again);
    EXPECT_EQ(again, id);
}

TEST_F(ScaleOut, TwoServersRacingTheFirstLogInOfOneIdentifierMakeOneAccount) {
    PgDatabase db;
    LiveServer a(db.url()), b(db.url());
    constexpr int kIdentifiers = 10, kRacersEach = 4;  // half on each server
    std::vector<json> answers(kIdentifiers * kRacersEach);
    std::barrier start(kIdentifiers * kRacersEach);
    std::vector<std::thread> racers;
    for (int i = 0; i < kIdentifiers * kRacersEach; ++i)
        racers.emplace_back([&, i] {
            const LiveServer& s = i % 2 ? a : b;
            const std::string body = json{{"customId", DeviceId(100 + i / kRacersEach)}, {"createAccount", true}}.dump();
            start.arrive_and_wait();
            answers[i] = s.Call("POST", "/v1/login", body).body;
        });
    for (auto& r : racers) r.join();
    for (int id = 0; id < kIdentifiers; ++id) {
        SCOPED_TRACE(id);
        int created = 0;
        for (int r = 0; r < kRacersEach; ++r) {
            const json& answer = answers[id * kRacersEach + r];
            EXPECT_EQ(answer.value("playerId", "?"), answers[id * kRacersEach].value("playerId", "!"));
            created += answer.value("newlyCreated", false);
        }
        EXPECT_EQ(created, 1);
    }
    EXPECT_EQ(PgQuery(db.url(), "SELECT count(*) FROM players"), std::to_string(kIdentifiers));
}

// The same race with nothing but the two stores, so the two inserts meet as
// closely as they can.
TEST_F(ScaleOut, TwoStoresRacingOneCredentialMakeOnePlayer) {
    PgDatabase db;
    leaderboard::PostgresStore one(db.url()), two(db.url());
    constexpr int kRounds = 40;
    for (int round = 0; round < kRounds; ++round) {
        const std::string credential = leaderboard::crypto::Sha256Hex(DeviceId(round));
        std::optional<leaderboard::Player> first, second;
        std::barrier start(2);
        std::thread t1([&] {
            start.arrive_and_wait();
            first = one.LogIn(credential, true);
        });
        std::thread t2([&] {
            start.arrive_and_wait();
            second = two.LogIn(credential, true);
        });
        t1.join();
        t2.join();
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->playerId, second->playerId);
        EXPECT_NE(first->newlyCreated, second->newlyCreated) << "round " << round;
    }
    EXPECT_EQ(PgQuery(db.url(), "SELECT count(*) FROM players"), std::to_string(kRounds));
}

TEST_F(ScaleOut, ThreeServersServeOneLeaderboardWithOneOrderOfTies) {
    PgDatabase db;
    LiveServer a(db.url()), b(db.url()), c(db.url());
    const std::vector<const LiveServer*> servers = {&a, &b, &c};
    std::vector<std::string> tokens;
    for (int i = 0; i < 6; ++i) {
        const LiveServer& s = *servers[i % 3];
        tokens.push_back(s.LogIn(DeviceId(i)));
        Name(s, tokens.back(), "P" + std::to_string(i));
    }
    // P0..P5 send in turn through different servers: two ties at 300, reached by P1 then P4.
    const int values[] = {100, 300, 200, 250, 300, 50};
    for (int i = 0; i < 6; ++i) ASSERT_EQ(servers[(i + 1) % 3]->Send(tokens[i], values[i]).status, 200);
    std::vector<json> seen;
    for (const LiveServer* s : servers) seen.push_back(s->Top(tokens[0]).body["entries"]);
    std::vector<std::string> names;
    for (auto& e : seen[0]) names.push_back(e["displayName"]);
    EXPECT_EQ(names, (std::vector<std::string>{"P1", "P4", "P3", "P2", "P0", "P5"}));
    EXPECT_EQ(seen[1], seen[0]);
    EXPECT_EQ(seen[2], seen[0]);
    // P4 and then P1 reach 400, through two other servers: P4 first now, on every server.
    servers[2]->Send(tokens[4], 400);
    servers[0]->Send(tokens[1], 400);
    for (const LiveServer* s : servers) {
        auto top = s->Top(tokens[0], 0, 2);
        ASSERT_EQ(top.body["entries"].size(), 2u);
        EXPECT_EQ(top.body["entries"][0]["displayName"], "P4");
        EXPECT_EQ(top.body["entries"][1]["displayName"], "P1");
    }
}

TEST_F(ScaleOut, ServersStartingTogetherOnAnEmptyDatabaseMigrateItOnce) {
    PgDatabase db;
    constexpr int kServers = 4;
    std::vector<std::unique_ptr<leaderboard::PostgresStore>> stores(kServers);
    std::vector<std::string> errors(kServers);
    std::barrier start(kServers);
    std::vector<std::thread> threads;
    for (int i = 0; i < kServers; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            try {
                stores[i] = std::make_unique<leaderboard::PostgresStore>(db.url());
            } catch (const std::exception& e) {
                errors[i] = e.what();
            }
        });
    for (auto& t : threads) t.join();
    for (int i = 0; i < kServers; ++i) {
        EXPECT_EQ(errors[i], "");
        if (stores[i]) {
            EXPECT_EQ(stores[i]->schemaVersion(), leaderboard::NewestVersion(leaderboard::PgMigrations()));
        }
    }
    // Each step once.
    EXPECT_EQ(PgQuery(db.url(), "SELECT count(*) = count(DISTINCT version) AND count(*) = max(version) FROM schema_migrations"),
              "t");
}

// A connection the database dropped (a restart, a proxy's idle time-out) is
// made again, and the call that met it still succeeds.
TEST_F(ScaleOut, DroppedConnectionsAreMadeAgainWithoutAFailedCall) {
    PgDatabase db;
    LiveServer s(db.url());
    const std::string token = s.LogIn(DeviceId(1));
    ASSERT_EQ(s.Send(token, 5).status, 200);
    // Every connection of the store, idle in its pool, is cut.
    const std::string cut =
        "SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE application_name = 'lifeguard-leaderboard' "
        "AND datname = current_database()";
    EXPECT_NE(PgQuery(db.url(), cut), "0");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.Send(token, 6 + i).status, 200);
    EXPECT_EQ(s.Top(token).body["entries"][0]["value"], 9);
}

TEST_F(ScaleOut, TheTopReadWalksTheRankingIndexAndSortsNothing) {
    PgDatabase db;
    leaderboard::PostgresStore store(db.url());
    // Enough players that the planner would rather sort than walk, were there no fitting index.
    PgQuery(db.url(),
            "INSERT INTO players(player_id, credential, created_at) SELECT 'p' || g, 'c' || g, 0 "
            "FROM generate_series(1, 20000) g;"
            "INSERT INTO statistics(player_id, name, value, reached) SELECT 'p' || g, 'BrunzoTolvanoScore', "
            "(g * 7919) % 5000, nextval('statistics_reached_order') FROM generate_series(1, 20000) g;"
            "ANALYZE");
    const std::string plan =
        PgQuery(db.url(), std::string("PREPARE top AS ") + leaderboard::PostgresStore::TopQuery() +
                              "; EXPLAIN (FORMAT JSON) EXECUTE top('BrunzoTolvanoScore', 10, 0)");
    EXPECT_NE(plan.find("\"Index Name\": \"statistics_rank\""), std::string::npos) << plan;
    EXPECT_FALSE(std::regex_search(plan, std::regex("\"Node Type\": \"[A-Za-z ]*Sort\""))) << plan;  // incremental too
    EXPECT_EQ(plan.find("\"Relation Name\": \"statistics\", \"Node Type\": \"Seq Scan\""), std::string::npos) << plan;
    // And the store's own read agrees with the order the index gives.
    auto top = store.Top("BrunzoTolvanoScore", 0, 3);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].value, 4999);
    EXPECT_GE(top[1].value, top[2].value);
}

TEST(StoreUrl, APasswordInAPostgresUrlIsRefusedWithoutShowingIt) {
    for (const std::string url : {"postgresql://lb:hunter2@127.0.0.1:1/x", "postgres://lb@127.0.0.1:1/x?password=hunter2"}) {
        SCOPED_TRACE(url);
        try {
            leaderboard::OpenStore(url);
            ADD_FAILURE() << "opened";
        } catch (const leaderboard::StoreError& e) {
            const std::string said = e.what();
            EXPECT_NE(said.find("PGPASSWORD"), std::string::npos) << said;
            EXPECT_EQ(said.find("hunter2"), std::string::npos) << said;
        }
    }
    EXPECT_TRUE(leaderboard::IsPostgresUrl("postgresql://h/db"));
    EXPECT_FALSE(leaderboard::IsPostgresUrl("postgresql.db"));
}

// A database that a newer program migrated is refused, and left as it was.
class NewerSchema : public testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { SKIP_WITHOUT_STORE(GetParam()); }
};

TEST_P(NewerSchema, IsRefusedWithAClearMessageAndLeftAsItWas) {
    testing_support::TestDatabase db(GetParam());
    int known = 0;
    {
        auto store = leaderboard::OpenStore(db.where);
        store->LogIn("c1", true);
        known = store->schemaVersion();
    }
    auto exec = [&](const std::string& sql) {
        if (GetParam() == StoreKind::Postgres) {
            PgQuery(db.where, sql);
            return;
        }
        sqlite3* s = nullptr;
        ASSERT_EQ(sqlite3_open(db.where.c_str(), &s), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(s, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(s);
    };
    const std::string newer = std::to_string(known + 1);
    exec("INSERT INTO schema_migrations(version, applied_at) VALUES(" + newer + ", 0)");
    try {
        leaderboard::OpenStore(db.where);
        ADD_FAILURE() << "opened";
    } catch (const leaderboard::StoreError& e) {
        EXPECT_STREQ(e.what(), leaderboard::NewerSchemaMessage(known + 1, known).c_str());
    }
    // Once the step is gone again (as after the newer program's own roll-back), the data is all there.
    exec("DELETE FROM schema_migrations WHERE version = " + newer);
    auto again = leaderboard::OpenStore(db.where)->LogIn("c1", false);
    ASSERT_TRUE(again);
}

INSTANTIATE_TEST_SUITE_P(Stores, NewerSchema, testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         [](const testing::TestParamInfo<StoreKind>& info) { return testing_support::KindName(info.param); });
