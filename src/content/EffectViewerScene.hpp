#pragma once

namespace engine {
class Engine;
}

namespace content {

inline constexpr int kEffectViewerSceneIndex = 2;
inline constexpr const char* kEffectViewerSceneName = "VisorEfectos";

// The effect viewer: the game's particle bursts one at a time, stepped with the
// left and right arrow keys; a wheel and a coin turn beside them.
void RegisterEffectViewerScene(engine::Engine& engine);

}  // namespace content
