// Run tickets end to end: games played from the title through PLAY, their keys
// driven by a script and the bot's hands (not --autoplay, which never sends),
// against a service over HTTP whose clock the test moves.
#include <atomic>
#include <cmath>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/AutoPlayer.hpp"
#include "app/Program.hpp"
#include "content/GameVersion.hpp"
#include "leaderboard/ReplayVerifier.hpp"
#include "leaderboard/RunTicket.hpp"
#include "leaderboard/TokenSigner.hpp"
#include "platform/Engine.hpp"
#include "platform/input/ScriptedInput.hpp"
#include "platform/services/LeaderboardClient.hpp"
#include "server/LiveServer.hpp"
#include "support/RunProgram.hpp"

using nlohmann::json;
using testing_support::LiveServer;
using testing_support::TempDir;

namespace {

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

leaderboard::ReplayVerifier::Options Verifier() {
    leaderboard::ReplayVerifier::Options o;
    o.program = VERIFY_BINARY;
    o.workers = 2;
    // A whole session's replay, in a sanitizer build on a busy machine, takes seconds.
    o.timeLimit = std::chrono::seconds(120);
    o.wait = std::chrono::seconds(120);
    return o;
}

// A player's pace without a player's wait: every frame moves the service's
// clock on by the frame's own time (none: the clock stands, as for a bot that
// plays a run in a moment), and waits for the leaderboard's answers, so that
// they come a frame later whatever the machine's speed.
class PlayersPace : public engine::Subsystem {
public:
    PlayersPace(engine::Engine& e, std::atomic<std::int64_t>* clock) : engine_(e), clock_(clock) {}
    void BeginFrame() override {
        if (clock_) {
            carried_ += engine_.time().unscaledDeltaTime;
            const double whole = std::floor(carried_);
            *clock_ += static_cast<std::int64_t>(whole);
            carried_ -= whole;
        }
        if (auto* c = engine_.GetSubsystem<engine::LeaderboardClient>()) c->WaitForAnswers(std::chrono::seconds(60));
    }

private:
    engine::Engine& engine_;
    std::atomic<std::int64_t>* clock_;
    double carried_ = 0;
};

struct Session {
    int exitCode = -1;
    json line;
    std::string log, best, deviceId;
};

constexpr long kPlayFrame = 40;  // PLAY (Return on the title's first button)

// One session from the title: Return on PLAY, then the bot's hands to the game over.
Session Play(LiveServer& server, const std::filesystem::path& data, bool playersPace,
             std::optional<std::uint64_t> seed = std::nullopt, double seconds = 900) {
    app::Options o;
    o.headless = true;
    o.scene = 0;
    o.seconds = seconds;
    o.seed = seed;
    o.dataDir = data.string();
    o.leaderboardUrl = server.http->url();
    std::unique_ptr<engine::ScriptedInput> keys;
    o.hands = [&](engine::Engine& e, engine::Input& input) {
        keys = std::make_unique<engine::ScriptedInput>(e);
        keys->Tap(kPlayFrame, engine::Key::Return);
        e.AddSubsystem<app::AutoPlayer>(e, input);
        e.AddSubsystem<PlayersPace>(e, playersPace ? &server.now : nullptr);
    };
    Session s;
    {
        app::Program program(o);
        s.exitCode = program.Run();
        s.line = program.runLine();
        keys.reset();
    }
    s.log = Read(data / "lifeguard.log");
    s.best = Read(data / app::Program::kBestRunFile);
    s.deviceId = Read(data / "device_id").substr(0, 32);
    return s;
}

// The seed in a recording's ticket line.
std::uint64_t TicketSeed(const std::string& recording) {
    std::smatch m;
    if (!std::regex_search(recording, m, std::regex("\n[0-9]+ ticket ([0-9]+)\n"))) return 0;
    return std::stoull(m[1].str());
}

json Proof(const std::string& recording, const std::string& ticket, int value) {
    json proof{{"version", content::kGameVersion}, {"recording", recording}};
    if (!ticket.empty()) proof["ticket"] = ticket;
    return {{"statistics", {{{"name", "BrunzoTolvanoScore"}, {"value", value}}}}, {"proof", proof}};
}

// Counts what reaches a service: one line per request.
struct Requests {
    std::mutex mutex;
    std::vector<std::string> lines;
    void Hear(LiveServer& s) {
        s.options.log = [this](std::string_view line) {
            std::lock_guard lock(mutex);
            lines.emplace_back(line);
        };
        s.Restart();
    }
    std::size_t Count(const std::string& prefix) {
        std::lock_guard lock(mutex);
        std::size_t n = 0;
        for (auto& l : lines) n += l.rfind(prefix, 0) == 0;
        return n;
    }
};

}  // namespace

