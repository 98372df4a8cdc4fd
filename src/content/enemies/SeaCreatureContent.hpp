#pragma once

namespace engine {
class Engine;
}

namespace content::enemies {

// Template names besides the ones the spawn director asks for ("Tiburon",
// "Caracola", "Galapago", see play/DirectorContent.hpp).
inline constexpr const char* kPlantillaHuevo = "Huevo";  // the turtle's shot
inline constexpr const char* kPlantillaPuntosTiburon = "PuntosTiburon";
inline constexpr const char* kPlantillaPuntosCaracola = "PuntosCaracola";
inline constexpr const char* kPlantillaPuntosGalapago = "PuntosGalapago";

// The egg's tag while it flies; nothing in the game tests it (spent, it is
// "Neutralizado"), but the bot looks for it to jump it.
inline constexpr const char* kTagHuevo = "Huevo";

// The sea creatures' templates, with what they make (floating points, bursts),
// and the run's counts they feed: "kills" of a "shark", "conch" and "turtle",
// "eggs_fired" and "damage_taken" (health points the lifeguard lost, whatever
// took them). Call before frames run.
void RegisterSeaCreatureTemplates(engine::Engine& engine);

}  // namespace content::enemies
