#pragma once
#include <glm/glm.hpp>

namespace engine {
class Engine;
}
class InstanciarJugador;

namespace content::play {

// The world's gravity. The jump (impulse 1.8 on a mass of 0.35 under gravity
// scale 1, ended after 1.0355 s) lands where it started under it, at 50 physics
// steps a second; the thrown banana and lifebuoy fall under it too. The scene
// sets it on the PhysicsWorld.
inline constexpr glm::vec2 kGravedadMundo{0.f, -9.61f};

// Template names.
inline constexpr const char* kPlantillaJugador = "Jugador";  // also the player's object name
inline constexpr const char* kPlantillaPlatano = "Platano";
inline constexpr const char* kPlantillaSalvavidas = "Salvavidas";
inline constexpr const char* kPlantillaSalpicadura = "EfectoPlatano";
inline constexpr const char* kPlantillaCorazonRoto = "CorazonRoto";
inline constexpr const char* kPlantillaCorazonUp = "CorazonUp";
inline constexpr const char* kPlantillaEfectoResurreccion = "EfectoResurreccion";
inline constexpr const char* kPlantillaEscudo = "Escudo";

// The lifeguard, its throws, hearts, shield and revival effect.
void RegisterPlayerTemplates(engine::Engine& engine);

// The spawner that puts the lifeguard in the scene at its start point, in phone
// (on-screen joystick) or keyboard mode. Objects the spawner should switch on at
// start go into the returned spawner's `instanciadores`.
InstanciarJugador& AddPlayerSpawner(engine::Engine& engine, bool smartphone);

}  // namespace content::play
