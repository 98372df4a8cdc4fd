// GET /metrics counts what was sent, and GET /v1/health says whether the store answers.
#include <map>
#include <sstream>

#include <gtest/gtest.h>
#include <httplib.h>

#include "server/LiveServer.hpp"

using nlohmann::json;
using testing_support::DeviceId;
using testing_support::LiveServer;
using testing_support::StoreKind;

namespace {

// Every sample of the text, by its series ("name{labels}").
std::map<std::string, double> Samples(const std::string& text) {
    std::map<std::string, double> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Blank lines and the # lines of help and type carry no sample.
        if (line.empty() || line[0] == '#') continue;
        // A label's value may itself hold spaces, so the split is at the last one: a{b="c d"} 3
        // gives the series a{b="c d"} and the number 3.
        const auto space = line.rfind(' ');
        // A value that is no number makes stod throw, which fails the test; a series printed twice
        // keeps its later value.
        out[line.substr(0, space)] = std::stod(line.substr(space + 1));
    }
    return out;
}

// Returns the raw text, since the metrics are not JSON. The port is read at each call, so it is
// the right one after a restart too. The result is false when no answer came.
httplib::Result Get(const LiveServer& s, const std::string& path) {
    httplib::Client c("127.0.0.1", s.http->port());
    return c.Get(path);
}

class ServiceMetrics : public testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { SKIP_WITHOUT_STORE(GetParam()); }
};

}  // namespace

TEST_P(ServiceMetrics, CountWhatWasSentByRouteMethodAndStatusAndTheRefusalsByCode) {
    // At 0.001 a second an allowance takes 1000 seconds to come back, so the burst is all a player
    // gets during the test. The two posts made earlier with the same token do not use up its six
    // reads.
    LiveServer s(GetParam(), /*ratePerSecond=*/0.001, /*burst=*/6);  // the seventh top-ten read is flooded
    std::vector<std::string> tokens;
    for (int i = 0; i < 3; ++i) tokens.push_back(s.LogIn(DeviceId(i)));
    for (int i = 0; i < 2; ++i) ASSERT_EQ(s.Send(tokens[i], 100 + i).status, 200);
    // Well formed, but for a statistic the service does not know: it shows up twice below, as a
    // 400 of its route and as the refusal unknown_statistic.
    EXPECT_EQ(s.Call("POST", "/v1/statistics", R"({"statistics":[{"name":"Coins","value":1}]})", tokens[0]).status, 400);
    EXPECT_EQ(s.Send("forged", 5).status, 401);
    for (int i = 0; i < 7; ++i) s.Top(tokens[0]);
    EXPECT_EQ(s.Call("GET", "/v1/leaderboard/around-me?statistic=BrunzoTolvanoScore", "", tokens[1]).status, 200);
    // Paths nobody knows, each other: one series, not one each.
    for (const char* p : {"/v1/nothing", "/admin", "/v1/leaderboard/x", "/%2e%2e/etc"}) EXPECT_EQ(s.Call("GET", p).status, 404);
    EXPECT_EQ(s.Call("GET", "/v1/health").status, 200);

    auto r = Get(s, "/metrics");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->get_header_value("Content-Type"), "text/plain; version=0.0.4; charset=utf-8");
    auto m = Samples(r->body);
    // The request counter is split by route, method and status, the histogram by route alone, so
    // refused requests are timed as well: 6 answered and 1 flooded top-ten reads make 7, and 2 + 1
    // + 1 posts of statistics make 4.
    const std::map<std::string, double> expected = {
        {R"(lifeguard_requests_total{route="/v1/login",method="POST",status="200"})", 3},
        {R"(lifeguard_requests_total{route="/v1/statistics",method="POST",status="200"})", 2},
        {R"(lifeguard_requests_total{route="/v1/statistics",method="POST",status="400"})", 1},
        {R"(lifeguard_requests_total{route="/v1/statistics",method="POST",status="401"})", 1},
        {R"(lifeguard_requests_total{route="/v1/leaderboard",method="GET",status="200"})", 6},
        {R"(lifeguard_requests_total{route="/v1/leaderboard",method="GET",status="429"})", 1},
        {R"(lifeguard_requests_total{route="/v1/leaderboard/around-me",method="GET",status="200"})", 1},
        {R"(lifeguard_requests_total{route="other",method="GET",status="404"})", 4},
        {R"(lifeguard_requests_total{route="/v1/health",method="GET",status="200"})", 1},
        {R"(lifeguard_refusals_total{code="unknown_statistic"})", 1},
        {R"(lifeguard_refusals_total{code="unauthorized"})", 1},
        {R"(lifeguard_refusals_total{code="too_many_requests"})", 1},
        {R"(lifeguard_refusals_total{code="not_found"})", 4},
        {R"(lifeguard_request_seconds_count{route="/v1/leaderboard"})", 7},
        {R"(lifeguard_request_seconds_bucket{route="/v1/leaderboard",le="+Inf"})", 7},
        {R"(lifeguard_request_seconds_count{route="/v1/statistics"})", 4},
    };
    for (const auto& [series, n] : expected) {
        SCOPED_TRACE(series);
        // Looked up with count first, because m[series] would insert a missing series as 0 and
        // hide that it was never printed.
        ASSERT_TRUE(m.count(series)) << r->body;
        EXPECT_EQ(m[series], n);
    }
    // Nothing counted that was not sent: the requests of every series add up to what went out.
    double total = 0;
    // The table above would not notice a series it does not name; the sum does. It comes to 20,
    // without the read of /metrics that produced this text.
    for (const auto& [series, n] : m)
        if (series.rfind("lifeguard_requests_total{", 0) == 0) total += n;
    EXPECT_EQ(total, 3 + 2 + 1 + 1 + 7 + 1 + 4 + 1);
    // A histogram's buckets only grow, up to its count.
    double last = 0;
    for (const auto& [series, n] : m)
        if (series.rfind(R"(lifeguard_request_seconds_bucket{route="/v1/login")", 0) == 0 && series.find("+Inf") == std::string::npos) {
            EXPECT_GE(n, 0);
            last = std::max(last, n);
        }
    // The map is sorted as text, not by bound, so last is simply the highest finite bucket. It may
    // stay below the three log-ins if one took longer than the largest finite bound, but can never
    // pass them.
    EXPECT_LE(last, 3);
    EXPECT_GT(m[R"(lifeguard_request_seconds_sum{route="/v1/login"})"], 0);
    // The metrics' own read is counted by the next one.
    auto again = Samples(Get(s, "/metrics")->body);
    // A read is counted after its own text is made, so this second text shows 1, not 2.
    EXPECT_EQ((again[R"(lifeguard_requests_total{route="/metrics",method="GET",status="200"})"]), 1);
    EXPECT_EQ(s.Call("POST", "/metrics", "{}").status, 405);
}

