// The client over an asynchronous transport (the browser's fetch works so):
// one request out at a time, in order, the token of the log-in on the later
// ones, every answer handed over in a BeginFrame, never inside the asking call.
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/services/LeaderboardClient.hpp"

namespace {

using engine::LeaderboardTransport;

// Holds each request until the test answers it.
class HeldTransport : public LeaderboardTransport {
public:
    // A request the client has sent, kept with the callback that will deliver its answer.
    struct Held {
        Request request;
        Done done;
    };
    // Points at the fixture's queue, since the client owns the transport and the test still has to
    // reach what was sent.
    std::deque<Held>* held;
    explicit HeldTransport(std::deque<Held>* h) : held(h) {}
    // With false here the client accepts that Send returns before the answer exists, and calls
    // done later.
    bool blocking() const override { return false; }
    void Send(const Request& request, Done done) override { held->push_back({request, std::move(done)}); }
};

// A client wired to a HeldTransport, with a log of what its callbacks reported. The queue is
// declared before the client, so it is destroyed after it and the transport's pointer stays valid
// throughout.
struct Fixture {
    std::deque<HeldTransport::Held> held;
    std::unique_ptr<engine::LeaderboardClient> client;
    std::vector<std::string> heard;

    Fixture() {
        engine::LeaderboardClient::Options o;
        o.url = "https://board.example";
        o.transport = std::make_unique<HeldTransport>(&held);
        client = std::make_unique<engine::LeaderboardClient>(std::move(o));
    }
    void Answer(int status, std::string body) {
        // The request leaves the queue before done runs, because done makes the client send its
        // next request at once, which pushes onto this same queue. Popping afterwards would act on
        // a queue that had already changed.
        auto h = std::move(held.front());
        held.pop_front();
        h.done({true, status, std::move(body), {}});
    }
    // Failures go into the same list as successes, marked with a prefix, so one comparison checks
    // both the order and the kind of each answer.
    engine::LeaderboardClient::OnError Error() {
        return [this](const std::string& report) { heard.push_back("error: " + report); };
    }
};

TEST(LeaderboardTransport, AsynchronousRequestsGoOneAtATimeInOrderWithTheSessionToken) {
    Fixture f;
    f.client->LoginWithCustomId(
        "device-1", true, true, [&](const engine::LeaderboardLogin& l) { f.heard.push_back("login " + l.playerId); },
        f.Error());
    f.client->UpdateUserTitleDisplayName("Ana", [&](const std::string& n) { f.heard.push_back("name " + n); }, f.Error());
    f.client->GetLeaderboard("Brunzo Score", 0, 10,
                             [&](const std::vector<engine::LeaderboardEntry>& e) {
                                 f.heard.push_back("top " + std::to_string(e.size()));
                             },
                             f.Error());
    ASSERT_EQ(f.held.size(), 1u) << "only the log-in is out";
    EXPECT_EQ(f.held[0].request.target, "/v1/login");
    EXPECT_EQ(f.held[0].request.authorization, "");
    // Counts the two requests still queued inside the client as well as the one that is out.
    EXPECT_EQ(f.client->outstanding(), 3u);

    // The token in this answer is used for the next request straight away, although the log-in's
    // own callback has not run yet.
    f.Answer(200, R"({"sessionToken":"tok","playerId":"P1","newlyCreated":true})");
    EXPECT_TRUE(f.heard.empty()) << "answers wait for the frame";
    ASSERT_EQ(f.held.size(), 1u);
    EXPECT_EQ(f.held[0].request.target, "/v1/display-name");
    EXPECT_EQ(f.held[0].request.authorization, "Bearer tok");
    EXPECT_EQ(f.held[0].request.body, R"({"displayName":"Ana"})");

    f.client->BeginFrame();
    EXPECT_EQ(f.heard, (std::vector<std::string>{"login P1"}));

    f.Answer(200, R"({"displayName":"Ana"})");
    ASSERT_EQ(f.held.size(), 1u);
    EXPECT_EQ(f.held[0].request.method, "GET");
    // The space in the statistic's name has to be escaped as %20 to go in the query string.
    EXPECT_EQ(f.held[0].request.target, "/v1/leaderboard?statistic=Brunzo%20Score&start=0&max=10");
    EXPECT_EQ(f.held[0].request.body, "");
    f.Answer(200, R"({"entries":[{"position":0,"displayName":"Ana","value":90,"playerId":"P1"}]})");
    EXPECT_TRUE(f.held.empty());
    f.client->BeginFrame();
    EXPECT_EQ(f.heard, (std::vector<std::string>{"login P1", "name Ana", "top 1"}));
    EXPECT_EQ(f.client->outstanding(), 0u);
}

// Each case answers the first of two requests badly and the second one well. The bad ones are, in
// order: no connection at all, a refusal with a JSON reason, a refusal whose body is not JSON, a
// success whose JSON is not an object, and an object without the display name.
TEST(LeaderboardTransport, FailuresAndRefusalsReachTheErrorHandlerOnceAndTheNextRequestStillGoes) {
    struct Case {
        LeaderboardTransport::Result result;
        std::string report;
    } cases[] = {
        {{false, 0, {}, "cannot reach the leaderboard at https://board.example (TypeError: Failed to fetch)"},
         "error: cannot reach the leaderboard at https://board.example (TypeError: Failed to fetch)"},
        {{true, 401, R"({"code":"unauthorized","message":"log in first"})", {}}, "error: HTTP 401: log in first"},
        {{true, 502, "<html>bad gateway</html>", {}}, "error: HTTP 502: the answer carried no readable reason"},
        {{true, 200, "[1,2]", {}},
         "error: the leaderboard at https://board.example answered with something that is not its JSON"},
        {{true, 200, R"({"nothing":1})", {}}, "error: the leaderboard's answer to the display name is missing its fields"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.client->UpdateUserTitleDisplayName("Ana", [&](const std::string&) { f.heard.push_back("ok"); }, f.Error());
        f.client->UpdateUserTitleDisplayName("Bo", [&](const std::string& n) { f.heard.push_back("ok " + n); },
                                             f.Error());
        // Done by hand and not through Answer, which can't express a request that never got an
        // HTTP answer.
        auto h = std::move(f.held.front());
        f.held.pop_front();
        h.done(c.result);
        ASSERT_EQ(f.held.size(), 1u) << c.report;
        f.Answer(200, R"({"displayName":"Bo"})");
        f.client->BeginFrame();
        // The second frame would expose a report that was delivered twice.
        f.client->BeginFrame();
        EXPECT_EQ(f.heard, (std::vector<std::string>{c.report, "ok Bo"}));
    }
}

TEST(LeaderboardTransport, AScoreWithItsProofWaitsLongerForItsAnswer) {
    Fixture f;
    f.client->UpdatePlayerStatistics({{"S", 10}}, [](const std::string&) {}, f.Error());
    f.client->UpdatePlayerStatistics({{"S", 20}}, [](const std::string&) {}, f.Error(), {"1.0", "lifeguard-input 5\n"});
    // The score without a proof gets the short time-out. The second score is still queued in the
    // client, so it reaches the front of held only after the Answer below.
    EXPECT_EQ(f.held[0].request.timeout, std::chrono::milliseconds(5000));
    f.Answer(200, "{}");
    EXPECT_EQ(f.held[0].request.timeout, std::chrono::milliseconds(15000));  // up to 16 MiB to send; checked later
}

}  // namespace
