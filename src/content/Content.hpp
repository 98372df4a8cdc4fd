#pragma once
#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace content {

// Registers every scene and object template of the game with the engine.
// `smartphone`: the play scene starts in the phone layout (joystick and buttons).
// `tryKeys`: the creatures' try-out keys work in the play scene too (they clash
// with the player's own keys, so they are off unless asked for).
void RegisterContent(engine::Engine& engine, bool smartphone = false, bool tryKeys = false);

// Adds the run's counters to the headless run's JSON line.
void ReportRun(engine::Engine& engine, nlohmann::ordered_json& line);

}  // namespace content
