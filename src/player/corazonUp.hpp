#pragma once
#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"

// The heart that rises when the player gains health or a life; it rides along
// with the player's heart launch point.
class corazonUp : public engine::Behaviour {
private:
    engine::Ref<engine::GameObject> lanzadorCorazonRoto;

public:
    void OnStart() override;
    void PhysicsStep() override;
};
