// The C library's names for SameTrig's functions (see SameTrig.hpp): defined in the
// program, they come before the C library's for every caller. No <cmath> here: its
// declarations of these carry exception specifications that differ between the
// C libraries.
#include "platform/math/SameTrig.hpp"

extern "C" {
float sinf(float x) { return engine::math::Sin(x); }
float cosf(float x) { return engine::math::Cos(x); }
void sincosf(float x, float* s, float* c) { engine::math::SinCos(x, *s, *c); }
float atanf(float x) { return engine::math::Atan(x); }
float atan2f(float y, float x) { return engine::math::Atan2(y, x); }
float asinf(float x) { return engine::math::Asin(x); }
float acosf(float x) { return engine::math::Acos(x); }
}
