// A player's own place and the board's pages by key, on both stores: at the
// board's ends, on ties, across the counted ranges, and as the values move.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <random>
#include <regex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "leaderboard/Crypto.hpp"
#include "leaderboard/Migration.hpp"
#include "leaderboard/PgMigrations.hpp"
#include "leaderboard/SqliteMigrations.hpp"
#include "leaderboard/PostgresStore.hpp"
#include "server/LiveServer.hpp"

using nlohmann::json;
using testing_support::DeviceId;
using testing_support::LiveServer;
using testing_support::StoreKind;

namespace {

constexpr const char* kStat = "BrunzoTolvanoScore";

class BoardPlaces : public testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { SKIP_WITHOUT_STORE(GetParam()); }
};

// Seven players named by letter, sent in turn: A 500, B C D tied at 300 (in that
// order), E 200, F G tied at 100. The board is A B C D E F G.
struct Board {
    LiveServer server;
    std::vector<std::string> tokens, ids;
    explicit Board(StoreKind kind, std::vector<int> values = {500, 300, 300, 300, 200, 100, 100}) : server(kind) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            std::string id;
            tokens.push_back(server.LogIn(DeviceId(static_cast<int>(i)), &id));
            ids.push_back(id);
            const std::string name(1, static_cast<char>('A' + i));
            EXPECT_EQ(server.Call("POST", "/v1/display-name", json{{"displayName", name}}.dump(), tokens.back()).status, 200);
            EXPECT_EQ(server.Send(tokens.back(), values[i]).status, 200);
        }
    }
    LiveServer::Answer Around(int who, int neighbours = 2) const {
        return server.Call("GET", std::string("/v1/leaderboard/around-me?statistic=") + kStat +
                                      "&neighbours=" + std::to_string(neighbours), "", tokens[who]);
    }
    LiveServer::Answer After(const std::string& key, int max) const {
        return server.Call("GET", std::string("/v1/leaderboard?statistic=") + kStat + "&after=" + key +
                                      "&max=" + std::to_string(max), "", tokens[0]);
    }
};

// "A0 B1 ...": each entry's name and position, so a wrong number shows beside its name.
std::string Places(const json& entries) {
    std::string out;
    for (const json& e : entries)
        out += (out.empty() ? "" : " ") + e["displayName"].get<std::string>() + std::to_string(e["position"].get<int>());
    return out;
}

// Moves the order in which values are reached `by` steps on, as that many
// stored values would (a row of another statistic in SQLite, whose next is the
// largest + 1; the sequence in PostgreSQL).
void AdvanceReached(const testing_support::TestDatabase& db, StoreKind kind, const std::string& player, int by) {
    if (kind == StoreKind::Postgres) {
        testing_support::PgQuery(db.where, "SELECT setval('statistics_reached_order', nextval('statistics_reached_order') + " +
                                               std::to_string(by) + ")");
        return;
    }
    sqlite3* s = nullptr;
    ASSERT_EQ(sqlite3_open(db.where.c_str(), &s), SQLITE_OK);
    sqlite3_busy_timeout(s, 5000);
    const std::string sql = "INSERT INTO statistics(player_id, name, value, reached) SELECT '" + player +
                            "', 'Bump', 0, COALESCE(MAX(reached), 0) + " + std::to_string(by) +
                            " FROM statistics WHERE true ON CONFLICT(player_id, name) DO UPDATE SET reached = excluded.reached";
    EXPECT_EQ(sqlite3_exec(s, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(s);
    sqlite3_close(s);
}

}  // namespace

TEST_P(BoardPlaces, AroundMeAtTheEndsOnTiesAndInTheMiddle) {
    Board b(GetParam());
    struct Case {
        int who, neighbours;
        const char* places;
        int me;
    };
    const Case cases[] = {
        {0, 2, "A0 B1 C2", 0},                  // the top: nothing above
        {6, 2, "E4 F5 G6", 6},                  // the bottom: nothing below
        {2, 2, "A0 B1 C2 D3 E4", 2},            // the middle of a tie
        {1, 1, "A0 B1 C2", 1},                  // first of a tie: the one above has more
        {3, 1, "C2 D3 E4", 3},                  // last of a tie: the one below has less
        {5, 3, "C2 D3 E4 F5 G6", 5},            // fewer below than asked
        {4, 0, "E4", 4},                        // the player alone
        {3, 10, "A0 B1 C2 D3 E4 F5 G6", 3},     // the whole board
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, static_cast<char>('A' + c.who)) + " with " + std::to_string(c.neighbours));
        auto a = b.Around(c.who, c.neighbours);
        ASSERT_EQ(a.status, 200) << a.body.dump();
        EXPECT_EQ(Places(a.body["entries"]), c.places);
        EXPECT_EQ(a.body["me"]["position"], c.me);
        EXPECT_EQ(a.body["me"]["playerId"], b.ids[c.who]);
        EXPECT_EQ(a.body["me"]["value"], json::array({500, 300, 300, 300, 200, 100, 100})[c.who]);
    }
    // A player with no score yet has no place.
    const std::string newcomer = b.server.LogIn(DeviceId(99));
    auto none = b.server.Call("GET", std::string("/v1/leaderboard/around-me?statistic=") + kStat, "", newcomer);
    ASSERT_EQ(none.status, 200);
    EXPECT_TRUE(none.body["me"].is_null());
    EXPECT_EQ(none.body["entries"], json::array());
    EXPECT_TRUE(none.body["next"].is_null());
}

