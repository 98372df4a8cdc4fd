#pragma once
#include "platform/Behaviour.hpp"

// The prototype's figure: slides the way of the last arrow pressed and is held
// inside the box at its edges.
class ControladorCircle : public engine::Behaviour {
public:
    float velocidad = 0.1f;  // distance per second

    void FrameStep() override;
    void PhysicsStep() override;

private:
    bool arriba = false, abajo = false, izquierda = false, derecha = false;  // at most one is set
};
