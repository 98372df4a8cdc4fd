#pragma once
#include <memory>

#include "app/Options.hpp"

namespace engine {
class Engine;
}

namespace app {

// Builds the engine for the options, loads the first scene and runs frames.
class Program {
public:
    explicit Program(Options options);
    ~Program();
    int Run();
    engine::Engine& engine() { return *engine_; }

private:
    int RunHeadless();
    int RunWindowed();

    Options options_;
    std::uint64_t seed_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace app
