#pragma once

namespace engine {
class Engine;
}

namespace content {

// Scene 0, "Titulo": the game's name over the sea and the beach, the banana
// lights, the play and quit buttons, and the title music.
void RegisterTitleScene(engine::Engine& engine);

}  // namespace content
