#pragma once

namespace engine {
class Engine;
}

namespace content {

inline constexpr int kPrototipoSceneIndex = 3;
inline constexpr const char* kPrototipoSceneName = "Prototipo";

// The wall-bounce prototype: a figure slides inside a box under the arrow keys,
// picks up cards by touching them, and each wall it touches makes a picked-up
// card fire a shot. Nothing of the run is in it.
void RegisterPrototipoScene(engine::Engine& engine);

}  // namespace content