TEST_P(BoardPlaces, PagesByKeyWalkTheWholeBoardInItsOrderWhateverTheirLength) {
    Board b(GetParam());
    for (int max : {1, 2, 3, 6, 7, 8}) {
        SCOPED_TRACE("pages of " + std::to_string(max));
        auto page = b.server.Top(b.tokens[0], 0, max);
        std::string walked = Places(page.body["entries"]);
        int pages = 1;
        while (!page.body["next"].is_null()) {
            page = b.After(page.body["next"].get<std::string>(), max);
            ASSERT_EQ(page.status, 200) << page.body.dump();
            const std::string more = Places(page.body["entries"]);
            walked += walked.empty() || more.empty() ? more : " " + more;
            ASSERT_LE(++pages, 8);
        }
        EXPECT_EQ(walked, "A0 B1 C2 D3 E4 F5 G6");
        // A full last page says there may be more; the page behind it is empty and says no more.
        EXPECT_EQ(pages, 7 / max + 1);
    }
}

TEST_P(BoardPlaces, AKeyNeedNotBeAnEntryAndAPageStartsRightBehindIt) {
    Board b(GetParam());
    const std::string nobody = "0000000000000000";
    struct Case {
        std::string key;
        const char* places;
    };
    const std::vector<Case> cases = {
        {"2147483647,0," + nobody, "A0 B1 C2"},                     // ahead of everyone
        {"500,0," + nobody, "A0 B1 C2"},                            // before the top value was reached
        {"300,0," + nobody, "B1 C2 D3"},                            // at a tie, before all of it
        {"400,0," + nobody, "B1 C2 D3"},                            // between two values
        {"300,9223372036854775807," + nobody, "E4 F5 G6"},          // at a tie, after all of it
        {"100,9223372036854775807,ffffffffffffffff", ""},           // behind the last
        {"-2147483648,0," + nobody, ""},                            // the lowest key there is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto page = b.After(c.key, 3);
        ASSERT_EQ(page.status, 200) << page.body.dump();
        EXPECT_EQ(Places(page.body["entries"]), c.places);
    }
    // Each entry's own key gives the page behind it, ties included.
    auto all = b.server.Top(b.tokens[0], 0, 7);
    ASSERT_EQ(all.body["entries"].size(), 7u);
    auto fromC = b.After(b.Around(2, 0).body["next"].get<std::string>(), 2);
    EXPECT_EQ(Places(fromC.body["entries"]), "D3 E4");
}

