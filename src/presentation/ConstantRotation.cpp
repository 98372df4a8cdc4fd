/*
 * Scales the speed by frame time: 10 over 0.02 s turns 0.2 degrees.
 */
#include "presentation/ConstantRotation.hpp"

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"

void ConstantRotation::FrameStep() { transform().Rotate(glm::vec3(0.f, rotationSpeed * time().deltaTime, 0.f)); }