TEST_P(ServiceMetrics, HealthSaysWhetherTheStoreAnswers) {
    LiveServer s(GetParam());
    auto ok = s.Call("GET", "/v1/health");
    EXPECT_EQ(ok.status, 200);
    // Compared as parsed JSON, so the order of keys does not matter. There is no queue key as long
    // as no queueAnswers is set.
    EXPECT_EQ(ok.body, json::parse(R"({"status":"ok","store":"ok"})"));
    EXPECT_EQ(s.Call("POST", "/v1/health", "{}").status, 405);
    // The database goes away.
    if (GetParam() == StoreKind::Postgres) {
        testing_support::PgQuery(s.database, "SELECT 1");  // (the test's own connection)
        // What follows the last slash of the URL is the database's name, so the URL must end with
        // it.
        const std::string name = s.database.substr(s.database.rfind('/') + 1);
        // Run from the postgres database, since a session cannot forbid connections to the
        // database it is in. Both statements are needed: the ban leaves open connections working,
        // and ending them alone would let the store connect again.
        testing_support::PgQuery(testing_support::TestPostgres::Get().UrlOf("postgres"),
                                 "ALTER DATABASE " + name + " ALLOW_CONNECTIONS false; SELECT count(pg_terminate_backend(pid)) "
                                 "FROM pg_stat_activity WHERE datname = '" + name + "'");
        auto down = s.Call("GET", "/v1/health");
        EXPECT_EQ(down.status, 503);
        EXPECT_EQ(down.body["status"], "failing");
        EXPECT_EQ(down.body["store"], "failing");
        EXPECT_EQ(down.body["message"], "the store does not answer.");
        testing_support::PgQuery(testing_support::TestPostgres::Get().UrlOf("postgres"),
                                 "ALTER DATABASE " + name + " ALLOW_CONNECTIONS true");
        // The server was not restarted in between: the store has to find its way back to the
        // database on its own.
        EXPECT_EQ(s.Call("GET", "/v1/health").status, 200);  // and comes back
    }
    // A proof queue, where there is one, is asked too.
    std::atomic<bool> queueUp{true};
    // The reason written to why comes back in the parentheses of the health message. The flag is
    // atomic because the server calls this from its own thread while the test changes it.
    s.serviceOptions.queueAnswers = [&](std::string& why) {
        if (!queueUp) why = "no worker has taken a job for 10 minutes";
        return queueUp.load();
    };
    // The changed options take effect with the restart, so they are set before it.
    s.Restart();
    EXPECT_EQ(s.Call("GET", "/v1/health").body, json::parse(R"({"status":"ok","store":"ok","queue":"ok"})"));
    // No restart this time: the queue is asked again at each health request, and its failure alone
    // turns the answer into 503.
    queueUp = false;
    auto down = s.Call("GET", "/v1/health");
    EXPECT_EQ(down.status, 503);
    EXPECT_EQ(down.body["queue"], "failing");
    EXPECT_EQ(down.body["store"], "ok");
    EXPECT_EQ(down.body["message"], "the proof queue does not answer (no worker has taken a job for 10 minutes).");
}

