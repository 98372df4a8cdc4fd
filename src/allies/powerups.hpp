#pragma once
#include <span>
#include <string_view>

#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"

// One pickup of the bullfighter's bag. Touched by the player it applies its
// effect once and the bag goes 0.1 s later. Once: a touch reaches it through
// both of the player's colliders (its body and its shot collider), and each
// would otherwise apply it again, two lives from one "+1 LIFE!".
class powerups : public engine::Behaviour {
public:
    enum tipoItem { itemSalud = 0, itemTiempo = 1, itemEscudo = 2, itemRancius = 3, itemVida = 4 };

    engine::Ref<engine::GameObject> itemBase;  // the bag, removed when taken
    tipoItem itemActual = itemSalud;

    static constexpr float kRetiroBolsa = 0.1f;

    // The run line's name of a type ("health", "time", "shield", "helicopter", "life").
    static std::string_view Nombre(tipoItem tipo);

    void OnTriggerEnter(engine::Collider& other) override;
    // The tags OnTriggerEnter looks for: its table's.
    std::span<const std::string_view> TriggerTags() const;

    bool Tomado() const { return tomado_; }

private:
    bool tomado_ = false;
};