// Two games with two data folders on one service, each played at a player's
// pace to a new record: both records are verified in both top tens.
TEST(RunTickets, TwoGamesAtAPlayersPaceShowBothRecordsVerifiedInBothTopTens) {
    leaderboard::ReplayVerifier verifier(Verifier());
    LiveServer server(verifier, content::kGameVersion);
    TempDir a, b;
    std::map<std::string, int> best;
    std::vector<std::string> tokens;
    for (TempDir* dir : {&a, &b}) {
        const Session s = Play(server, dir->path, /*playersPace=*/true);
        ASSERT_EQ(s.exitCode, 0);
        ASSERT_TRUE(s.line.value("ended", false)) << s.line.dump();
        EXPECT_NE(s.log.find("Leaderboard: the session's runs play under its ticket"), std::string::npos) << s.log;
        EXPECT_NE(s.log.find("¡El Leaderboard se ha enviado!"), std::string::npos) << s.log;
        // The session's seed is the ticket's, not its own: the line's seed is the engine's first.
        EXPECT_NE(TicketSeed(s.best), 0u);
        EXPECT_NE(TicketSeed(s.best), s.line["seed"].get<std::uint64_t>());
        std::string player;
        tokens.push_back(server.LogIn(s.deviceId, &player));
        best[player] = s.line["maxScore"];
        ASSERT_GT(best[player], 0);
    }
    for (const std::string& token : tokens) {
        auto top = server.Top(token);
        ASSERT_EQ(top.body["entries"].size(), 2u) << top.body.dump();
        for (const json& e : top.body["entries"]) {
            EXPECT_EQ(e["value"], best[e["playerId"]]);
            EXPECT_TRUE(e["verified"].get<bool>());
        }
    }
    // The proof stays beside the record, and proves it; a value forged by hand
    // with a good token and a good ticket is refused with its reason.
    const std::string proof = Read(a.path / app::Program::kBestRunFile);
    auto v = verifier.Verify(proof);
    ASSERT_EQ(v.kind, leaderboard::ReplayVerdict::Kind::Replayed) << v.reason;
    std::string player;
    const std::string token = server.LogIn(Read(a.path / "device_id").substr(0, 32), &player);
    EXPECT_EQ(v.score, best[player]);
    const leaderboard::TokenSigner signer(testing_support::kSecret);
    const std::string ticket =
        leaderboard::RunTicket{player, TicketSeed(proof), server.now - 7200, server.now + 3600}.Sign(signer);
    auto forged = server.Outcome(token, server.Call("POST", "/v1/statistics", Proof(proof, ticket, 99999).dump(), token));
    EXPECT_EQ(forged.status, 422);
    EXPECT_NE(forged.body["message"].get<std::string>().find(", not 99999"), std::string::npos) << forged.body.dump();
}

// A service that cannot check the proof (its checker is not there): tried
// again, then refused; the game logs the error lines with the service's reason and goes on.
TEST(RunTickets, ARefusedProofIsLoggedWithTheReason) {
    auto o = Verifier();
    o.program = "/nonexistent/lifeguard-verify";
    leaderboard::ReplayVerifier verifier(o);
    LiveServer server(verifier, content::kGameVersion);
    TempDir dir;
    const Session s = Play(server, dir.path, /*playersPace=*/true);
    ASSERT_TRUE(s.line.value("ended", false)) << s.line.dump();
    const auto error = s.log.find(
        "Error mientras se logueaba/¡creando cuenta! :S\nHTTP 422: The recording could not be checked: its check failed 3 "
        "times");
    EXPECT_NE(error, std::string::npos) << s.log;
    EXPECT_EQ(s.log.find("¡El Leaderboard se ha enviado!"), std::string::npos);
}

// The bot's pace: a whole run whose best arrives at once after its ticket is
// refused with the reason, and the game logs it.
TEST(RunTickets, ABestSentAtOnceAfterItsTicketIsRefusedWithTheReason) {
    leaderboard::ReplayVerifier verifier(Verifier());
    LiveServer server(verifier, content::kGameVersion);
    TempDir dir;
    const Session s = Play(server, dir.path, /*playersPace=*/false);
    ASSERT_TRUE(s.line.value("ended", false)) << s.line.dump();
    const auto error = s.log.find("Error mientras se logueaba/¡creando cuenta! :S\nHTTP 422: The recording lasts ");
    EXPECT_NE(error, std::string::npos) << s.log;
    EXPECT_NE(s.log.find("a run cannot arrive before it could have been played", error), std::string::npos);
    EXPECT_EQ(s.log.find("¡El Leaderboard se ha enviado!"), std::string::npos);
    EXPECT_TRUE(server.Top(server.LogIn(s.deviceId)).body["entries"].empty());
}

