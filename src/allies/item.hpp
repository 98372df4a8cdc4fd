#pragma once
#include <array>

#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"

namespace engine {
class Rigidbody;
}

// The bullfighter's bag: on start it shows one of its five pickups, drawn at
// random and by the state of the run (a pickup that cannot help now gives way,
// see Eleccion), then drifts into the beach area and rests there.
class item : public engine::Behaviour {
public:
    float velocidad = 1;    // drift speed, m/s
    int probabilidad = 0;   // the draw, 0..99, made on create
    // Slot i holds the pickup of type i (powerups::tipoItem).
    std::array<engine::Ref<engine::GameObject>, 5> itemSeleccionado;
    bool puedeInstanciarItem = true;  // the choice is still to be made
    engine::Ref<engine::Rigidbody> rb;

    // The beach area it drifts into.
    static constexpr float kMinX = -6.f, kMaxX = 6.f, kMinY = 0.f, kMaxY = 3.f;

    // What one draw shows and hides, given whether its row's pickup may help.
    struct Eleccion {
        int muestra;
        int oculta;  // -1: none
    };
    static Eleccion Elegir(int probabilidad);

    void OnCreate() override;
    void OnStart() override;
    void FrameStep() override;
};
