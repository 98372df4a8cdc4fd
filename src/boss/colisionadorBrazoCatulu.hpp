#pragma once
#include <span>
#include <string_view>
#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"

// The hit zone of a thrown arm: a heavy blow to the player, and the monster's end
// when the player's shield meets it.
class colisionadorBrazoCatulu : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> objetoRaiz;  // the root with the catulu

    void OnTriggerEnter(engine::Collider& other) override;
    // The tags OnTriggerEnter looks for.
    std::span<const std::string_view> TriggerTags() const { return kTriggerTags; }
    static constexpr std::string_view kTriggerTags[] = {"Jugador", "colisionadorDisparos", "escudo"};
};
