#include "player/InstanciarJugador.hpp"

#include "platform/Engine.hpp"
#include "player/Jugador.hpp"

void InstanciarJugador::OnCreate() { Instantiate(jugador, transform().position()); }

// A false flag here leaves the player's own flag as its template set it.
void InstanciarJugador::OnStart() {
    if (Jugador* j = Jugador::Instance()) {
        if (Smartphone) j->Smartphone = true;
        if (PC) j->PC = true;
    }
    for (auto& o : instanciadores)
        if (engine::GameObject* g = o.get()) g->SetActive(true);
}
