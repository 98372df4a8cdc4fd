#pragma once
#include <span>
#include <string_view>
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
    // The tags OnTriggerEnter looks for.
    std::span<const std::string_view> TriggerTags() const { return kTriggerTags; }
    static constexpr std::string_view kTriggerTags[] = {"arriba", "abajo", "derecha", "izquierda"};

private:
    float velocidad = 1;
    engine::Ref<engine::Rigidbody> rb;
};
