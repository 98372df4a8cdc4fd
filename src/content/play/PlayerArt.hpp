#pragma once
#include <vector>

#include "platform/render/Sprite.hpp"

// The lifeguard and what it throws and shows, drawn by code: pixel maps built
// from discs and thick strokes with a dark outline. Each picture is made once.
namespace content::play::arte {

// The lifeguard facing right (the renderer mirrors it to face left). Its pivot is
// at the chest; the feet are 2.31 of its own units below it.
struct Socorrista {
    engine::SpriteRef quieto[2];   // breathing
    engine::SpriteRef corre[2];
    engine::SpriteRef lanza;
    engine::SpriteRef salta;
    engine::SpriteRef golpeado;
    engine::SpriteRef golpeadoRojo; // the hit's flash; calm: the hit pose itself, steady
    engine::SpriteRef tendido;     // dead, lying on the sand
    // The revival blinks between these two; calm, both are one half see-through figure.
    engine::SpriteRef resucita;    // the standing figure
    engine::SpriteRef fantasma;    // see-through
};
const Socorrista& Jugador();

engine::SpriteRef Sombra();
engine::SpriteRef Platano();
engine::SpriteRef Salvavidas();
engine::SpriteRef Salpicadura();
// 0 whole, 1 cracked, 2 split apart.
engine::SpriteRef CorazonRoto(int etapa);
// 0 small, 1 full, 2 fading.
engine::SpriteRef CorazonUp(int etapa);
// 0..3 shimmer phases of the bubble, 4 the bubble almost gone (blinking at the end).
engine::SpriteRef Escudo(int fase);

}  // namespace content::play::arte
