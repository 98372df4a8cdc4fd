#pragma once

namespace engine {
class Engine;
}

namespace content::services {

// The local top ten in the play scene: the table (rankingLocal), a "TOP TEN"
// button under the game-over panel, the name panel and the ranking panel with
// its coloured, monospaced display and the retry and quit buttons.
// The scenes GameManager and "Canvas" are made first.
void AddLocalRanking(engine::Engine& engine);

}  // namespace content::services
