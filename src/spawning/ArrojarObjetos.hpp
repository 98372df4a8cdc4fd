#pragma once
#include <string>
#include <vector>

#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"
#include "platform/Singleton.hpp"

// The spawn director: decides what enters the play area, when and where. Three
// endless streams (main, sharks, boss) paced by a tier chosen once from the saved
// count, two waves every minute, and the rescue helicopter on request.
class ArrojarObjetos : public engine::Behaviour, public engine::Singleton<ArrojarObjetos> {
public:
    using Lugares = std::vector<engine::Ref<engine::GameObject>>;

    bool puedeInstanciar = true;  // read once on start: false starts nothing
    std::vector<std::string> objetosParaArrojar;  // the main stream's enemies, slots 0..2
    std::string nino, willy, lancha, tiburon, helicoptero, catulu;
    float esperaMinima = 0, esperaMaxima = 0;
    float esperaMinimaTib = 0, esperaMaximaTib = 0;
    float esperaMinimaCat = 0, esperaMaximaCat = 0;
    Lugares lugaresLanzamiento;         // for slots 0..2
    Lugares lugaresLanzamientoNino;     // children, Willys and boats
    Lugares lugaresLanzamientoTiburon;
    Lugares lugaresLanzamientoCatulu;
    Lugares Alegria;                    // the enemy wave's four points
    Lugares Salvalos;                   // the swimmer wave's four points
    engine::Ref<engine::GameObject> lugarLanzamientoHelicoptero;
    int porcentajeInstanciamiento = 0;
    std::vector<engine::Ref<engine::GameObject>> galapago, caracola, ninoo;  // found by the last clean-ups
    bool puedeArrojar0 = true, puedeArrojar1 = true, puedeArrojar2 = true;
    bool puedeArrojarNino = true, puedeArrojarWilly = true, puedeArrojarLancha = true;
    bool puedeArrojarTiburon = true, puedeArrojarCatulu = true;
    bool puedeLanzarHelicoptero = true;  // set back by the helicopter when it leaves

    ArrojarObjetos();

    void OnCreate() override;
    void OnStart() override;

    void LanzarHelicoptero();
    void SeleccionarPorcentaje();

    // One main-stream tick for the draw p (0..99): the enemy choice, then the
    // swimmer-or-boat choice. The stream calls it with its own draw; tests call it
    // with a chosen one.
    void ArrojarSegun(int p);

    // The tier for a saved count: the six waits, in field order.
    struct Nivel {
        int desdeSalvados;
        float esperaMinima, esperaMaxima;
        float esperaMinimaTib, esperaMaximaTib;
        float esperaMinimaCat, esperaMaximaCat;
    };
    static const Nivel& NivelPara(int salvados);

    // Every cooldown lasts this long.
    static constexpr float kEnfriamiento = 0.05f;

private:
    engine::Routine Arrojador();
    engine::Routine ArrojadorTiburon();
    engine::Routine ArrojadorCatulu();
    void RumbaTotal();
    void DepurarEnemigos();
    void SalvalosBrunzo();
    void DepurarAmigos();

    // Spawns at a random point of the list, with the point's rotation or none.
    void ArrojarEn(const std::string& plantilla, const Lugares& lugares);
    void ArrojarEnPunto(const std::string& plantilla, const engine::Ref<engine::GameObject>& lugar,
                        bool conGiro);
    // Clear the flag, spawn, restore it after the cooldown.
    void ArrojarConEnfriamiento(bool& puede, const char* restablecer, const std::string& plantilla,
                                const Lugares& lugares);
    const std::string& Slot(std::size_t i) const;
};