TEST_P(BoardPlaces, BadKeysAndAskingTwoWaysAreRefusedReadably) {
    Board b(GetParam(), {10});
    const std::string id = b.ids[0];
    for (const std::string& key : std::vector<std::string>{"", "10", "10,1", "x,1," + id, "10,-1," + id, "10,1,../../etc", "10,1,", "2147483648,1," + id,
                                   "10,1.5," + id, "10,1," + id + ",x"}) {
        SCOPED_TRACE(key);
        auto a = b.After(key, 3);
        EXPECT_EQ(a.status, 400);
        EXPECT_EQ(a.body["error"], "bad_request");
        EXPECT_FALSE(a.body.value("message", "").empty());
    }
    EXPECT_EQ(b.server.Call("GET", std::string("/v1/leaderboard?statistic=") + kStat + "&start=0&after=10,1," + id, "",
                            b.tokens[0]).status,
              400);
    for (const char* q : {"&neighbours=-1", "&neighbours=11", "&neighbours=two"})
        EXPECT_EQ(b.server.Call("GET", std::string("/v1/leaderboard/around-me?statistic=") + kStat + q, "", b.tokens[0]).status,
                  400)
            << q;
    EXPECT_EQ(b.server.Call("GET", "/v1/leaderboard/around-me?statistic=Coins", "", b.tokens[0]).status, 400);
    EXPECT_EQ(b.server.Call("GET", std::string("/v1/leaderboard/around-me?statistic=") + kStat, "", "").status, 401);
    EXPECT_EQ(b.server.Call("POST", std::string("/v1/leaderboard/around-me?statistic=") + kStat, "{}", b.tokens[0]).status,
              405);
}

TEST_P(BoardPlaces, APlaceFollowsItsValueUpAndDownAndATieGoesBehind) {
    Board b(GetParam());
    // A best only falls when a proved value replaces an unproved one.
    ASSERT_TRUE(b.server.store->SetStatistic(b.ids[1], kStat, 50, /*verified=*/true));  // B falls to the bottom
    EXPECT_EQ(Places(b.Around(1, 1).body["entries"]), "G5 B6");
    ASSERT_TRUE(b.server.store->SetStatistic(b.ids[1], kStat, 300, true));  // and comes back behind the tie it left
    EXPECT_EQ(Places(b.Around(1, 1).body["entries"]), "D2 B3 E4");
    ASSERT_EQ(b.server.Send(b.tokens[6], 9000).status, 200); // G leaps to the top, a range of values away
    EXPECT_EQ(Places(b.Around(6, 1).body["entries"]), "G0 A1");
    EXPECT_EQ(b.Around(5, 0).body["me"]["position"], 6);
    ASSERT_EQ(b.server.Send(b.tokens[6], 9000).status, 200); // the same value again keeps its place
    EXPECT_EQ(b.Around(6, 0).body["me"]["position"], 0);
}

