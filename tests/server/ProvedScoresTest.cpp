/*
 * Uploads recorded runs as proof of a score and checks what the leaderboard makes of them, from
 * the first answer to the final verdict. Most tests start a ReplayVerifier and a LiveServer that
 * uses it, log a player in and send a recording: one that can be refused by reading it is answered
 * at once, any other gets 202 and its verdict is fetched afterwards. Two tests call the verifier
 * directly, without a server. The recordings come from one honest run of the game, edited line by
 * line, or from a run with adverts recorded on the spot.
 */
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "content/GameVersion.hpp"
#include "leaderboard/ReplayVerifier.hpp"
#include "platform/SettingsStore.hpp"
#include "server/HonestRun.hpp"
#include "server/LiveServer.hpp"
#include "support/RunProgram.hpp"

using nlohmann::json;
using testing_support::DeviceId;
using testing_support::LiveServer;
using testing_support::TempDir;

namespace {

using testing_support::Honest;
using testing_support::HonestRun;

// A fresh copy for each caller, which may then change a field, such as the program or the time
// limit, before building its verifier from it.
leaderboard::ReplayVerifier::Options Verifier(int workers = 2, std::size_t queue = 32) {
    leaderboard::ReplayVerifier::Options o;
    o.program = VERIFY_BINARY;
    o.workers = workers;
    o.queue = queue;
    return o;
}

// The line that starts with `prefix`, replaced by `line`.
std::string Replace(std::string text, const std::string& prefix, const std::string& line) {
    // The newline in front ties the prefix to the start of a line, so the text's very first line
    // can never match. Without a match the result is empty, which is no recording at all.
    const auto at = text.find("\n" + prefix);
    if (at == std::string::npos) return "";
    const auto end = text.find('\n', at + 1);
    // Both newlines around the line stay: with the prefix fps, a line "fps 60" becomes "fps 1000"
    // and its neighbours are untouched. On a last line without a newline, end is npos and the
    // replacement runs to the end of the text.
    return text.replace(at + 1, end - at - 1, line);
}

class ProvedScores : public testing::Test {
protected:
    // A fatal failure here keeps the test's body from running, so the tests may take a recording
    // and a score above 0 for granted.
    void SetUp() override {
        ASSERT_FALSE(Honest().recording.empty()) << "the game could not record a run";
        ASSERT_GT(Honest().score, 0);
    }
};

}  // namespace

TEST_F(ProvedScores, AnHonestBestIsAcceptedAndTheTopTenSaysItWasVerified) {
    // Declared before the server that uses it, so that it is destroyed after it.
    leaderboard::ReplayVerifier verifier(Verifier());
    LiveServer s(verifier, content::kGameVersion, /*tickets=*/false);
    const std::string token = s.LogIn(DeviceId(1));
    auto queued = s.Prove(token, Honest().score, Honest().recording, content::kGameVersion);
    // 202 says only that the proof is queued; Outcome takes this answer to find the verdict that
    // belongs to it.
    ASSERT_EQ(queued.status, 202) << queued.body.dump();
    EXPECT_EQ(queued.body["status"], "pending");
    auto a = s.Outcome(token, queued);
    ASSERT_EQ(a.status, 200) << a.body.dump();
    EXPECT_EQ(a.body["status"], "verified");
    EXPECT_EQ(a.body["version"], content::kGameVersion);
    EXPECT_TRUE(a.body["statistics"][0]["verified"].get<bool>());
    auto top = s.Top(token);
    ASSERT_EQ(top.body["entries"].size(), 1u);
    EXPECT_EQ(top.body["entries"][0]["value"], Honest().score);
    EXPECT_TRUE(top.body["entries"][0]["verified"].get<bool>());
    // The replay's time is counted, once.
    EXPECT_NE(s.metrics.Text().find("lifeguard_check_seconds_count{verdict=\"replayed\"} 1\n"), std::string::npos)
        << s.metrics.Text();
    // A score without its proof is not taken.
    auto bare = s.Send(token, Honest().score + 1);
    // With a verifier in place, a score sent without a recording is a bad request, even from a
    // player who already has a verified one.
    EXPECT_EQ(bare.status, 400);
    EXPECT_EQ(bare.body["error"], "proof_required");
}