// What is refused while a request is still being read has no route yet; its code is counted.
TEST(ServiceMetricsFront, RefusalsBeforeARequestIsWholeAreCountedByCode) {
    LiveServer s;
    s.options.requestSeconds = 0.3;
    s.Restart();
    for (int i = 0; i < 2; ++i) {
        httplib::Client c("127.0.0.1", s.http->port());
        // Promises 100 bytes while 10 are sent, so the server waits for the other 90 until its 0.3
        // seconds are over. The client's 10 seconds leave ample time for the answer.
        httplib::Headers h = {{"Content-Length", "100"}};
        c.set_read_timeout(10);
        // A body that never comes whole: cut with 408.
        auto r = c.Post("/v1/statistics", h, std::string(10, ' '), "application/json");
        // The connection may be closed before the client has read the 408, so a missing answer is
        // accepted; the counter below decides.
        if (r) EXPECT_EQ(r->status, 408);
    }
    auto m = Samples(Get(s, "/metrics")->body);
    EXPECT_EQ((m[R"(lifeguard_refusals_total{code="request_timeout"})"]), 2) << Get(s, "/metrics")->body;
}

TEST(ServiceMetricsText, AGaugeIsReadEachTimeAndOneThatFailsIsLeftOut) {
    leaderboard::Metrics m;
    int depth = 3;
    // Holds depth by reference and is called for each text, which is why the change from 3 to 7
    // shows without registering the gauge again.
    m.Gauge("lifeguard_queue_depth", "Proofs waiting.", [&] { return static_cast<double>(depth); });
    m.Gauge("lifeguard_broken", "Never answers.", []() -> double { throw std::runtime_error("down"); });
    EXPECT_EQ(Samples(m.Text())["lifeguard_queue_depth"], 3);
    depth = 7;
    auto s = Samples(m.Text());
    EXPECT_EQ(s["lifeguard_queue_depth"], 7);
    EXPECT_FALSE(s.count("lifeguard_broken"));
    // Buckets are cumulative: 0.3 is over 0.25 and first counts at 0.5, while 45 first counts at a
    // bound above it, so the bucket of 60 holds both.
    m.Check("replayed", 0.3);
    m.Check("replayed", 45);
    s = Samples(m.Text());
    EXPECT_EQ((s[R"(lifeguard_check_seconds_bucket{verdict="replayed",le="0.25"})"]), 0);
    EXPECT_EQ((s[R"(lifeguard_check_seconds_bucket{verdict="replayed",le="0.5"})"]), 1);
    EXPECT_EQ((s[R"(lifeguard_check_seconds_bucket{verdict="replayed",le="60"})"]), 2);
    EXPECT_EQ((s[R"(lifeguard_check_seconds_sum{verdict="replayed"})"]), 45.3);
}

// The store's name becomes part of the test's name, so a failure says which store it happened on.
INSTANTIATE_TEST_SUITE_P(Stores, ServiceMetrics, testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         [](const testing::TestParamInfo<StoreKind>& info) { return testing_support::KindName(info.param); });
