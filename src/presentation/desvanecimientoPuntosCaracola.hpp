#pragma once
#include "platform/Behaviour.hpp"
#include "platform/Component.hpp"
#include "platform/Ref.hpp"

// Hides the text of a floating points object when its fade clip ends; the
// object itself stays until its own removal.
class desvanecimientoPuntosCaracola : public engine::Behaviour {
public:
    // What shows the number: a sprite in the world, or a UI text.
    engine::Ref<engine::Component> texto;

    desvanecimientoPuntosCaracola();

    // The fade clip's last event ("DesactivarTexto").
    void DesactivarTexto();
};
