// The game as the benchmarks drive it: the real program (content, SQLite store
// in a scratch data folder, the bot when asked), its scene loaded, then frames
// run one at a time by the benchmark so that each can be timed.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Program.hpp"
#include "content/RunWatch.hpp"
#include "platform/Engine.hpp"

namespace bench_support {

// Standard output goes nowhere while it lives (the run's JSON line would drown the table).
class Silence {
public:
    Silence() {
        std::fflush(stdout);
        saved_ = ::dup(1);
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::close(null);
    }
    ~Silence() {
        std::fflush(stdout);
        ::dup2(saved_, 1);
        ::close(saved_);
    }
    Silence(const Silence&) = delete;
    Silence& operator=(const Silence&) = delete;

private:
    int saved_;
};

inline std::filesystem::path ScratchDir(const std::string& what) {
    auto dir = std::filesystem::temp_directory_path() / ("lifeguard-" + what + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

// A headless play scene, loaded: `loadSeconds` is what building the program and
// loading the scene took (its first frame included).
struct PlayScene {
    std::unique_ptr<app::Program> program;
    double loadSeconds = 0;

    PlayScene(std::uint64_t seed, bool autoplay, const std::filesystem::path& dataDir) {
        app::Options o;
        o.scene = 1;
        o.seed = seed;
        o.headless = true;
        o.autoplay = autoplay;
        o.seconds = 1.0 / 60.0;  // one frame: the load
        o.dataDir = dataDir.string();
        Silence quiet;
        const auto start = std::chrono::steady_clock::now();
        program = std::make_unique<app::Program>(o);
        program->Run();
        loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    engine::Engine& engine() { return program->engine(); }
    bool ended() { return engine().GetSubsystem<content::RunWatch>()->ended; }
};

}  // namespace bench_support
