#pragma once
#include "platform/Behaviour.hpp"
#include "platform/Ref.hpp"
#include "platform/physics/Rigidbody.hpp"

// The prototype's shot: moves the ways of the walls the figure has touched and
// is removed by the objects beyond the walls.
class ComportamientoDisparo : public engine::Behaviour {
public:
    void OnStart() override;
    void PhysicsStep() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    float velocidad = 1;
    engine::Ref<engine::Rigidbody> rb;
};
