#pragma once
// One honest run, recorded by the game: 30 s of the bot's play, and the score it
// ended with; made once per test binary. The bot's runs have no ticket, so the
// services that take it check the replay alone (the tickets have tests of their
// own, with runs played at a player's pace).
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "server/LiveServer.hpp"
#include "support/RunProgram.hpp"

namespace testing_support {

struct HonestRun {
    std::string recording;
    int score = 0;
};

inline const HonestRun& Honest() {
    static const HonestRun run = [] {
        TempDir dir;
        const auto file = dir.path / "run.lifeguard-input";
        auto r = RunLifeguard("--headless --autoplay --scene 1 --seconds 30 --seed 5 --data-dir " +
                              (dir.path / "data").string() + " --record " + file.string());
        HonestRun h;
        if (r.exitCode != 0) return h;
        h.score = nlohmann::json::parse(r.lastLine)["score"];
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        h.recording = s.str();
        return h;
    }();
    return run;
}

}  // namespace testing_support
