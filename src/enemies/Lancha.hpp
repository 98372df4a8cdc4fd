#pragma once
#include <cstdint>
#include <string>

#include "platform/Behaviour.hpp"
#include "platform/Color.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"

namespace engine {
class NavMeshAgent;
}

// The boat: cruises the near water, never above the line y -3.2, with its monkeys
// aboard. It cannot be hit itself; each dead monkey reports here
// (DesbloquearExplosion), and the fourth makes it explode 0.48 s later for 500
// points, removing it 0.5 s after that with whatever monkeys still ride it.
class Lancha : public engine::Behaviour {
public:
    engine::Ref<engine::NavMeshAgent> lancha;          // on create: the root's agent
    engine::Ref<engine::GameObject> spriteMascara;     // its renderer wears a colour of colorLanchaRango
    std::string EfectoParticulas;                      // the explosion's template
    engine::Ref<engine::GameObject> instanciadorExplosion;
    std::string puntosLancha;                          // floating points at the explosion
    engine::ColorRange colorLanchaRango;
    std::int32_t contadorParaExplosion = 0;            // dead monkeys counted so far

    static constexpr float kLineaMaxima = -3.2f;       // the highest the boat goes
    static constexpr int kMonosParaExplotar = 4;
    static constexpr float kEsperaExplosion = 0.48f;
    static constexpr float kEsperaRetirada = 0.5f;
    static constexpr int kPuntos = 500;

    Lancha();

    void OnCreate() override;
    void OnStart() override;
    void FrameStep() override;

    // Also by name: "DesbloquearExplosion", "CambiandoDePosicion", "DesbloquearAhoraLaExplosion".
    void DesbloquearExplosion();

private:
    void CambiandoDePosicion();
    void DesbloquearAhoraLaExplosion();
};
