#pragma once

namespace engine {
class Engine;
}

namespace content {

inline constexpr int kEscaparateSceneIndex = 4;
inline constexpr const char* kEscaparateSceneName = "Escaparate";

// The character showcase: the monster's offspring on its own, playing its clips
// round and round; key A gives it a new colour and turns it about, and its tail
// shows on the side it faces. Nothing of the run is in it.
void RegisterEscaparateScene(engine::Engine& engine);

}  // namespace content
