#pragma once
#include "platform/Behaviour.hpp"

// The splat a banana leaves on the sand; it fades out by going after 2 s.
class EfectoPlatano : public engine::Behaviour {
public:
    static constexpr float kVida = 2.f;
    void OnStart() override;
};
