#pragma once
#include <vector>

#include "platform/animation/Animator.hpp"
#include "platform/render/Sprite.hpp"

// The boat, its monkeys and their fruit, drawn in code. The boat is a wooden
// dinghy seen from the side, the same both ways (it never turns): a back layer
// (the far gunwale and the benches), the near hull in front of the monkeys' legs,
// and a white stripe along the hull that the boat tints.
namespace content::enemies::boat_art {

inline constexpr float kPixelesPorUnidad = 16.f;

engine::SpriteRef LanchaFondo();
engine::SpriteRef LanchaCasco();
engine::SpriteRef LanchaFranja();  // white, tinted by colorLanchaRango

// A monkey in three layers, each with a controller of the same states: "quieto"
// (entry, bobbing), "ataca" (arms up, the throw, back to "quieto") and "muere"
// (flailing, to the end). The hat and the shirt are white, tinted by the monkey.
enum class CapaMono { Sombrero, Cuerpo, Base };
engine::AnimatorControllerRef ControladorMono(CapaMono capa);
engine::SpriteRef ReposoMono(CapaMono capa);  // shown before the first update
engine::SpriteRef MascaraMono();             // the eye mask, white, tinted at random

// The fruit the monkeys throw: pineapples and a coconut.
const std::vector<engine::SpriteRef>& Frutas();

}  // namespace content::enemies::boat_art
