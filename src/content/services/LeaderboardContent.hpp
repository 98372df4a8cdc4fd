#pragma once
#include "content/MenuWidgets.hpp"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace content::services {

// The online leaderboard's manager, its two windows (display name; top ten
// with rows made from the "FilaLeaderboard" template) and an "ONLINE" button
// that opens the name window, placed on `padre` at `sitio`.
void AddOnlineLeaderboard(engine::Engine& engine, engine::GameObject& canvas, engine::GameObject& padre, Place sitio);

// The same in the play scene: the button goes under the game-over panel, and a
// new best score from the record check goes to the manager. The scene's
// GameManager and "Canvas" are made first.
void AddOnlineLeaderboardToPlay(engine::Engine& engine);

}  // namespace content::services
