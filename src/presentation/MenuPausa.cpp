/*
 * Shows and hides the pause panel and passes its buttons on: resuming to GameManager, restarting
 * and quitting to the engine's scene calls, options to MenuOpciones. Abrir and Cerrar do not touch
 * the time scale themselves.
 */
#include "presentation/MenuPausa.hpp"

#include "flow/GameManager.hpp"
#include "platform/Engine.hpp"
#include "platform/ui/UI.hpp"
#include "presentation/MenuOpciones.hpp"

namespace {
constexpr int kEscenaTitulo = 0;
}

MenuPausa::MenuPausa() {
    Expose("Abrir", [this] { Abrir(); });
    Expose("Cerrar", [this] { Cerrar(); });
    Expose("Reanudar", [this] { Reanudar(); });
    Expose("Reiniciar", [this] { Reiniciar(); });
    Expose("AlTitulo", [this] { AlTitulo(); });
    Expose("Opciones", [this] { Opciones(); });
}

void MenuPausa::Abrir() {
    if (engine::GameObject* p = panel.get()) p->SetActive(true);
    if (engine::Text* t = iconoPausa.get()) t->text = kIconoSeguir;
}

void MenuPausa::Cerrar() {
    // The options go first: their Cerrar also ends a key wait that would keep the keys captured.
    if (MenuOpciones* o = opciones.get()) {
        o->CerrarComoJugar();
        o->Cerrar();
    }
    if (engine::GameObject* p = panel.get()) p->SetActive(false);
    if (engine::Text* t = iconoPausa.get()) t->text = kIconoPausa;
}

// Hides nothing itself; the pause handling in GameManager is expected to call Cerrar.
void MenuPausa::Reanudar() {
    if (GameManager* gm = GameManager::Instance()) gm->Pausa();
}

void MenuPausa::Reiniciar() {
    time().timeScale = 1;
    engine().ReloadActiveScene();
}

void MenuPausa::AlTitulo() {
    time().timeScale = 1;
    engine().LoadScene(kEscenaTitulo);
}

void MenuPausa::Opciones() {
    if (MenuOpciones* o = opciones.get()) o->Abrir();
}
