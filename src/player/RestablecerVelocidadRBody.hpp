#pragma once
#include "platform/Behaviour.hpp"

// Stops the player's body `tiempo` seconds after this object starts.
class RestablecerVelocidadRBody : public engine::Behaviour {
public:
    float tiempo = 0;

    RestablecerVelocidadRBody();
    void OnStart() override;

private:
    void RestablecerRB();
};
