#pragma once
#include "platform/animation/Animator.hpp"
#include "platform/render/Sprite.hpp"

// The swimmers' pictures: three parts drawn on one canvas (hair or cap, tinted;
// swimsuit, tinted; face, arms and the ripple, as drawn) and, per part, an
// animation controller with the states swimming, saved, sinking and taken.
namespace content::play::swimmer_art {

enum class Figura { Nino, Willy };
enum class Parte { Cabeza, Cuerpo, Normal };

// Entry state "nada"; the triggers "seSalva", "seHunde" and "tiburon" lead from any
// state to "salvado", "hundido" and "tiburon".
engine::AnimatorControllerRef Controlador(Figura figura, Parte parte);
// The first swimming frame, shown before the animator's first update.
engine::SpriteRef Reposo(Figura figura, Parte parte);

// Energy bar pieces: a white segment (tinted by the bar) and its dark frame.
engine::SpriteRef SegmentoBarra();
engine::SpriteRef MarcoBarra();

inline constexpr float kPixelesPorUnidad = 16.f;

}  // namespace content::play::swimmer_art
