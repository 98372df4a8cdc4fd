#pragma once
#include <string>

#include "platform/Behaviour.hpp"

// Places one object template where it stands.
class InstanciadorSprite : public engine::Behaviour {
public:
    std::string sprite;  // the template

    void OnStart() override;
};
