#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <map>
#include <sstream>

#include "app/Program.hpp"
#include "content/GameVersion.hpp"
#include "leaderboard/ReplayVerifier.hpp"
#include "server/LiveServer.hpp"
#include "support/RunProgram.hpp"

using nlohmann::json;
using testing_support::RunLifeguard;
using testing_support::TempDir;

namespace {

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

leaderboard::ReplayVerifier::Options Verifier(const char* program = VERIFY_BINARY) {
    leaderboard::ReplayVerifier::Options o;
    o.program = program;
    o.workers = 2;
    return o;
}

// The bot plays one run to its game over (a new record: the data folder is new).
json PlayToARecord(std::uint64_t seed, const std::filesystem::path& data, const std::string& url) {
    auto r = RunLifeguard(fmt::format("--headless --autoplay --scene 1 --seconds 300 --seed {} --data-dir {} "
                                      "--leaderboard-url {}",
                                      seed, data.string(), url));
    if (r.exitCode != 0) return json();
    return json::parse(r.lastLine);
}

}  // namespace

// Two players on one service: each new record goes with the run that set it,
// both are verified, and a value forged by hand with a good token is refused with its reason.
TEST(ProvedBest, TwoGamesRecordsShowVerifiedAndAForgedValueIsRefused) {
    leaderboard::ReplayVerifier verifier(Verifier());
    testing_support::LiveServer server(verifier, content::kGameVersion);
    TempDir a, b;
    std::map<std::string, int> best;  // by player
    for (auto [seed, dir] : {std::pair{11u, &a}, std::pair{12u, &b}}) {
        SCOPED_TRACE(seed);
        const json run = PlayToARecord(seed, dir->path, server.http->url());
        ASSERT_TRUE(run.value("ended", false)) << run.dump();
        const int score = run["maxScore"];
        ASSERT_GT(score, 0);
        const std::string log = Read(dir->path / "lifeguard.log");
        EXPECT_NE(log.find("¡El Leaderboard se ha enviado!"), std::string::npos) << log;
        // The proof stays beside the record, and proves it.
        const std::string proof = Read(dir->path / app::Program::kBestRunFile);
        auto v = verifier.Verify(proof);
        EXPECT_EQ(v.kind, leaderboard::ReplayVerdict::Kind::Replayed) << v.reason;
        EXPECT_EQ(v.score, score);
        std::string player;
        server.LogIn(Read(dir->path / "device_id").substr(0, 32), &player);
        best[player] = score;
    }
    const std::string token = server.LogIn(Read(a.path / "device_id").substr(0, 32));
    auto top = server.Top(token);
    ASSERT_EQ(top.body["entries"].size(), 2u) << top.body.dump();
    for (const json& e : top.body["entries"]) {
        EXPECT_EQ(e["value"], best[e["playerId"]]);
        EXPECT_TRUE(e["verified"].get<bool>());
    }

    const std::string proof = Read(a.path / app::Program::kBestRunFile);
    auto forged = server.Prove(token, 99999, proof, content::kGameVersion);
    EXPECT_EQ(forged.status, 422);
    EXPECT_NE(forged.body["message"].get<std::string>().find(", not 99999"), std::string::npos) << forged.body.dump();
}

// A service that refuses the proof: the game logs the error lines with the service's reason and goes on.
TEST(ProvedBest, ARefusedProofIsLoggedWithTheReason) {
    leaderboard::ReplayVerifier verifier(Verifier("/nonexistent/lifeguard-verify"));
    testing_support::LiveServer server(verifier, content::kGameVersion);
    TempDir dir;
    const json run = PlayToARecord(11, dir.path, server.http->url());
    ASSERT_TRUE(run.value("ended", false)) << run.dump();
    const std::string log = Read(dir.path / "lifeguard.log");
    const auto error = log.find("Error mientras se logueaba/¡creando cuenta! :S\nHTTP 422: The recording proves nothing:");
    EXPECT_NE(error, std::string::npos) << log;
    EXPECT_EQ(log.find("¡El Leaderboard se ha enviado!"), std::string::npos);
}
