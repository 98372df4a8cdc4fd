/*
 * Plays short headless runs of the game and judges them by exit code and by what they leave in the
 * data folder. Without --leaderboard-url a run keeps its own database in that folder; with it, the
 * run logs in to the service at that address, whether live or unreachable. The first test runs
 * twice on one folder, because the device id must outlast a run.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "server/LiveServer.hpp"
#include "support/RunProgram.hpp"

using testing_support::RunLifeguard;
using testing_support::TempDir;

namespace {

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

}  // namespace

TEST(LeaderboardProgram, TheGameRunsItsOwnServiceAndKeepsWhoTheDeviceIs) {
    TempDir dir;
    const std::string args = "--headless --scene 1 --seconds 2 --seed 4 --data-dir " + dir.path.string();
    ASSERT_EQ(RunLifeguard(args).exitCode, 0);
    const std::string id = Read(dir.path / "device_id");
    ASSERT_EQ(id.size(), 33u);
    EXPECT_TRUE(std::filesystem::exists(dir.path / "leaderboard.db"));
    ASSERT_EQ(RunLifeguard(args).exitCode, 0);
    EXPECT_EQ(Read(dir.path / "device_id"), id);
    const std::string log = Read(dir.path / "lifeguard.log");
    EXPECT_NE(log.find("Login validado/¡cuenta creada! :)"), std::string::npos) << log;
    // Searches for the 32 characters that serve as customId, without the 33rd that the file holds,
    // so the id would be found wherever it stood in a log line.
    EXPECT_EQ(log.find(id.substr(0, 32)), std::string::npos);
}

TEST(LeaderboardProgram, ARunningServiceIsUsedAndOneThatIsDownOnlyCostsLogLines) {
    testing_support::LiveServer server;
    TempDir dir;
    ASSERT_EQ(RunLifeguard("--headless --scene 1 --seconds 2 --seed 4 --leaderboard-url " + server.http->url() +
                           " --data-dir " + dir.path.string())
                  .exitCode,
              0);
    EXPECT_EQ(server.Call("POST", "/v1/login",
                          nlohmann::json{{"customId", Read(dir.path / "device_id").substr(0, 32)}}.dump())
                  .status,
              200);  // the game's log-in made the account

    TempDir down;
    // Long enough in wall time for the refusal (immediate on loopback) to come back before the end.
    auto r = RunLifeguard("--headless --scene 1 --seconds 60 --seed 4 --leaderboard-url http://127.0.0.1:1 --data-dir " +
                          down.path.string());
    EXPECT_EQ(r.exitCode, 0);
    const std::string log = Read(down.path / "lifeguard.log");
    EXPECT_NE(log.find("Error mientras se logueaba/¡creando cuenta! :S"), std::string::npos) << log;
    EXPECT_NE(log.find("cannot reach the leaderboard at http://127.0.0.1:1"), std::string::npos);

    // A service that cannot be reached still ends in 0, but a URL refused as an option ends in 2:
    // here another scheme, no scheme at all, and an empty value.
    for (const char* bad : {"ftp://example", "127.0.0.1:8080", "''"})
        EXPECT_EQ(RunLifeguard(std::string("--headless --leaderboard-url ") + bad + " --data-dir " + down.path.string())
                      .exitCode,
                  2)
            << bad;
}
