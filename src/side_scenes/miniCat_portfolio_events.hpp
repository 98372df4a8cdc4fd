#pragma once
#include "platform/Behaviour.hpp"

// On a child of the showcase figure whose clips fire the tail events.
class miniCat_portfolio_events : public engine::Behaviour {
public:
    miniCat_portfolio_events();
};
