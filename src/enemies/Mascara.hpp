#pragma once
#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"

namespace engine {
class SpriteRenderer;
}

// A small sprite that wears a random colour and keeps itself ordered by height
// and turned toward the player (the monkeys' bandanas).
class Mascara : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> jugador;  // on start: the object tagged "Jugador"

    static constexpr int kOrdenDelante = 1, kOrdenDetras = -3;  // at or below y 0, above it

    void OnCreate() override;
    void OnStart() override;
    void FrameStep() override;

private:
    engine::Ref<engine::SpriteRenderer> sp;  // the object's own
};
