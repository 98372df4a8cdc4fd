#pragma once
#include <cstdint>

#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"
#include "platform/Singleton.hpp"
#include "platform/ui/UI.hpp"

class BotonAnuncioCredito;

// The arcade credits of the screen with the play button: the first two starts
// ever are free, after that PLAY needs a credit, and a rewarded advert watched to
// the end puts one in. The start count and the credits live in the device's store.
class CreditManager : public engine::Behaviour, public engine::Singleton<CreditManager> {
public:
    engine::Ref<engine::Button> buttonPlay;  // interactable only with credits
    engine::Ref<engine::GameObject> siCredit;  // shown while there are credits
    engine::Ref<engine::GameObject> noCredit;  // shown while there are none
    engine::Ref<engine::GameObject> mano;      // the hand pointing at the insert-credit button
    engine::Ref<engine::Button> buttonCredit;  // the insert-credit button
    engine::Ref<engine::Text> infoMonedas;     // the credit message
    // The credit advert button, loaded again after every change of the credits.
    engine::Ref<BotonAnuncioCredito> anuncioCredito;

private:
    bool anadirCredito = true;  // false for 0.1 s after a credit went in
    std::int32_t inicioJuego = 0;
    std::int32_t monedas = 0;

public:
    static constexpr int kIniciosGratis = 2;
    static constexpr float kEspera = 0.1f;  // seconds before the insert-credit button works, between two credits

    CreditManager();
    void OnCreate() override;
    void OnStart() override;

    void AnadirCredito();
    void RestarCredito();
    void ActualizarEstado();

    std::int32_t InicioJuego() const { return inicioJuego; }
    std::int32_t Monedas() const { return monedas; }

private:
    long frameDelGasto_ = -1;  // the frame a credit was last spent in
    void ActivarBoton();
    void RestablecerBool();
    void MostrarEstado(bool conCreditos, bool mostrarBotonCredito);
    void TextoCreditos();
};
