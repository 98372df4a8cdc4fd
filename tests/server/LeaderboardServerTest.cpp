/*
 * Drives the leaderboard service through LiveServer, mostly over real HTTP on a loopback port, and
 * checks what is answered and what the board holds afterwards. The LeaderboardServer cases run
 * once on SQLite and once on PostgreSQL, so both stores must behave alike; the flood and
 * RateLimiter tests stand apart and run once. A case usually logs devices in, sends scores or
 * names with the tokens it got, then reads the board back, because a status alone doesn't show
 * what was stored. Each case makes its own LiveServer with its own database and clock, so no rows
 * pass from one case to another.
 */
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "leaderboard/Migration.hpp"
#include "leaderboard/PgMigrations.hpp"
#include "leaderboard/RateLimiter.hpp"
#include "leaderboard/SqliteMigrations.hpp"
#include "leaderboard/TokenSigner.hpp"
#include "leaderboard/Validation.hpp"
#include "server/LiveServer.hpp"

using nlohmann::json;
using testing_support::DeviceId;
using testing_support::LiveServer;
using testing_support::StoreKind;

namespace {

// Every case runs on each store.
class LeaderboardServer : public testing::TestWithParam<StoreKind> {
protected:
    // The skip belongs here and not in the bodies: it ends a Postgres case before its LiveServer
    // tries to create a database. SQLite cases pass straight through.
    void SetUp() override { SKIP_WITHOUT_STORE(GetParam()); }
};

// Keeps the order of the answer, so comparing the result with a list checks the ranking as well as
// who is on the board.
std::vector<std::string> Names(const LiveServer::Answer& a) {
    std::vector<std::string> out;
    for (auto& e : a.body["entries"]) out.push_back(e["displayName"]);
    return out;
}

// A failed ASSERT leaves only this helper, not the test that called it; the test is marked failed
// but runs on.
void Name(const LiveServer& s, const std::string& token, const std::string& name) {
    ASSERT_EQ(s.Call("POST", "/v1/display-name", json{{"displayName", name}}.dump(), token).status, 200);
}

}  // namespace

TEST_P(LeaderboardServer, LogInSetNameSendAndRead) {
    LiveServer s(GetParam());
    auto a = s.Call("POST", "/v1/login",
                    json{{"customId", DeviceId(1)}, {"createAccount", true}, {"getPlayerProfile", true}}.dump());
    ASSERT_EQ(a.status, 200);
    EXPECT_TRUE(a.body["newlyCreated"].get<bool>());
    EXPECT_EQ(a.body["profile"]["playerId"], a.body["playerId"]);
    const std::string token = a.body["sessionToken"];
    // In the raw string \t stays a JSON escape, so the server decodes a real tab. The blanks at
    // both ends are dropped and "Ana" is what comes back.
    auto n = s.Call("POST", "/v1/display-name", R"({"displayName":"  Ana \t"})", token);
    EXPECT_EQ(n.status, 200);
    EXPECT_EQ(n.body["displayName"], "Ana");
    EXPECT_EQ(s.Send(token, 1200).status, 200);
    auto top = s.Top(token);
    ASSERT_EQ(top.status, 200);
    // Compares the whole array, so an extra row or a new field in an entry fails here too. The
    // score came without a proof, hence verified is false.
    EXPECT_EQ(top.body["entries"],
              json::parse(R"([{"position":0,"displayName":"Ana","value":1200,"playerId":")" +
                          a.body["playerId"].get<std::string>() + R"(","verified":false}])"));
    // Without createAccount an unknown identifier has no account.
    EXPECT_EQ(s.Call("POST", "/v1/login", json{{"customId", DeviceId(2)}}.dump()).status, 404);
}