// One honest session's best, sent again in every way it must not be taken.
TEST(RunTickets, AnotherPlayersEditedExpiredForgedOrForeignTicketIsRefused) {
    leaderboard::ReplayVerifier verifier(Verifier());
    LiveServer server(verifier, content::kGameVersion);
    TempDir dir;
    const std::int64_t started = server.now;
    const Session s = Play(server, dir.path, /*playersPace=*/true);
    ASSERT_TRUE(s.line.value("ended", false)) << s.line.dump();
    const int score = s.line["maxScore"];
    const std::uint64_t seed = TicketSeed(s.best);
    ASSERT_NE(seed, 0u);
    std::string owner, other;
    const std::string ownerToken = server.LogIn(s.deviceId, &owner);
    const std::string otherToken = server.LogIn(testing_support::DeviceId(77), &other);
    server.now += 3600;  // well after the run could have been played

    const leaderboard::TokenSigner ours(testing_support::kSecret), theirs(std::string(32, 'x'));
    auto ticket = [&](const std::string& player, std::uint64_t sd, std::int64_t expires,
                      const leaderboard::TokenSigner& by) {
        return leaderboard::RunTicket{player, sd, started, expires}.Sign(by);
    };
    const std::int64_t later = server.now + 3600;
    std::string edited = s.best;
    edited.replace(edited.find(fmt::format(" ticket {}\n", seed)), fmt::format(" ticket {}\n", seed).size(),
                   fmt::format(" ticket {}\n", seed + 1));
    std::string forged = ticket(owner, seed, later, ours);
    forged.back() = forged.back() == 'A' ? 'B' : 'A';
    const std::string otherOwn = server.Call("POST", "/v1/ticket", "{}", otherToken).body.value("ticket", "");
    ASSERT_FALSE(otherOwn.empty());
    struct Case {
        const char* name;
        std::string token, recording, ticket;
        int status;
        const char* code;
    } cases[] = {
        {"no ticket", ownerToken, s.best, "", 403, "ticket_required"},
        {"another player's ticket", otherToken, s.best, ticket(owner, seed, later, ours), 403, "other_player"},
        {"another player with his own", otherToken, s.best, otherOwn, 422, "seed_mismatch"},
        {"the seed edited", ownerToken, edited, ticket(owner, seed, later, ours), 422, "seed_mismatch"},
        // The replay goes another way: its score, or its adverts, differ from the run's.
        {"edited with a ticket to match", ownerToken, edited, ticket(owner, seed + 1, later, ours), 422, "replay_"},
        {"expired", ownerToken, s.best, ticket(owner, seed, server.now - 1, ours), 403, "ticket_expired"},
        {"forged", ownerToken, s.best, forged, 403, "bad_ticket"},
        {"another service's", ownerToken, s.best, ticket(owner, seed, later, theirs), 403, "bad_ticket"},
        {"a session token for a ticket", ownerToken, s.best, ownerToken, 403, "bad_ticket"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = server.Outcome(c.token,
                                server.Call("POST", "/v1/statistics", Proof(c.recording, c.ticket, score).dump(), c.token));
        EXPECT_EQ(r.status, c.status) << r.body.dump();
        EXPECT_EQ(r.body.value("error", "").rfind(c.code, 0), 0u) << r.body.dump();
        EXPECT_FALSE(r.body.value("message", "").empty());
    }
    // A seed mismatch names both seeds.
    auto mismatch = server.Call("POST", "/v1/statistics", Proof(edited, ticket(owner, seed, later, ours), score).dump(),
                                ownerToken);
    EXPECT_NE(mismatch.body.value("message", "").find(fmt::format("seed {}, not its ticket's {}", seed + 1, seed)),
              std::string::npos)
        << mismatch.body.dump();
    // The owner's own, as the game sent it, was taken; the top ten holds it alone.
    auto top = server.Top(ownerToken);
    ASSERT_EQ(top.body["entries"].size(), 1u) << top.body.dump();
    EXPECT_EQ(top.body["entries"][0]["playerId"], owner);
    EXPECT_EQ(top.body["entries"][0]["value"], score);
}

// A ticket line moved to after the first run began: the seed matches, but the
// runs were not played under it, and the replay says so.
TEST(RunTickets, ATicketThatCameAfterTheFirstRunBeganProvesNothing) {
    leaderboard::ReplayVerifier verifier(Verifier());
    LiveServer server(verifier, content::kGameVersion);
    TempDir dir;
    const Session s = Play(server, dir.path, /*playersPace=*/true);
    ASSERT_TRUE(s.line.value("ended", false)) << s.line.dump();
    const std::uint64_t seed = TicketSeed(s.best);
    ASSERT_NE(seed, 0u);
    ASSERT_EQ(verifier.Verify(s.best).kind, leaderboard::ReplayVerdict::Kind::Replayed);
    std::string recording = s.best;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(recording, m, std::regex("\n([0-9]+) ticket ([0-9]+)\n")));
    recording.erase(static_cast<std::size_t>(m.position(0)) + 1, static_cast<std::size_t>(m.length(0)) - 1);
    // On the frame of the last line before the end: long after PLAY.
    const auto end = recording.rfind("\nend ");
    const auto last = recording.rfind('\n', end - 1) + 1;
    const long frame = std::stol(recording.substr(last, recording.find(' ', last) - last));
    ASSERT_GT(frame, kPlayFrame + 60);
    recording.insert(end + 1, fmt::format("{} ticket {}\n", frame, seed));
    auto v = verifier.Verify(recording);
    EXPECT_EQ(v.kind, leaderboard::ReplayVerdict::Kind::Refused);
    EXPECT_NE(v.reason.find("did not start under its ticket's seed"), std::string::npos) << v.reason;
}

