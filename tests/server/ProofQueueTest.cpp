// The proof queue's contract, on both stores: a job is done once however many
// workers take at once, a crashed worker's job is taken again, a recording that
// always kills its checker is refused after its tries, and the client sees its
// upload pending, then verified or refused, and answers it once.
#include <atomic>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "content/GameVersion.hpp"
#include "leaderboard/ProofWorkers.hpp"
#include "platform/services/LeaderboardClient.hpp"
#include "server/HonestRun.hpp"
#include "server/LiveServer.hpp"
#include "support/RunProgram.hpp"

using nlohmann::json;
using testing_support::DeviceId;
using testing_support::LiveServer;
using testing_support::StoreKind;
using testing_support::TempDir;
using testing_support::TestDatabase;

namespace {

class ProofQueueTest : public testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { SKIP_WITHOUT_STORE(GetParam()); }
};

// The store and its queue on a database of the test's own, with `players` players.
struct Queue {
    TestDatabase db;
    std::unique_ptr<leaderboard::LeaderboardStore> store = leaderboard::OpenStore(db.where);
    std::unique_ptr<leaderboard::ProofQueue> queue = leaderboard::OpenProofQueue(db.where);
    std::vector<std::string> players;
    Queue(StoreKind kind, int count) : db(kind) {
        for (int i = 0; i < count; ++i) players.push_back(store->LogIn("credential-" + std::to_string(i), true)->playerId);
    }
    std::int64_t Add(int player, std::int32_t value, std::int64_t due = 0, std::int64_t now = 0) {
        std::int64_t id = 0;
        EXPECT_EQ(queue->Enqueue({0, players[player], "BrunzoTolvanoScore", value, "recording", 0, ""}, due, now, {}, id),
                  leaderboard::ProofQueue::Enqueued::Ok);
        return id;
    }
};

const leaderboard::ProofOutcome kVerified{leaderboard::ProofState::Verified, "", 0, 0, "", ""};

// A checker program of the test's own, as a shell script fed like lifeguard-verify --serve.
std::filesystem::path Script(const TempDir& dir, const std::string& name, const std::string& each) {
    const auto path = dir.path / name;
    std::ofstream(path) << "#!/bin/sh\nwhile read -r word bytes best; do head -c \"$bytes\" > /dev/null; " << each
                        << "; done\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

using testing_support::Honest;
using testing_support::HonestRun;

leaderboard::ReplayVerifier::Options Checkers(const std::filesystem::path& program, int workers = 1) {
    leaderboard::ReplayVerifier::Options o;
    o.program = program;
    o.workers = workers;
    return o;
}

}  // namespace

// Eight workers take at once from forty jobs: each job goes to one of them, once.
TEST_P(ProofQueueTest, AJobIsTakenByOneWorkerOnce) {
    Queue q(GetParam(), 4);
    std::set<std::int64_t> queued;
    for (int i = 0; i < 40; ++i) {
        std::int64_t id = 0;
        ASSERT_EQ(q.queue->Enqueue({0, q.players[i % 4], "BrunzoTolvanoScore", i, "r", 0, ""}, i, 0, {20, 1000}, id),
                  leaderboard::ProofQueue::Enqueued::Ok);
        queued.insert(id);
    }
    std::mutex m;
    std::multiset<std::int64_t> done;
    std::vector<std::thread> workers;
    for (int w = 0; w < 8; ++w)
        workers.emplace_back([&, w] {
            const std::string name = "w" + std::to_string(w);
            while (auto job = q.queue->Take(name, 1000, 60000)) {
                EXPECT_TRUE(q.queue->Finish(*job, name, kVerified, 1000));
                std::lock_guard lock(m);
                done.insert(job->id);
            }
        });
    for (auto& t : workers) t.join();
    EXPECT_EQ(std::set<std::int64_t>(done.begin(), done.end()), queued);
    EXPECT_EQ(done.size(), queued.size());
    const auto depth = q.queue->Depth();
    EXPECT_EQ(depth.queued + depth.running, 0);
}