TEST_P(LeaderboardServer, ForgedExpiredMalformedAndMissingTokensAreRefusedAndChangeNothing) {
    LiveServer s(GetParam());
    std::string id;
    const std::string good = s.LogIn(DeviceId(1), &id);
    ASSERT_EQ(s.Send(good, 100).status, 200);
    const leaderboard::TokenSigner ours(testing_support::kSecret), theirs(std::string(32, 'x'));
    std::string flipped = good;
    // Swaps the last character for one that is sure to differ: an 'A' becomes 'B', anything else
    // becomes 'A'.
    flipped.back() = flipped.back() == 'A' ? 'B' : 'A';
    // The tokens signed with another secret or for a bad id still have an hour to run, so time
    // can't be the reason they are refused. The expired one is properly signed and just one second
    // late.
    const std::vector<std::string> bad = {
        "",                                              // missing
        "not-a-token",                                   // malformed
        "v1." + id + ".99999999999",                     // unsigned
        flipped,                                         // signature changed
        theirs.Issue(id, s.now + 3600),                  // another secret
        ours.Issue(id, s.now - 1),                       // expired
        ours.Issue("../../etc", s.now + 3600),           // signed, but not a player id
        std::string(300, 'a'),                           // oversized
    };
    for (const std::string& t : bad) {
        SCOPED_TRACE(t);
        // Far above the stored 100, so if one of these were taken it would become the best and
        // show in the board read at the end.
        auto a = s.Send(t, 999999);
        EXPECT_EQ(a.status, 401);
        EXPECT_EQ(a.body["error"], "unauthorized");
        EXPECT_EQ(s.Call("POST", "/v1/display-name", R"({"displayName":"Mallory"})", t).status, 401);
        EXPECT_EQ(s.Top(t).status, 401);
    }
    // A token that was good expires with the clock.
    s.now += 24 * 3600 + 1;
    EXPECT_EQ(s.Send(good, 999999).status, 401);
    // The clock goes back so that the same token can read the board again. The row must still hold
    // 100 and no name, which shows that neither 999999 nor "Mallory" was stored.
    s.now -= 24 * 3600 + 1;
    auto top = s.Top(good);
    ASSERT_EQ(top.body["entries"].size(), 1u);
    EXPECT_EQ(top.body["entries"][0]["value"], 100);
    EXPECT_EQ(top.body["entries"][0]["displayName"], "");
}

TEST_P(LeaderboardServer, ThePlayerIsTheTokensNeverTheBodys) {
    LiveServer s(GetParam());
    std::string alice, bob;
    const std::string ta = s.LogIn(DeviceId(1), &alice), tb = s.LogIn(DeviceId(2), &bob);
    ASSERT_EQ(s.Send(ta, 500).status, 200);
    // Bob names Alice in every way a body could.
    auto a = s.Call("POST", "/v1/statistics",
                    json{{"playerId", alice},
                         {"statistics", {{{"name", "BrunzoTolvanoScore"}, {"value", 9000}, {"playerId", alice}}}}}
                        .dump(),
                    tb);
    // The extra playerId fields are ignored, not refused: the score is taken, but for the token's
    // owner.
    EXPECT_EQ(a.status, 200);
    auto top = s.Top(ta);
    ASSERT_EQ(top.body["entries"].size(), 2u);
    // Bob's 9000 lands on his own row and puts him first; Alice keeps her 500.
    EXPECT_EQ(top.body["entries"][0]["playerId"], bob);
    EXPECT_EQ(top.body["entries"][1]["playerId"], alice);
    EXPECT_EQ(top.body["entries"][1]["value"], 500);
}

