#pragma once
#include <string>

#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"

// A pick-up object of the prototype: once picked up it may fire a shot.
class ComportamientoSprite : public engine::Behaviour {
public:
    bool puedeDisparar = false;
    std::string Disparo;                                // the shot's template
    engine::Ref<engine::GameObject> sensibleADisparo;   // hidden when this object fires

    ComportamientoSprite();
    void DispararObjeto();
};
