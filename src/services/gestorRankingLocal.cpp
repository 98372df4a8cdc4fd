/*
 * Takes the player from the end of a run to the local ranking by switching panels on and off.
 * MostrarRankingLocal hands over to GuardarNombre, which checks the name, stores it, swaps the
 * panels and adds the score to rankingLocal; a refused name stops there, with the panels left as
 * they were.
 */
#include "services/gestorRankingLocal.hpp"

#include <string>

#include "flow/GameManager.hpp"
#include "platform/Log.hpp"
#include "platform/SettingsStore.hpp"
#include "services/rankingLocal.hpp"

namespace {
void Activar(const engine::Ref<engine::GameObject>& objeto, bool on) {
    if (auto* o = objeto.get()) o->SetActive(on);
}
}  // namespace

gestorRankingLocal::gestorRankingLocal() {
    Expose("MostrarPanelPonerNombre", [this] { MostrarPanelPonerNombre(); });
    Expose("MostrarRankingLocal", [this] { MostrarRankingLocal(); });
}

void gestorRankingLocal::MostrarPanelPonerNombre() {
    Activar(panelGameOver, false);
    Activar(panelPonerNombre, true);
}

void gestorRankingLocal::MostrarRankingLocal() { GuardarNombre(); }

bool gestorRankingLocal::NombreValido(std::string_view nombre) {
    // "Ana-1" passes, while "Ana 1" fails on its space.
    return !nombre.empty() && nombre.find_first_of(kRefusados) == std::string_view::npos;
}

void gestorRankingLocal::GuardarNombre() {
    const std::string nombre = inputField ? inputField->text : std::string();
    if (!NombreValido(nombre)) {
        if (auto* t = invalidNameText.get()) t->text = kNombreInvalido;
        return;
    }
    // Stored before AddScore runs, because AddScore reads the name back from this key and uses its
    // argument only as the fallback.
    settings().SetString(PlayerNameKey, nombre);
    settings().Save();
    log().Info("Saved name: {}", nombre);
    Activar(panelPonerNombre, false);
    Activar(panelRankingLocal, true);
    const std::int32_t score = GameManager::Instance() ? GameManager::Instance()->score : 0;
    if (rankingLocal* tabla = rankingLocal::Instance()) tabla->AddScore(nombre, score);
}
