#include "app/Program.hpp"

#include <chrono>
#include <cmath>
#include <iostream>

#include <nlohmann/json.hpp>

#include "content/Content.hpp"
#include "platform/DataDir.hpp"
#include "platform/Engine.hpp"

namespace app {

static std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) % 1000000007ull;
}

Program::Program(Options options) : options_(std::move(options)), seed_(options_.seed.value_or(ClockSeed())) {
    auto dataDir = engine::UserDataDir(options_.dataDir);
    engine::EngineOptions eo;
    eo.seed = seed_;
    eo.settings = std::make_unique<engine::SqliteSettings>(dataDir / "settings.db");
    engine_ = std::make_unique<engine::Engine>(std::move(eo));
    engine_->log().OpenFile(dataDir / "lifeguard.log");
    content::RegisterContent(*engine_);
}

Program::~Program() = default;

int Program::Run() {
    if (!engine_->scenes().ByIndex(options_.scene)) {
        std::cerr << "lifeguard: there is no scene " << options_.scene << "\n";
        return 2;
    }
    engine_->LoadSceneNow(options_.scene);
    return options_.headless ? RunHeadless() : RunWindowed();
}

int Program::RunHeadless() {
    const double seconds = options_.seconds.value_or(10.0);
    const float dt = 1.f / static_cast<float>(options_.fps);
    const long frames = std::lround(seconds * options_.fps);
    auto start = std::chrono::steady_clock::now();
    long done = 0;
    while (done < frames && !engine_->quitRequested()) {
        engine_->Frame(dt);
        ++done;
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    nlohmann::ordered_json line;
    line["scene"] = engine_->activeSceneIndex();
    line["seconds"] = static_cast<double>(done) / options_.fps;
    line["frames"] = done;
    line["seed"] = seed_;
    content::ReportRun(*engine_, line);
    line["wall_s"] = std::round(wall * 1000.0) / 1000.0;
    std::cout << line.dump() << std::endl;
    return 0;
}

int Program::RunWindowed() {
    engine_->log().Write("No window backend in this build yet: running headless.");
    return RunHeadless();
}

}  // namespace app