TEST_F(ProvedScores, AForgedValueOrAnEditedRunIsRefusedWithTheReason) {
    leaderboard::ReplayVerifier verifier(Verifier());
    LiveServer s(verifier, content::kGameVersion, /*tickets=*/false);
    const std::string token = s.LogIn(DeviceId(2));
    const int score = Honest().score;

    // The recording itself is honest and replays well; the claim is one point above what it ends
    // with, and the message names both numbers.
    auto raised = s.ProveAndWait(token, score + 1, Honest().recording, content::kGameVersion);
    EXPECT_EQ(raised.status, 422);
    EXPECT_EQ(raised.body["message"], fmt::format("the replay ends with {}, not {}", score, score + 1));

    // One key press changed: the lifebuoy's first throw becomes a step to the left.
    const std::regex firstThrow("\n([0-9]+) key-down X\n");
    std::smatch m;
    // The match points into the recording, not into a copy, so the recording has to outlive it.
    // Its positions hold for the edited copy below as long as that is still unchanged.
    ASSERT_TRUE(std::regex_search(Honest().recording, m, firstThrow));
    std::string edited = Honest().recording;
    // The frame number is put back from the first group, so the key alone differs: "120 key-down
    // X" would become "120 key-down Left". The recording stays well formed and is refused by its
    // replay, not while being read.
    edited.replace(static_cast<std::size_t>(m.position(0)), static_cast<std::size_t>(m.length(0)),
                   "\n" + m[1].str() + " key-down Left\n");
    auto changed = s.ProveAndWait(token, score, edited, content::kGameVersion);
    EXPECT_EQ(changed.status, 422) << changed.body.dump();
    EXPECT_NE(changed.body["message"].get<std::string>().find("the replay ends with"), std::string::npos);
    // And from when on it played otherwise: the recording's digests say.
    EXPECT_NE(changed.body["message"].get<std::string>().find("it left the recorded run by second"), std::string::npos)
        << changed.body.dump();

    // Neither refused upload left a score behind.
    EXPECT_TRUE(s.Top(token).body["entries"].empty());
}

// A run whose stored cadence counter brings an interstitial at its first lost
// life: the advert is in the recording, replays on its frames, and a recording
// whose stored values or advert lines say otherwise is refused.
TEST_F(ProvedScores, AdvertsReplayOnTheirFramesAndOnesThatWentAnotherWayAreRefused) {
    TempDir dir;
    const auto data = dir.path / "data";
    std::filesystem::create_directories(data);
    // Written before the run, into the directory the game is then given. The settings object is a
    // temporary, gone at the end of this line, so it is not around when the game opens the same
    // file.
    engine::SqliteSettings(data / "settings.db").SetInt("tocaAnuncio_", 3);
    const auto file = dir.path / "run.lifeguard-input";
    // The advert depends on the bot losing a life within these 150 seconds, which the seed
    // settles. If a change to the game makes it play otherwise, the search for ad-show below fails
    // and says so.
    auto run = testing_support::RunLifeguard("--headless --autoplay --scene 1 --seconds 150 --seed 6 --data-dir " +
                                             data.string() + " --record " + file.string());
    ASSERT_EQ(run.exitCode, 0);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string recording = text.str();
    // The whole line is matched, so the counter must be the one stored value the recording names.
    ASSERT_NE(recording.find("\nstored tocaAnuncio_=3\n"), std::string::npos);
    std::smatch shown, closed;
    ASSERT_TRUE(std::regex_search(recording, shown, std::regex("\n([0-9]+) ad-show Interstitial_Android\n")))
        << "the bot lost no life, so no advert showed";
    ASSERT_TRUE(std::regex_search(recording, closed, std::regex("\n([0-9]+) ad-close COMPLETED\n")));

    leaderboard::ReplayVerifier verifier(Verifier());
    auto honest = verifier.Verify(recording);
    ASSERT_EQ(honest.kind, leaderboard::ReplayVerdict::Kind::Replayed) << honest.reason;
    // The game prints its result as JSON on its last line; the replay has to reach the same score
    // with the advert in it.
    EXPECT_EQ(honest.score, json::parse(run.lastLine)["score"].get<int>());

    std::string later = recording;
    const long closeFrame = std::stol(closed[1].str());
    // Moves the advert's end by a single frame, say from 900 to 901, and leaves the rest as
    // recorded.
    later.replace(static_cast<std::size_t>(closed.position(0)), static_cast<std::size_t>(closed.length(0)),
                  fmt::format("\n{} ad-close COMPLETED\n", closeFrame + 1));
    // The first edit empties the stored line, so the replay starts without the counter of 3 and
    // its adverts no longer fall where the recording has them. The second keeps the counter and
    // shifts the close.
    const std::string edits[] = {Replace(recording, "stored", "stored"), later};
    for (const std::string& edited : edits) {
        auto v = verifier.Verify(edited);
        EXPECT_EQ(v.kind, leaderboard::ReplayVerdict::Kind::Refused);
        EXPECT_NE(v.reason.find("the replay's adverts differ from the run's"), std::string::npos) << v.reason;
    }
}

