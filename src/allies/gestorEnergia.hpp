#pragma once
#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"
#include "platform/render/SpriteRenderer.hpp"

// A swimmer's energy bar: five segments that go from green through orange and
// red to dark red, one tick every 5 s; the eighth tick drowns the swimmer.
class gestorEnergia : public engine::Behaviour {
public:
    // `sp5` empties first, `sp1` last.
    engine::Ref<engine::SpriteRenderer> sp1, sp2, sp3, sp4, sp5;
    int vida = 8;                        // remaining ticks
    engine::Ref<engine::GameObject> nino;  // the swimmer that owns the bar

    static constexpr int kVidaLlena = 8;
    static constexpr float kPeriodo = 5.f;

    gestorEnergia();

    void OnStart() override;

    // Back to a full count; the segments keep their colours.
    void RestablecerBarra();

private:
    void ReduccionBarra();
    engine::SpriteRenderer* Segmento(int numero) const;  // 1..5
};
