#pragma once
#include <span>
#include <string_view>
#include "platform/Behaviour.hpp"
#include "platform/Ref.hpp"

namespace engine {
class CircleCollider;
}

// The electric shield an offspring leaves where it protected itself: it stings
// the player once, and the player's shield wipes it out.
class efectoElectrico : public engine::Behaviour {
public:
    engine::Ref<engine::CircleCollider> miCC;
    bool puedeHacerDano = true;
    // How long it stays once it has stung (spent, it only crackles away); below 0 it stays.
    float vidaTrasDano = -1;

    void OnTriggerEnter(engine::Collider& other) override;
    // The tags OnTriggerEnter looks for.
    std::span<const std::string_view> TriggerTags() const { return kTriggerTags; }
    static constexpr std::string_view kTriggerTags[] = {"Jugador", "colisionadorDisparos", "escudo"};
};
