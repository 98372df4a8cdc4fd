#pragma once

namespace engine {
class Engine;
}

namespace content::enemies {

// Effects the creatures, boats and their shots make where they end. Both remove
// themselves once their particles have faded.
// A creature's death burst: spray and sparkles with a puff of sound, made by the
// shark, conch, turtle, boat and monkey at the end of their death sequence.
inline constexpr const char* kPlantillaEfectoParticulas = "EfectoParticulas";
// A fruit or an egg bursting on what it hit: yolk, juice and shell, silent (the
// thing it hit makes the sound).
inline constexpr const char* kPlantillaExplosionFruta = "explosionFruta";

// Registering again only replaces the same templates.
void RegisterEnemyEffectTemplates(engine::Engine& engine);

}  // namespace content::enemies
