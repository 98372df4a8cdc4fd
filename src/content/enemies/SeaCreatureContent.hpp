#pragma once

namespace engine {
class Engine;
}

namespace content::enemies {

// The sea creatures' templates, under the names the spawn director asks for, with
// what they make (floating points, bursts), and the run's counts they feed:
// "kills" of a "shark", "conch" and "turtle", "eggs_fired" and "damage_taken"
// (health points the lifeguard lost, whatever took them). Call before frames run.
void RegisterSeaCreatureTemplates(engine::Engine& engine);

}  // namespace content::enemies