// A worker that died holding a job: its lease runs out, the next worker takes it
// (a try more), and the first one's late verdict changes nothing.
TEST_P(ProofQueueTest, ACrashedWorkersJobIsTakenAgainAfterItsLease) {
    Queue q(GetParam(), 1);
    const std::int64_t id = q.Add(0, 900);
    auto first = q.queue->Take("crashed", 1000, 500);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->id, id);
    EXPECT_EQ(first->tries, 1);
    EXPECT_EQ(first->recording, "recording");
    EXPECT_FALSE(q.queue->Take("other", 1499, 500)) << "taken while its lease holds";
    auto again = q.queue->Take("other", 1501, 500);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->id, id);
    EXPECT_EQ(again->tries, 2);
    EXPECT_FALSE(q.queue->Finish(*first, "crashed", kVerified, 1600)) << "a lost lease still counted";
    EXPECT_EQ(q.queue->Outcome(id, q.players[0])->state, leaderboard::ProofState::Running);
    EXPECT_TRUE(q.queue->Finish(*again, "other", kVerified, 1600));
    EXPECT_EQ(q.queue->Outcome(id, q.players[0])->state, leaderboard::ProofState::Verified);
    EXPECT_FALSE(q.queue->Take("other", 999999, 500)) << "a finished job taken again";
}

// The order of due times (a score outside the top ten is due later), a player's
// bound and the queue's, and outcomes read only by their own player.
TEST_P(ProofQueueTest, DueOrderBoundsAndOwnOutcomes) {
    Queue q(GetParam(), 3);
    const std::int64_t late = q.Add(0, 100, /*due=*/5000);
    const std::int64_t soon = q.Add(1, 200, /*due=*/1000);
    std::int64_t id = 0;
    const leaderboard::ProofQueue::Limits limits{2, 3};
    EXPECT_EQ(q.queue->Enqueue({0, q.players[0], "BrunzoTolvanoScore", 1, "r", 0, ""}, 0, 0, limits, id),
              leaderboard::ProofQueue::Enqueued::Ok);
    EXPECT_EQ(q.queue->Enqueue({0, q.players[0], "BrunzoTolvanoScore", 1, "r", 0, ""}, 0, 0, limits, id),
              leaderboard::ProofQueue::Enqueued::PlayerFull);
    EXPECT_EQ(q.queue->Enqueue({0, q.players[2], "BrunzoTolvanoScore", 1, "r", 0, ""}, 0, 0, limits, id),
              leaderboard::ProofQueue::Enqueued::QueueFull);
    EXPECT_FALSE(q.queue->Outcome(late, q.players[1])) << "another player's outcome";
    EXPECT_EQ(q.queue->Outcome(late, q.players[0])->value, 100);
    std::vector<std::int64_t> order;
    while (auto job = q.queue->Take("w", 10000, 60000)) order.push_back(job->id);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[1], soon);
    EXPECT_EQ(order[2], late);
}

// A recording whose every check kills its checker: tried again until its tries
// are spent, then refused with the reason; the worker goes on with the next.
TEST_P(ProofQueueTest, APoisonRecordingIsRefusedAfterItsTries) {
    Queue q(GetParam(), 1);
    TempDir dir;
    leaderboard::ReplayVerifier checkers(Checkers(Script(dir, "crash", "kill -SEGV $$")));
    leaderboard::ProofWorkers::Options o;
    o.startOnWake = true;  // no threads: the test works the queue itself
    o.tries = 3;
    leaderboard::ProofWorkers workers(*q.queue, *q.store, checkers, o);
    const std::int64_t id = q.Add(0, 900);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(workers.WorkOne("w")) << i;
    EXPECT_FALSE(workers.WorkOne("w")) << "still there after its tries";
    auto outcome = q.queue->Outcome(id, q.players[0]);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->state, leaderboard::ProofState::Refused);
    EXPECT_EQ(outcome->status, 422);
    EXPECT_EQ(outcome->code, "replay_failed");
    EXPECT_NE(outcome->message.find("its check failed 3 times"), std::string::npos) << outcome->message;
    EXPECT_NE(outcome->message.find("signal 11"), std::string::npos) << outcome->message;
    EXPECT_EQ(workers.counters().retried, 2);
    EXPECT_EQ(workers.counters().givenUp, 1);
    EXPECT_TRUE(q.store->Top("BrunzoTolvanoScore", 0, 10).empty());

    // One whose workers die (their leases run out) is given up the same way, unrun.
    const std::int64_t orphan = q.Add(0, 800);
    const std::int64_t t0 = workers.Now();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(q.queue->Take("dies", t0 + i * 100000, 1000));
    leaderboard::ProofWorkers::Options later = o;
    later.clock = [t0] { return t0 + 1000000; };
    leaderboard::ProofWorkers after(*q.queue, *q.store, checkers, later);
    ASSERT_TRUE(after.WorkOne("w"));
    EXPECT_EQ(after.counters().checks, 0) << "replayed once more";
    EXPECT_EQ(q.queue->Outcome(orphan, q.players[0])->code, "replay_failed");
}

