#pragma once

namespace engine {
class Engine;
}

namespace content::allies {

// "Torero", "ItemTorero" (the bag with its five pickups) and "PuntosTorero".
void RegisterBullfighterTemplates(engine::Engine& engine);

}  // namespace content::allies