// Many values moved at random across ranges (negative ones too): every
// player's counted place is where the walked board puts him.
TEST_P(BoardPlaces, CountedPlacesMatchTheWalkedBoardAfterManyMoves) {
    testing_support::TestDatabase db(GetParam());
    auto store = leaderboard::OpenStore(db.where);
    constexpr int kPlayers = 60, kMoves = 400;
    std::vector<std::string> ids;
    for (int i = 0; i < kPlayers; ++i) ids.push_back(store->LogIn(leaderboard::crypto::Sha256Hex(DeviceId(i)), true)->playerId);
    std::mt19937 random(7);
    // Values near range edges and repeated, so ties and range crossings are common.
    const std::vector<int> values = {-5000, -4097, -4096, -1, 0, 1, 25, 4095, 4096, 4097, 8191, 8192, 100000, 2147483647};
    for (int m = 0; m < kMoves; ++m) {
        // Ties reached far apart fall in different windows of the reaching order, counted apart.
        if (m % 40 == 0) AdvanceReached(db, GetParam(), ids[0], 70'000);
        // A proved value now and then, which may bring a player down (an unproved one only takes him up).
        store->SetStatistic(ids[random() % kPlayers], kStat, values[random() % values.size()], random() % 5 == 0);
    }
    const auto board = store->Top(kStat, 0, 1000);
    ASSERT_GT(board.size(), 50u);
    for (std::size_t i = 0; i < board.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(board[i].position, static_cast<std::int64_t>(i));
        auto around = store->Around(kStat, board[i].playerId, 1);
        ASSERT_TRUE(around.me);
        EXPECT_EQ(around.me->position, static_cast<std::int64_t>(i));
        auto page = store->After(kStat, {board[i].value, board[i].reached, board[i].playerId}, 1);
        if (i + 1 < board.size()) {
            ASSERT_EQ(page.size(), 1u);
            EXPECT_EQ(page[0].playerId, board[i + 1].playerId);
            EXPECT_EQ(page[0].position, static_cast<std::int64_t>(i + 1));
        } else {
            EXPECT_TRUE(page.empty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, BoardPlaces, testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         [](const testing::TestParamInfo<StoreKind>& info) { return testing_support::KindName(info.param); });

// A board kept by an older program gets its counts when it is migrated.
TEST_P(BoardPlaces, AnOlderBoardIsCountedWhenMigrated) {
    testing_support::TestDatabase db(GetParam());
    {
        auto store = leaderboard::OpenStore(db.where);
        for (int i = 0; i < 5; ++i) {
            auto p = store->LogIn(leaderboard::crypto::Sha256Hex(DeviceId(i)), true);
            if (i == 3) AdvanceReached(db, GetParam(), p->playerId, 100'000);
            store->SetStatistic(p->playerId, kStat, i % 2 ? 5000 : 70);
        }
    }
    // Back to how the older schema left it: no counts, the migration not applied.
    const std::string undo =
        "DROP TABLE rank_counts; DELETE FROM schema_migrations WHERE version >= 3; DROP INDEX statistics_rank; "
        "CREATE INDEX statistics_rank ON statistics(name, value DESC, reached ASC);";
    if (GetParam() == StoreKind::Postgres) {
        testing_support::PgQuery(db.where, "DROP FUNCTION rank_counts_follow CASCADE; " + undo);
    } else {
        sqlite3* s = nullptr;
        ASSERT_EQ(sqlite3_open(db.where.c_str(), &s), SQLITE_OK);
        const std::string sql = "DROP TRIGGER statistics_counted_in; DROP TRIGGER statistics_counted_out; "
                                "DROP TRIGGER statistics_counted_moved; " + undo;
        EXPECT_EQ(sqlite3_exec(s, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(s);
        sqlite3_close(s);
    }
    auto store = leaderboard::OpenStore(db.where);
    EXPECT_EQ(store->schemaVersion(), leaderboard::NewestVersion(GetParam() == StoreKind::Sqlite ? leaderboard::SqliteMigrations()
                                                                                                : leaderboard::PgMigrations()));
    const auto board = store->Top(kStat, 0, 10);
    ASSERT_EQ(board.size(), 5u);
    for (const auto& e : board) EXPECT_EQ(store->Around(kStat, e.playerId, 0).me->position, e.position) << e.position;
}

// Many writers at once on one PostgreSQL, values moving both ways between the
// same ranges: no writer is refused (the counts' locks are taken in one order)
// and the counts end as a recount gives them.
TEST(BoardCounts, ManyWritersAtOnceKeepTheCountsExact) {
    SKIP_WITHOUT_POSTGRES();
    testing_support::PgDatabase db;
    leaderboard::PostgresStore one(db.url(), 8), two(db.url(), 8);
    constexpr int kPlayers = 40, kThreads = 8, kMoves = 150;
    std::vector<std::string> ids;
    for (int i = 0; i < kPlayers; ++i) ids.push_back(one.LogIn(leaderboard::crypto::Sha256Hex(DeviceId(i)), true)->playerId);
    testing_support::PgQuery(db.url(), "SELECT setval('statistics_reached_order', 65000)");  // writes cross a window
    std::atomic<int> failures{0};
    std::mutex mutex;
    std::string firstFailure;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([&, t] {
            std::mt19937 random(t);
            leaderboard::PostgresStore& store = t % 2 ? one : two;
            auto set = [&](const std::string& id, int value) {
                try {
                    store.SetStatistic(id, kStat, value);
                } catch (const std::exception& e) {
                    std::lock_guard lock(mutex);
                    if (failures++ == 0) firstFailure = e.what();
                }
            };
            // First in step, each its own player, the same values at the same moments (first values
            // included), then anyone's, at random, both ways.
            for (int v = 1; v <= 60; ++v) set(ids[t], v);
            for (int m = 0; m < kMoves; ++m) set(ids[random() % kPlayers], (random() % 2 ? 100 : 9000) + static_cast<int>(random() % 3));
        });
    for (auto& w : writers) w.join();
    EXPECT_EQ(failures.load(), 0) << firstFailure;
    const std::string recount =
        "SELECT count(*) FROM (SELECT name, 0 AS level, value::bigint AS bucket, count(*) AS players FROM statistics GROUP BY 1, 3 "
        "UNION ALL SELECT name, 1, (value >> 12)::bigint, count(*) FROM statistics GROUP BY 1, 3 "
        "UNION ALL SELECT name, 2, (value::bigint << 32) | (reached >> 16), count(*) FROM statistics GROUP BY 1, 3) truth "
        "FULL JOIN (SELECT * FROM rank_counts WHERE players <> 0) kept USING (name, level, bucket) "
        "WHERE truth.players IS DISTINCT FROM kept.players";
    EXPECT_EQ(testing_support::PgQuery(db.url(), recount), "0");
}

// The reads by key walk the ranking index from the key and sort nothing, on a
// board big enough that the planner would rather sort were there no fitting index.
TEST(BoardCounts, ThePagesAndPlacesWalkTheIndexAndSortNothing) {
    SKIP_WITHOUT_POSTGRES();
    testing_support::PgDatabase db;
    leaderboard::PostgresStore store(db.url());
    testing_support::PgQuery(db.url(),
            "INSERT INTO players(player_id, credential, created_at) SELECT lpad(to_hex(g), 16, '0'), 'c' || g, 0 "
            "FROM generate_series(1, 20000) g;"
            "INSERT INTO statistics(player_id, name, value, reached) SELECT lpad(to_hex(g), 16, '0'), 'BrunzoTolvanoScore', "
            "(g * 7919) % 5000, nextval('statistics_reached_order') FROM generate_series(1, 20000) g;"
            "ANALYZE");
    for (const auto& [name, sql] : leaderboard::PostgresStore::KeyedQueries()) {
        SCOPED_TRACE(name);
        const std::string n(name);
        const std::string args = n == "own"      ? "('BrunzoTolvanoScore', '0000000000000abc')"
                               : n == "around" ? "('BrunzoTolvanoScore', '0000000000000abc', 10)"
                               : n == "ahead"  ? "('BrunzoTolvanoScore', 4000, 10000, '0000000000000abc')"
                                               : "('BrunzoTolvanoScore', 2500, 10000, '0000000000000abc', 10)";
        const std::string plan = testing_support::PgQuery(
            db.url(), std::string("PREPARE q AS ") + sql + "; EXPLAIN (FORMAT JSON) EXECUTE q" + args);
        // Sorting nothing from the board: a page's own rows, read back from the query's own list, may be.
        auto count = [&plan](const char* pattern) {
            const std::regex r(pattern);
            return std::distance(std::sregex_iterator(plan.begin(), plan.end(), r), std::sregex_iterator());
        };
        EXPECT_EQ(count("\"Node Type\": \"[A-Za-z ]*Sort\""),
                  count("\"Node Type\": \"Sort\"((?!\"Node Type\")[\\s\\S])*\"Node Type\": \"CTE Scan\""))
            << plan;
        EXPECT_EQ(plan.find("\"Relation Name\": \"statistics\", \"Node Type\": \"Seq Scan\""), std::string::npos) << plan;
        EXPECT_EQ(plan.find("\"Node Type\": \"Seq Scan\""), std::string::npos) << plan;
    }
    auto page = store.After(kStat, {2500, 0, "0000000000000000"}, 3);
    ASSERT_EQ(page.size(), 3u);
    EXPECT_EQ(page[0].value, 2500);
    EXPECT_EQ(page[0].position, store.Around(kStat, page[0].playerId, 0).me->position);
}
