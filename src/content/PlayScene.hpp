#pragma once

namespace engine {
class Engine;
}

namespace content {

// The play scene, build index 1 "Juego": beach and sea, the run manager and its
// HUD, the lifeguard, the spawn director and the run's music.
void RegisterPlayScene(engine::Engine& engine, bool smartphone);

}  // namespace content
