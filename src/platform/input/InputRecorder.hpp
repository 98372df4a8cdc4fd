#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/input/Input.hpp"

namespace engine {

class Engine;

// Writes what Input takes in, frame by frame, with what a replay needs to
// reproduce the run (see InputRecording). Attach it before the first frame; it
// must not outlive the engine.
class InputRecorder : public InputListener {
public:
    // Null, with `error` set, when the file cannot be written or there is no Input.
    static std::unique_ptr<InputRecorder> Open(const std::filesystem::path& path, Engine& engine, std::uint64_t seed,
                                               int fps, int scene, std::string& error, bool touch = false,
                                               std::string_view ads = "complete");
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    void TookIn(const std::vector<InputEvent>& events) override;
    // Writes the end line and closes the file; false, with `error`, if anything failed to be written.
    bool Finish(std::string& error);
    long frames() const { return frames_; }

private:
    InputRecorder(Engine& engine, Input& input, std::ofstream out, std::filesystem::path path, float frameTime);
    Engine& engine_;
    Input& input_;
    std::ofstream out_;
    std::filesystem::path path_;
    float frameTime_;
    long frames_ = 0;
    bool finished_ = false;
};

}  // namespace engine
