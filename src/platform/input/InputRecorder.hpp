#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Subsystem.hpp"
#include "platform/input/Input.hpp"

namespace engine {

class Engine;

// Keeps what Input takes in, frame by frame, with what a replay needs to
// reproduce the run (see InputRecording): in memory always (a run's proof, a
// few hundred kilobytes for ten minutes of play), and in a file as it goes when
// one is opened. It hears the advertising service's shows and closes too.
// Made before the first frame; as a subsystem the game can reach it (a new best
// keeps its run with KeepBest). Detach it before the engine goes.
class InputRecorder : public Subsystem, public InputListener {
public:
    struct Setup {
        std::uint64_t seed = 0;
        int fps = 60;
        int scene = 0;
        bool touch = false;
        std::string ads = "complete";
        std::string version;  // the game's; empty: InputRecording::kUnversioned
        std::vector<std::pair<std::string, int>> stored;  // stored values the run reads at its start
        std::filesystem::path best;  // where KeepBest writes (empty: kept in memory only)
        bool ticketAsked = false;    // the session asked for a run ticket (SessionTicket)
    };

    // Throws std::logic_error when the engine has no Input.
    InputRecorder(Engine& engine, Setup setup);
    // The old form: a file recording, not added to the engine. Null, with `error`, when it cannot be written.
    static std::unique_ptr<InputRecorder> Open(const std::filesystem::path& path, Engine& engine, std::uint64_t seed,
                                               int fps, int scene, std::string& error, bool touch = false,
                                               std::string_view ads = "complete");
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Also writes to `path` from now on (what was kept so far first); false, with `error`, when it cannot.
    bool WriteTo(const std::filesystem::path& path, std::string& error);
    void TookIn(const std::vector<InputEvent>& events) override;
    // The run ticket's answer (its seed, or none: refused) came in this frame's
    // input phase, before Input took its events in.
    void TicketCame(std::optional<std::uint64_t> seed);
    // Writes the end line and closes the file; false, with `error`, if anything failed to be written.
    bool Finish(std::string& error);
    // Stops hearing Input and the adverts (Finish does too).
    void Detach();
    long frames() const { return frames_; }
    // The run's digest at the end of the frame now (see InputRecording's state lines).
    void NoteState(std::uint64_t digest);

    // The whole recording up to the frame now, end line included.
    std::string Snapshot() const;
    // A new best: the run so far becomes the best run's proof, written (atomically)
    // where the setup said. False, with `error`, when it could not be written;
    // the proof is kept in memory all the same.
    bool KeepBest(std::string& error);
    const std::string& best() const { return best_; }  // the last kept proof (empty: none yet)

private:
    void Write(const std::string& line);
    Engine& engine_;
    Input* input_;
    Setup setup_;
    std::string text_;
    std::ofstream out_;
    std::filesystem::path path_;
    float frameTime_;
    long frames_ = 0;
    bool finished_ = false;
    std::string best_;
};

}  // namespace engine
