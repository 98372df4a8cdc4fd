#pragma once
#include "platform/render/Sprite.hpp"

// The prototype's drawings: plain shapes, as a designer's test scene has.
namespace content::side_scenes {

engine::SpriteRef Figura();       // the round figure
engine::SpriteRef Carta();        // a pick-up card, drawn sliced (white, so the pick-up tint shows)
engine::SpriteRef Marca();        // the mark on a card that goes when the card fires
engine::SpriteRef Disparo();      // a shot
engine::SpriteRef Muro();         // a wall, stretched to its length

}  // namespace content::side_scenes
