#pragma once

namespace engine {
class Engine;
}

namespace content::enemies {

// The boat (under the name the spawn director asks for, "Lancha"), its monkeys,
// their pineapple, the floating points of both and the boat's explosion, which
// carries a clearing zone. Also declares the run line's "kills" of a "boat" and a
// "monkey". Call before frames run.
inline constexpr const char* kPlantillaPina = "Pina";
inline constexpr const char* kPlantillaPuntosMono = "PuntosMono";
inline constexpr const char* kPlantillaPuntosLancha = "puntosLancha";
inline constexpr const char* kPlantillaExplosionLancha = "ExplosionLancha";

void RegisterBoatTemplates(engine::Engine& engine);

}  // namespace content::enemies
