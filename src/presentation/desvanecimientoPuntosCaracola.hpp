#pragma once
#include "platform/Behaviour.hpp"
#include "platform/Ref.hpp"
#include "platform/ui/UI.hpp"

// Hides the text of a floating points object when its fade clip ends; the
// object itself stays until its own removal.
class desvanecimientoPuntosCaracola : public engine::Behaviour {
public:
    engine::Ref<engine::Text> texto;

    desvanecimientoPuntosCaracola();

    // The fade clip's last event ("DesactivarTexto").
    void DesactivarTexto();
};
