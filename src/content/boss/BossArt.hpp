#pragma once
#include <vector>

#include "platform/render/Sprite.hpp"

// The monster's and its offspring's pictures, drawn by code. Every figure comes
// as a pair: a mask (white where the creature's colour goes, greys for shade),
// drawn first and tinted, and a base on top (outline, eyes, mouth, suckers).
namespace content::boss_art {

inline constexpr float kPixelesPorUnidad = 16.f;

struct Par {
    engine::SpriteRef base, mascara;
};

// The monster's body: 64 x 48 pixels, four units across.
enum class Cuerpo { Reposo0, Reposo1, Boca0, Boca1, Golpe };
Par CuerpoCatulu(Cuerpo pose);

// A left arm, 128 x 128 pixels pivoted on its shoulder at the centre; the right
// arm is the same drawing flipped. The throw's poses, from rest to the slam.
enum class Brazo { Reposo0, Reposo1, Alza0, Alza1, Alza2, Golpe, Vuelta, Suelto, Blanco };
Par BrazoCatulu(Brazo pose);

// The energy bar: its frame (tinted in the monster's colour) and the green fill
// showing `nivel` of ten segments.
engine::SpriteRef MarcoBarra();
engine::SpriteRef BarraVerde(int nivel);

// The offspring: 32 x 28 pixels.
enum class Cria { Reposo0, Reposo1, Paso0, Paso1, Vuelo0, Vuelo1, Aplastado, Puno, Latigo, Blanco, Muerte0, Muerte1 };
Par CuerpoCria(Cria pose);
engine::SpriteRef ColaCria(int cuadro);   // the left tail, 0..1 (the right one is flipped)
engine::SpriteRef GanchoCria();           // a small claw
engine::SpriteRef PunoCria();             // the punch's flash
engine::SpriteRef SombraCria();
// The electric shield: crackling rings, 0..3.
engine::SpriteRef Electrico(int cuadro);

}  // namespace content::boss_art
