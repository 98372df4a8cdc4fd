#pragma once
#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"
#include "platform/render/SpriteRenderer.hpp"

// The ice-cream cart: rolls once along its own right and goes past x 12. It is
// drawn behind the player while the player is level with it or nearer (lower on
// the beach) and on its feet; in front while the player is farther up or jumping.
class heladera : public engine::Behaviour {
public:
    float velocidad = 0;  // m/s; the template sets it

private:
    engine::Ref<engine::SortingGroup> miSp;
    engine::Ref<engine::GameObject> jugador;

public:
    static constexpr float kFin = 12.f;
    static constexpr int kDetras = -1, kDelante = 1;

    void OnCreate() override;
    void FrameStep() override;
};
