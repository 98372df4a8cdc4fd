#pragma once

namespace engine {
class Engine;
}

namespace content::allies {

// Template names. The director asks for the bullfighter ("Torero", its general
// slot 2) and the helicopter ("Helicoptero") by the names in DirectorContent.hpp.
inline constexpr const char* kPlantillaBolsa = "ItemTorero";
inline constexpr const char* kPlantillaPuntosTorero = "PuntosTorero";
inline constexpr const char* kPlantillaHeladera = "Heladera";

// The bullfighter, his bag and pickups, the helicopter with its crewman and the
// ice-cream cart; declares their counts in the run's tally. Call before frames run.
void RegisterAllyTemplates(engine::Engine& engine);

// The spawner that sends one ice-cream cart along the top of the beach.
void AddIceCreamCartSpawner(engine::Engine& engine);

}  // namespace content::allies
