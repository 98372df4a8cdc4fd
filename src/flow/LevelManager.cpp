#include "flow/LevelManager.hpp"

#include "platform/Engine.hpp"
#include "presentation/secuenciaTitulo.hpp"

LevelManager::LevelManager() {
    // CargarEscena takes the scene's index, so buttons reach it through a listener.
    Expose("QuitarJuego", [this] { QuitarJuego(); });
    Expose("PararCoroutina_quitarJuego", [this] { PararCoroutina_quitarJuego(); });
    Expose("PararCoroutina_escenaJuego", [this] { PararCoroutina_escenaJuego(); });
}

void LevelManager::CargarEscena(int numeroEscena) { engine().LoadScene(numeroEscena); }

void LevelManager::QuitarJuego() { engine().Quit(); }

void LevelManager::PararCoroutina_quitarJuego() {
    PararTitulo();
    QuitarJuego();
}

void LevelManager::PararCoroutina_escenaJuego() {
    PararTitulo();
    CargarEscena(kEscenaJuego);
}

// A scene without the title object still changes scene or quits.
void LevelManager::PararTitulo() {
    if (engine::GameObject* t = titulo.get())
        if (auto* secuencia = t->GetComponent<secuenciaTitulo>()) secuencia->PararCoroutina();
}
