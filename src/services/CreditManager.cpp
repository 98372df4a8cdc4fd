/*
 * Keeps the count of starts and the credits in the settings store and makes the play screen follow
 * them. OnCreate reads both, and OnStart counts this start and draws the first state.
 * AnadirCredito and RestarCredito change the credits, save them and then call ActualizarEstado,
 * which redraws and reloads the credit advert. During the free starts the credit display is left
 * out and spending does nothing.
 */
#include "services/CreditManager.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "platform/Engine.hpp"
#include "services/BotonAnuncioCredito.hpp"

namespace {

const char* const kClaveInicio = "_inicioJuego";
const char* const kClaveMonedas = "_monedas";
const char* const kSinCreditos = "You have run out of credits, \n please insert 1 credit:";

void Mostrar(const engine::Ref<engine::GameObject>& o, bool on) {
    if (auto* g = o.get()) g->SetActive(on);
}

}  // namespace

CreditManager::CreditManager() {
    Expose("AnadirCredito", [this] { AnadirCredito(); });
    Expose("RestarCredito", [this] { RestarCredito(); });
    Expose("ActualizarEstado", [this] { ActualizarEstado(); });
    // Invoke calls this and RestablecerBool by these names, so a rename has to change both places.
    Expose("ActivarBoton", [this] { ActivarBoton(); });
    Expose("RestablecerBool", [this] { RestablecerBool(); });
}

void CreditManager::OnCreate() {
    ClaimInstance(*this);
    inicioJuego = settings().GetInt(kClaveInicio, 0);
    monedas = settings().GetInt(kClaveMonedas, 0);
}

void CreditManager::OnStart() {
    // Counted before the test: a stored 2 becomes 3, which is above kIniciosGratis, so the third
    // start is the first to need a credit.
    ++inicioJuego;
    settings().SetInt(kClaveInicio, inicioJuego);
    settings().Save();
    log().Info("inicioJuego es: {}", inicioJuego);
    if (inicioJuego <= kIniciosGratis) {
        if (auto* t = infoMonedas.get()) t->text.clear();
        return;
    }
    // Unlike a later update, the start keeps the insert-credit button away while there are credits.
    MostrarEstado(monedas != 0, monedas == 0);
}

void CreditManager::ActualizarEstado() {
    if (inicioJuego <= kIniciosGratis) {
        if (auto* t = infoMonedas.get()) t->text.clear();
        return;
    }
    MostrarEstado(monedas != 0, true);
    if (auto* a = anuncioCredito.get()) a->LoadAd();
}

void CreditManager::MostrarEstado(bool conCreditos, bool mostrarBotonCredito) {
    if (auto* b = buttonPlay.get()) b->interactable = conCreditos;
    if (auto* b = buttonCredit.get()) b->gameObject().SetActive(mostrarBotonCredito);
    // Makes the insert-credit button clickable after the delay; nothing here switches it off.
    Invoke("ActivarBoton", kEspera);
    if (conCreditos)
        TextoCreditos();
    else if (auto* t = infoMonedas.get())
        t->text = kSinCreditos;
    Mostrar(noCredit, !conCreditos);
    Mostrar(mano, !conCreditos);
    Mostrar(siCredit, conCreditos);
}

void CreditManager::ActivarBoton() {
    if (auto* b = buttonCredit.get()) b->interactable = true;
}

void CreditManager::AnadirCredito() {
    // Calls during the pause are dropped, not queued: from 3 credits, two calls at once give 4.
    if (!anadirCredito) return;
    anadirCredito = false;
    ++monedas;
    settings().SetInt(kClaveMonedas, monedas);
    settings().Save();
    TextoCreditos();
    // Has the last word on the text: in a free start it clears the count just written, though the
    // credit stays saved.
    ActualizarEstado();
    Invoke("RestablecerBool", kEspera);
}

void CreditManager::RestablecerBool() { anadirCredito = true; }

void CreditManager::RestarCredito() {
    if (inicioJuego <= kIniciosGratis) return;
    // One start, one credit: the run loads at the end of the frame, so a second
    // press of PLAY in that frame (a click and Return together) starts nothing more.
    if (time().frameCount == frameDelGasto_) return;
    frameDelGasto_ = time().frameCount;
    // Never below zero: spending at 0 leaves 0.
    monedas = std::max(monedas - 1, 0);
    settings().SetInt(kClaveMonedas, monedas);
    settings().Save();
    TextoCreditos();
    // At 0 credits this replaces the count with the request for a credit and disables PLAY.
    ActualizarEstado();
}

void CreditManager::TextoCreditos() {
    if (auto* t = infoMonedas.get()) t->text = fmt::format("Current credits: {}", monedas);
}
