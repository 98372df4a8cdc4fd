/*
 * Scales each axis by frame time: 90 over 0.02 s turns 1.8 degrees.
 */
#include "presentation/rueda.hpp"

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"

void rueda::FrameStep() { transform().Rotate(_rotacion * time().deltaTime); }
