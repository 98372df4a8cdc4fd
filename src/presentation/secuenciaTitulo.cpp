#include "presentation/secuenciaTitulo.hpp"

secuenciaTitulo::secuenciaTitulo() {
    Expose("PararCoroutina", [this] { PararCoroutina(); });
    ExposeRoutine("Platanitos", [this] { return Platanitos(); });
}

void secuenciaTitulo::OnStart() { StartCoroutine("Platanitos"); }

void secuenciaTitulo::PararCoroutina() { StopCoroutine("Platanitos"); }

// One cycle; it starts the next one by name so that only one ever runs and a
// stop by name always catches the current one.
engine::Routine secuenciaTitulo::Platanitos() {
    Primeros();
    co_await engine::Wait{tiempo};
    Segundos();
    co_await engine::Wait{tiempo};
    StartCoroutine("Platanitos");
}

// Even lights on, odd lights off.
void secuenciaTitulo::Primeros() {
    Poner(0, true);
    for (int impar = 1; impar < kLuces - 1; impar += 2) {
        Poner(impar, false);
        Poner(impar + 1, true);
    }
    Poner(kLuces - 1, false);
}

// Odd lights on, even lights off.
void secuenciaTitulo::Segundos() {
    Poner(0, false);
    for (int impar = 1; impar < kLuces - 1; impar += 2) {
        Poner(impar, true);
        Poner(impar + 1, false);
    }
    Poner(kLuces - 1, true);
}

// A short or broken list is a fault of the scene; the lights that exist still blink.
void secuenciaTitulo::Poner(int indice, bool encendido) {
    if (indice >= static_cast<int>(platanito.size())) return;
    if (engine::GameObject* luz = platanito[static_cast<std::size_t>(indice)].get()) luz->SetActive(encendido);
}
