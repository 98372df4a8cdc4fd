#pragma once

namespace engine {
class Engine;
}

namespace content::allies {

// "Helicoptero" (its crewman `rancius` rides on it) and "Heladera".
void RegisterHelicopterAndCartTemplates(engine::Engine& engine);

}  // namespace content::allies