// Offline sessions: given their seed, or with no answer to the ticket. The
// game-over still calls SendLeaderboard; nothing goes out and the log says why.
TEST(RunTickets, AnOfflineSessionSendsNoScoreAndTheLogSaysWhy) {
    leaderboard::ReplayVerifier verifier(Verifier());
    LiveServer server(verifier, content::kGameVersion);
    Requests heard;
    heard.Hear(server);
    TempDir dir;
    const Session s = Play(server, dir.path, /*playersPace=*/true, /*seed=*/std::uint64_t{11});
    ASSERT_TRUE(s.line.value("ended", false)) << s.line.dump();
    EXPECT_GT(s.line["maxScore"].get<int>(), 0);
    EXPECT_NE(s.log.find("Leaderboard: this session is offline (its seed was given with --seed): its scores stay on "
                         "this device"),
              std::string::npos)
        << s.log;
    EXPECT_NE(s.log.find("Error mientras se logueaba/¡creando cuenta! :S\nthis session was offline: its scores stay "
                         "on this device"),
              std::string::npos)
        << s.log;
    EXPECT_EQ(heard.Count("POST /v1/statistics"), 0u);
    EXPECT_EQ(heard.Count("POST /v1/ticket"), 0u);
    EXPECT_GE(heard.Count("POST /v1/login"), 1u);  // the rest of the leaderboard still works
}

// The bot and replays make no request at all, whatever the address given:
// the cheater's command stores nothing, and the log says why.
TEST(RunTickets, TheBotAndReplaysNeverSendAnything) {
    LiveServer server;
    Requests heard;
    heard.Hear(server);
    TempDir dir;
    const auto run = dir.path / "bot.lifeguard-input";
    auto bot = testing_support::RunLifeguard(fmt::format(
        "--headless --scene 1 --seconds 600 --seed 3 --autoplay --leaderboard-url {} --data-dir {} --record {}",
        server.http->url(), dir.path.string(), run.string()));
    ASSERT_EQ(bot.exitCode, 0);
    EXPECT_TRUE(json::parse(bot.lastLine).value("ended", false));
    auto replay = testing_support::RunLifeguard(
        fmt::format("--headless --replay {} --leaderboard-url {} --data-dir {}", run.string(), server.http->url(),
                    dir.path.string()));
    ASSERT_EQ(replay.exitCode, 0);
    EXPECT_TRUE(heard.lines.empty()) << heard.lines.front();
    const std::string log = Read(dir.path / "lifeguard.log");
    EXPECT_NE(log.find("Leaderboard: none: the bot's runs are never sent to a leaderboard"), std::string::npos) << log;
    EXPECT_NE(log.find("Leaderboard: none: a replay is never sent to a leaderboard"), std::string::npos);
    EXPECT_NE(log.find("Error mientras se logueaba/¡creando cuenta! :S\nthe bot's runs are never sent to a leaderboard"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "leaderboard.db"));  // nor was the game's own service started
}