TEST_P(LeaderboardServer, BadBodiesGetAReadableJsonError) {
    LiveServer s(GetParam());
    const std::string t = s.LogIn(DeviceId(1));
    struct Case {
        const char* path;
        std::string body;
        int status;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"/v1/statistics", std::string(5000, ' '), 413, "payload_too_large"},
        {"/v1/statistics", "{\"statistics\":[", 400, "bad_request"},
        {"/v1/statistics", "[1,2]", 400, "bad_request"},
        {"/v1/statistics", R"({"statistics":[]})", 400, "bad_request"},
        {"/v1/statistics", R"({"statistics":[{"name":"BrunzoTolvanoScore","value":"12"}]})", 400, "bad_request"},
        {"/v1/statistics", R"({"statistics":[{"name":"BrunzoTolvanoScore","value":1.5}]})", 400, "bad_request"},
        {"/v1/statistics", R"({"statistics":[{"name":"BrunzoTolvanoScore","value":2147483648}]})", 400, "bad_request"},
        {"/v1/statistics", R"({"statistics":[{"name":"Coins","value":1}]})", 400, "unknown_statistic"},
        {"/v1/statistics", R"({"statistics":[{"name":"x'); DROP TABLE players;--","value":1}]})", 400, "unknown_statistic"},
        {"/v1/display-name", R"({"displayName":""})", 400, "invalid_display_name"},
        {"/v1/display-name", R"({"displayName":"   "})", 400, "invalid_display_name"},
        {"/v1/display-name", R"({"displayName":"ABCDEFGHIJKLMNOPQRSTUVWXYZ"})", 400, "invalid_display_name"},
        {"/v1/display-name", R"({"displayName":"a\u0007b"})", 400, "invalid_display_name"},
        // Invisible or direction-changing: a name that passes for another's, or turns the rows around.
        {"/v1/display-name", R"({"displayName":"Ana\u202e"})", 400, "invalid_display_name"},
        {"/v1/display-name", R"({"displayName":"\u2067Ana"})", 400, "invalid_display_name"},
        {"/v1/display-name", R"({"displayName":"A\u200bna"})", 400, "invalid_display_name"},
        {"/v1/display-name", R"({"displayName":"Ana\u200d"})", 400, "invalid_display_name"},
        {"/v1/display-name", R"({"displayName":"\ufeffAna"})", 400, "invalid_display_name"},
        {"/v1/display-name", R"({"displayName":"Ana\u200f"})", 400, "invalid_display_name"},
        {"/v1/display-name", R"({"displayName":42})", 400, "bad_request"},
        {"/v1/display-name", "{\"displayName\":\"\xff\"}", 400, "bad_request"},
        {"/v1/login", R"({"customId":"short"})", 400, "bad_request"},
        {"/v1/login", R"({"customId":"0123456789abcdef/../..","createAccount":true})", 400, "bad_request"},
        {"/v1/login", R"({"customId":"0123456789abcdef0123","createAccount":"yes"})", 400, "bad_request"},
        {"/v1/nothing", "{}", 404, "not_found"},
    };
    for (const Case& c : cases) {
        // Cut to 80 characters, or the 5000-blank body would fill the trace.
        SCOPED_TRACE(std::string(c.path) + " " + c.body.substr(0, 80));
        auto a = s.Call("POST", c.path, c.body, t);
        EXPECT_EQ(a.status, c.status);
        // If the answer were not a JSON object, value() would throw and fail the test, so this
        // also checks that errors come as JSON.
        EXPECT_EQ(a.body.value("error", ""), c.error);
        EXPECT_FALSE(a.body.value("message", "").empty());
    }
    // Reads are checked too, and nothing above was stored.
    EXPECT_EQ(s.Call("GET", "/v1/leaderboard?statistic=Coins", "", t).status, 400);
    EXPECT_EQ(s.Call("GET", "/v1/leaderboard?statistic=BrunzoTolvanoScore&max=1000", "", t).status, 400);
    EXPECT_EQ(s.Call("GET", "/v1/leaderboard?statistic=BrunzoTolvanoScore&start=-1", "", t).status, 400);
    // Logging in alone puts no row on the board, so one row here would mean that a refused score
    // was stored.
    EXPECT_EQ(s.Top(t).body["entries"].size(), 0u);
    // Accented names and names of exactly 25 characters are fine.
    EXPECT_EQ(s.Call("POST", "/v1/display-name", R"({"displayName":"Zoë Ñandú"})", t).body["displayName"], "Zoë Ñandú");
    // One letter shorter than the name refused above.
    EXPECT_EQ(s.Call("POST", "/v1/display-name", R"({"displayName":"ABCDEFGHIJKLMNOPQRSTUVWXY"})", t).status, 200);
}

