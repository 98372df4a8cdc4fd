#pragma once

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace content::enemies {

// The clearing zone on its own, for a blast the player earned: instantiate it
// where the blast is.
inline constexpr const char* kPlantillaZonaDestruccion = "ZonaDestruccion";
// How far a blast clears, in metres (see DestruccionEnemigos.hpp for why).
inline constexpr float kRadioZonaDestruccion = 2.2f;

// Adds a child object carrying the clearing zone (a kinematic trigger circle)
// to `carrier`; it goes with the carrier, or 0.4 s after its first catch.
engine::GameObject& AddClearingZone(engine::GameObject& carrier, float radius = kRadioZonaDestruccion);

void RegisterClearingZoneTemplates(engine::Engine& engine);

}  // namespace content::enemies
