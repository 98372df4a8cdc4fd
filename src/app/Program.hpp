#pragma once
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/Options.hpp"
#include "app/OwnLeaderboard.hpp"
#include "app/RunCapture.hpp"

namespace engine {
class Engine;
class Input;
class RenderBackend;
class Renderer;
class SessionTicket;
}

namespace app {

// Builds the engine for the options, loads the first scene and runs frames.
class Program {
public:
    explicit Program(Options options);
    ~Program();
    int Run();
    engine::Engine& engine() { return *engine_; }
    // The headless run's JSON line, once Run has returned.
    const nlohmann::ordered_json& runLine() const { return runLine_; }
    // Beside the record in the data folder: the recording of the run that set it.
    static constexpr const char* kBestRunFile = "best-run.lifeguard-input";

private:
    // The subsystems in frame order; the first scene is loaded after them.
    void AddSubsystems(std::unique_ptr<engine::RenderBackend> backend);
    int RunHeadless();
    int RunWindowed();
    bool SaveScreenshot();   // when asked for; false (and said) when it failed
    void SaveScreenshotKey();
    void UseStoredOptions(bool stored);
    bool StartCapture();     // --record / --replay; false (and said) when it cannot
    bool FinishCapture();
    void AddLeaderboard(const std::filesystem::path& dataDir);
    void HearLastAnswers();

    Options options_;
    std::uint64_t seed_;
    RunCapture capture_;
    std::string captureError_;
    std::unique_ptr<OwnLeaderboard> leaderboard_;  // outlives the engine and its client
    std::unique_ptr<engine::Engine> engine_;
    engine::Input* input_ = nullptr;
    engine::Renderer* renderer_ = nullptr;
    engine::SessionTicket* ticket_ = nullptr;
    bool sdlStarted_ = false;
    std::filesystem::path dataDir_;  // empty when the run needs none
    nlohmann::ordered_json runLine_;
};

}  // namespace app
