#pragma once
#include <string>
#include <vector>

#include "platform/Behaviour.hpp"
#include "platform/Color.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"

namespace engine {
class NavMeshAgent;
class SortingGroup;
}  // namespace engine

// A swimmer, child or Willy: wanders the sea, drowns when its energy bar runs
// out, is saved by a lifebuoy or taken by a shark. Each ending runs at most once,
// but they are not exclusive (the tag stays "Nino" until the rescue).
class Nino : public engine::Behaviour {
public:
    bool esNino = false;   // parts named "ninoCabeza", "ninoCuerpo", "ninoNormal"
    bool esWilly = false;  // parts named "willyCabeza", "willyCuerpo", "willyNormal"
    std::vector<engine::AudioClipRef> audioNino;  // voices, one played when saved
    engine::Ref<engine::AudioSource> miAudio;
    // The three sprite parts flipped every frame (Willy's parts on a Willy template).
    engine::Ref<engine::GameObject> ninoCabeza, ninoCuerpo, ninoNormal;
    std::string PuntosNino;           // floating points template shown when saved
    std::string PuntosNinoNegativos;  // floating points template shown when lost
    engine::Ref<engine::GameObject> gestorEnergia;  // the energy bar
    engine::ColorRange colorCabezaRango, colorCuerpoRango;

    bool estadoNino = true;          // still wandering
    bool controlPonerASalvo = true;  // the walk-off has not run
    bool controlNinoSeHunde = true;  // the drowning has not run
    bool puedeInvocar = true;        // no shark has grabbed it
    bool controlNinoTiburon = true;  // the shark ending has not run
    bool controlSeSalva = true;      // the rescue has not run

    Nino();

    void OnCreate() override;
    void OnStart() override;
    void FrameStep() override;
    void PhysicsStep() override;
    void OnDestroy() override;

    // Also callable by name ("SeSalva", "InvocarNinoTiburon", "NinoTiburon", "NinoSeHunde").
    void SeSalva();              // a lifebuoy reached it
    void InvocarNinoTiburon();   // a shark reached it; the shark ending follows 0.5 s later
    void NinoTiburon();
    void NinoSeHunde();          // its energy bar ran out

    // Where the saved swimmer swims to, and the height at which it is gone.
    static constexpr float kSalidaX = 0.f, kSalidaY = -6.2f, kAlturaRetirada = -6.1f;

private:
    void CambiandoDePosicion();
    void GestorCapas();
    void PonerASalvo();
    void Perdido(const char* disparador, bool grito);
    void DispararEnPartes(const char* disparador);
    engine::GameObject* Parte(const char* nombre) const;

    engine::Ref<engine::NavMeshAgent> nino;
    engine::Ref<engine::GameObject> jugador;  // the player, found by its tag on start
    engine::Ref<engine::SortingGroup> capas;

    // How this swimmer's story ended, for the run's counters only.
    enum class Final { Ninguno, Salvado, Ahogado, Llevado };
    Final final_ = Final::Ninguno;
    bool salioDelAgua_ = false;
};
