#pragma once
#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"

// The menu buttons: change scene or quit, stopping the title's lights first
// where they run, so that none of their steps runs after the button.
class LevelManager : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> titulo;  // carries the title's secuenciaTitulo

    LevelManager();

    void CargarEscena(int numeroEscena);
    void QuitarJuego();
    void PararCoroutina_quitarJuego();
    void PararCoroutina_escenaJuego();

    static constexpr int kEscenaJuego = 1;

private:
    void PararTitulo();
};
