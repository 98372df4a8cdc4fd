#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
class Input;
struct InputRecording;
}  // namespace engine

namespace app {

struct Options {
    int scene = 0;
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    bool headless = false;
    std::optional<double> seconds;
    int fps = 60;
    bool fullscreen = false;
    bool touch = false;       // the phone layout: on-screen joystick and buttons
    bool touchScreen = false; // the main pointer is touch: the phone layout unless one is stored
    std::optional<int> uiSize;  // the HUD's and menus' size in percent (100, 125, 150) for this session; none: stored
    std::string platform = "desktop";  // engine::RuntimePlatformNamed
    bool autoplay = false;    // a bot plays through the keyboard
    bool verbose = false;     // the game's diagnostic lines on the terminal too, not only in the log
    bool tryKeys = false;     // the creatures' try-out keys (Q W E R on the monster, L D on its offspring)
    std::string screenshot;   // after the run, one frame to this PNG (empty: none)
    std::string record;       // write the run's input to this file (empty: none)
    std::string replay;       // play back a recorded run (its seed, scene and fps too)
    std::vector<std::string> renderSound;  // NAME FILE: write a sound to WAV and exit
    std::string leaderboardUrl;  // a running leaderboard service (empty: the game runs its own)
    std::string ads = "complete";  // what the advertising service reports (HouseAdModeNamed)
    // Checking a recording (lifeguard-verify): replayed from this one, already read
    // by the checker, headless, with no data folder, no leaderboard and nothing
    // written anywhere.
    std::shared_ptr<engine::InputRecording> replayRecording;
    bool verifying = false;
    // Tests only, never from the command line: called once Input exists, to add
    // what plays in a player's place (scripted keys, the bot's hands, a clock)
    // while the session stays an ordinary online one.
    std::function<void(engine::Engine&, engine::Input&)> hands;
    // The best score the check is to find: the replay stops at the record check
    // that stores it (a proof is the session so far, and may hold several runs).
    std::optional<int> claimedBest;
};

struct ParseResult {
    std::optional<Options> options;  // empty: exit with `exitCode`
    int exitCode = 0;
};

// Reads the command line; help goes to stdout (exit 0), mistakes to stderr (exit 2).
ParseResult ParseOptions(int argc, char** argv);

}  // namespace app
