#pragma once
#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"

class catulu;

// Sits on a child of the monster whose clips fire events (an arm, the body) and
// hands them to the monster's root.
class accesoCatulu : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> objectoBase;  // the root with the catulu

    accesoCatulu();

    void ReactivarLanzadoresBrazos();
    void ActivarColisionador();
    void DesactivarColisionador();
    void ActivarLanzadorHijos();
    void InstanciarHijo();
    // Lets this object go: a top-level object drawn at order 7, removed 5 s later.
    void DesemparentarObjeto();

    static constexpr int kOrdenSuelto = 7;
    static constexpr float kVidaSuelto = 5.f;

private:
    catulu* Base() const;
};