TEST_F(ProvedScores, ARecordingOfAnotherVersionIsRefusedAsSuch) {
    leaderboard::ReplayVerifier verifier(Verifier());
    LiveServer s(verifier, content::kGameVersion, /*tickets=*/false);
    const std::string token = s.LogIn(DeviceId(3));
    // Just the version line is changed, and the proof names the same 0.9.0. The two agree, so the
    // answer is 409 with the version the server does verify, not a complaint about a damaged
    // recording.
    const std::string older = Replace(Honest().recording, "version", "version 0.9.0");
    auto a = s.Prove(token, Honest().score, older, "0.9.0");
    EXPECT_EQ(a.status, 409);
    EXPECT_EQ(a.body["error"], "other_version");
    EXPECT_EQ(a.body["version"], content::kGameVersion);
    EXPECT_EQ(a.body["message"], fmt::format("The recording is of version 0.9.0 of the game; this leaderboard "
                                             "verifies version {}.",
                                             content::kGameVersion));
    // A proof that names one version and holds another's recording.
    auto mixed = s.Prove(token, Honest().score, older, content::kGameVersion);
    // Here the proof's version is the right one but contradicts the recording's own line, which
    // makes it a bad request instead of a 409.
    EXPECT_EQ(mixed.status, 400);
}

