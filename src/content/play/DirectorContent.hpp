#pragma once

namespace engine {
class Engine;
}

namespace content::play {

// Template names the director spawns. Kinds built by later work register
// templates under these names; until then a spawn of them makes nothing (and
// the engine says so once in the log).
inline constexpr const char* kPlantillaGalapago = "Galapago";
inline constexpr const char* kPlantillaCaracola = "Caracola";
inline constexpr const char* kPlantillaTorero = "Torero";
inline constexpr const char* kPlantillaLancha = "Lancha";
inline constexpr const char* kPlantillaTiburon = "Tiburon";
inline constexpr const char* kPlantillaCatulu = "Catulu";
inline constexpr const char* kPlantillaHelicoptero = "Helicoptero";

// The spawn director ("ArrojarObjetos") with its launch points as children.
void AddDirector(engine::Engine& engine);

}  // namespace content::play
