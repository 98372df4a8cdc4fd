#pragma once

namespace engine {
class Engine;
}

namespace content::boss {

// The monster's template goes by the name the spawn director asks for ("Catulu").
inline constexpr const char* kPlantillaMiniCatulu = "miniCatulu";
inline constexpr const char* kPlantillaEfectoElectrico = "efectoElectrico";
inline constexpr const char* kPlantillaPuntosCatulu = "PuntosCatulu";          // +5000
inline constexpr const char* kPlantillaPuntosMiniCatulu = "PuntosMiniCatulu";  // +2000

// The electric shield stays this long once it has stung the player.
inline constexpr float kVidaElectricoTrasDano = 0.6f;

// The monster, its offspring, the electric shield and their floating points
// (their explosion is the creatures' "EfectoParticulas", registered here too); declares the run's "kills" of "boss" and "offspring" and its
// "boss_fights". `teclasDePrueba` turns on the creatures' try-out keys (Q W E R,
// L D), which in play would clash with the player's own.
void RegisterBossTemplates(engine::Engine& engine, bool teclasDePrueba = false);

}  // namespace content::boss