// Through HTTP and the game's client: pending until a worker checks it, then
// verified (or refused with the reason), and the request answers once.
TEST_P(ProofQueueTest, TheClientSeesPendingThenVerifiedOrRefusedAndAnswersOnce) {
    ASSERT_FALSE(Honest().recording.empty());
    leaderboard::ReplayVerifier verifier(Checkers(VERIFY_BINARY));
    LiveServer s(verifier, content::kGameVersion, /*tickets=*/false, GetParam(), /*workers=*/0);
    leaderboard::ProofWorkers::Options o;
    o.startOnWake = true;
    leaderboard::ProofWorkers workers(*s.queue, *s.store, verifier, o);

    engine::LeaderboardClient::Options co;
    co.url = s.http->url();
    co.deviceId = DeviceId(7);
    const std::string device = co.deviceId;
    engine::LeaderboardClient client(std::move(co));
    std::vector<std::string> heard;
    client.LoginWithCustomId(device, true, false, [&](const engine::LeaderboardLogin&) { heard.push_back("login"); },
                             [&](const std::string& r) { heard.push_back("error " + r); });
    const engine::ScoreProof proof{content::kGameVersion, Honest().recording};
    client.UpdatePlayerStatistics({{"BrunzoTolvanoScore", Honest().score}}, [&](const std::string&) { heard.push_back("sent"); },
                                  [&](const std::string& r) { heard.push_back("error " + r); }, proof);
    client.UpdatePlayerStatistics({{"BrunzoTolvanoScore", Honest().score + 5}}, [&](const std::string&) { heard.push_back("sent"); },
                                  [&](const std::string& r) { heard.push_back("error " + r); }, proof);
    // Both taken, neither checked: nothing to answer yet but the log-in.
    EXPECT_FALSE(client.WaitForAnswers(std::chrono::milliseconds(1500)));
    client.BeginFrame();
    EXPECT_EQ(heard, std::vector<std::string>{"login"});
    EXPECT_EQ(client.pendingProofs(), 2u);
    EXPECT_FALSE(client.playerId().empty());

    ASSERT_TRUE(workers.WorkOne("w"));
    ASSERT_TRUE(workers.WorkOne("w"));
    ASSERT_TRUE(client.WaitForAnswers(std::chrono::seconds(30)));
    client.BeginFrame();
    ASSERT_EQ(heard.size(), 3u) << ::testing::PrintToString(heard);
    EXPECT_EQ(heard[1], "sent");
    EXPECT_EQ(heard[2], "error HTTP 422: the replay ends with " + std::to_string(Honest().score) + ", not " +
                            std::to_string(Honest().score + 5));
    EXPECT_EQ(client.pendingProofs(), 0u);
    client.BeginFrame();
    EXPECT_EQ(heard.size(), 3u) << "answered twice";
    const std::string token = s.LogIn(DeviceId(7));
    auto top = s.Top(token);
    ASSERT_EQ(top.body["entries"].size(), 1u);
    EXPECT_EQ(top.body["entries"][0]["value"], Honest().score);
    EXPECT_TRUE(top.body["entries"][0]["verified"].get<bool>());
}

// Too many of one player's scores waiting: the next is told so at once.
TEST_P(ProofQueueTest, APlayersWaitingUploadsAreBounded) {
    ASSERT_FALSE(Honest().recording.empty());
    leaderboard::ReplayVerifier verifier(Checkers(VERIFY_BINARY));
    LiveServer s(verifier, content::kGameVersion, /*tickets=*/false, GetParam(), /*workers=*/0);
    s.serviceOptions.proofLimits.perPlayer = 2;
    s.Restart();
    const std::string token = s.LogIn(DeviceId(8));
    EXPECT_EQ(s.Prove(token, Honest().score, Honest().recording, content::kGameVersion).status, 202);
    EXPECT_EQ(s.Prove(token, Honest().score, Honest().recording, content::kGameVersion).status, 202);
    auto third = s.Prove(token, Honest().score, Honest().recording, content::kGameVersion);
    EXPECT_EQ(third.status, 429);
    EXPECT_EQ(third.body["error"], "too_many_pending");
    EXPECT_EQ(s.Prove(s.LogIn(DeviceId(9)), Honest().score, Honest().recording, content::kGameVersion).status, 202);
    auto other = s.Call("GET", "/v1/proofs/1", "", s.LogIn(DeviceId(9)));
    EXPECT_EQ(other.status, 404) << "another player's proof";
    EXPECT_EQ(s.Call("GET", "/v1/proofs/x1", "", token).status, 404);
    EXPECT_EQ(s.Call("POST", "/v1/proofs/1", "{}", token).status, 405);
}

INSTANTIATE_TEST_SUITE_P(Stores, ProofQueueTest, testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         [](const auto& info) { return testing_support::KindName(info.param); });
