#pragma once

namespace engine {
class Engine;
}

namespace content::play {

// The run manager and everything it shows: the HUD (score, saved count, clock,
// lives, health, the nine warning banners), the pause button, and in the phone
// layout the joystick and the jump, banana and lifebuoy buttons; the game-over
// panel with its four texts and the retry and quit buttons. The interface goes
// under the root object "Canvas", made here when the scene has none yet.
void AddRunManagerAndHud(engine::Engine& engine, bool smartphone = false);

}  // namespace content::play
