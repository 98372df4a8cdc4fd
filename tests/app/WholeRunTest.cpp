#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "allies/NinoEstadisticas.hpp"
#include "allies/Torero.hpp"
#include "app/Program.hpp"
#include "content/RunWatch.hpp"
#include "flow/GameManager.hpp"
#include "flow/RunTally.hpp"
#include "platform/Engine.hpp"

namespace {

// What one whole headless bot run left behind.
struct RunResult {
    int exitCode = -1;
    int score = -1, saved = -1;
    content::RunWatch watch;
    NinoEstadisticas swimmers;
    int storedMaxScore = -1, storedMaxSaved = -1;
    int interstitials = -1;
    int lifePickups = -1;
    int bullfightersSpawned = -1, bullfightersRemoved = -1, bullfightersOnTheBeach = -1;
};

RunResult PlayWholeRun(std::uint64_t seed, const std::string& dataDir) {
    app::Options o;
    o.scene = 1;
    o.seed = seed;
    o.headless = true;
    o.autoplay = true;
    o.seconds = 900;
    o.dataDir = dataDir;
    app::Program program(o);
    RunResult r;
    r.exitCode = program.Run();
    engine::Engine& e = program.engine();
    if (GameManager* gm = GameManager::Instance()) {
        r.score = gm->score;
        r.saved = gm->saved;
    }
    r.watch = *e.GetSubsystem<content::RunWatch>();
    r.swimmers = *NinoEstadisticas::De(e);
    r.storedMaxScore = e.settings().GetInt("maxScore_", -1);
    r.storedMaxSaved = e.settings().GetInt("maxSaved_", -1);
    r.interstitials = RunTally::De(e)->Get("ads", "interstitials");
    const RunTally& tally = *RunTally::De(e);
    r.lifePickups = tally.Get("pickups", "life");
    r.bullfightersSpawned = tally.Get("bullfighters", "spawned");
    r.bullfightersRemoved = tally.Get("bullfighters", "removed");
    r.bullfightersOnTheBeach = 0;
    for (auto& o : e.scene().objects())
        if (o->GetComponent<Torero>()) ++r.bullfightersOnTheBeach;
    return r;
}

TEST(WholeRunTest, TheBotPlaysTwoSeedsToGameOverAndTheRecordsKeepTheBest) {
    auto dir = std::filesystem::temp_directory_path() / ("lifeguard-wholerun-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    int bestScore = 0, bestSaved = 0;
    int livesBefore = 0;  // the interstitial cadence counts lost lives across runs
    for (std::uint64_t seed : {11u, 12u}) {
        SCOPED_TRACE(seed);
        RunResult r = PlayWholeRun(seed, dir.string());
        ASSERT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.watch.ended);
        // Three, and one more for each life a power-up gave back.
        EXPECT_GE(r.watch.livesLost, 3);
        EXPECT_LE(r.watch.livesLost, 3 + r.lifePickups);
        EXPECT_GE(r.watch.lowestScore, 0);
        EXPECT_GE(r.watch.lowestSaved, 0);
        EXPECT_GE(r.watch.lowestVida, 0);
        EXPECT_LE(r.watch.highestVida, 3);
        EXPECT_GE(r.watch.lowestSalud, 0);
        EXPECT_LE(r.watch.highestSalud, 10);

        // Every swimmer ends exactly one way, or is still out there.
        const NinoEstadisticas& s = r.swimmers;
        EXPECT_GT(s.aparecidos, 0);
        EXPECT_EQ(s.aparecidos, s.salvados + s.ahogados + s.llevados + s.sinFinal + s.enJuego());
        EXPECT_GT(s.salvados, 0);  // the bot does save people

        // Every bullfighter goes, fallen or off the beach, or is still about.
        EXPECT_GT(r.bullfightersSpawned, 0);
        EXPECT_GT(r.bullfightersRemoved, 0);
        EXPECT_EQ(r.bullfightersSpawned, r.bullfightersRemoved + r.bullfightersOnTheBeach);

        // The fourth life lost of every five shows an interstitial; the run still ends.
        int shows = 0;
        for (int k = livesBefore + 1; k <= livesBefore + r.watch.livesLost; ++k) shows += k % 5 == 4;
        livesBefore += r.watch.livesLost;
        EXPECT_EQ(r.interstitials, shows);
        if (seed == 12u) {
            EXPECT_GE(livesBefore, 4);  // so the second run met one
        }

        bestScore = std::max(bestScore, r.score);
        bestSaved = std::max(bestSaved, r.saved);
        EXPECT_EQ(r.storedMaxScore, bestScore);
        EXPECT_EQ(r.storedMaxSaved, bestSaved);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
