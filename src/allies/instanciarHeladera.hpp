#pragma once
#include <string>

#include "platform/Behaviour.hpp"

// Puts one ice-cream cart into the scene where it stands, when it starts.
class instanciarHeladera : public engine::Behaviour {
public:
    std::string heladera;  // the cart template
    void OnStart() override;
};