// These never reach a replay: the verifier here cannot even start, and would say so.
TEST_F(ProvedScores, TooLongDamagedOrNotARecordingIsRefusedWithoutRunning) {
    auto o = Verifier();
    // A case that got as far as the queue would be answered 202, so the statuses expected below
    // also show that reading the recording was enough to refuse it.
    o.program = "/nonexistent/lifeguard-verify";
    leaderboard::ReplayVerifier verifier(o);
    LiveServer s(verifier, content::kGameVersion, /*tickets=*/false);
    const std::string token = s.LogIn(DeviceId(4));
    const std::string& honest = Honest().recording;
    // Takes the honest header up to the stored line, its newline included. The cases then supply
    // their own ending, so each differs from a good recording in the one thing it is about.
    const std::string head = honest.substr(0, honest.find("\nstored") + 1);
    const std::string stored = head + "stored\nplatform desktop\nticket none\n";
    struct Case {
        std::string name, recording;
        int status;
        std::string code;
    };
    // At 60 frames a second, 5184000 frames are 86400 seconds, exactly a day: readable, but too
    // long. 6000000 go past the day and are not accepted as a recording at all. At 1000 a second,
    // 1728001 frames last under half an hour, yet they are one more than 7200 seconds at 240 hold.
    const Case cases[] = {
        {"a day long", stored + "end 5184000\n", 413, "replay_too_long"},
        {"beyond a day", stored + "end 6000000\n", 400, "bad_recording"},
        // Within two hours at its own rate, but more frames than two hours at the highest.
        {"two hours' frames at 240 fps, and one", Replace(stored, "fps", "fps 1000") + "end 1728001\n", 413,
         "replay_too_long"},
        {"a damaged line", stored + "12 key-down Banana\nend 20\n", 400, "bad_recording"},
        {"cut short", stored + "12 key-down Z\n", 400, "bad_recording"},
        {"not a recording", "GIF89a\x01\x02", 400, "bad_recording"},
        {"an older format", "lifeguard-input 4\nseed 5\nfps 60\nscene 1\nlayout keyboard\nbindings " +
                                honest.substr(honest.find("bindings ") + 9, honest.find("\nads") - honest.find("bindings ") - 9) +
                                "\nads complete\nend 20\n",
         400, "bad_recording"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The claimed 10 plays no part, since no case gets far enough to have its score compared.
        auto a = s.Prove(token, 10, c.recording, content::kGameVersion);
        EXPECT_EQ(a.status, c.status) << a.body.dump();
        EXPECT_EQ(a.body["error"], c.code);
    }
    // Over the size cap, refused before it is read whole.
    auto huge = s.Prove(token, 10, std::string(17u << 20, 'x'), content::kGameVersion);
    // The proof holds 17 MiB of x, which is no recording either; 413 instead of 400 shows that the
    // size is judged first.
    EXPECT_EQ(huge.status, 413);
    // The one that does run cannot be checked here: tried again, then refused with the reason.
    auto ran = s.ProveAndWait(token, Honest().score, honest, content::kGameVersion);
    // The upload was accepted and the failure came later, so it is reported as the proof's
    // outcome. The message carries both the number of tries and the reason the checker gave.
    EXPECT_EQ(ran.status, 422);
    EXPECT_EQ(ran.body["error"], "replay_failed");
    EXPECT_NE(ran.body["message"].get<std::string>().find("its check failed 3 times"), std::string::npos)
        << ran.body.dump();
    EXPECT_NE(ran.body["message"].get<std::string>().find("could not be started"), std::string::npos)
        << ran.body.dump();
}

TEST_F(ProvedScores, AReplayOverItsTimeLimitIsKilledAndRefused) {
    auto o = Verifier();
    // One millisecond is too short to start the checker and replay a whole run, so the limit is
    // what ends it.
    o.timeLimit = std::chrono::milliseconds(1);
    leaderboard::ReplayVerifier verifier(o);
    auto v = verifier.Verify(Honest().recording);
    EXPECT_EQ(v.kind, leaderboard::ReplayVerdict::Kind::Refused);
    EXPECT_NE(v.reason.find("took longer than the leaderboard allows"), std::string::npos) << v.reason;
}

// Many uploads at once: each is answered at once (queued, or busy when the
// queue is full), and every one queued is checked in the end.
TEST_F(ProvedScores, ManyUploadsAtOnceAreAnsweredAtOnceAndAllCheckedInTheEnd) {
    // Twelve uploads against room for 32, where none may be turned away, and then against room for
    // 2, where 503 is allowed as well.
    for (std::int64_t total : {std::int64_t{32}, std::int64_t{2}}) {
        SCOPED_TRACE(total);
        leaderboard::ReplayVerifier verifier(Verifier(2));
        LiveServer s(verifier, content::kGameVersion, /*tickets=*/false);
        s.serviceOptions.proofLimits.total = total;
        s.Restart();
        constexpr int kUploads = 12;
        std::vector<std::string> tokens;
        // One player for each upload, so the limit on a single player's waiting proofs stays out
        // of play and each accepted score gets its own entry.
        for (int i = 0; i < kUploads; ++i) tokens.push_back(s.LogIn(DeviceId(100 + i)));
        // Sized before the threads start: each writes its own element, so no lock is needed, and
        // the elements are read after the joins.
        std::vector<LiveServer::Answer> answers(kUploads);
        std::vector<std::thread> uploads;
        for (int i = 0; i < kUploads; ++i)
            uploads.emplace_back([&, i] { answers[i] = s.Prove(tokens[i], Honest().score, Honest().recording, content::kGameVersion); });
        for (auto& t : uploads) t.join();
        int queued = 0, busy = 0;
        for (int i = 0; i < kUploads; ++i) {
            const int st = answers[i].status;
            EXPECT_TRUE(st == 202 || (total < kUploads && st == 503)) << st;
            busy += st == 503;
            if (st != 202) continue;
            ++queued;
            auto o = s.Outcome(tokens[i], answers[i]);
            EXPECT_EQ(o.status, 200) << o.body.dump();
        }
        EXPECT_EQ(queued + busy, kUploads);
        // With room for 2, at least two get in. There may be more, because the workers take proofs
        // out of the queue while uploads are still arriving, so the exact number is left open.
        EXPECT_GE(queued, total < kUploads ? 2 : kUploads);
        // Asks for up to 100 entries, since the twelve players would not fit in a top ten.
        EXPECT_EQ(static_cast<int>(s.Top(tokens[0], 0, 100).body["entries"].size()), queued);
    }
}
