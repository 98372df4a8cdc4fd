#pragma once
#include "platform/Behaviour.hpp"

// Sizes its own sprite (sliced) and box collider alike.
class TrabajandoOffset : public engine::Behaviour {
public:
    void OnStart() override;
};
