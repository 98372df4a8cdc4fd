#pragma once

namespace engine {
class Engine;
}

namespace content {

// Scene 1, "Juego", until the play scene exists: says so and leads back to the title.
void RegisterComingSoonScene(engine::Engine& engine);

}  // namespace content
