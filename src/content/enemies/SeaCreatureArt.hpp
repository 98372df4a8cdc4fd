#pragma once
#include "platform/animation/Animator.hpp"
#include "platform/render/Sprite.hpp"

// The sea creatures' pictures, drawn in code at 16 pixels a unit like the
// lifeguard and the swimmers, and their animation controllers. Each controller
// is made once and shared by every creature of its kind.
namespace content::enemies::arte {

inline constexpr float kPixelesPorUnidad = 16.f;

// Shark, drawn facing left (the flip turns it right): states "nada" (fin and back
// above the water; the entry), "ataque" (jaws out of the water; calls
// "SonarMordisco" as it starts) and "volar" (the whole shark, thrown up).
// Triggers "ataque" and "volar" lead there from any state.
engine::AnimatorControllerRef ControladorTiburon();
engine::SpriteRef ReposoTiburon();

// Conch, drawn facing left: "camina" (the entry) and "ataca" switch between
// themselves by their triggers; "muere" from any state, and it stays there.
engine::AnimatorControllerRef ControladorCaracola();
engine::SpriteRef ReposoCaracola();

// Turtle, drawn facing right (the flip turns it left), in four layers that sit
// one over the other: skin, shell and cap in white to be tinted, and the plain
// top layer (outline, eyes, belly, shell pattern) as drawn. Each layer's
// controller has "idle" (the entry), "ataca" (the head out, mouth open) and
// "damage" (head pulled in, blinking, as long as a hit stops it); "ataca" from
// idle by its trigger, "damage" from any state by its trigger, both back to idle
// when their clip ends. The "idle" trigger leads nowhere: being back in range
// must not cut an attack short.
enum class CapaGalapago { Piel, Concha, Gorra, Normal };
engine::AnimatorControllerRef ControladorGalapago(CapaGalapago capa);
engine::SpriteRef ReposoGalapago(CapaGalapago capa);
// How far ahead of its middle the turtle's front feet are, in its units.
inline constexpr float kPieGalapagoX = 0.6f;

// The egg's picture (it rolls on a child of its own) and the soft shadow the
// walkers and the egg cast; `ancho` in pixels.
engine::SpriteRef Huevo();
engine::SpriteRef Sombra(int ancho);

}  // namespace content::enemies::arte
