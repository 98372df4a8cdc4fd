#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.hpp"

namespace testing_support {

// A headless engine with an in-memory settings store and a quiet, captured log.
inline std::unique_ptr<engine::Engine> MakeEngine(std::uint64_t seed = 1) {
    engine::EngineOptions o;
    o.seed = seed;
    o.echoLog = false;
    auto e = std::make_unique<engine::Engine>(std::move(o));
    e->log().Capture(true);
    return e;
}

// Runs whole frames of 1/60 s until `seconds` of unscaled time have passed.
inline void RunFor(engine::Engine& e, double seconds, float dt = 1.f / 60.f) {
    long frames = static_cast<long>(seconds / dt + 0.5);
    for (long i = 0; i < frames; ++i) e.Frame(dt);
}

}  // namespace testing_support