TEST_P(LeaderboardServer, TwoFirstLogInsWithOneIdentifierMakeOneAccountEvenRacing) {
    LiveServer s(GetParam());
    std::string first, second;
    s.LogIn(DeviceId(7), &first);
    s.LogIn(DeviceId(7), &second);
    EXPECT_EQ(first, second);

    constexpr int kRacers = 8;
    std::vector<std::thread> racers;
    // Sized before the threads start, so each racer writes its own slot and no lock is needed.
    // Appending from the threads would be a data race.
    std::vector<json> answers(kRacers);
    for (int i = 0; i < kRacers; ++i)
        racers.emplace_back([&, i] {
            // Call opens a client of its own each time, so the racers share no connection and
            // their requests can overlap in the server.
            answers[i] = s.Call("POST", "/v1/login", json{{"customId", DeviceId(8)}, {"createAccount", true}}.dump()).body;
        });
    // The answers may be read only after every racer has been joined.
    for (auto& r : racers) r.join();
    int created = 0;
    for (auto& a : answers) {
        EXPECT_EQ(a["playerId"], answers[0]["playerId"]);
        created += a["newlyCreated"].get<bool>();
    }
    // Each true adds one: exactly one racer made the account, and the others were given the same
    // one.
    EXPECT_EQ(created, 1);
}

TEST_P(LeaderboardServer, HighestFirstAndTiesGoToWhoReachedItFirst) {
    LiveServer s(GetParam());
    std::vector<std::string> t;
    for (const char* n : {"A", "B", "C", "D"}) {
        // The letter's character code picks the device: 'A' is 65, or 0x41, so its identifier ends
        // in 1041.
        t.push_back(s.LogIn(DeviceId(n[0])));
        Name(s, t.back(), n);
    }
    s.Send(t[0], 500);
    s.Send(t[1], 700);
    s.Send(t[2], 500);
    s.Send(t[3], -20);
    // A and C tie on 500 and A sent it first. D's negative score is valid and ranks last.
    EXPECT_EQ(Names(s.Top(t[0])), (std::vector<std::string>{"B", "A", "C", "D"}));
    s.Send(t[0], 500);  // the same value again keeps its moment
    EXPECT_EQ(Names(s.Top(t[0])), (std::vector<std::string>{"B", "A", "C", "D"}));
    s.Send(t[2], 600);
    s.Send(t[0], 600);  // a new best, reached after C's
    auto top = s.Top(t[0]);
    EXPECT_EQ(Names(top), (std::vector<std::string>{"B", "C", "A", "D"}));
    // Positions count from 0 and ties don't share one: C and A both have 600 but stand at 1 and 2.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(top.body["entries"][i]["position"], i);
    // A window further down carries its own positions.
    auto window = s.Top(t[0], 1, 2);
    EXPECT_EQ(Names(window), (std::vector<std::string>{"C", "A"}));
    // Counted from the top of the board, not of the window: B at 0 was skipped.
    EXPECT_EQ(window.body["entries"][0]["position"], 1);
}

// A device whose records were lost sends a lower number: the best stays, and
// the answer says so. Each row: what is sent (value, proved), then what the
// statistic holds and whether the value was taken.
TEST_P(LeaderboardServer, TheBestIsKeptNotTheLastSent) {
    LiveServer s(GetParam());
    std::string id;
    const std::string t = s.LogIn(DeviceId(1), &id);
    struct Row {
        std::int32_t value;
        bool proved;
        std::int32_t held;
        bool heldProved, taken;
    };
    // The rows run in order on one account, so each starts from what the row before left; moving
    // one changes what the later ones should hold.
    const Row rows[] = {
        {81925, false, 81925, false, true},
        {20350, false, 81925, false, false},  // lower: not taken
        {81925, false, 81925, false, true},   // the same again
        {500, true, 500, true, true},         // proved beats unproved, whatever its size
        {99999, false, 500, true, false},     // unproved never replaces proved
        {400, true, 500, true, false},
        {500, true, 500, true, true},
        {700, true, 700, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.value << (r.proved ? " proved" : ""));
        leaderboard::KeptStatistic kept;
        // Calls the store directly, since Send has no way to mark a score as proved.
        ASSERT_TRUE(s.store->SetStatistic(id, "BrunzoTolvanoScore", r.value, r.proved, &kept));
        EXPECT_EQ(kept.value, r.held);
        EXPECT_EQ(kept.verified, r.heldProved);
        // Taken means that both value and proof match what was sent. Sending 81925 again counts as
        // taken; 400 proved against 500 proved does not, as only the flag matches.
        EXPECT_EQ(kept.value == r.value && kept.verified == r.proved, r.taken);
    }
    // No account has this id, so the store answers false.
    EXPECT_FALSE(s.store->SetStatistic("0000000000000000", "BrunzoTolvanoScore", 1, false));
    // Over HTTP: the lower one is answered with what is kept, and why.
    auto lower = s.Send(t, 20350);
    ASSERT_EQ(lower.status, 200);
    EXPECT_EQ(lower.body["statistics"][0]["value"], 700);
    EXPECT_FALSE(lower.body["statistics"][0]["taken"].get<bool>());
    // The exact text is checked, so rewording it in the service means changing it here.
    EXPECT_EQ(lower.body["message"], "The leaderboard keeps the best: BrunzoTolvanoScore stays at 700 (verified), not 20350.");
    EXPECT_EQ(s.Top(t).body["entries"][0]["value"], 700);
}

