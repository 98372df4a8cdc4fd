#pragma once
#include "platform/Behaviour.hpp"

// Turns its object about its own up (y) axis at a constant rate.
class ConstantRotation : public engine::Behaviour {
public:
    float rotationSpeed = 10.f;  // degrees a second

    void FrameStep() override;
};
