#pragma once
#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>
#include <memory>
#include <optional>
#include <string>

#include "app/Options.hpp"
#include "platform/input/InputRecording.hpp"

namespace engine {
class Engine;
class InputRecorder;
class InputReplay;
}  // namespace engine

namespace app {

// --record FILE and --replay FILE for one run. A replay's file is read before the
// engine is built, since it gives the seed, the first scene, the frame rate and
// (headless) the length of the run; the recorder or the replay is attached once
// Input exists, and the recording is closed at the end.
class RunCapture {
public:
    RunCapture();
    ~RunCapture();

    // Reads the --replay file into `options`; false, with `error`, for a bad file.
    bool Prepare(Options& options, std::string& error);
    // What the player should hear about a replay that was read (empty: nothing).
    const std::string& notice() const { return notice_; }
    // The stored values a replay's run starts from (format 5 on): they stand in
    // for the device's store, which the replay then leaves alone. None: use the device's.
    const std::vector<std::pair<std::string, int>>* replayStore() const;
    // Starts replaying, or recording: every run is kept in memory (its proof,
    // kept as `best` on a new best) and, with --record, written to its file.
    bool Start(engine::Engine& engine, std::uint64_t seed, const Options& options, std::string& error,
               const std::filesystem::path& best = {});
    engine::InputRecorder* recorder() const { return recorder_; }
    // Before Start: a replay was read, and whether its session asked for a run ticket.
    bool replaying() const { return recording_.has_value(); }
    bool replayAskedTicket() const { return recording_ && recording_->ticketAsked; }
    engine::InputReplay* replay() const { return replay_.get(); }
    // After each frame: once a second of play, the run's digest, written by the
    // recorder or checked by the replay (a drift is then in the replay's StateMismatch).
    void AfterFrame(engine::Engine& engine);
    // The time of the coming frame: the recorded one while a replay lasts, else `live`.
    float FrameTime(float live) const;
    // Closes the recording; false, with `error`, when it could not be written whole.
    bool Finish(std::string& error);
    // Lets go of Input; before the engine is destroyed.
    void Stop();

private:
    std::optional<engine::InputRecording> recording_;
    std::unique_ptr<engine::InputReplay> replay_;
    engine::InputRecorder* recorder_ = nullptr;  // the engine's subsystem
    engine::Engine* engine_ = nullptr;
    bool replayStore_ = false;
    int fps_ = 60;
    std::string notice_;
};

}  // namespace app
