// Run tickets as the service hands them out, and the limits that hold across
// the servers of a set (kept in PostgreSQL; one server on SQLite counts its own).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "leaderboard/PostgresStore.hpp"
#include "leaderboard/RunTicket.hpp"
#include "leaderboard/TokenSigner.hpp"
#include "server/LiveServer.hpp"

using nlohmann::json;
using testing_support::DeviceId;
using testing_support::LiveServer;
using testing_support::PgDatabase;
using testing_support::StoreKind;

namespace {

class RunTickets : public testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { SKIP_WITHOUT_STORE(GetParam()); }
};

LiveServer::Answer Ticket(const LiveServer& s, const std::string& token) { return s.Call("POST", "/v1/ticket", "{}", token); }

void ShareTickets(LiveServer& s, double perHour, double burst) {
    s.serviceOptions.ticketsPerHour = perHour;
    s.serviceOptions.ticketBurst = burst;
    s.Restart();
}

int Health(const LiveServer& s) { return s.Call("GET", "/v1/health").status; }

}  // namespace

TEST_P(RunTickets, SayWhatTheySignAndAPlayerBeyondHisShareIsToldToWait) {
    LiveServer s(GetParam());
    ShareTickets(s, /*perHour=*/1, /*burst=*/2);
    std::string player;
    const std::string token = s.LogIn(DeviceId(1), &player);
    const leaderboard::TokenSigner signer(testing_support::kSecret);
    std::vector<std::uint64_t> seeds;
    for (int i = 0; i < 2; ++i) {
        auto t = Ticket(s, token);
        ASSERT_EQ(t.status, 200) << t.body.dump();
        EXPECT_EQ(t.body["playerId"], player);
        EXPECT_EQ(t.body["issuedAt"], s.now.load());
        EXPECT_EQ(t.body["expiresAt"], s.now.load() + s.serviceOptions.ticketLifetimeSeconds);
        const auto read = leaderboard::RunTicket::Read(t.body["ticket"].get<std::string>(), signer);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->playerId, player);
        EXPECT_EQ(read->seed, t.body["seed"].get<std::uint64_t>());
        EXPECT_LT(read->seed, leaderboard::RunTicket::kSeedLimit);
        EXPECT_EQ(read->issuedAt, t.body["issuedAt"].get<std::int64_t>());
        EXPECT_EQ(read->expiresAt, t.body["expiresAt"].get<std::int64_t>());
        seeds.push_back(read->seed);
    }
    EXPECT_NE(seeds[0], seeds[1]);  // the service chooses, afresh each time
    auto third = Ticket(s, token);
    EXPECT_EQ(third.status, 429) << third.body.dump();
    EXPECT_EQ(third.body["error"], "too_many_tickets");
    EXPECT_GE(std::stoi(third.retryAfter), 3000);  // one an hour: most of an hour to wait
    // Someone else is not held up, and nobody gets one without a good token.
    EXPECT_EQ(Ticket(s, s.LogIn(DeviceId(2))).status, 200);
    EXPECT_EQ(Ticket(s, "").status, 401);
    EXPECT_EQ(Ticket(s, token + "x").status, 401);
    EXPECT_EQ(s.Call("GET", "/v1/ticket", "", token).status, 405);
}

INSTANTIATE_TEST_SUITE_P(Stores, RunTickets, testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         [](const auto& info) { return testing_support::KindName(info.param); });

// Three servers over one PostgreSQL: a player's tickets and a client's requests
// are counted once, whichever server they reach.
TEST(SharedLimits, ThreeServersOverOnePostgresGiveOneClientOneAllowance) {
    SKIP_WITHOUT_POSTGRES();
    PgDatabase db;
    std::vector<std::unique_ptr<LiveServer>> servers;
    for (int i = 0; i < 3; ++i) {
        servers.push_back(std::make_unique<LiveServer>(db.url()));
        servers.back()->options.ratePerSecond = 0.001;
        servers.back()->options.rateBurst = 4;
        servers.back()->Restart();
    }
    int served = 0;
    for (int i = 0; i < 12; ++i) served += Health(*servers[i % 3]) == 200;
    EXPECT_EQ(served, 4);  // not 12: the allowance is the client's, not each server's
    for (auto& s : servers) {
        auto a = s->Call("GET", "/v1/health");
        EXPECT_EQ(a.status, 429);
        EXPECT_GE(std::stoi(a.retryAfter), 900);
    }

    for (auto& s : servers) {
        s->options.ratePerSecond = 0;
        ShareTickets(*s, /*perHour=*/1, /*burst=*/2);
    }
    const std::string token = servers[0]->LogIn(DeviceId(3));
    std::vector<int> status;
    for (auto& s : servers) status.push_back(Ticket(*s, token).status);
    EXPECT_EQ(status, (std::vector<int>{200, 200, 429}));
}

// A bucket that has refilled says nothing a missing one would not: such rows
// are dropped now and then, so the table holds only the clients of the moment.
TEST(SharedLimits, RefilledBucketsAreForgotten) {
    SKIP_WITHOUT_POSTGRES();
    PgDatabase db;
    leaderboard::PostgresStore store(db.url());
    EXPECT_EQ(store.TakeToken("quick", 1e6, 1), 0);  // full again a microsecond later
    EXPECT_EQ(store.TakeToken("slow", 0.001, 2), 0);  // full again in half an hour
    EXPECT_EQ(store.TakeToken("slow", 0.001, 2), 0);
    EXPECT_GE(store.TakeToken("slow", 0.001, 2).value_or(0), 900);
    auto rows = [&](const char* key) {
        return testing_support::PgQuery(db.url(), std::string("SELECT count(*) FROM flood_buckets WHERE key = '") + key + "'");
    };
    EXPECT_NE(rows("quick").find('1'), std::string::npos) << rows("quick");
    for (int i = 0; i < 4096; ++i) store.TakeToken("busy", 1e6, 1e6);
    EXPECT_EQ(rows("quick").find('1'), std::string::npos) << rows("quick");
    EXPECT_NE(rows("slow").find('1'), std::string::npos) << rows("slow");
}
