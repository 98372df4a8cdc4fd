// The session's run ticket: when its seed takes over, how long PLAY waits for
// it, and what an offline session's scores do.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/services/LeaderboardClient.hpp"
#include "platform/services/SessionTicket.hpp"
#include "support/TestEngine.hpp"

namespace {

constexpr int kTitle = 0, kPlay = 1;
// PLAY is asked for in frame 30, which leaves room before it for a ticket that comes early.
constexpr long kPlayPressed = 30;  // frames before PLAY asks for the play scene

// An engine with a title and a play scene and a SessionTicket guarding the play scene. It records
// the frame of every switch to play and every answer the ticket passes on, so that a test can
// check both timing and outcome.
struct Session {
    std::unique_ptr<engine::Engine> e = testing_support::MakeEngine(5);
    engine::SessionTicket* ticket;
    std::vector<long> switches;  // frames the play scene came on
    long frame = 0;
    std::vector<std::optional<std::uint64_t>> heard;

    Session() {
        e->scenes().Add(kTitle, "title", [](engine::Engine&) {});
        e->scenes().Add(kPlay, "play", [this](engine::Engine&) { switches.push_back(frame); });
        ticket = &e->AddSubsystem<engine::SessionTicket>(*e, kPlay);
        // An empty value in heard stands for an answer without a seed.
        ticket->OnAnswer([this](std::optional<std::uint64_t> s) { heard.push_back(s); });
    }
    // Steps the engine at 60 frames a second up to and including frame until. The counter goes up
    // before the hook and the engine's step, so all of them see the same number and the first
    // frame is 1.
    void Frames(long until, const std::function<void(long)>& before = {}) {
        while (frame < until) {
            ++frame;
            if (before) before(frame);
            e->Frame(1.f / 60.f);
        }
    }
    // Looks for a part of a line, so the rest of the message may change without breaking the
    // tests.
    bool Logged(const std::string& part) const {
        for (auto& l : e->log().captured())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace

// Each case plays one timing of the answer against PLAY pressed in frame 30. The wait counts that
// frame too: 30 to 209 are 180 frames, or 3 s at 60 a second, hence kPlayPressed + 179. An answer
// or a refusal during the wait lets the scene on in the same frame.
TEST(SessionTicket, PlayWaitsForTheTicketAtMostThreeSecondsAndItsSeedTakesOverThere) {
    constexpr std::uint64_t kSeed = 987654321;
    struct Case {
        const char* name;
        std::optional<long> arrives;  // the frame the answer comes on
        bool refused;
        long playsOn;                 // the frame the play scene comes on
        bool underTicket;
    } cases[] = {
        {"came before PLAY", 10, false, kPlayPressed, true},
        {"came while PLAY waited", 70, false, 70, true},
        {"refused while PLAY waited", 50, true, 50, false},
        {"never came", std::nullopt, false, kPlayPressed + 179, false},  // 180 frames: 3 s
        {"came too late", kPlayPressed + 200, false, kPlayPressed + 179, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.e->LoadSceneNow(kTitle);
        s.ticket->Expect();
        s.Frames(kPlayPressed + 400, [&](long f) {
            // Runs before the engine's step, so an answer in frame 70 can still bring the play
            // scene on in frame 70.
            if (c.arrives && f == *c.arrives) c.refused ? s.ticket->Refuse("no") : s.ticket->Arrive(kSeed);
            if (f == kPlayPressed) s.e->LoadScene(kPlay);
        });
        ASSERT_EQ(s.switches, std::vector<long>{c.playsOn});
        EXPECT_EQ(s.ticket->runSeed(), c.underTicket ? std::optional<std::uint64_t>(kSeed) : std::nullopt);
        EXPECT_EQ(s.ticket->offline(), !c.underTicket);
        if (c.underTicket) {
            EXPECT_EQ(s.e->random().seed(), kSeed);
        } else {
            // The seed the engine was made with is still in use.
            EXPECT_EQ(s.e->random().seed(), 5u);
            EXPECT_TRUE(s.Logged("Leaderboard: this session is offline (")) << c.name;
        }
        // Every answer that counted was heard once, as it came (the recorder writes it down).
        const bool counted = c.arrives && *c.arrives <= c.playsOn;
        EXPECT_EQ(s.heard.size(), counted ? 1u : 0u);
        // A retry loads the play scene again: no wait, and no new seed.
        s.e->random().Seed(42);
        s.e->LoadScene(kPlay);
        s.Frames(s.frame + 1);
        EXPECT_EQ(s.switches.size(), 2u);
        EXPECT_EQ(s.e->random().seed(), 42u);
    }
}

TEST(SessionTicket, ASessionThatAskedNothingOrBeganInThePlaySceneIsOffline) {
    {
        Session s;
        s.e->LoadSceneNow(kTitle);
        // The session is settled before PLAY, so there is nothing to wait for and the scene comes
        // on in the very frame it is asked for.
        s.ticket->Offline("its seed was given with --seed");
        s.Frames(kPlayPressed, [&](long f) { if (f == kPlayPressed) s.e->LoadScene(kPlay); });
        EXPECT_EQ(s.switches, std::vector<long>{kPlayPressed});  // no wait
        EXPECT_TRUE(s.Logged("this session is offline (its seed was given with --seed): its scores stay on this device"));
    }
    {
        Session s;
        s.ticket->Expect();
        s.e->LoadSceneNow(kPlay);  // --scene 1: the run is under way before any answer
        // The play scene is already running on seed 5. Taking the ticket's seed now would change
        // the random numbers in the middle of a run, so the answer in frame 3 is ignored.
        s.Frames(5, [&](long f) { if (f == 3) s.ticket->Arrive(7); });
        EXPECT_TRUE(s.ticket->offline());
        EXPECT_EQ(s.ticket->runSeed(), std::nullopt);
        EXPECT_EQ(s.e->random().seed(), 5u);
        EXPECT_TRUE(s.Logged("its first run began before its ticket came"));
    }
}

namespace {

// Counts what would go out.
class CountingTransport : public engine::LeaderboardTransport {
public:
    // Owned by the test and declared before the client, so it outlives the transport that writes
    // to it.
    std::vector<Request>* sent;
    explicit CountingTransport(std::vector<Request>* s) : sent(s) {}
    // True means that done is called before Send returns, as it is below.
    bool blocking() const override { return true; }
    void Send(const Request& r, Done done) override {
        sent->push_back(r);
        done({true, 200, R"({"statistics":[]})", {}});
    }
};

}  // namespace

TEST(SessionTicket, AScoreGoesWithItsTicketUntilItExpiresAndAnOfflineOneStaysHere) {
    // Seconds since the epoch, the unit in which SetTicket is given the expiry.
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    struct Case {
        const char* name;
        // Puts the client into the state under test before any score is handed in.
        std::function<void(engine::LeaderboardClient&)> session;
        bool sent;
    } cases[] = {
        {"told nothing (a service that trusts scores)", [](engine::LeaderboardClient&) {}, true},
        {"with its ticket", [&](engine::LeaderboardClient& c) { c.SetTicket("t1.ticket", now + 3600); }, true},
        {"its ticket expired", [&](engine::LeaderboardClient& c) { c.SetTicket("t1.ticket", now - 1); }, false},
        {"offline", [](engine::LeaderboardClient& c) { c.SetOffline(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<engine::LeaderboardTransport::Request> sent;
        engine::LeaderboardClient::Options o;
        o.url = "http://board.example";
        o.transport = std::make_unique<CountingTransport>(&sent);
        engine::LeaderboardClient client(std::move(o));
        c.session(client);
        std::vector<std::string> heard;
        // Two scores, to show that the state holds beyond the first one.
        for (int i = 0; i < 2; ++i)
            client.UpdatePlayerStatistics({{"BrunzoTolvanoScore", 900}},
                                          [&](const std::string&) { heard.push_back("sent"); },
                                          [&](const std::string& r) { heard.push_back(r); }, {"1.0.0", "lifeguard-input 7\n"});
        // Even a score that is refused without being sent reports back through BeginFrame, not
        // from inside the call.
        EXPECT_TRUE(heard.empty()) << "answers wait for the frame";
        client.WaitForAnswers(std::chrono::seconds(5));
        client.BeginFrame();
        client.BeginFrame();
        ASSERT_EQ(heard.size(), 2u);
        for (auto& h : heard) EXPECT_EQ(h, c.sent ? "sent" : engine::LeaderboardClient::kOfflineReport);
        EXPECT_EQ(sent.size(), c.sent ? 2u : 0u);
        // Compares the case's name, so renaming that case means changing this line too. A client
        // that was told nothing still sends its scores, but without a ticket in the body.
        const bool ticketed = std::string(c.name) == "with its ticket";
        for (auto& r : sent) EXPECT_EQ(r.body.find(R"("ticket":"t1.ticket")") != std::string::npos, ticketed) << r.body;
    }
    // A session that outlives its ticket is offline from then on, and the log says so.
    {
        Session s;
        std::vector<engine::LeaderboardTransport::Request> sent;
        engine::LeaderboardClient::Options o;
        o.url = "http://board.example";
        o.transport = std::make_unique<CountingTransport>(&sent);
        engine::LeaderboardClient client(std::move(o));
        s.e->LoadSceneNow(kTitle);
        // This is the one place where the session ticket is given the client, which is how an
        // expiry noticed by the client can later turn the session offline.
        s.ticket->Ask(client);
        ASSERT_EQ(sent.size(), 0u);  // asked on the worker: the log-in, then the ticket
        // The requests are recorded on the worker, so the list is read only once they have been
        // answered.
        client.WaitForAnswers(std::chrono::seconds(5));
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[1].target, "/v1/ticket");
        s.ticket->Arrive(1234);  // as the answer would (the counting service's has no fields)
        // One second in the past, so the ticket counts as expired when the next score is handed
        // in.
        client.SetTicket("t1.x", now - 1);
        std::vector<std::string> heard;
        client.UpdatePlayerStatistics({{"BrunzoTolvanoScore", 1}}, [&](const std::string&) { heard.push_back("sent"); },
                                      [&](const std::string& r) { heard.push_back(r); }, {"1.0.0", "x"});
        client.BeginFrame();
        client.BeginFrame();
        // Still the log-in and the ticket request: the score was not sent.
        EXPECT_EQ(sent.size(), 2u);
        EXPECT_EQ(heard, std::vector<std::string>{engine::LeaderboardClient::kOfflineReport});
        EXPECT_TRUE(s.Logged("this session is offline (its ticket expired)"));
        EXPECT_TRUE(s.ticket->offline());
    }
    // Silent (the bot, a replay): nothing goes out, whatever is asked.
    std::vector<engine::LeaderboardTransport::Request> sent;
    engine::LeaderboardClient::Options o;
    o.url = "http://board.example";
    o.transport = std::make_unique<CountingTransport>(&sent);
    // A silent client answers every request with this text through its error handler.
    o.silent = "the bot's runs are never sent to a leaderboard";
    engine::LeaderboardClient client(std::move(o));
    std::vector<std::string> heard;
    auto error = [&](const std::string& r) { heard.push_back(r); };
    client.LoginWithCustomId("device-1", true, true, [&](const engine::LeaderboardLogin&) {}, error);
    client.RequestTicket([&](const engine::LeaderboardTicket&) {}, error);
    client.GetLeaderboard("BrunzoTolvanoScore", 0, 10, [&](const std::vector<engine::LeaderboardEntry>&) {}, error);
    client.BeginFrame();
    client.BeginFrame();
    EXPECT_TRUE(sent.empty());
    // One report for each of the three calls, log-in, ticket and leaderboard, with nothing sent.
    EXPECT_EQ(heard, std::vector<std::string>(3, "the bot's runs are never sent to a leaderboard"));
}