TEST_P(LeaderboardServer, ARestartKeepsEverything) {
    LiveServer s(GetParam());
    const std::string t = s.LogIn(DeviceId(1));
    Name(s, t, "Keeper");
    s.Send(t, 4321);
    // Closes the store and opens the same database again; the database itself belongs to
    // LiveServer and outlives the restart.
    s.Restart();
    // The token is still good (same secret), and so is the account.
    auto top = s.Top(t);
    ASSERT_EQ(top.body["entries"].size(), 1u);
    EXPECT_EQ(top.body["entries"][0]["displayName"], "Keeper");
    EXPECT_EQ(top.body["entries"][0]["value"], 4321);
    auto again = s.Call("POST", "/v1/login", json{{"customId", DeviceId(1)}, {"createAccount", true}}.dump());
    EXPECT_FALSE(again.body["newlyCreated"].get<bool>());
    // Each store has its own list of migrations, so the newest version is looked up in the list
    // for the store under test.
    EXPECT_EQ(s.store->schemaVersion(), leaderboard::NewestVersion(GetParam() == StoreKind::Sqlite
                                                                       ? leaderboard::SqliteMigrations()
                                                                       : leaderboard::PgMigrations()));
}

// At 0.5 a second a send is earned back every two seconds, so the six sends must finish sooner
// than that for exactly the burst of three to be served.
TEST(LeaderboardFlood, IsToldToWaitWhileOtherOperationsGoOn) {
    LiveServer s(/*ratePerSecond=*/0.5, /*burst=*/3);
    const std::string t = s.LogIn(DeviceId(1));
    int served = 0;
    LiveServer::Answer last;
    for (int i = 0; i < 6; ++i) {
        last = s.Send(t, i);
        served += last.status == 200;
    }
    EXPECT_EQ(served, 3);
    EXPECT_EQ(last.status, 429);
    EXPECT_EQ(last.body["error"], "too_many_requests");
    EXPECT_GE(std::stoi(last.retryAfter), 1);
    // Answered right after a 429 with the same token: reading is not held up by the spent
    // allowance for sending.
    EXPECT_EQ(s.Top(t).status, 200);
}

// The time is passed in, so the test needs no sleep. Admit returns 0 to let a call through and a
// positive value to hold it back.
TEST(RateLimiter, RefillsWithTime) {
    leaderboard::RateLimiter limiter(2, 2);
    auto t0 = leaderboard::RateLimiter::Clock::now();
    EXPECT_EQ(limiter.Admit("a", t0), 0);
    EXPECT_EQ(limiter.Admit("a", t0), 0);
    EXPECT_GT(limiter.Admit("a", t0), 0);
    EXPECT_EQ(limiter.Admit("b", t0), 0);  // someone else is not held up
    // 600 ms at 2 a second gives back 1.2 calls, enough for one more.
    EXPECT_EQ(limiter.Admit("a", t0 + std::chrono::milliseconds(600)), 0);
    // Rate 0 with burst 1 is what LiveServer uses by default, so the other tests depend on it
    // letting calls through.
    EXPECT_EQ(leaderboard::RateLimiter(0, 1).Admit("a", t0), 0);
}

// The last argument ends each test's name with Sqlite or Postgres instead of an index, so one
// store can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Stores, LeaderboardServer, testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         [](const testing::TestParamInfo<StoreKind>& info) { return testing_support::KindName(info.param); });
