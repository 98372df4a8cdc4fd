#pragma once

namespace engine::math {

// Sines, cosines and arc tangents that come out the same to the bit in every build
// of the game: the desktop's C library (glibc) and the browser's (musl) round them
// differently now and then, and a run recorded in one build must replay in the
// other. Worked in double with only +, -, *, / and square roots (exact in IEEE
// arithmetic, and neither compiler fuses them here), then rounded to float: within
// one unit in the last place of the exact value.
//
// SameTrig.cpp also gives these to the C library's names (sinf, cosf, sincosf,
// atan2f, atanf, asinf, acosf), so that Box2D, GLM and the game's own calls take
// them without a change of their own: the program's definitions come before the C
// library's, in the desktop build for its shared libraries too.
float Sin(float x);
float Cos(float x);
void SinCos(float x, float& s, float& c);
float Atan(float x);
float Atan2(float y, float x);
float Asin(float x);
float Acos(float x);

}  // namespace engine::math
