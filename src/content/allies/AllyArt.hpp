#pragma once
#include <vector>

#include "platform/render/Sprite.hpp"

// The allies' pictures, drawn by code, each made once: the bullfighter in two
// layers (a base and a white mask the colour range tints), his bag and its
// pickups, the helicopter with its crewman, and the ice-cream cart.
namespace content::allies::arte {

inline constexpr float kPixelesTorero = 24.f;  // the lifeguard's pixel size on screen
inline constexpr float kPixelesObjeto = 16.f;

// The bullfighter facing right; his pivot is 0.25 m above his feet.
struct Torero {
    std::vector<engine::SpriteRef> baseCamina, mascaraCamina;  // two steps
    engine::SpriteRef baseQuieto, mascaraQuieto;
    std::vector<engine::SpriteRef> baseCae, mascaraCae;        // knees giving way, then lying
};
const Torero& FiguraTorero();
engine::SpriteRef SombraTorero();
engine::SpriteRef BolsaEspalda();  // the sack on his back

engine::SpriteRef Bolsa();                  // the dropped bag
engine::SpriteRef Pickup(int tipo);         // by powerups::tipoItem
std::vector<engine::SpriteRef> Nube();      // the puff the bag comes out of

// The helicopter facing left (rotor turning) and its crewman on the ladder.
std::vector<engine::SpriteRef> Helicoptero();
std::vector<engine::SpriteRef> Rancius();   // holding a lifebuoy, letting it go

// The cart rolling right, the wheels turning.
std::vector<engine::SpriteRef> Heladera();

}  // namespace content::allies::arte
