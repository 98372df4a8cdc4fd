#pragma once
#include <glm/glm.hpp>

#include "platform/Behaviour.hpp"

// Turns its object about its own axes at a constant rate: wheels, propellers.
class rueda : public engine::Behaviour {
public:
    glm::vec3 _rotacion{0.f};  // degrees a second about the own x, y and z axes

    void FrameStep() override;
};
