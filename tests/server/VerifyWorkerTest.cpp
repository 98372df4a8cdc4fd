// lifeguard-verify-worker as a program: its options, and a score queued by an
// API server checked by a worker process, which is then killed mid-check and
// its job taken by the next worker once its lease is out.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "content/GameVersion.hpp"
#include "server/LiveServer.hpp"
#include "support/RunProgram.hpp"

using nlohmann::json;
using testing_support::DeviceId;
using testing_support::LiveServer;
using testing_support::StoreKind;
using testing_support::TempDir;

namespace {

// The worker on `db`; killed (SIGKILL, as a crash) when it goes.
struct Worker {
    pid_t pid = -1;
    Worker(const std::string& db, const std::string& verifier, const std::string& lease) {
        pid = ::fork();
        if (pid == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1), ::dup2(null, 2);
            ::execl(VERIFY_WORKER_BINARY, VERIFY_WORKER_BINARY, "--db", db.c_str(), "--verifier", verifier.c_str(),
                    "--workers", "1", "--lease-seconds", lease.c_str(), "--replay-seconds", "2",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    void Kill() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
    ~Worker() { Kill(); }
};

int ExitOf(const std::string& args) {
    return WEXITSTATUS(std::system((std::string(VERIFY_WORKER_BINARY) + " " + args + " > /dev/null 2>&1").c_str()));
}

std::string HonestRecording(int& score) {
    TempDir dir;
    const auto file = dir.path / "run.lifeguard-input";
    auto r = testing_support::RunLifeguard("--headless --autoplay --scene 1 --seconds 30 --seed 5 --data-dir " +
                                           (dir.path / "data").string() + " --record " + file.string());
    if (r.exitCode != 0) return "";
    score = json::parse(r.lastLine)["score"];
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(VerifyWorker, TakesOnlyAPostgresUrlAndShowsHelp) {
    EXPECT_EQ(ExitOf("--help"), 0);
    EXPECT_EQ(ExitOf("--db leaderboard.db"), 2);
    EXPECT_EQ(ExitOf("--db ''"), 2);
    EXPECT_EQ(ExitOf(""), 2);
    EXPECT_EQ(ExitOf("--db postgresql://lb@127.0.0.1:1/x --workers 0x4"), 2);
    EXPECT_EQ(ExitOf("--db postgresql://lb@127.0.0.1:1/x --lease-seconds 5 --replay-seconds 20"), 2);
}

// An API server that checks nothing itself; workers on the same database do.
TEST(VerifyWorker, ChecksWhatTheServersQueueAndACrashedOnesJobIsTakenAgain) {
    SKIP_WITHOUT_POSTGRES();
    int score = 0;
    const std::string recording = HonestRecording(score);
    ASSERT_FALSE(recording.empty());
    leaderboard::ReplayVerifier::Options none;
    none.program = VERIFY_BINARY;
    none.workers = 1;
    leaderboard::ReplayVerifier unused(none);
    LiveServer api(unused, content::kGameVersion, /*tickets=*/false, StoreKind::Postgres, /*workers=*/0);
    const std::string token = api.LogIn(DeviceId(1));

    // A checker that never answers: the first worker holds the job until it is killed.
    TempDir dir;
    const auto stuck = dir.path / "stuck";
    std::ofstream(stuck) << "#!/bin/sh\nexec sleep 600\n";
    std::filesystem::permissions(stuck, std::filesystem::perms::owner_all);
    auto queued = api.Prove(token, score, recording, content::kGameVersion);
    ASSERT_EQ(queued.status, 202) << queued.body.dump();
    {
        Worker crashing(api.database, stuck.string(), "3");
        for (int i = 0; i < 200 && api.queue->Depth().running == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_EQ(api.queue->Depth().running, 1) << "the first worker never took the job";
    }  // killed holding it
    Worker worker(api.database, VERIFY_BINARY, "3");
    auto outcome = api.Outcome(token, queued);
    EXPECT_EQ(outcome.status, 200) << outcome.body.dump();
    EXPECT_EQ(outcome.body["status"], "verified");
    auto top = api.Top(token);
    ASSERT_EQ(top.body["entries"].size(), 1u);
    EXPECT_EQ(top.body["entries"][0]["value"], score);
    EXPECT_TRUE(top.body["entries"][0]["verified"].get<bool>());
}
