#pragma once

namespace engine {
class Engine;
}

namespace content::play {

inline constexpr const char* kPlantillaNino = "Nino";
inline constexpr const char* kPlantillaWilly = "Willy";
inline constexpr const char* kPlantillaPuntosNino = "PuntosNino";
inline constexpr const char* kPlantillaPuntosNinoNegativos = "PuntosNinoNegativos";

// The child and Willy templates and their floating points; also gives the engine
// the swimmer counters of the run report (NinoEstadisticas). Call before frames run.
void AddSwimmerTemplates(engine::Engine& engine);

}  // namespace content::play
