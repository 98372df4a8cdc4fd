/*
 * Runs the leaderboard server as a separate process and checks it from outside, through exit
 * codes, printed text and HTTP. Two tests start it through a shell with bad or missing options and
 * read what it says before it exits. The third forks it on a real store, lets several threads send
 * rising scores, kills it mid-write, and starts a second process on the same database to compare
 * what was stored with what was answered. That comparison holds only because the kill comes before
 * the writers are told to stop, and the writers are joined before their records are read.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "server/LiveServer.hpp"

using nlohmann::json;
using testing_support::DeviceId;
using testing_support::StoreKind;
using testing_support::TempDir;

namespace {

// The standalone program on a free loopback port; its first line names the port.
struct Standalone {
    // -1 means there is no child to signal or reap.
    pid_t pid = -1;
    // Stays 0 when the pipe fails or no address can be read from the first line, so callers assert
    // it is above 0 before connecting.
    int port = 0;

    // Blocks until the child prints its first line or closes its output. `extra` must not be null,
    // since a null would end the execl argument list; the default just repeats a flag.
    Standalone(const std::string& db, const std::string& secretFile, const char* extra = "--quiet") {
        int out[2];
        if (pipe(out) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(out[1], 1);
            close(out[0]);
            execl(LEADERBOARD_BINARY, LEADERBOARD_BINARY, "--listen", "127.0.0.1:0", "--db", db.c_str(), "--secret-file",
                  secretFile.c_str(), "--quiet", "--rate", "0", extra, static_cast<char*>(nullptr));
            // Reached only if execl fails; _exit leaves without running the test program's exit
            // handlers or flushing its copied buffers.
            _exit(127);
        }
        // With the parent's copy of the write end still open, fgets would never see end of file if
        // the child died silently.
        close(out[1]);
        FILE* f = fdopen(out[0], "r");
        char line[512] = {};
        if (f && fgets(line, sizeof line, f)) {
            std::string s(line);
            auto at = s.find("127.0.0.1:");
            if (at != std::string::npos) port = std::atoi(s.c_str() + at + 10);
        }
        if (f) fclose(f);
    }
    // Waits for the child to be gone before returning, so a successor can open the same database.
    // Resetting pid makes the destructor's later call do nothing; the guard also matters because
    // kill() with 0 or -1 would signal whole groups of processes.
    void Kill(int sig) {
        if (pid <= 0) return;
        kill(pid, sig);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
    }
    ~Standalone() { Kill(SIGKILL); }
};

// Returns an empty string when the call fails or is refused, and then leaves `playerId` untouched.
std::string LogIn(int port, const std::string& customId, std::string* playerId = nullptr) {
    httplib::Client c("127.0.0.1", port);
    auto r = c.Post("/v1/login", json{{"customId", customId}, {"createAccount", true}}.dump(), "application/json");
    if (!r || r->status != 200) return "";
    const json a = json::parse(r->body);
    if (playerId) *playerId = a["playerId"];
    return a["sessionToken"];
}

}  // namespace

TEST(StandaloneServer, RefusesToStartWithoutASecretAndShowsHelp) {
    TempDir dir;
    // A secret inherited from the environment would let the server start, so it is removed; popen
    // reads only standard output, hence the redirect.
    const std::string cmd = std::string("env -u LIFEGUARD_LEADERBOARD_SECRET ") + LEADERBOARD_BINARY + " --db " +
                            (dir.path / "x.db").string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    char buf[512] = {};
    std::string said;
    while (fgets(buf, sizeof buf, p)) said += buf;
    EXPECT_EQ(WEXITSTATUS(pclose(p)), 2);
    EXPECT_NE(said.find("no token secret"), std::string::npos) << said;
    EXPECT_EQ(system((std::string(LEADERBOARD_BINARY) + " --help > /dev/null").c_str()), 0);
}

// Every mistake in the options is exit 2 with a plain sentence, before anything starts.
TEST(StandaloneServer, OptionMistakesAreRefusedWithAPlainMessage) {
    TempDir dir;
    const std::string db = (dir.path / "x.db").string();
    // Each message is a fragment that must appear somewhere in the output. The shell parses the
    // arguments, so '' arrives as an empty value.
    const std::pair<const char*, const char*> cases[] = {
        {"--replay-seconds nan", "--replay-seconds: 'nan' is not a number; it must be a number from 0.1 to 3600"},
        {"--outside-top-wait nan", "--outside-top-wait: 'nan' is not a number"},
        {"--pending-per-player 0x10", "--pending-per-player: '0x10' is not a whole number in decimal digits"},
        {"--lease-seconds 10", "--lease-seconds must be longer than --replay-seconds"},
        {"--burst nan", "--burst: 'nan' is not a number"},
        {"--rate nan", "--rate: 'nan' is not a number"},
        {"--rate -1", "--rate: must be a number from 0 to 1e+06"},
        {"--burst 0.5", "--burst: must be a number from 1"},
        {"--rate 1e400", "--rate: must be a number"},
        {"--threads 0x10", "--threads: '0x10' is not a whole number in decimal digits"},
        {"--threads 0", "--threads: must be a whole number from 1 to 4096"},
        {"--token-hours 1e3", "--token-hours: '1e3' is not a whole number"},
        {"--db ''", "--db: must not be empty"},
        {"--secret-file ''", "--secret-file: must not be empty"},
        {"--no-such-option", "--no-such-option"},
    };
    for (auto [args, message] : cases) {
        // A case that starts with --db brings its own database option, so the usual one is left
        // out there.
        const std::string cmd = std::string("LIFEGUARD_LEADERBOARD_SECRET=") + testing_support::kSecret + " " +
                                LEADERBOARD_BINARY + " --listen 127.0.0.1:0 --trust-scores " +
                                (std::string(args).rfind("--db", 0) == 0 ? "" : "--db " + db + " ") + args +
                                " 2>&1 </dev/null";
        FILE* p = popen(cmd.c_str(), "r");
        char buf[512] = {};
        std::string said;
        while (fgets(buf, sizeof buf, p)) said += buf;
        EXPECT_EQ(WEXITSTATUS(pclose(p)), 2) << args << ": " << said;
        EXPECT_NE(said.find(message), std::string::npos) << args << ": " << said;
        EXPECT_LT(said.size(), 300u) << args << ": " << said;  // no 309-digit range
    }
}

class StandaloneStore : public testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { SKIP_WITHOUT_STORE(GetParam()); }
};

TEST_P(StandaloneStore, ASigkillMidWriteLosesNothingAcknowledged) {
    TempDir dir;
    testing_support::TestDatabase database(GetParam());
    const auto secretFile = dir.path / "secret";
    {
        std::FILE* f = std::fopen(secretFile.c_str(), "w");
        std::fputs((testing_support::kSecret + "\n").c_str(), f);
        std::fclose(f);
    }
    const std::string db = database.where;
    constexpr int kWriters = 6;
    std::vector<std::atomic<int>> acked(kWriters);
    // -1 marks a writer that has had no score acknowledged yet.
    for (auto& a : acked) a = -1;
    std::vector<std::string> players(kWriters);
    {
        Standalone server(db, secretFile, "--trust-scores");  // durability, not proof: values as sent
        ASSERT_GT(server.port, 0);
        std::atomic<bool> stop{false};
        std::atomic<int> total{0};
        std::vector<std::thread> writers;
        for (int w = 0; w < kWriters; ++w)
            writers.emplace_back([&, w] {
                const std::string token = LogIn(server.port, DeviceId(w), &players[w]);
                if (token.empty()) return;
                httplib::Client c("127.0.0.1", server.port);
                c.set_read_timeout(2);
                // Values rise by one with one request at a time, so at most one value is
                // unanswered at the kill.
                for (int v = 1; !stop && v < 100000; ++v) {
                    auto r = c.Post("/v1/statistics", {{"Authorization", "Bearer " + token}},
                                    json{{"statistics", {{{"name", "BrunzoTolvanoScore"}, {"value", v}}}}}.dump(),
                                    "application/json");
                    if (!r || r->status != 200) break;
                    acked[w] = v;
                    ++total;
                }
            });
        // Kill once every writer has had a few answers, while they are all still writing (on a
        // loaded machine one may log in late: wait for its first answer too).
        auto everyoneAnswered = [&] {
            for (int w = 0; w < kWriters; ++w)
                if (acked[w] <= 0) return false;
            return true;
        };
        // Waits for 60 answers in total and at least one per writer, giving up after about 10
        // seconds of sleeping.
        for (int i = 0; i < 2000 && (total < kWriters * 10 || !everyoneAnswered()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Setting `stop` first would let the writers finish, and no write would be cut short.
        server.Kill(SIGKILL);
        stop = true;
        for (auto& t : writers) t.join();
    }
    Standalone again(db, secretFile);
    ASSERT_GT(again.port, 0);
    const std::string token = LogIn(again.port, DeviceId(0));
    httplib::Client c("127.0.0.1", again.port);
    auto r = c.Get("/v1/leaderboard?statistic=BrunzoTolvanoScore&max=100", {{"Authorization", "Bearer " + token}});
    ASSERT_TRUE(r);
    std::map<std::string, int> stored;
    const json top = json::parse(r->body);
    for (auto& e : top["entries"]) stored[e["playerId"]] = e["value"];
    // Also ensures the lookups below find real entries, provided the ids match: operator[] would
    // insert 0 for a missing player.
    ASSERT_EQ(stored.size(), static_cast<std::size_t>(kWriters)) << r->body;
    // Each writer's last answered value is there, or the one after it that was on its way.
    for (int w = 0; w < kWriters; ++w) {
        SCOPED_TRACE(w);
        EXPECT_GT(acked[w], 0);
        EXPECT_GE(stored[players[w]], acked[w]);
        // If 41 was answered and 42 was in flight, 41 or 42 may be stored, but 43 was never sent.
        EXPECT_LE(stored[players[w]], acked[w] + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, StandaloneStore, testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         [](const testing::TestParamInfo<StoreKind>& info) { return testing_support::KindName(info.param); });
