#pragma once

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

class GameManager;

namespace content::play {

// The pause overlay (hidden until the player pauses) and the options screen it
// opens, over the HUD; the run manager opens and closes it with the pause.
void AddMenuPausa(engine::Engine& e, engine::GameObject& canvas, GameManager& gm);

}  // namespace content::play
